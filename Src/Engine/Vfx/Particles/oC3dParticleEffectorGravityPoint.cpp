/*
 * Accelerates particles towards a single point, with a strength that does not depend on distance.
 * The settings hold the point, a force factor and a curve over the particle's life, and fill in
 * defaults for fields that older stored versions lack. Apply works out the point and the common
 * scale once per call, then changes speeds alone; moving the particles by those speeds is not done
 * here. DebugDraw marks the stored point with a cross.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityPoint.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorGravityPointSettings,
                            oC3dParticleEffectorGravityPointSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorGravityPoint, oC3dParticleEffectorGravityPoint::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorGravityPointSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorGravityPointSettings;
    a_pClass->SetLabel(oSStringRef("Gravity point"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fForceFactor"), oMETA_OFFSETOF(C, m_fForceFactor));
    oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3PointPosition"),
                                    oMETA_OFFSETOF(C, m_v3PointPosition));
    oCreateMetaAttribute<oCControlPointCurve, C>(0, oSStringRef("m_oForceOverTime"),
                                                 oMETA_OFFSETOF(C, m_oForceOverTime));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bUseTargetPosition"),
                                  oMETA_OFFSETOF(C, m_bUseTargetPosition));
}

oIMetaClass* oC3dParticleEffectorGravityPointSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorGravityPoint::GetStaticMetaClass();
}

bool oC3dParticleEffectorGravityPointSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Fields are gated in the order they were added. A stored minor of 1 brings the curve but not
    // the target flag, which then stays false, so the stored point is used.
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_fForceFactor) ||
        !SerializeFinite(s, m_v3PointPosition))
        return false;
    // Either a failed read or a curve with non-finite values fails the whole load, before the
    // target flag is reached.
    if (uMinor >= 1 && (!m_oForceOverTime.Serialize(s) || !IsFiniteCurve(m_oForceOverTime)))
        return false;
    return uMinor < 2 || s.SerializeBool(&m_bUseTargetPosition, nullptr);
}

oC3dParticleEffectorGravityPointSettings::oC3dParticleEffectorGravityPointSettings()
{
    // Gives settings without a stored curve a constant multiplier of 1, so the force factor alone
    // sets the pull.
    SetFlatCurve(m_oForceOverTime, 1.0f);
}

void oC3dParticleEffectorGravityPoint::Apply(oSParticleStorage& a_rStorage,
                                             const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorGravityPointSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    using B = oI3dParticleEffectorSetting;
    const oCMatrix4& m4 = a_rContext.m_m4World;
    const oCVec3 v3Point = pSettings->m_bUseTargetPosition ? a_rContext.m_v3TargetPosition
                                                           : m4.TransformPoint(B::Bounded(pSettings->m_v3PointPosition));
    // The placement's Z row length scales the pull with the size of the effect, and the step's
    // length turns the acceleration into a change of speed.
    const float fScale = m4.GetRow(2).Length() * B::Bounded(pSettings->m_fForceFactor) * a_rContext.m_oTime.m_fDelta;
    const oCControlPointCurve& rCurve = pSettings->m_oForceOverTime;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // The offset points from the centre to the particle, so subtracting its direction pulls
        // inwards. With the centre at the origin, a curve value of 1 and fScale 0.5, a particle at
        // (0, 4, 0) loses 0.5 from its Y speed, and so does one at (0, 40, 0).
        const oCVec3 v3Away = r.m_v3Position - v3Point;
        r.m_v3Speed -= oEffectorDirectionOr(v3Away, oCVec3(0.0f, 0.0f, 1.0f)) *
                       (B::BoundedAt(rCurve, oParticleAge(r)) * fScale);
    }
}

void oC3dParticleEffectorGravityPoint::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t /*a_uFlags*/,
                                                 oI3dGraphNode* a_pNode, const oCMatrix4& a_m4World)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorGravityPointSettings*>(m_pSettings);
    if (pSettings)
        DrawCross(a_rDrawer, GuidePoint(pSettings->m_v3PointPosition, a_pNode, a_m4World));
}
