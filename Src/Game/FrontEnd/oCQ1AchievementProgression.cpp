/*
 * Holds a fixed table of achievement names and goals and answers questions about it by index.
 * CreateValues walks the table once in order, so a value's position in the progression equals its
 * table index, and the other methods rely on that same index. An index past the table is answered
 * with 0 or an empty text instead of a read out of bounds.
 */
#include "Game/FrontEnd/oCQ1AchievementProgression.h"

#include "Common/Reflection/oCMetaClass.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1AchievementProgression, oCQ1AchievementProgression::ClassId, oIAchievementProgression,
                            oEMetaRoute::Virtual)

namespace
{
struct oSQ1Achievement
{
    const char* m_pName;
    std::uint32_t m_uGoal; // 0: a single goal
};

// The row order is part of the contract: the index constants in the class point into it, and
// GetNumericId derives its number from it. Inserting a row in the middle would shift both; for
// example RomansBeat, 11, must stay on the row with the goal 5000.
constexpr oSQ1Achievement s_aQ1Achievements[oCQ1AchievementProgression::AchievementCount] = {
    {"ACH_FINISH_CHAPTER_1", 0}, {"ACH_FINISH_CHAPTER_2", 0}, {"ACH_FINISH_CHAPTER_3", 0},
    {"ACH_FINISH_CHAPTER_4", 0}, {"ACH_FINISH_CHAPTER_5", 0}, {"ACH_FINISH_CHAPTER_6", 0},
    {"ACH_FINISH_EASY", 0},      {"ACH_FINISH_NORMAL", 0},    {"ACH_FINISH_HARD", 0},
    {"ACH_FINISH_EXTREME", 0},   {"ACH_ROMANS_BEAT_POTION", 200}, {"ACH_ROMANS_BEAT", 5000},
    {"ACH_COMBO_BUY_ALL", 0},    {"ACH_SHIELD_MAX", 0},       {"ACH_LAUREL_ALL", 0},
    {"ACH_COURSE_ALL", 0},       {"ACH_COURSE_FAST", 0},      {"ACH_TIME_ATTACK_ALL", 0},
    {"ACH_GOLD_ALL", 0},         {"ACH_HELMET_HOARD", 0},     {"ACH_SHOP_BUY", 50000},
    {"ACH_LAUREL_ONE", 0},       {"ACH_COMBO_ENDURANCE", 0},  {"ACH_PIRATE_ALL", 0},
    {"ACH_CHALLENGE_ALL", 0},    {"ACH_SWITCH", 0},           {"ACH_SMASH", 0},
    {"ACH_BOING", 0}};
} // namespace

void oCQ1AchievementProgression::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Q1 Achievement Progression");
    a_pClass->SetVersion(1, 0);
}

void oCQ1AchievementProgression::CreateValues()
{
    for (std::uint32_t u = 0; u < AchievementCount; ++u)
    {
        oSAchievementState oState;
        oState.m_sName.AssignCStr(s_aQ1Achievements[u].m_pName);
        oState.m_eState = oEAchievementState::Unknown;
        if (s_aQ1Achievements[u].m_uGoal != 0)
            CreateUInt(oState, s_aQ1Achievements[u].m_uGoal);
        else
            CreateBool(oState);
    }
}

std::uint32_t oCQ1AchievementProgression::GetUIntTarget(std::uint32_t a_uIndex) const
{
    return a_uIndex < AchievementCount ? s_aQ1Achievements[a_uIndex].m_uGoal : 0;
}

oSStringRef oCQ1AchievementProgression::GetValueName(std::uint32_t a_uIndex) const
{
    return oSStringRef(a_uIndex < AchievementCount ? s_aQ1Achievements[a_uIndex].m_pName : "");
}

std::uint32_t oCQ1AchievementProgression::GetNumericId(std::uint32_t a_uIndex)
{
    // Numbers start at 1, so 0 is left to mean no achievement: index 27 gives 28, index 28 gives
    // 0.
    return a_uIndex < AchievementCount ? a_uIndex + 1 : 0;
}

oCString oCQ1AchievementProgression::GetNumericIdText(std::uint32_t a_uIndex)
{
    return a_uIndex < AchievementCount ? oCString(std::to_string(a_uIndex + 1).c_str()) : oCString();
}
