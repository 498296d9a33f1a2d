/*
 * Gives the particles of a storage one fixed alpha, or scales their alpha by it, at each Apply.
 * The values go from the serializer into the settings, then into the runtime's own copies in
 * OnSettingsSet, and Apply reads just those copies. A later change to the settings therefore does
 * not reach the particles until OnSettingsSet runs again.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaConstant.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorAlphaConstantSettings,
                            oC3dParticleEffectorAlphaConstantSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorAlphaConstant, oC3dParticleEffectorAlphaConstant::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorAlphaConstantSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Alpha constant"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oC3dParticleEffectorAlphaConstantSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorAlphaConstant::GetStaticMetaClass();
}

bool oC3dParticleEffectorAlphaConstantSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_fAlpha))
        return false;
    // Data below minor 2 ends after the alpha, so reading on would run past it; the multiply flag
    // then keeps the value it had.
    return uMinor < 2 || s.SerializeBool(&m_bMultiply, nullptr);
}

void oC3dParticleEffectorAlphaConstant::OnSettingsSet()
{
    oI3dParticleEffector::OnSettingsSet();
    if (const auto* pSettings = static_cast<const oC3dParticleEffectorAlphaConstantSettings*>(m_pSettings))
    {
        m_fAlpha = pSettings->m_fAlpha;
        m_bMultiply = pSettings->m_bMultiply;
    }
}

void oC3dParticleEffectorAlphaConstant::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    if (!a_rStorage.m_pParticles)
        return;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oCColor& r = a_rStorage.m_pParticles[i].m_oColor;
        // With a value of 0.5, an alpha of 0.8 becomes 0.5 when set, or 0.4 when multiplied and
        // 0.2 on the update after.
        r.m_fA = m_bMultiply ? r.m_fA * m_fAlpha : m_fAlpha;
    }
}
