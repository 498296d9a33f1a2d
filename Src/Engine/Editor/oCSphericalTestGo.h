#pragma once

#include "Kernel/Math/oCSpherical.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The editor's spherical test object ("Spherical test"): one point in
// spherical coordinates about the object, (0, 0, 1) at first. The debug
// drawing shows the sphere of its radius, the radius to the point and, at
// the point, the directions of growing latitude (green) and back to the
// centre (blue). Not copyable.
class oCSphericalTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCSphericalTestGo);

public:
    static constexpr std::uint32_t ClassId = 958;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSphericalTestGo() = default;
    oCSphericalTestGo(const oCSphericalTestGo&) = delete;
    oCSphericalTestGo& operator=(const oCSphericalTestGo&) = delete;

    // The placed object's part, then longitude, latitude and radius.
    bool Serialize(oISerializer& a_rSerializer) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // p + (sin lon cos lat, sin lat, cos lon cos lat) x radius, p the world position.
    oCVec3 GetPoint() const;

    oCSpherical m_oVal{0.0f, 0.0f, 1.0f};
};
