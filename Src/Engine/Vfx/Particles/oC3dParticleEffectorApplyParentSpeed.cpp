/*
 * Hands the parent particle's speed, scaled by a factor, to particles that have just been emitted.
 * Serialize fills the add flag and the factor, and Apply reads them from the settings at each
 * call, so a change to them affects the next particles emitted. Particles already under way keep
 * the speed they were given.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentSpeed.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorApplyParentSpeedSettings,
                            oC3dParticleEffectorApplyParentSpeedSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorApplyParentSpeed,
                                oC3dParticleEffectorApplyParentSpeed::ClassId, oI3dParticleEffector,
                                oEMetaRoute::Virtual)

        void oC3dParticleEffectorApplyParentSpeedSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorApplyParentSpeedSettings;
    a_pClass->SetLabel(oSStringRef("Apply parent speed (on spawn)"));
    a_pClass->SetVersion(1, VersionMinor);
    // The type given here must match the member at that offset, since the attribute reaches the
    // value through the offset.
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bAdd"), oMETA_OFFSETOF(C, m_bAdd));
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fFactor"), oMETA_OFFSETOF(C, m_fFactor));
}

oIMetaClass* oC3dParticleEffectorApplyParentSpeedSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorApplyParentSpeed::GetStaticMetaClass();
}

bool oC3dParticleEffectorApplyParentSpeedSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s))
        return false;
    // Minor 0 stores neither value, so both members keep what they had; in fresh settings that
    // means replacing the speed with a factor of 1.
    return uMinor < 1 || (s.SerializeBool(&m_bAdd, nullptr) && SerializeFinite(s, m_fFactor));
}

void oC3dParticleEffectorApplyParentSpeed::Apply(oSParticleStorage& a_rStorage,
                                                 const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorApplyParentSpeedSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles || !a_rContext.m_pParentParticle)
        return;
    // The factor is bounded at use, which also covers values set in memory without passing through
    // Serialize.
    const oCVec3 v3Speed = a_rContext.m_pParentParticle->m_v3Speed * oI3dParticleEffectorSetting::Bounded(pSettings->m_fFactor);
    const bool bAdd = pSettings->m_bAdd;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // Without this test the add mode would pile the parent's speed on again at every update.
        if (!oParticleJustEmitted(r))
            continue;
        // If the scaled parent speed is (1, 0, 0), a particle moving at (0, 3, 0) leaves with (1,
        // 3, 0) when adding and (1, 0, 0) when replacing.
        r.m_v3Speed = bAdd ? r.m_v3Speed + v3Speed : v3Speed;
    }
}
