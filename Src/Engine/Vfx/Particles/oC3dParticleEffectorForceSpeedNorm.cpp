/*
 * Gives the particles of a storage the same speed while each keeps its own direction. The settings
 * carry that one speed, and the runtime's Apply rescales every speed vector to it. The result
 * replaces the old speed and does not build on it, so the step's length plays no part and the
 * context goes unused.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceSpeedNorm.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForceSpeedNormSettings,
                            oC3dParticleEffectorForceSpeedNormSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForceSpeedNorm,
                                oC3dParticleEffectorForceSpeedNorm::ClassId, oI3dParticleEffector,
                                oEMetaRoute::Virtual)

        void oC3dParticleEffectorForceSpeedNormSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorForceSpeedNormSettings;
    a_pClass->SetLabel(oSStringRef("Force Speed Norm"));
    a_pClass->SetVersion(1, VersionMinor);
    oIMetaField* pNorm =
        oCreateMetaAttribute<float, C>(0, oSStringRef("m_fNorm"), oMETA_OFFSETOF(C, m_fNorm));
    pNorm->SetLabel(oSStringRef("Speed"));
    oSetMetaFieldUnit(pNorm, oSUnit::Find("Speed", "m/s"));
    // The minimum stays above zero because a zero speed would erase the direction: on the next
    // step the particle would count as resting and be sent along +Z.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pNorm, 0.01f);
}

oIMetaClass* oC3dParticleEffectorForceSpeedNormSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorForceSpeedNorm::GetStaticMetaClass();
}

bool oC3dParticleEffectorForceSpeedNormSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The norm has been there since minor 0, so no version test is needed. A failed base read
    // stops before the norm is touched.
    return oI3dParticleEffectorSetting::Serialize(s) && SerializeFinite(s, m_fNorm);
}

void oC3dParticleEffectorForceSpeedNorm::Apply(oSParticleStorage& a_rStorage,
                                               const oSParticleUpdateContext& /*a_rContext*/)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorForceSpeedNormSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const float fNorm = oI3dParticleEffectorSetting::Bounded(pSettings->m_fNorm);
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // With a norm of 10, a speed of (3, 0, 4) has length 5 and direction (0.6, 0, 0.8), and
        // becomes (6, 0, 8). A speed of zero becomes (0, 0, 10).
        r.m_v3Speed = oEffectorDirectionOr(r.m_v3Speed, oCVec3(0.0f, 0.0f, 1.0f)) * fNorm;
    }
}
