#pragma once

#include "Engine/Game/Achievements/oIAchievementProgression.h"

#include <cstdint>

// The game's 28 achievements, in index order (the index is the value's
// position in the progression): the six chapters, the four difficulties,
// two counters of beaten Romans (200 with the potion, 5000 in all), a
// counter of money spent in the shop (50000) and single goals.
class oCQ1AchievementProgression : public oIAchievementProgression
{
    oMETA_CLASS_DECLARE(oCQ1AchievementProgression);

public:
    static constexpr std::uint32_t ClassId = 0x135492AD;
    static constexpr std::uint32_t AchievementCount = 28;
    // Indices the game layer reports.
    static constexpr std::uint32_t FinishChapter1 = 0, FinishEasy = 6, FinishNormal = 7, FinishHard = 8,
                                   FinishExtreme = 9, RomansBeatPotion = 10, RomansBeat = 11, CourseAll = 15,
                                   TimeAttackAll = 17, GoldAll = 18, ShopBuy = 20, PirateAll = 23, ChallengeAll = 24,
                                   Switch = 25, Boing = 27;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // For each index, a value of its kind named after it, state unknown.
    void CreateValues() override;
    // The goal of a counter (0 for a single goal or an index past the table).
    std::uint32_t GetUIntTarget(std::uint32_t a_uIndex) const override;
    float GetFloatTarget(std::uint32_t a_uIndex) const override { return float(GetUIntTarget(a_uIndex)); }
    // The platform's achievement name ("ACH_..."); empty past the table.
    oSStringRef GetValueName(std::uint32_t a_uIndex) const override;
    // The achievement's number, index + 1, as a number and as decimal text
    // (0 and empty past the table).
    static std::uint32_t GetNumericId(std::uint32_t a_uIndex);
    static oCString GetNumericIdText(std::uint32_t a_uIndex);
};
