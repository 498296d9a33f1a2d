#pragma once

#include "Engine/Game/Achievements/oIAchievementProgression.h"
#include "Engine/Game/Achievements/oIAchievementsManager.h"

#include <set>
#include <string>

// An achievements service whose answers a test sets: which names are
// unlocked, whether queries fail, how many unlocks it refuses; it counts the
// calls. Installed while it lives; the previous instance comes back after.
class oCScriptedAchievementsManager : public oIAchievementsManager
{
public:
    oCScriptedAchievementsManager() : oIAchievementsManager(false), m_pPrevious(GetInstance()) { SetInstance(); }
    ~oCScriptedAchievementsManager() override { *GetInstanceSlot() = m_pPrevious; }

    bool IsAvailable() const override { return true; }
    bool Query(const oSAchievementState& a_rState, bool& a_rbAchieved) override
    {
        ++m_iQueries;
        if (m_bFailQueries)
            return false;
        a_rbAchieved = m_oUnlocked.count(a_rState.m_sName.GetText()) != 0;
        return true;
    }
    bool Unlock(const oSAchievementState& a_rState) override
    {
        ++m_iUnlocks;
        if (m_iRefusals > 0)
        {
            --m_iRefusals;
            return false;
        }
        m_oUnlocked.insert(a_rState.m_sName.GetText());
        return true;
    }

    std::set<std::string> m_oUnlocked;
    bool m_bFailQueries = false;
    int m_iRefusals = 0;
    int m_iQueries = 0;
    int m_iUnlocks = 0;

private:
    oIAchievementsManager* m_pPrevious;
};

// A game's progression with a small table of goals: "ACH_FLAG" (flag),
// "ACH_COUNT" (counter, target 5), "ACH_AMOUNT" (amount, target 10).
class oCTestProgression : public oIAchievementProgression
{
    oMETA_CLASS_DECLARE(oCTestProgression);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A3401;
    static constexpr std::uint32_t GoalCount = 3;

    oMETA_CLASS_VIRTUALS()

    void CreateValues() override
    {
        oSAchievementState oTemplate;
        oTemplate.m_sName = GetValueName(0);
        CreateBool(oTemplate);
        oTemplate.m_sName = GetValueName(1);
        CreateUInt(oTemplate, GetUIntTarget(1));
        oTemplate.m_sName = GetValueName(2);
        CreateFloat(oTemplate, GetFloatTarget(2));
    }
    std::uint32_t GetUIntTarget(std::uint32_t a_uIndex) const override { return a_uIndex == 1 ? 5 : a_uIndex == 2 ? 10 : 0; }
    float GetFloatTarget(std::uint32_t a_uIndex) const override { return static_cast<float>(GetUIntTarget(a_uIndex)); }
    oSStringRef GetValueName(std::uint32_t a_uIndex) const override
    {
        static const char* const s_apNames[GoalCount] = {"ACH_FLAG", "ACH_COUNT", "ACH_AMOUNT"};
        return a_uIndex < GoalCount ? oSStringRef(s_apNames[a_uIndex]) : oSStringRef();
    }
};
