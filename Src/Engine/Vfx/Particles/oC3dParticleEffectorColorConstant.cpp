/*
 * Supplies the colour that new particles start with. The settings' colour is bounded and copied in
 * OnSettingsSet, and InitParticle hands that copy to the particle; Apply has nothing to do. Until
 * settings arrive the copy is the runtime's own white, not the settings' default red.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorConstant.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorColorConstantSettings,
                            oC3dParticleEffectorColorConstantSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorColorConstant, oC3dParticleEffectorColorConstant::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorColorConstantSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorColorConstantSettings;
    a_pClass->SetLabel(oSStringRef("Color constant"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCColor, C>(0, oSStringRef("m_oColor"), oMETA_OFFSETOF(C, m_oColor));
}

oIMetaClass* oC3dParticleEffectorColorConstantSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorColorConstant::GetStaticMetaClass();
}

bool oC3dParticleEffectorColorConstantSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    // The channels are stored in the order red, green, blue, alpha, and the first that fails ends
    // the call, leaving earlier ones already changed on a read.
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_oColor.m_fR) ||
        !SerializeFinite(s, m_oColor.m_fG) || !SerializeFinite(s, m_oColor.m_fB) ||
        !SerializeFinite(s, m_oColor.m_fA))
        return false;
    return uMinor < 1 || s.SerializeUInt32(&m_uOutput, nullptr);
}

void oC3dParticleEffectorColorConstant::OnSettingsSet()
{
    oI3dParticleEffector::OnSettingsSet();
    // This replaces a colour set through OverrideConstantColor, so an override lasts only until
    // settings are applied again. With no settings the current copy stays.
    if (const auto* pSettings = static_cast<const oC3dParticleEffectorColorConstantSettings*>(m_pSettings))
        m_oColor = oI3dParticleEffectorSetting::Bounded(pSettings->m_oColor);
}
