// The program: its application object, its entry object and main.
#include "Engine/Application/oCEngineApplication.h"
#include "Engine/Application/oCSteamWinEntryPoint.h"

namespace
{
// The game class and the root game state the engine creates at start.
constexpr uint32_t s_uKorvelGameClassId = 0x0E83DF4B;
constexpr uint32_t s_uKorvelRootStateClassId = 0x12771958;

// Built before main, in this order: the application (which registers itself
// and its command line), then the entry object that runs it. Until the
// engine object exists the application has none, so a run initialises,
// starts and stops the start-up hooks and ends with 0.
oCEngineApplication s_oKorvelApplication("Korvel1Resources\\", nullptr, s_uKorvelGameClassId,
                                         s_uKorvelRootStateClassId);
oCSteamWinEntryPoint s_oKorvelEntryPoint;
} // namespace

int main(int a_iArgCount, char** a_ppArgs)
{
    return oWinMainEntry(a_iArgCount, a_ppArgs);
}
