// The sample scene's program, which the stock deferred pipeline's frame
// tests run: the engine, an application of a game that adds nothing to the
// engine's (whose own game class is abstract) with a root state that does
// nothing, and the sample scene (oCSampleScene), which
// gives the main view the stock pipeline when rendering starts. It takes the
// program's switches ("-cmdline", "-saveframe=", "-saveframeat=", "-ord=")
// and ends with the program's exit codes. While the root state is on the
// stack a test entity carries the sample name plate (oCSampleUiEntity), and
// the sample level's slider (oCSampleSlider) carries the scene's glowing
// box: the box slides with it, one fixed step a frame.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCEngineApplication.h"
#include "Engine/Application/oCSteamWinEntryPoint.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "oCSampleScene.h"
#include "oCSampleSlider.h"
#include "oCSampleUiEntity.h"

// The bottom of the state stack: the test entity lives while it does.
class oCSampleSceneRootGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCSampleSceneRootGs);

public:
    oGAME_STATE_VIRTUALS()
    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;

private:
    oCSampleUiEntity m_oUiEntity;
    oCSampleSlider m_oSlider;
};

namespace
{
constexpr std::uint32_t s_uSampleRootStateClassId = 0x5A3F1E27;
} // namespace
oMETA_CLASS_DEFINE_CONCRETE(oCSampleSceneRootGs, s_uSampleRootStateClassId, oIGameState, oEMetaRoute::Virtual)

// The engine's game as it stands.
class oCSampleSceneGame : public oIGame
{
    oMETA_CLASS_DECLARE(oCSampleSceneGame);

public:
    oMETA_CLASS_VIRTUALS()
};

namespace
{
constexpr std::uint32_t s_uSampleGameClassId = 0x5A3F1E28;
} // namespace
oMETA_CLASS_DEFINE_CONCRETE(oCSampleSceneGame, s_uSampleGameClassId, oIGame, oEMetaRoute::Virtual)

namespace
{

oGlEngine s_oSampleEngine;
oCEngineApplication s_oSampleApplication("Korvel1Resources\\", &s_oSampleEngine, s_uSampleGameClassId,
                                         s_uSampleRootStateClassId);
oCSteamWinEntryPoint s_oSampleEntryPoint;
oCSampleScene s_oSampleScene;

// The audio module, with its studio system asked for before the engine
// starts (600), as the program's: the slider's hum plays through it.
oCFModModule s_oSampleAudio;
constexpr uint32_t s_uSampleAudioStudioHookPriority = 3000;
void SampleAudioStudioHook(bool a_bStart)
{
    if (a_bStart)
        s_oSampleAudio.EnableStudio();
}
oSInitHook s_oSampleAudioStudioHook(&SampleAudioStudioHook, s_uSampleAudioStudioHookPriority);
} // namespace

void oCSampleSceneRootGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    if (oIGame* pGame = GetGame())
        m_oUiEntity.Spawn(*pGame, s_oSampleScene.GetCamera());
    m_oSlider.Load();
}

void oCSampleSceneRootGs::Update(const oSTime& a_rTime)
{
    oIGameState::Update(a_rTime);
    m_oUiEntity.Frame(a_rTime);
    m_oSlider.Frame();
    oCVec3 v3Glow;
    if (m_oSlider.GetSliderPosition(v3Glow))
        s_oSampleScene.MoveGlow(v3Glow);
}

void oCSampleSceneRootGs::Leave(const oSTime& a_rTime)
{
    m_oSlider.Release();
    m_oUiEntity.Release();
    oIGameState::Leave(a_rTime);
}

int main(int a_iArgCount, char** a_ppArgs)
{
    return oWinMainEntry(a_iArgCount, a_ppArgs);
}
