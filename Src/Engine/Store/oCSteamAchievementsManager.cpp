#include "Engine/Store/oCSteamAchievementsManager.h"

#include "Engine/Store/oCSteamApi.h"

namespace
{
// Built (and so installed) while the static objects are built.
oCSteamAchievementsManager s_oSteamAchievementsManager(true);
} // namespace

oCSteamAchievementsManager& oGetSteamAchievementsManager()
{
    return s_oSteamAchievementsManager;
}

bool oCSteamAchievementsManager::ResetAll()
{
    return oGetSteamApi().ResetAllStats();
}

bool oCSteamAchievementsManager::Query(const oSAchievementState& a_rState, bool& a_rbAchieved)
{
    return oGetSteamApi().QueryAchievement(a_rState.m_sName, a_rbAchieved);
}

bool oCSteamAchievementsManager::Unlock(const oSAchievementState& a_rState)
{
    return oGetSteamApi().UnlockAchievement(a_rState.m_sName);
}
