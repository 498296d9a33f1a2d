/*
 * Holds a scene's time scale at a configured value for a while, blends it back to 1 and then
 * withdraws it. _OnActivate adds a modifier to the scene context and registers for updates,
 * OnUnscaledUpdate changes the modifier's value in place, and Uninstall undoes both.
 * m_pInstalledIn is non-null exactly while the modifier is installed.
 */
#include "Engine/Entities/oCEntityCpntTimeScale.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntitySceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTimeScaleSettings, oCEntityCpntTimeScaleSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTimeScale, oCEntityCpntTimeScale::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntTimeScaleSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Time Scale"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntTimeScaleSettings::oCEntityCpntTimeScaleSettings() { m_bAutoDeactivate = GetDefaultAutoDeactivate(); }

bool oCEntityCpntTimeScaleSettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // Version 0 holds the flag, hold and blend-out; version 1 adds the scale after the flag; from
    // 2 on the flag is no longer read here. A version 0 stream leaves m_fSceneTimeScale at its
    // present value.
    if (uVersion <= 1 && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    return (uVersion == 0 || a_rSerializer.SerializeFloat(&m_fSceneTimeScale, nullptr)) &&
           a_rSerializer.SerializeFloat(&m_fHoldDuration, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fBlendOutDuration, nullptr);
}

oIMetaClass* oCEntityCpntTimeScaleSettings::GetCpntMetaClass() const { return oCEntityCpntTimeScale::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntTimeScaleSettings::CreateCpnt() const { return new oCEntityCpntTimeScale(this); }

void oCEntityCpntTimeScale::_OnActivate()
{
    m_oModifier.m_fValue = Settings().m_fSceneTimeScale;
    m_fElapsed = 0.0f;
    // Activating again while installed only restarts the hold from zero; the modifier is not added
    // twice.
    if (m_pInstalledIn != nullptr || m_pEntity == nullptr || m_pEntity->m_pSceneContext == nullptr)
        return;
    m_pInstalledIn = &m_pEntity->m_pSceneContext->GetTimeScaleModifiers();
    m_pInstalledIn->AddPermanentModifier(&m_oModifier);
    _RegisterUnscaledUpdate(UnscaledPriority);
}

void oCEntityCpntTimeScale::OnUnscaledUpdate(const oSTime& a_rTime)
{
    const oCEntityCpntTimeScaleSettings& rSettings = Settings();
    m_fElapsed += a_rTime.m_fDelta;
    // Tested first, so a blend-out of 0 ends right after the hold and never reaches the division.
    // With scale 0.2, hold 2 and blend-out 4, an elapsed time of 3 gives 0.2 + 1/4 * 0.8 = 0.4,
    // and 6 uninstalls.
    if (m_fElapsed >= rSettings.m_fHoldDuration + rSettings.m_fBlendOutDuration)
        Uninstall();
    else if (m_fElapsed >= rSettings.m_fHoldDuration)
        // The blend is above 0 here (a blend of 0 or less ended above).
        m_oModifier.m_fValue = rSettings.m_fSceneTimeScale + (m_fElapsed - rSettings.m_fHoldDuration) /
                                                                 rSettings.m_fBlendOutDuration *
                                                                 (1.0f - rSettings.m_fSceneTimeScale);
    else
        m_oModifier.m_fValue = rSettings.m_fSceneTimeScale;
}

void oCEntityCpntTimeScale::Uninstall()
{
    if (m_pInstalledIn == nullptr)
        return;
    _UnregisterUnscaledUpdate();
    m_pInstalledIn->RemovePermanentModifier(&m_oModifier);
    // Lets the next activation install again and makes a repeated Uninstall do nothing.
    m_pInstalledIn = nullptr;
}
