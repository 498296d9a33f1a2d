#pragma once

#include "Engine/Game/Saves/oCSavesSceneContext.h"

#include <cstdint>

class oCQ1GameSaveSlot;
class oCQ1PlayerProfile;
class oCQ1SettingsProfile;

// The game's saves: the player profile (oCQ1PlayerProfile, "PlayerProfile"),
// the settings (oCQ1SettingsProfile, "Settings") and 20 save slots
// (oCQ1GameSaveSlot, "GameSlot_0" to "GameSlot_19"). Slot 0 is the autosave
// and the slot the continue choice loads. A slot file that reads whole is
// accepted when its values are in range (oCQ1GameSaveSlot::HasValidValues).
class oCQ1SavesSceneContext : public oCSavesSceneContext
{
    oMETA_CLASS_DECLARE(oCQ1SavesSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x11C5074A;
    static constexpr std::uint32_t SlotCount = 20;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    // The base's attach, then every slot record checks the slot it reads.
    void OnAttach(oIGameScene* a_pScene) override;
    // Every slot back to its reset values, in slot order.
    void ClearSlots() override;

    oIMetaClass* GetProfileClass() const override;
    oIMetaClass* GetSettingsClass() const override;
    oIMetaClass* GetSlotClass() const override;
    std::uint32_t GetSlotCount() const override { return SlotCount; }
    oCString GetSlotName(std::uint32_t a_uIndex) const override;

    // The settings' full restore, the player profile's reset, and slot 0
    // put into the game at once (false when it could not be).
    void RestoreSettingsDefaults();
    void ResetPlayerProfile();
    bool ApplySlot0() { return ApplySlot(0); }

    // Null while detached.
    oCQ1SettingsProfile* GetQ1Settings() const;
    oCQ1PlayerProfile* GetQ1Profile() const;
    oCQ1GameSaveSlot* GetQ1Slot(std::uint32_t a_uSlot) const;
};
