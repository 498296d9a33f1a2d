#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Store/oCSteamApi.h"

// The store's start-up hooks. Off (no "-localstore"), the start finds no
// client and each of them does nothing.
namespace
{
void SteamStartupStartHook(bool a_bStart)
{
    if (a_bStart)
        oSteamStart();
}

void SteamStartupShutdownHook(bool a_bStart)
{
    if (!a_bStart)
        oSteamShutdown();
}

void SteamStartupScreenshotsHook(bool a_bStart)
{
    if (a_bStart)
        oSteamHookScreenshots();
}

oSInitHook s_oSteamStartupStart(&SteamStartupStartHook, oSteamStartPriority);
oSInitHook s_oSteamStartupShutdown(&SteamStartupShutdownHook, oSteamShutdownPriority);
oSInitHook s_oSteamStartupScreenshots(&SteamStartupScreenshotsHook, oSteamScreenshotsPriority);
} // namespace
