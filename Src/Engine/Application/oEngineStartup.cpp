/*
 * Ties the application's game and root state to the engine's run through two start-up hooks. The
 * game hook creates the game through its meta class and keeps both pointers, so that its stop half
 * destroys only what its start half made. The engine hook prepares the engine, creates the root
 * state, hands over the game and starts the engine. It then lets three termination signals raise a
 * flag that the engine's frame reads. The stop half restores the old signal actions before it
 * takes the engine down.
 */
#include "Engine/Application/oEngineStartup.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Application/oCEngineApplication.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oIEngineGame.h"

#include <csignal>
#include <signal.h>
#include <cstdio>
#include <stdexcept>

namespace
{
const oSInitHook s_oGameObjectStartupHook(&oGameObjectHook, oGameObjectHookPriority);
const oSInitHook s_oEngineStartupHook(&oEngineHook, oEngineHookPriority);

// The meta class of the game this hook created, to destroy it at stop.
oIMetaClass* s_pStartupGameClass = nullptr;
oIEngineGame* s_pStartupGame = nullptr;
// Set before the creation is tried, so a repeated start creates no second game. The stop clears it
// only together with a game it destroys.
bool s_bStartupGameDecided = false;

// The type the language lets a signal handler write; volatile makes the frame read it afresh.
volatile std::sig_atomic_t s_iStartupSignalQuit = 0;
bool s_bStartupSignalsInstalled = false;
// The signals that end the run, and what they did before.
constexpr int s_aiStartupQuitSignals[3] = {SIGINT, SIGTERM, SIGQUIT};
struct sigaction s_aoStartupPrevious[3];

extern "C" void StartupSignalHandler(int)
{
    s_iStartupSignalQuit = 1;
}

// Null covers three cases: no application, one of another kind, and an engine application without
// an engine. The kind is tested first because the static_cast checks nothing.
oCEngineApplication* StartupEngineApplication()
{
    oIApplication* pApplication = oGetApplication();
    if (!pApplication || !pApplication->IsKindOf(oIApplication::TypeEngineApplication))
        return nullptr;
    oCEngineApplication* pEngineApplication = static_cast<oCEngineApplication*>(pApplication);
    return pEngineApplication->GetEngine() ? pEngineApplication : nullptr;
}

[[noreturn]] void StartupFail(const char* a_pWhat, uint32_t a_uClassId)
{
    char acMessage[160];
    std::snprintf(acMessage, sizeof(acMessage), "engine start: the %s class 0x%08X is not registered", a_pWhat,
                  a_uClassId);
    throw oCEngineStartError(acMessage);
}
} // namespace

oCEngineStartError::oCEngineStartError(const char* a_pMessage) : std::runtime_error(a_pMessage)
{
}

void oGameObjectHook(bool a_bStart)
{
    oCEngineApplication* pApplication = StartupEngineApplication();
    if (!pApplication)
        return;
    if (a_bStart)
    {
        if (s_bStartupGameDecided || pApplication->GetGame())
            return;
        s_bStartupGameDecided = true;
        oIMetaClass* pClass = oFindMetaClassById(pApplication->GetGameClassId());
        void* pInstance = pClass ? pClass->CreateInstance() : nullptr;
        if (!pInstance)
            StartupFail("game", pApplication->GetGameClassId());
        s_pStartupGameClass = pClass;
        s_pStartupGame = static_cast<oIEngineGame*>(pInstance);
        pApplication->SetGame(s_pStartupGame);
        return;
    }
    if (!s_pStartupGame)
        return;
    // Another game may have been set since. Only this hook's own pointer is taken back, but its
    // game is destroyed either way.
    if (pApplication->GetGame() == s_pStartupGame)
        pApplication->SetGame(nullptr);
    s_pStartupGameClass->Destruct(s_pStartupGame);
    s_pStartupGameClass->Free(s_pStartupGame);
    s_pStartupGame = nullptr;
    s_pStartupGameClass = nullptr;
    s_bStartupGameDecided = false;
}

void oEngineHook(bool a_bStart)
{
    if (!StartupEngineApplication())
        return;
    if (a_bStart)
        oStartEngineForApplication();
    else
        oStopEngineForApplication();
}

void oStartEngineForApplication()
{
    oCEngineApplication* pApplication = StartupEngineApplication();
    if (!pApplication)
        return;
    oIEngine* pEngine = pApplication->GetEngine();
    oIEngineGame* pGame = pApplication->GetGame();
    pEngine->PrepareStart();

    const uint32_t uRootId = pApplication->GetRootStateClassId();
    // A non-zero identifier decides alone: when it is not registered, the game's default is not
    // tried and the start fails.
    oIMetaClass* pRootClass = uRootId != 0 ? oFindMetaClassById(uRootId) : (pGame ? pGame->GetRootStateClass() : nullptr);
    void* pRoot = pRootClass ? pRootClass->CreateInstance() : nullptr;
    if (!pRoot)
        StartupFail("root game state", uRootId);
    pApplication->SetRootState(static_cast<oIGameState*>(pRoot));

    pEngine->SetGame(pGame);
    if (pGame)
        pGame->Setup(pApplication->GetRootState());
    pEngine->StartUp();
    if (pGame)
        pGame->CreateUiDesktop();

    // Cleared before the handlers go in, so a signal left from an earlier run does not end this
    // one on its first frame.
    s_iStartupSignalQuit = 0;
    if (!s_bStartupSignalsInstalled)
    {
        // Without SA_RESTART: a read that waits (a pipe, a slow device)
        // returns with EINTR instead of being started again, so the loop
        // sees the request and the run ends.
        struct sigaction oAction = {};
        oAction.sa_handler = &StartupSignalHandler;
        sigemptyset(&oAction.sa_mask);
        oAction.sa_flags = 0;
        for (int i = 0; i < 3; ++i)
            if (::sigaction(s_aiStartupQuitSignals[i], &oAction, &s_aoStartupPrevious[i]) != 0)
            {
                // A failed call stores no previous action, so the default is written for the stop
                // to restore.
                s_aoStartupPrevious[i] = {};
                s_aoStartupPrevious[i].sa_handler = SIG_DFL;
            }
        s_bStartupSignalsInstalled = true;
    }
}

void oStopEngineForApplication()
{
    oCEngineApplication* pApplication = StartupEngineApplication();
    if (!pApplication)
        return;
    if (s_bStartupSignalsInstalled)
    {
        // Restored before the shutdown, so a signal during a long shutdown acts as it did before
        // the start.
        for (int i = 0; i < 3; ++i)
            ::sigaction(s_aiStartupQuitSignals[i], &s_aoStartupPrevious[i], nullptr);
        s_bStartupSignalsInstalled = false;
    }
    oIEngine* pEngine = pApplication->GetEngine();
    // The game is still attached here: the request pops its states and deactivates it.
    pEngine->RequestQuit(true);
    pEngine->Shutdown();
    pEngine->SetGame(nullptr);
    pApplication->ClearRootFolder();
}

bool oIsEngineSignalQuitPending()
{
    return s_iStartupSignalQuit != 0;
}
