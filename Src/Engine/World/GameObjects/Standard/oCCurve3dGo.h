#pragma once

#include "Engine/Scene/oCLine3d.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The 3D curve game object: control points and a Catmull-Rom sampling of
// them, both kept in world space and moved and turned with the object.
// Each end of the spline gets a phantom point 0.005 beyond it, along the
// last segment (along -x at the start or +x at the end when the segment has
// no length).
class oCCurve3dGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCCurve3dGo);

public:
    static constexpr std::uint32_t ClassId = 286041038;
    // The flag "3d Lines" of the debug drawing.
    static constexpr std::uint32_t DebugDrawFlagId = 302440769;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // Control points (1, 0, 0) and (-1, 0, 0), sampled.
    oCCurve3dGo();
    oCCurve3dGo(const oCCurve3dGo&) = delete;

    // The position-rotation part, the control points, the subdivisions,
    // then the sampled curve (read as stored, not sampled again).
    bool Serialize(oISerializer& a_rSerializer) override;
    // The base's, then the curve when asked or when "3d Lines" is on.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // Both polylines move with the object.
    void SetPosition(const oCVec3& a_rv3Position) override;
    // Both polylines turn about the position by the change of rotation.
    void SetRotation(const oCQuaternion& a_rqRotation) override;

    // Samples the curve from the control points again.
    void Rebuild();

    oCLine3d m_oControlPoints;
    std::uint32_t m_uSubdivisions = 10;
    oCLine3d m_oCurve;
};
