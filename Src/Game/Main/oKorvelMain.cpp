// The program: its application object, its entry object and main.
#include "Engine/Application/oCEngineApplication.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCSteamWinEntryPoint.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Game/Achievements/oCLocalGameInfo.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Input/Module/oSaveFileDialogFrame.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Game/FrontEnd/oCQ1RunDriver.h"
#include "oCSampleAnimaticArm.h"
#include "oCSampleLevelView.h"
#include "oCSampleParticles.h"

namespace
{
// The game class and the root game state the engine creates at start: the
// game layer's Korvel game (oCQ1Game) and its root state (oCQ1RootGs).
constexpr uint32_t s_uKorvelGameClassId = 0x0E83DF4B;
constexpr uint32_t s_uKorvelRootStateClassId = 0x12771958;

// Built before main, in this order: the engine (which registers itself as
// the current engine), the application (which registers itself and its
// command line), then the entry object that runs it.
oGlEngine s_oKorvelEngine;
oCEngineApplication s_oKorvelApplication("Korvel1Resources\\", &s_oKorvelEngine, s_uKorvelGameClassId,
                                         s_uKorvelRootStateClassId);
oCSteamWinEntryPoint s_oKorvelEntryPoint;

// The main view's stock deferred pipeline, and the lights, ground and sky
// the sample legacy level is seen under, built when rendering starts.
oCSampleLevelView s_oKorvelLevelView;

// The sample's animatic component, played on a mesh beside level 1's arm.
oCSampleAnimaticArm s_oKorvelAnimaticArm;
// The sample's soft dots beside level 1's crate, built when rendering starts.
oCSampleParticles s_oKorvelParticles;

// The audio module: the engine starts it with its other modules; it opens
// the sound device and logs its name. The hook asks it for the studio
// system before the engine starts (600).
oCFModModule s_oKorvelAudio;
constexpr uint32_t s_uKorvelAudioStudioHookPriority = 3000;

void KorvelAudioStudioHook(bool a_bStart)
{
    if (a_bStart)
        s_oKorvelAudio.EnableStudio();
}
oSInitHook s_oKorvelAudioStudioHook(&KorvelAudioStudioHook, s_uKorvelAudioStudioHookPriority);

// The game's saves live in the user's data folder under the game's own
// folder. Set with the game layer's registrations, after the game object is
// made and after the platform layers that move the user folder have started;
// the user profiles are read from there (the user's own profile added and
// saved when the file has none).
constexpr const char* s_pKorvelSaveFolderName = "Korvel";
constexpr uint32_t s_uKorvelSavesHookPriority = 1750;

void KorvelSavesHook(bool a_bStart)
{
    if (!a_bStart)
        return;
    oInitSaveSystem(oCString(s_pKorvelSaveFolderName));
    oSetupUserProfiles(oSSaveSystem::Get());
}
oSInitHook s_oKorvelSavesHook(&KorvelSavesHook, s_uKorvelSavesHookPriority);

// "-keys=" and the state form of "-saveframeat=": the driver follows the
// main window's frames from the engine's start (600) to its stop, so it
// starts once the engine runs and stops before it goes.
oCQ1RunDriver s_oKorvelRunDriver;
constexpr uint32_t s_uKorvelRunDriverHookPriority = 590;

void KorvelRunDriverHook(bool a_bStart)
{
    if (a_bStart)
        s_oKorvelRunDriver.Start(s_oKorvelEngine);
    else
        s_oKorvelRunDriver.Stop();
}
oSInitHook s_oKorvelRunDriverHook(&KorvelRunDriverHook, s_uKorvelRunDriverHookPriority);

// An export asks for its file name through the toolkit's dialog, run by the
// engine's frames, from the engine's start (600) to its stop.
constexpr uint32_t s_uKorvelSaveDialogHookPriority = 580;

void KorvelSaveDialogHook(bool a_bStart)
{
    oInstallSaveFileDialog(a_bStart ? &s_oKorvelEngine : nullptr);
}
oSInitHook s_oKorvelSaveDialogHook(&KorvelSaveDialogHook, s_uKorvelSaveDialogHookPriority);
} // namespace

int main(int a_iArgCount, char** a_ppArgs)
{
    return oWinMainEntry(a_iArgCount, a_ppArgs);
}
