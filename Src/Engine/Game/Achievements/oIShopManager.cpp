/*
 * Provides the do-nothing shop used when no platform shop exists. It is built early as an
 * uninstalled static, and the start-up hook installs it only if no other shop manager is in place
 * by then.
 */
#include "Engine/Game/Achievements/oIShopManager.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Achievements/oCNullAchievementsManager.h"

void oCNullShopManager::ShowStorePage(const oCAdditionalContent&) {}

oCNullShopManager& oGetStaticNullShopManager()
{
    static oCNullShopManager s_oManager(false);
    return s_oManager;
}

void oNullShopManagerHook(bool a_bStart)
{
    if (a_bStart && !oIShopManager::HasInstance())
        oGetStaticNullShopManager().SetInstance();
}

namespace oShopManagerDetail
{
// Built during static initialisation, so that it exists before start-up.
oCNullShopManager& g_rStaticNullManager = oGetStaticNullShopManager();
oSInitHook g_oInstallHook(&oNullShopManagerHook, oNullPlatformManagersHookPriority);
} // namespace oShopManagerDetail
