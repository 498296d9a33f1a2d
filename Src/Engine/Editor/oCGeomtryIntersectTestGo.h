#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCSphere.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// The editor's intersection test object ("Geometry intersections test"; the
// class name keeps the spelling stored levels know): a cone and a sphere,
// drawn bright when they intersect, dark otherwise, with the bounding volumes
// their switches ask for. Not copyable.
class oCGeomtryIntersectTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCGeomtryIntersectTestGo);

public:
    static constexpr std::uint32_t ClassId = 941;
    static constexpr std::uint32_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGeomtryIntersectTestGo() = default;
    oCGeomtryIntersectTestGo(const oCGeomtryIntersectTestGo&) = delete;
    oCGeomtryIntersectTestGo& operator=(const oCGeomtryIntersectTestGo&) = delete;

    // The game object's part, the cone, the sphere, then the cone's sphere
    // switch, its box switch (version 1.1 on: a 1.0 file has none and keeps
    // the switch as it was) and the sphere's switch.
    bool Serialize(oISerializer& a_rSerializer) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    bool Intersects() const;
    // The cone's bounding sphere: radius (1 - tan(pi/2 - 2a) tan(a)) x height,
    // centred on the axis at that distance from the apex.
    oCSphere GetConeBoundingSphere() const;
    // The cone's axis-aligned box: apex and base disc.
    oCBox3 GetConeBoundingBox() const;

    oCCone m_oCone1{oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f), 1.0f, 0.7853982f};
    bool m_bDisplayBoundingSphere1 = false;
    bool m_bDisplayBoundingAABox1 = false;
    oCSphere m_oSphere2{oCVec3(-1.0f, 0.0f, 0.0f), 1.0f};
    bool m_bDisplayBoundingSphere2 = false;
};
