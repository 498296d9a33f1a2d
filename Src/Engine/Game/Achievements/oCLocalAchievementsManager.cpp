/*
 * Answers achievement requests from a list of unlocked names, matched by text.
 */
#include "Engine/Game/Achievements/oCLocalAchievementsManager.h"

bool oCLocalAchievementsManager::ResetAll()
{
    m_vsUnlocked.Clear();
    return true;
}

bool oCLocalAchievementsManager::Query(const oSAchievementState& a_rState, bool& a_rbAchieved)
{
    // A name not in the list still returns true; only a_rbAchieved tells locked from unlocked.
    a_rbAchieved = HasName(a_rState.m_sName);
    return true;
}

bool oCLocalAchievementsManager::Unlock(const oSAchievementState& a_rState)
{
    if (!HasName(a_rState.m_sName))
        m_vsUnlocked.Add(a_rState.m_sName);
    return true;
}

bool oCLocalAchievementsManager::HasName(oSStringRef a_Name) const
{
    return m_vsUnlocked.FindIf([a_Name](const oCString& a_rsName) { return a_rsName.Equals(a_Name); });
}
