#include "Engine/Resources/oArchiveStartup.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Resources/oSArchiveManager.h"

void oArchiveStartupHook(bool a_bStart)
{
    if (!a_bStart)
        return;
    if (const oSCommandLine* pCommandLine = oGetCommandLine())
        oSArchiveManager::Get().InitFromCommandLine(*pCommandLine);
}

namespace
{
oSInitHook s_oArchiveStartupHook(&oArchiveStartupHook, oArchiveStartupHookPriority);
} // namespace
