/*
 * Gives the general save context the game's own classes for the profile, the settings and the
 * slots, and the name of each slot. The typed getters cast the base's objects back to those
 * classes, and the resets go through them, so an object that is missing is passed over. Attaching
 * also hangs a value check on the slot records.
 */
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"

#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1SavesSceneContext, oCQ1SavesSceneContext::ClassId, oCSavesSceneContext,
                            oEMetaRoute::Virtual)

namespace
{
bool Q1ValidateSlot(oISerializable* a_pObject, const oCTVector<oSObjectFileFlag>& /*a_rvFlags*/)
{
    // The cast gives null for a null object or one of another class, so both are refused, as is a
    // slot with values out of range.
    const oCQ1GameSaveSlot* pSlot = dynamic_cast<const oCQ1GameSaveSlot*>(a_pObject);
    return pSlot && pSlot->HasValidValues();
}
} // namespace

void oCQ1SavesSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oCSavesSceneContext::OnAttach(a_pScene);
    // Runs after the base's attach and skips an index without a record.
    for (std::uint32_t i = 0; i < GetSlotObjectCount(); ++i)
        if (oSSaveRecord* pRecord = GetSlotRecord(i))
            pRecord->m_pfnValidate = &Q1ValidateSlot;
}

void oCQ1SavesSceneContext::ClearSlots()
{
    for (std::uint32_t i = 0; i < GetSlotObjectCount(); ++i)
        if (oCQ1GameSaveSlot* pSlot = GetQ1Slot(i))
            pSlot->ResetSave();
}

oIMetaClass* oCQ1SavesSceneContext::GetProfileClass() const
{
    return oCQ1PlayerProfile::GetStaticMetaClass();
}

oIMetaClass* oCQ1SavesSceneContext::GetSettingsClass() const
{
    return oCQ1SettingsProfile::GetStaticMetaClass();
}

oIMetaClass* oCQ1SavesSceneContext::GetSlotClass() const
{
    return oCQ1GameSaveSlot::GetStaticMetaClass();
}

oCString oCQ1SavesSceneContext::GetSlotName(std::uint32_t a_uIndex) const
{
    return oCString(("GameSlot_" + std::to_string(a_uIndex)).c_str());
}

void oCQ1SavesSceneContext::RestoreSettingsDefaults()
{
    if (oCQ1SettingsProfile* pSettings = GetQ1Settings())
        pSettings->RestoreAll();
}

void oCQ1SavesSceneContext::ResetPlayerProfile()
{
    if (oCQ1PlayerProfile* pProfile = GetQ1Profile())
        pProfile->ResetProfile();
}

oCQ1SettingsProfile* oCQ1SavesSceneContext::GetQ1Settings() const
{
    // Null also when the object is of another class, so callers test the result.
    return dynamic_cast<oCQ1SettingsProfile*>(GetSettings());
}

oCQ1PlayerProfile* oCQ1SavesSceneContext::GetQ1Profile() const
{
    return dynamic_cast<oCQ1PlayerProfile*>(GetProfile());
}

oCQ1GameSaveSlot* oCQ1SavesSceneContext::GetQ1Slot(std::uint32_t a_uSlot) const
{
    return dynamic_cast<oCQ1GameSaveSlot*>(GetSlot(a_uSlot));
}
