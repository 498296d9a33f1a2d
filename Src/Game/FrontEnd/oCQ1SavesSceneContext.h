#pragma once

#include "Engine/Game/Saves/oCSavesSceneContext.h"

#include <cstdint>

// The game's saves context: 20 game save slots ("GameSlot_0" to
// "GameSlot_19", slot 0 the automatic save) of class oCQ1GameSaveSlot and the
// settings profile (oCQ1SettingsProfile) as its option record. The player
// profile comes with the stele results' owner.
class oCQ1SavesSceneContext : public oCSavesSceneContext
{
    oMETA_CLASS_DECLARE(oCQ1SavesSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x11C5074A;
    static constexpr std::uint32_t SlotCount = 20;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    oIMetaClass* GetSettingsClass() const override;
    oIMetaClass* GetSlotClass() const override;
    std::uint32_t GetSlotCount() const override { return SlotCount; }
    oCString GetSlotName(std::uint32_t a_uIndex) const override;
};
