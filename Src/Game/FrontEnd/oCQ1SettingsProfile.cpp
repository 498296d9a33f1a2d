#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/FrontEnd/oLegacySoundVoices.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1SettingsProfile, oCQ1SettingsProfile::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCQ1SettingsProfile::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Q1 Settings Profile");
}

bool oCQ1SettingsProfile::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uLanguage = m_uLanguage;
    bool bAutoSave = m_bAutoSave;
    bool bBlackStrips = m_bBlackStrips;
    float fVibration = m_fVibration;
    bool bTransitionSound = m_bTransitionSound;
    bool bKeepMusic = m_bKeepOriginalMusic;
    bool bKeepEffects = m_bKeepOriginalEffects;
    if (!a_rSerializer.SerializeUInt32(&uLanguage, nullptr) || !a_rSerializer.SerializeBool(&bAutoSave, nullptr) ||
        !a_rSerializer.SerializeBool(&bBlackStrips, nullptr) || !a_rSerializer.SerializeFloat(&fVibration, nullptr) ||
        !a_rSerializer.SerializeBool(&bTransitionSound, nullptr) || !a_rSerializer.SerializeBool(&bKeepMusic, nullptr) ||
        !a_rSerializer.SerializeBool(&bKeepEffects, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    if (uLanguage <= SystemLanguage)
        m_uLanguage = uLanguage;
    if (std::isfinite(fVibration) && fVibration >= 0.0f && fVibration <= 1.0f)
        m_fVibration = fVibration;
    m_bAutoSave = bAutoSave;
    m_bBlackStrips = bBlackStrips;
    m_bTransitionSound = bTransitionSound;
    m_bKeepOriginalMusic = bKeepMusic;
    m_bKeepOriginalEffects = bKeepEffects;
    return true;
}

void oCQ1SettingsProfile::ApplyProfile()
{
    oLookSwitchSoundOption() = m_bTransitionSound;
}
