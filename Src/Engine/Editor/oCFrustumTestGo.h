#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// The editor's frustum test object ("Frustum test"): the volume seen from an
// eye through a quad, with a point and a box tested against it. The debug
// drawing shows the volume, the eye, and the point and the box in green when
// they are inside the volume, red otherwise. Not copyable.
class oCFrustumTestGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCFrustumTestGo);

public:
    static constexpr std::uint32_t ClassId = 947;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFrustumTestGo() = default;
    oCFrustumTestGo(const oCFrustumTestGo&) = delete;
    oCFrustumTestGo& operator=(const oCFrustumTestGo&) = delete;

    // The game object's part, the eye, the quad's centre, rotation and half
    // sizes, the tested point and the tested box.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Nothing at all when the quad gives no volume (a degenerate quad).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The five planes (four sides through the eye, the quad's own plane with
    // the eye outside); false for a degenerate quad.
    bool BuildPlanes(oSPlaneSet& a_rOut) const;
    // Inside every plane of the volume (false when there is none).
    bool IsPointInside() const;
    // Not wholly outside any plane of the volume (false when there is none).
    bool IsBoxInside() const;

    oCVec3 m_v3EyePos{1.0f, 1.0f, 1.0f};
    oCVec3 m_v3QuadPos{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qQuadRot;
    oCVec2 m_v2QuadSize{1.0f, 1.0f};
    oCVec3 m_v3InsideTestedPoint{-1.0f, -1.0f, -1.0f};
    oCBox3 m_b3InsideTestedBox{oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f)};
};
