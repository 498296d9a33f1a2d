/*
 * Holds a polyline of control points and a smoothed polyline sampled from it, and draws the latter
 * for debugging. Position and rotation changes are applied to both lines as differences, so
 * neither needs resampling. Rebuild must be called after the control points or the subdivisions
 * are edited, since nothing else here refreshes the samples apart from the constructor.
 */
#include "Engine/World/GameObjects/Standard/oCCurve3dGo.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCurve3dGo, oCCurve3dGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

    void oCCurve3dGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    // Curves are not copyable: without a copy callback a copy request stops
    // with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCCurve3dGo::oCCurve3dGo()
{
    m_oControlPoints.AddPoint(oCVec3(1.0f, 0.0f, 0.0f));
    m_oControlPoints.AddPoint(oCVec3(-1.0f, 0.0f, 0.0f));
    Rebuild();
}

bool oCCurve3dGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && m_oControlPoints.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeUInt32(&m_uSubdivisions, nullptr) && m_oCurve.Serialize(a_rSerializer);
}

void oCCurve3dGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    // Any one of the three conditions is enough to draw.
    if (a_rOptions.m_u8DrawBounds == 0 && a_rOptions.m_u8Selected == 0 &&
        !oCDebugDrawFlagsMgr::IsFlagEnabled(DebugDrawFlagId))
        return;
    // An empty curve has no point 0 whose address could be taken.
    if (m_oCurve.GetNbPoints() != 0)
        a_rDrawer.DrawLineStrip(&m_oCurve.GetPoint(0), m_oCurve.GetNbPoints(),
                                oCColor(0.0f, 1.0f, 0.0f, 1.0f), 1.0f);
}

void oCCurve3dGo::SetPosition(const oCVec3& a_rv3Position)
{
    // Taken before the base call, which replaces the old position. Moving from x = 1 to x = 4
    // shifts both lines by 3.
    const oCVec3 v3Delta = a_rv3Position - m_v3Position;
    oCPosRotGo::SetPosition(a_rv3Position);
    m_oControlPoints.Translate(v3Delta);
    m_oCurve.Translate(v3Delta);
}

void oCCurve3dGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    // A copy, because the base call overwrites m_qRotation.
    const oCQuaternion qOld = m_qRotation;
    oCPosRotGo::SetRotation(a_rqRotation);
    // conj(old) x new.
    const oCQuaternion& o = qOld;
    const oCQuaternion& n = a_rqRotation;
    // For unit quaternions the conjugate is the inverse, so an unchanged rotation gives (0, 0, 0,
    // 1) and leaves the points where they are.
    const oCQuaternion qDelta(o.m_fW * n.m_fX - o.m_fX * n.m_fW - o.m_fY * n.m_fZ + o.m_fZ * n.m_fY,
                              o.m_fW * n.m_fY - o.m_fY * n.m_fW - o.m_fZ * n.m_fX + o.m_fX * n.m_fZ,
                              o.m_fW * n.m_fZ - o.m_fZ * n.m_fW - o.m_fX * n.m_fY + o.m_fY * n.m_fX,
                              o.m_fW * n.m_fW + o.m_fX * n.m_fX + o.m_fY * n.m_fY + o.m_fZ * n.m_fZ);
    m_oControlPoints.RotateAround(m_v3Position, qDelta);
    m_oCurve.RotateAround(m_v3Position, qDelta);
}

void oCCurve3dGo::Rebuild()
{
    const std::uint32_t uCount = m_oControlPoints.GetNbPoints();
    // With fewer than two points there is no segment to extend, so the curve is a plain copy.
    if (uCount < 2)
    {
        m_oCurve.CopyFrom(m_oControlPoints);
        m_oCurve.UpdateLength();
        return;
    }
    constexpr float fBeyond = 0.005f;
    const oCVec3& p0 = m_oControlPoints.GetPoint(0);
    const oCVec3& pLast = m_oControlPoints.GetPoint(uCount - 1);
    // Both differences point outwards, from the inner neighbour to the end point.
    const oCVec3 d0 = p0 - m_oControlPoints.GetPoint(1);
    const oCVec3 dn = pLast - m_oControlPoints.GetPoint(uCount - 2);
    // The limit is on the squared length: segments shorter than about 0.0017 take the fixed x
    // direction, which avoids dividing by almost zero. The default points (1, 0, 0) and (-1, 0, 0)
    // give a start of (1.005, 0, 0) and an end of (-1.005, 0, 0).
    const oCVec3 v3Start =
        d0.SquaredLength() > 3e-6f ? p0 + d0 * (fBeyond / d0.Length()) : p0 - oCVec3(fBeyond, 0.0f, 0.0f);
    const oCVec3 v3End = dn.SquaredLength() > 3e-6f ? pLast + dn * (fBeyond / dn.Length())
                                                    : pLast + oCVec3(fBeyond, 0.0f, 0.0f);
    oCTVector<oCVec3> vSamples;
    m_oControlPoints.Smooth(v3Start, v3End, m_uSubdivisions, vSamples);
    m_oCurve.Clear();
    for (const oCVec3& v3 : vSamples)
        m_oCurve.AddPoint(v3);
    // The length has to be refreshed after the last point is added.
    m_oCurve.UpdateLength();
}
