/*
 * Answers whether a content package is present, in three variants: the base and the null manager
 * report 0 for every package, and the local one looks for the package's file. The null and local
 * managers are function-local statics built uninstalled, and namespace-scope references force
 * their construction early. At start-up the hook makes the null manager the installed one, unless
 * another was installed before.
 */
#include "Engine/Game/Achievements/oIAdditionalContentManager.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Achievements/oCAdditionalContent.h"
#include "Engine/Game/Achievements/oCNullAchievementsManager.h"

std::uint32_t oIAdditionalContentManager::GetState(const oCAdditionalContent&)
{
    return 0;
}

bool oIAdditionalContentManager::Install(const oCAdditionalContent&)
{
    return false;
}

std::uint32_t oCNullAdditionalContentManager::GetState(const oCAdditionalContent&)
{
    return 0;
}

// Success here does not change GetState, which still answers 0, so a caller must not take true as
// proof that the package is present.
bool oCNullAdditionalContentManager::Install(const oCAdditionalContent&)
{
    return true;
}

std::uint32_t oCLocalAdditionalContentManager::GetState(const oCAdditionalContent& a_rPackage)
{
    // An empty path is never a package, whatever the file layer would make of it.
    const oCString& rsPath = a_rPackage.GetFilePath();
    // The file is looked up on every call with nothing cached, so a package added or removed while
    // the game runs changes the next answer: 3 while the file exists, 0 otherwise.
    return !rsPath.IsEmpty() && oFileExists(rsPath) ? StateInstalled : 0;
}

bool oCLocalAdditionalContentManager::Install(const oCAdditionalContent&)
{
    return false;
}

oCNullAdditionalContentManager& oGetStaticNullAdditionalContentManager()
{
    static oCNullAdditionalContentManager s_oManager(false);
    return s_oManager;
}

oCLocalAdditionalContentManager& oGetStaticLocalAdditionalContentManager()
{
    static oCLocalAdditionalContentManager s_oManager(false);
    return s_oManager;
}

void oNullAdditionalContentManagerHook(bool a_bStart)
{
    if (a_bStart && !oIAdditionalContentManager::HasInstance())
        oGetStaticNullAdditionalContentManager().SetInstance();
}

namespace oAdditionalContentManagerDetail
{
// Built during static initialisation, so that they exist before start-up.
oCNullAdditionalContentManager& g_rStaticNullManager = oGetStaticNullAdditionalContentManager();
// Construction only: the hook never installs this one, so code that wants local packages must call
// SetInstance on it.
oCLocalAdditionalContentManager& g_rStaticLocalManager = oGetStaticLocalAdditionalContentManager();
oSInitHook g_oInstallHook(&oNullAdditionalContentManagerHook, oNullPlatformManagersHookPriority);
} // namespace oAdditionalContentManagerDetail
