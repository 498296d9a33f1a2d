/*
 * Queries succeed with the answer not achieved, and unlocks succeed without recording anything, so
 * a query after an unlock still says not achieved. The hook installs this manager only as a
 * fallback.
 */
#include "Engine/Game/Achievements/oCNullAchievementsManager.h"

#include "Kernel/Threads/oSInitHook.h"

bool oCNullAchievementsManager::Query(const oSAchievementState&, bool& a_rbAchieved)
{
    a_rbAchieved = false;
    return true;
}

bool oCNullAchievementsManager::Unlock(const oSAchievementState&)
{
    return true;
}

oCNullAchievementsManager& oGetStaticNullAchievementsManager()
{
    static oCNullAchievementsManager s_oManager(false);
    return s_oManager;
}

void oNullAchievementsManagerHook(bool a_bStart)
{
    // A manager that is already installed stays in place, so this hook must not run before one
    // meant to win.
    if (a_bStart && !oIAchievementsManager::HasInstance())
        oGetStaticNullAchievementsManager().SetInstance();
}

namespace oNullAchievementsManagerDetail
{
// Built during static initialisation, so that it exists before start-up.
oCNullAchievementsManager& g_rStaticManager = oGetStaticNullAchievementsManager();
oSInitHook g_oInstallHook(&oNullAchievementsManagerHook, oNullPlatformManagersHookPriority);
} // namespace oNullAchievementsManagerDetail
