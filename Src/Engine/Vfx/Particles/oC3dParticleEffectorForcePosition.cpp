/*
 * Pins the particles of a storage to one point on each step. The settings class holds the point
 * and two flags, describes them to the reflection system and reads or writes them.
 * GetRuntimeMetaClass ties it to the runtime class, whose Apply reads those settings through
 * m_pSettings and writes straight into the particle array. Speeds are left as they are, so motion
 * can resume from the point once the effector stops being applied.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorForcePosition.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForcePositionSettings,
                            oC3dParticleEffectorForcePositionSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForcePosition, oC3dParticleEffectorForcePosition::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorForcePositionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorForcePositionSettings;
    a_pClass->SetLabel(oSStringRef("Force Particles Position"));
    a_pClass->SetVersion(1, VersionMinor);
    // The stored order is set by Serialize (point, heal flag, target flag), not by the order of
    // registration here.
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bUseTargetPosition"),
                                  oMETA_OFFSETOF(C, m_bUseTargetPosition));
    oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3PointPosition"),
                                    oMETA_OFFSETOF(C, m_v3PointPosition));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bHealWhileUpdated"),
                                  oMETA_OFFSETOF(C, m_bHealWhileUpdated));
}

oIMetaClass* oC3dParticleEffectorForcePositionSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorForcePosition::GetStaticMetaClass();
}

bool oC3dParticleEffectorForcePositionSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The minor decides which trailing fields are read. With a stored minor of 1 the point and the
    // heal flag are read, and m_bUseTargetPosition keeps its default of false.
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_v3PointPosition))
        return false;
    if (uMinor >= 1 && !s.SerializeBool(&m_bHealWhileUpdated, nullptr))
        return false;
    return uMinor < 2 || s.SerializeBool(&m_bUseTargetPosition, nullptr);
}

void oC3dParticleEffectorForcePosition::Apply(oSParticleStorage& a_rStorage,
                                              const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorForcePositionSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    // The target position is used as it comes, while the stored point is in the effect's frame and
    // has to go through the placement first.
    const oCVec3 v3Point = pSettings->m_bUseTargetPosition
                               ? a_rContext.m_v3TargetPosition
                               : a_rContext.m_m4World.TransformPoint(oI3dParticleEffectorSetting::Bounded(pSettings->m_v3PointPosition));
    // With the flag set, positions alone are written and life is left to run down. With it
    // cleared, the second loop also puts life back to the full lifetime on each call.
    if (pSettings->m_bHealWhileUpdated)
    {
        for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
            a_rStorage.m_pParticles[i].m_v3Position = v3Point;
        return;
    }
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        r.m_v3Position = v3Point;
        r.m_fLife = r.m_fLifeTime;
    }
}

void oC3dParticleEffectorForcePosition::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t /*a_uFlags*/,
                                                  oI3dGraphNode* a_pNode, const oCMatrix4& a_m4World)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorForcePositionSettings*>(m_pSettings);
    if (pSettings)
        DrawCross(a_rDrawer, GuidePoint(pSettings->m_v3PointPosition, a_pNode, a_m4World));
}
