/*
 * Accelerates particles at right angles towards a line in space. The settings hold the line (a
 * position and an axis), a force factor and a curve over the particle's life, and load them by
 * stored version. Apply brings the line into the particles' frame once per call, then changes each
 * particle's speed and leaves its position alone. DebugDraw shows the same line as an arrow.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityAxis.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorGravityAxisSettings,
                            oC3dParticleEffectorGravityAxisSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorGravityAxis, oC3dParticleEffectorGravityAxis::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorGravityAxisSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorGravityAxisSettings;
    a_pClass->SetLabel(oSStringRef("Gravity axis"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fForceFactor"), oMETA_OFFSETOF(C, m_fForceFactor));
    oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3Axis"), oMETA_OFFSETOF(C, m_v3Axis));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bUseTargetPosition"),
                                  oMETA_OFFSETOF(C, m_bUseTargetPosition));
    oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3AxisPosition"), oMETA_OFFSETOF(C, m_v3AxisPosition));
    oCreateMetaAttribute<oCControlPointCurve, C>(0, oSStringRef("m_oForceOverTime"),
                                                 oMETA_OFFSETOF(C, m_oForceOverTime));
}

oIMetaClass* oC3dParticleEffectorGravityAxisSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorGravityAxis::GetStaticMetaClass();
}

bool oC3dParticleEffectorGravityAxisSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_fForceFactor) ||
        !SerializeFinite(s, m_v3Axis) || !SerializeFinite(s, m_v3AxisPosition))
        return false;
    // The curve is checked after it is read, since a non-finite key would spread through Apply
    // into the speeds. A stored minor of 0 has no curve and keeps the flat one from the
    // constructor.
    if (uMinor >= 1 && (!m_oForceOverTime.Serialize(s) || !IsFiniteCurve(m_oForceOverTime)))
        return false;
    return uMinor < 2 || s.SerializeBool(&m_bUseTargetPosition, nullptr);
}

oC3dParticleEffectorGravityAxisSettings::oC3dParticleEffectorGravityAxisSettings()
{
    // A flat curve of 1 leaves the force factor unchanged over the whole life, which is also what
    // settings stored without a curve get.
    SetFlatCurve(m_oForceOverTime, 1.0f);
}

void oC3dParticleEffectorGravityAxis::Apply(oSParticleStorage& a_rStorage,
                                            const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorGravityAxisSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    using B = oI3dParticleEffectorSetting;
    const oCMatrix4& m4 = a_rContext.m_m4World;
    const oCVec3 v3Point = pSettings->m_bUseTargetPosition ? a_rContext.m_v3TargetPosition
                                                           : m4.TransformPoint(B::Bounded(pSettings->m_v3AxisPosition));
    // The axis is a direction, so it is rotated without the placement's translation; the point
    // above needs the translation too.
    const oCVec3 v3Axis = m4.RotateVector(B::Bounded(pSettings->m_v3Axis));
    // Everything that is the same for all particles is multiplied once here. With a Z row of
    // length 2, a factor of 3 and a step of 0.5 s, fScale is 3.
    const float fScale = m4.GetRow(2).Length() * B::Bounded(pSettings->m_fForceFactor) * a_rContext.m_oTime.m_fDelta;
    const oCControlPointCurve& rCurve = pSettings->m_oForceOverTime;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        oCVec3 v3Away = r.m_v3Position - v3Point;
        // Removes the part of the offset that runs along the axis. For a point at the origin, axis
        // (0, 1, 0) and a particle at (3, 5, 0), the dot product is 5 and (3, 0, 0) remains. The
        // pull is then along -X, with nothing up or down the axis.
        v3Away -= v3Axis * oCVec3::Dot(v3Away, v3Axis);
        r.m_v3Speed -= oEffectorDirectionOr(v3Away, oCVec3(0.0f, 0.0f, 1.0f)) *
                       (B::BoundedAt(rCurve, oParticleAge(r)) * fScale);
    }
}

void oC3dParticleEffectorGravityAxis::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t /*a_uFlags*/,
                                                oI3dGraphNode* a_pNode, const oCMatrix4& a_m4World)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorGravityAxisSettings*>(m_pSettings);
    if (!pSettings)
        return;
    const oCVec3 v3From = GuidePoint(pSettings->m_v3AxisPosition, a_pNode, a_m4World);
    // The tip is built in the effect's frame before GuidePoint, so both ends get the same
    // placement. For a position of (1, 0, 0) and an axis of (0, 1, 0) the tip is (1, 1, 0).
    const oCVec3 v3To = GuidePoint(pSettings->m_v3AxisPosition + pSettings->m_v3Axis, a_pNode, a_m4World);
    a_rDrawer.DrawHeadedArrow(v3From, v3To, 0.3f, GuideColor(), 0.3f);
}
