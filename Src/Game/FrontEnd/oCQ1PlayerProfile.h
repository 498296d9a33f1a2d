#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Files/oTPendingRead.h"
#include "Game/FrontEnd/oCQ1AchievementProgression.h"

#include <cstdint>

// The per-user record that survives every save slot: the slot last saved
// to, whether the extreme difficulty is offered, and the progress of the
// game's achievements. The saves context keeps one and loads and saves it
// as the save "PlayerProfile". Not copyable.
//
// Stored by position: the extreme unlock, the last slot, then (class
// version 1 on) the progression as an embedded object; a version-0 file
// leaves the progression as it is. The record is read into a fresh profile
// that this one takes only once the loader has accepted the whole file
// (oTPendingRead): a refused file leaves the profile exactly as it was.
class oCQ1PlayerProfile : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1PlayerProfile);

public:
    static constexpr std::uint32_t ClassId = 0x11C68DB1;
    // The class version is 1.1 (minor number the layout).
    static constexpr std::uint16_t Version = 1;
    static constexpr std::uint32_t DefaultLastSlot = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Slot 1, extreme locked, the 28 achievements in their initial state.
    oCQ1PlayerProfile();
    oCQ1PlayerProfile(const oCQ1PlayerProfile&) = delete;
    oCQ1PlayerProfile& operator=(const oCQ1PlayerProfile&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // A whole record read waits for the loader's acceptance.
    bool NeedsPostLoad() const override { return m_oPendingRead.IsWaiting(); }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;

    // Extreme locked, slot 1, every achievement value reset.
    void ResetProfile();

    oCQ1AchievementProgression& GetProgression() { return m_oProgression; }
    const oCQ1AchievementProgression& GetProgression() const { return m_oProgression; }

    std::uint32_t m_uLastSlot = DefaultLastSlot;
    bool m_bExtremeUnlocked = false;
    oCQ1AchievementProgression m_oProgression;

private:
    oTPendingRead<oCQ1PlayerProfile> m_oPendingRead;
    // In a read copy: whether the file held the progression (version 1 on).
    bool m_bProgressionRead = false;
};
