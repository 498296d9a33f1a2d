#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dBeamEmitterSettings, oC3dBeamEmitterSettings::ClassId, oI3dBeamEmitterSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dBeamEmitter, oC3dBeamEmitter::ClassId, oI3dBeamEmitter, oEMetaRoute::Virtual)

namespace
{
const oCVec3 kv3Up(0.0f, 1.0f, 0.0f);

oCVec3 NormalizedOr(const oCVec3& a_v3, const oCVec3& a_v3Fallback)
{
    const float f = a_v3.Length();
    return f > 0.0f ? a_v3 * (1.0f / f) : a_v3Fallback;
}

bool IsFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

// One step of the damped spring of an inner point towards its goal.
void Smooth(oCVec3& a_rv3Point, oCVec3& a_rv3Velocity, const oCVec3& a_v3Goal, float a_fStiffness, float a_fDamping,
            float a_fDt)
{
    if ((a_rv3Point - a_v3Goal).SquaredLength() < 0.001f && a_rv3Velocity.SquaredLength() < 0.001f)
    {
        a_rv3Point = a_v3Goal;
        a_rv3Velocity = oCVec3();
        return;
    }
    a_rv3Velocity = a_rv3Velocity + (a_v3Goal - a_rv3Point) * (a_fStiffness * a_fDt);
    const oCVec3 v3Damp = a_rv3Velocity * (-a_fDamping * a_fDt);
    if (a_rv3Velocity.SquaredLength() > v3Damp.SquaredLength())
    {
        a_rv3Velocity = a_rv3Velocity + v3Damp;
        a_rv3Point = a_rv3Point + a_rv3Velocity * a_fDt;
    }
    else
        a_rv3Velocity = oCVec3();
    // A stiffness the step cannot follow (stiffness * dt well past 1) makes
    // the spring overshoot further each frame, until the point leaves every
    // bound and the beam's lengths become infinite: a point thrown past the
    // bound a stored value may hold rests at its goal instead.
    const float fMax = oI3dParticleEffectorSetting::MaxValue;
    if (!(std::fabs(a_rv3Point.m_fX) <= fMax && std::fabs(a_rv3Point.m_fY) <= fMax &&
          std::fabs(a_rv3Point.m_fZ) <= fMax && IsFinite(a_rv3Velocity)))
    {
        a_rv3Point = a_v3Goal;
        a_rv3Velocity = oCVec3();
    }
}
} // namespace

bool oBeamNearlyParallel(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    const float fProduct = a_v3A.Length() * a_v3B.Length();
    const float fScale = std::exp2(std::floor(std::log2(fProduct > 1.0f ? fProduct : 1.0f)));
    return std::fabs(fProduct - std::fabs(oCVec3::Dot(a_v3A, a_v3B))) < fScale * (1.0f / 16384.0f);
}

oSBeamLookFrame oSBeamLookFrame::Of(const oCVec3& a_v3Z)
{
    oSBeamLookFrame o;
    if (oBeamNearlyParallel(a_v3Z, kv3Up))
        return o;
    o.m_v3Z = a_v3Z;
    o.m_v3X = NormalizedOr(oCVec3::Cross(kv3Up, a_v3Z), oCVec3(1.0f, 0.0f, 0.0f));
    o.m_v3Y = oCVec3::Cross(o.m_v3Z, o.m_v3X);
    return o;
}

void oC3dBeamEmitterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Direct"));
}

oIMetaClass* oC3dBeamEmitterSettings::GetRuntimeMetaClass() const
{
    return oC3dBeamEmitter::GetStaticMetaClass();
}

bool oC3dBeamEmitterSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    using B = oI3dParticleEffectorSetting;
    return oI3dBeamEmitterSetting::Serialize(s) && B::SerializeFinite(s, m_fStiffness) &&
           B::SerializeFinite(s, m_fDamping) && B::SerializeFinite(s, m_v3StartTangent) &&
           B::SerializeFinite(s, m_v3StartOffset) && B::SerializeFinite(s, m_v3EndTangent) &&
           B::SerializeFinite(s, m_v3EndOffset) && s.SerializeBool(&m_bUseNodeOrientation, nullptr) &&
           B::SerializeFinite(s, m_fMaxSegmentLength);
}

void oC3dBeamEmitter::ComputeControlPoints(const oSBeamUpdateContext& a_rContext, oCVec3 (&a_av3Out)[4]) const
{
    const oC3dBeamEmitterSettings& r = *GetDirectSettings();
    const oCMatrix4& m4 = *a_rContext.m_pWorldTransform;
    const oCVec3 S = m4.GetTranslation();
    const oCVec3 T = *a_rContext.m_pTargetPosition;
    const oCVec3 a = m_pBeam ? m_pBeam->m_v3StartOffset : oCVec3();
    const oCVec3 b = m_pBeam ? m_pBeam->m_v3EndOffset : oCVec3();
    const oCVec3 v3Back = S - T;
    const float L = v3Back.Length();
    const oCVec3 d = v3Back.SquaredLength() >= 1e-7f ? v3Back * (1.0f / L) : oCVec3(0.0f, 0.0f, 1.0f);

    const oSBeamLookFrame oEnd = oSBeamLookFrame::Of(d);
    a_av3Out[3] = T + oEnd(r.m_v3EndOffset);
    a_av3Out[2] = a_av3Out[3] + (oEnd(r.m_v3EndTangent) + oEnd(b)) * L;
    if (r.m_bUseNodeOrientation)
    {
        oCQuaternion q;
        q.SetFromMatrix(m4);
        a_av3Out[0] = S + q.Rotate(r.m_v3StartOffset);
        a_av3Out[1] = a_av3Out[0] + (q.Rotate(r.m_v3StartTangent) + q.Rotate(a)) * L;
    }
    else
    {
        // Of(-d) is the identity frame too when d is nearly parallel to up.
        const oSBeamLookFrame oStart = oSBeamLookFrame::Of(d * -1.0f);
        a_av3Out[0] = S + oStart(r.m_v3StartOffset);
        a_av3Out[1] = a_av3Out[0] + (oStart(r.m_v3StartTangent) + oStart(a)) * L;
    }
}

void oC3dBeamEmitter::StartBeam(const oSBeamUpdateContext& a_rContext)
{
    const oC3dBeamEmitterSettings* pSetting = GetDirectSettings();
    if (!pSetting || !a_rContext.m_pGraphicObject || !a_rContext.m_pWorldTransform || !a_rContext.m_pTargetPosition)
        return;
    oCVec3 av3[4];
    ComputeControlPoints(a_rContext, av3);
    m_v3InnerStart = av3[1];
    m_v3InnerEnd = av3[2];
    const float fMax = pSetting->m_fMaxSegmentLength;
    m_oPath.m_fMaxSegmentSquared = fMax > 0.0f ? fMax * fMax : 0.0f;
    oSBeam& rBeam = a_rContext.m_pGraphicObject->AddBeam();
    rBeam.m_bTileUv = pSetting->m_iUvMode == 1;
    rBeam.m_fUvLength = pSetting->m_fUvLength;
    m_pBeam = &rBeam;
}

void oC3dBeamEmitter::EndBeam(oCBeamGraphic3dObject& a_rObject)
{
    m_oPath.m_vBaked.Clear();
    m_oPath.m_vTangents.Clear();
    m_oPath.m_vLengths.Clear();
    m_oPath.m_bBaked = false;
    m_v3StartVelocity = oCVec3();
    m_v3EndVelocity = oCVec3();
    oI3dBeamEmitter::EndBeam(a_rObject);
}

void oC3dBeamEmitter::BuildPath(const oSBeamUpdateContext& a_rContext)
{
    const oC3dBeamEmitterSettings* pSetting = GetDirectSettings();
    if (!m_pBeam || !pSetting || !a_rContext.m_pWorldTransform || !a_rContext.m_pTargetPosition)
        return;
    const float dt = a_rContext.m_fDeltaTime;
    oCVec3 av3[4];
    ComputeControlPoints(a_rContext, av3);
    if (pSetting->m_fStiffness == 0.0f)
    {
        m_v3InnerStart = av3[1];
        m_v3InnerEnd = av3[2];
    }
    else
    {
        Smooth(m_v3InnerStart, m_v3StartVelocity, av3[1], pSetting->m_fStiffness, pSetting->m_fDamping, dt);
        Smooth(m_v3InnerEnd, m_v3EndVelocity, av3[2], pSetting->m_fStiffness, pSetting->m_fDamping, dt);
    }
    av3[1] = m_v3InnerStart;
    av3[2] = m_v3InnerEnd;
    // A path through a non-finite point has no shape to draw (and would
    // split to the depth limit): the beam has no point until it is finite.
    if (!IsFinite(av3[0]) || !IsFinite(av3[1]) || !IsFinite(av3[2]) || !IsFinite(av3[3]))
    {
        oCBeamGraphic3dObject::ResizePoints(*m_pBeam, 0);
        return;
    }
    // A chord limit far below the beam's size would make every frame
    // flatten and draw tens of thousands of points from one stored value:
    // the limit is at least the length of the control polygon (which the
    // path never exceeds) over MaxChordsPerPath.
    const float fMax = pSetting->m_fMaxSegmentLength;
    if (fMax > 0.0f)
    {
        const float fPolygon = (av3[1] - av3[0]).Length() + (av3[2] - av3[1]).Length() + (av3[3] - av3[2]).Length();
        const float fFloor = fPolygon * (1.0f / float(MaxChordsPerPath));
        const float fChord = fMax > fFloor ? fMax : fFloor;
        const float fSquared = fChord * fChord;
        if (fSquared != m_oPath.m_fMaxSegmentSquared)
        {
            m_oPath.m_fMaxSegmentSquared = fSquared;
            m_oPath.m_bBaked = false;
        }
    }
    for (std::uint32_t i = 0; i < 4; ++i)
        m_oPath.SetControlPoint(i, av3[i]);
    // A path sampled uniformly (at construction, by the editor) counts as
    // baked but holds no tangents or lengths: it is flattened as well.
    const oCBezierSpline& rPath = m_oPath;
    if (!rPath.m_bBaked || rPath.m_vTangents.Count() != rPath.m_vBaked.Count() ||
        rPath.m_vLengths.Count() != rPath.m_vBaked.Count())
        m_oPath.BakeAdaptive();
    const std::uint32_t n = rPath.m_vBaked.Count();
    oCBeamGraphic3dObject::ResizePoints(*m_pBeam, n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        oCBeamPoint& rPoint = m_pBeam->m_voPoints[i];
        rPoint.m_v3Position = rPath.m_vBaked[i];
        rPoint.m_fDistance = rPath.m_vLengths[i];
        rPoint.m_v3Direction = rPath.m_vTangents[i];
        rPoint.m_fSize = pSetting->m_fSize;
        for (int c = 0; c < 4; ++c)
            rPoint.m_afColour[c] = pSetting->m_afColor[c];
    }
}
