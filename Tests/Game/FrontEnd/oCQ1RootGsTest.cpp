#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Game/World/oSQ1InputIcons.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/oCEngagementGs.h"
#include "Engine/Game/oCGameMainMenuGs.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Cinematics/Video/oCVideoGs.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oInputMode.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/oILibrary.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The root state of these tests runs with "-cmdline" (no legacy game) and
// keeps its saves in a folder of the test's own.
class oCRootGsTestRun
{
public:
    oCRootGsTestRun()
    {
        static int s_iNext = 0;
        m_oFolder = std::filesystem::temp_directory_path() /
                    ("korvel-q1rootgs-" + std::to_string(::getpid()) + "-" + std::to_string(s_iNext++));
        std::filesystem::create_directories(m_oFolder);
        m_sSaveFolder = oSSaveSystem::Get().GetSaveFolder();
        oSSaveSystem::Get().SetSaveFolder(oCString((m_oFolder.string() + "/").c_str()));
        const char* apArgs[] = {"Korvel", "-cmdline"};
        m_oLine.Set(2, apArgs);
        m_pPreviousLine = oGetCommandLine();
        oSetCommandLine(&m_oLine);
        oSResourceManager::Get().Start();
        oSetInputMouseMode(true);
        oInputResetKeys();
    }
    ~oCRootGsTestRun()
    {
        oInputResetKeys();
        oSetCommandLine(m_pPreviousLine);
        oSSaveSystem::Get().SetSaveFolder(m_sSaveFolder);
        oSResourceManager::Get().ReleaseEverything();
        std::error_code oError;
        std::filesystem::remove_all(m_oFolder, oError);
    }

    // One frame of 0.04 s.
    void Frame(oIGame& a_rGame)
    {
        m_fTime += 0.04f;
        a_rGame.Update(oSTime{0.04f, m_fTime});
    }
    // Frames until the condition holds; false when it still does not.
    bool RunUntil(oIGame& a_rGame, const std::function<bool()>& a_fnDone, int a_iFrames = 400)
    {
        for (int i = 0; i < a_iFrames && !a_fnDone(); ++i)
            Frame(a_rGame);
        return a_fnDone();
    }
    // A key press on the engagement screen: down one frame, then up.
    void Engage(oIGame& a_rGame)
    {
        oInputSetKeyDown(oCQ1RootGs::StartKey, true, 0.04f, m_fTime);
        Frame(a_rGame);
        oInputSetKeyDown(oCQ1RootGs::StartKey, false, 0.04f, m_fTime);
        Frame(a_rGame);
        oInputResetKeys();
    }
    float m_fTime = 0.0f;

private:
    std::filesystem::path m_oFolder;
    oCString m_sSaveFolder;
    oSCommandLine m_oLine;
    const oSCommandLine* m_pPreviousLine = nullptr;
};

template<class T> bool TopIs(const oIGame& a_rGame)
{
    return dynamic_cast<T*>(a_rGame.GetTopState()) != nullptr;
}

std::uint32_t CountStatesOf(const oIGame& a_rGame, oIMetaClass* a_pClass)
{
    std::uint32_t uCount = 0;
    for (oIGameState* pState = a_rGame.GetTopState(); pState; pState = pState->GetParent())
        if (pState->GetMetaClass()->IsKindOf(a_pClass))
            ++uCount;
    return uCount;
}
} // namespace

// The start-up runs its phases in order: the five splash videos (absent
// here, so each ends at entry), the root loading screen, the engagement screen (again after a
// restart), the saves behind the second loading screen, then the main menu,
// pushed once.
TEST(oCQ1RootGs, TheStartUpRunsItsPhasesInOrderAndPushesTheMainMenuOnce)
{
    oCRootGsTestRun oRun;
    oCQ1Game oGame;
    oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
    ASSERT_EQ(oCQ1RootGs::GetInstance(), pRoot);

    // The five splash videos wait in their order, each with its music, the
    // decoding material and a minimum second.
    const char* const apVideos[][2] = {{"Stellic.ogv", "Stellic.ogg"},
                                       {"Vemlo.ogv", "Vemlo.ogg"},
                                       {"Trabex.ogv", "Trabex.ogg"},
                                       {"Fmod.ogv", "Fmod.ogg"},
                                       {"Intro_934x694_30FPS_Q5.ogv", "Intro.ogg"}};
    for (std::uint32_t i = 0; i < oCQ1RootGs::SplashCount; ++i)
    {
        const oCVideoGs* pSplash = pRoot->GetSplash(i);
        ASSERT_NE(pSplash, nullptr) << i;
        EXPECT_EQ(Text(pSplash->m_rVideo.GetCategory()), "Videos") << i;
        EXPECT_EQ(Text(pSplash->m_rVideo.GetPath()), apVideos[i][0]) << i;
        EXPECT_EQ(Text(pSplash->m_rMusic.GetPath()), apVideos[i][1]) << i;
        EXPECT_EQ(Text(pSplash->m_rMaterial.GetPath()), "VideoDecode.mat.ot") << i;
        EXPECT_EQ(pSplash->m_fMinimumTime, oCQ1RootGs::SplashMinimumSeconds) << i;
        EXPECT_EQ(pSplash->m_iPictureFormat, 1) << i;
        EXPECT_EQ(pSplash->m_iScaleMode, oCVideoGs::ScaleFit) << i;
    }
    ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
    EXPECT_EQ(pRoot->GetQ1State(), oSQ1RootGsState::RootSettingLoadNotStarted);

    // This run's videos are absent: each state ends at its entry, so none is
    // ever on top in a frame and the root loading screen comes at once.
    std::uint32_t uVideoTops = 0;
    oRun.RunUntil(oGame, [&] {
        uVideoTops += dynamic_cast<oCVideoGs*>(oGame.GetTopState()) != nullptr;
        return pRoot->GetQ1State() != oSQ1RootGsState::RootSettingLoadNotStarted;
    });
    EXPECT_EQ(uVideoTops, 0u);
    EXPECT_LT(oRun.m_fTime, oCQ1RootGs::SplashMinimumSeconds);

    auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(pRoot->GetScene().GetSavesContext());
    ASSERT_NE(pSaves, nullptr);
    struct oSPhase
    {
        const char* m_pcWhat;
        std::function<void()> m_fnAct;
        std::function<bool()> m_fnReached;
        oSQ1RootGsState m_eState;
    };
    const oSPhase aPhases[] = {
        {"root loading screen", [] {}, [&] { return pRoot->GetRootLoadingScreen().IsActive(); },
         oSQ1RootGsState::RootSettingLoadStarted},
        {"engagement screen", [] {}, [&] { return TopIs<oCEngagementGs>(oGame); }, oSQ1RootGsState::ReadyForEngage},
        {"engagement restarted", [&] { pRoot->RestartToEngagement(); }, [] { return true; },
         oSQ1RootGsState::EngagementRestart},
        {"a new engagement screen", [] {},
         [&] { return TopIs<oCEngagementGs>(oGame) && !oGame.GetTopState()->IsFinished(); },
         oSQ1RootGsState::ReadyForEngage},
        // The saves take no request for a while: their load waits.
        {"engaged: the saves loading screen", [&] { pSaves->SetAcceptingRequests(false); oRun.Engage(oGame); },
         [&] { return pRoot->GetSavesLoadingScreen().IsActive(); }, oSQ1RootGsState::SavesLoadStarted},
        {"the saves load", [] {}, [&] { return pRoot->GetQ1State() == oSQ1RootGsState::SavesLoadWaiting; },
         oSQ1RootGsState::SavesLoadWaiting},
        {"still loading", [&] { for (int i = 0; i < 10; ++i) oRun.Frame(oGame); }, [] { return true; },
         oSQ1RootGsState::SavesLoadWaiting},
        {"loaded: main menu", [&] { pSaves->SetAcceptingRequests(true); pSaves->LoadAll(); },
         [&] { return TopIs<oCGameMainMenuGs>(oGame); }, oSQ1RootGsState::MainMenu},
    };
    for (const oSPhase& rPhase : aPhases)
    {
        rPhase.m_fnAct();
        EXPECT_TRUE(oRun.RunUntil(oGame, rPhase.m_fnReached)) << rPhase.m_pcWhat;
        EXPECT_EQ(pRoot->GetQ1State(), rPhase.m_eState) << rPhase.m_pcWhat;
    }
    EXPECT_FALSE(pRoot->IsListeningToSaves());
    EXPECT_FALSE(oGame.GetLifeCycle().IsStarted()) << "no legacy game with -cmdline";
    // A later load of everything brings no second main menu.
    EXPECT_TRUE(pSaves->LoadAll());
    for (int i = 0; i < 20; ++i)
        oRun.Frame(oGame);
    EXPECT_EQ(CountStatesOf(oGame, oCGameMainMenuGs::GetStaticMetaClass()), 1u);
    EXPECT_EQ(oGame.GetStateCount(), 2u);
    oGame.PopAllStates(oSTime{});
    EXPECT_EQ(oCQ1RootGs::GetInstance(), nullptr);
}

namespace
{
// A root state that tells whether it still listened to the saves once its
// own leave had run.
class oCRootGsLeaveProbe : public oCQ1RootGs
{
public:
    void Leave(const oSTime& a_rTime) override
    {
        m_bListeningBefore = IsListeningToSaves();
        oCQ1RootGs::Leave(a_rTime);
        m_bListeningAfter = IsListeningToSaves();
        *m_pbListeningAfter = m_bListeningAfter;
    }
    bool m_bListeningBefore = false;
    bool m_bListeningAfter = true;
    bool* m_pbListeningAfter = nullptr;
};
} // namespace

// A root state that leaves while its saves are still loading stops
// listening to them: the saves' end must not reach a state that is gone.
TEST(oCQ1RootGs, LeavingWhileTheSavesLoadStopsListeningToThem)
{
    oCRootGsTestRun oRun;
    bool bListeningAfter = true;
    {
        oCQ1Game oGame;
        auto* pRoot = oMetaNew<oCRootGsLeaveProbe>();
        pRoot->m_pbListeningAfter = &bListeningAfter;
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        ASSERT_TRUE(oRun.RunUntil(oGame, [&] { return TopIs<oCEngagementGs>(oGame); }));
        // The saves take no request: the load does not end.
        auto* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(pRoot->GetScene().GetSavesContext());
        ASSERT_NE(pSaves, nullptr);
        pSaves->SetAcceptingRequests(false);
        oRun.Engage(oGame);
        ASSERT_TRUE(oRun.RunUntil(oGame, [&] { return pRoot->GetQ1State() == oSQ1RootGsState::SavesLoadWaiting; }));
        ASSERT_TRUE(pRoot->IsListeningToSaves()) << "the load has not ended";
        oGame.PopAllStates(oSTime{});
    }
    EXPECT_FALSE(bListeningAfter);
}

// Mouse mode and pad mode: a pad press switches to pad mode, a key, mouse
// button or mouse move back; activity already there in the previous frame
// does not switch again. The listeners are told at each switch, and the
// cursor shows in mouse mode only.
TEST(oCQ1RootGs, TheInputModeFollowsFreshActivityOfTheOtherKind)
{
    oCRootGsTestRun oRun;
    oQ1InputIconsHook(true); // a fresh icon tracker, with the game's sets
    oCQ1Game::CreateInputIconSets();
    const oSQ1InputIcons& rIcons = *GetInputIcons();
    oCQ1Game oGame;
    oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
    ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
    int iTold = 0;
    const oSInputModeListener oListener{&iTold, [](void* a_pUser, bool) { ++*static_cast<int*>(a_pUser); }};
    oAddInputModeListener(oListener);
    constexpr std::uint32_t kuPadA = 142; // union pad button 0
    constexpr std::uint32_t kuKeyA = 1;
    struct oSRow
    {
        const char* m_pcWhat;
        bool m_bPad;
        bool m_bKey;
        float m_fMouseMove;
        bool m_bMouseMode;
        int m_iTold;
    };
    const oSRow aRows[] = {
        {"pad press", true, false, 0.0f, false, 1},
        {"pad held, mouse moved", true, false, 3.0f, true, 2},
        {"pad still held", true, false, 0.0f, true, 2},
        {"pad released", false, false, 0.0f, true, 2},
        {"second pad press", true, false, 0.0f, false, 3},
        {"key press and pad held", true, true, 0.0f, true, 4},
        {"key held", false, true, 0.0f, true, 4},
    };
    for (const oSRow& rRow : aRows)
    {
        oInputSetKeyDown(kuPadA, rRow.m_bPad, 0.04f, oRun.m_fTime);
        oInputSetKeyDown(kuKeyA, rRow.m_bKey, 0.04f, oRun.m_fTime);
        oGetInputMouseForUpdate().m_afDelta[0] = rRow.m_fMouseMove;
        oRun.Frame(oGame);
        EXPECT_EQ(oIsInputMouseMode(), rRow.m_bMouseMode) << rRow.m_pcWhat;
        EXPECT_EQ(iTold, rRow.m_iTold) << rRow.m_pcWhat;
        EXPECT_EQ(oGetCursorHiddenRequest(), rRow.m_bMouseMode ? 0 : 1) << rRow.m_pcWhat;
        // The icons show the device in use: the keyboard's set in mouse
        // mode, the default pad set (no pad model here) in pad mode.
        EXPECT_EQ(rIcons.IsKeyboardActive(), rRow.m_bMouseMode) << rRow.m_pcWhat;
        EXPECT_EQ(rIcons.GetCurrent(), rRow.m_bMouseMode ? rIcons.GetKeyboardSet() : rIcons.GetDefaultPadSet())
            << rRow.m_pcWhat;
    }
    oGetInputMouseForUpdate().m_afDelta[0] = 0.0f;
    oRemoveInputModeListener(oListener);
    oGame.PopAllStates(oSTime{});
    oSetInputMouseMode(true);
    oQ1InputIconsHook(false);
}

// The save icon stays at least 3 s: a hide request inside that time waits
// for its end, one after it hides at once, and a second show starts the
// 3 s again.
TEST(oCQ1RootGs, TheSaveIconStaysUpItsMinimumTime)
{
    oCRootGsTestRun oRun;
    oCQ1Game oGame;
    oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
    ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
    struct oSStep
    {
        int m_iShow; // 1 show, 0 hide, -1 nothing
        float m_fSeconds;
        float m_fTimeLeft;
        bool m_bHideRequested;
    };
    const oSStep aSteps[] = {
        {1, 1.0f, 2.0f, false},  // shown: 3 s from now
        {1, 1.0f, 2.0f, false},  // shown again: 3 s again
        {0, 1.0f, 1.0f, true},   // hide asked: waits
        {-1, 1.2f, 0.0f, false}, // time out: hidden
        {0, 0.0f, 0.0f, false},  // hide after it: at once
    };
    for (std::size_t i = 0; i < std::size(aSteps); ++i)
    {
        const oSStep& rStep = aSteps[i];
        if (rStep.m_iShow >= 0)
            pRoot->ShowSaveIcon(rStep.m_iShow == 1);
        for (int iFrame = 0; iFrame < int(rStep.m_fSeconds / 0.04f + 0.5f); ++iFrame)
            oRun.Frame(oGame);
        EXPECT_NEAR(pRoot->GetSaveIconTime(), rStep.m_fTimeLeft, 0.05f) << i;
        EXPECT_EQ(pRoot->IsSaveIconHideRequested(), rStep.m_bHideRequested) << i;
    }
    oGame.PopAllStates(oSTime{});
}

namespace
{
bool s_bRootTestFocus = true;
std::vector<bool> s_vbRootTestPauses;

// A game with a UI desktop of 640 x 480, so that system messages open.
class oCRootGsDesktopGame : public oCQ1Game
{
public:
    oCRootGsDesktopGame()
    {
        m_pUiDesktop = new oCGameUiDesktop();
        m_pUiDesktop->m_iWidth = 640;
        m_pUiDesktop->m_iHeight = 480;
    }
    ~oCRootGsDesktopGame() override { delete m_pUiDesktop; }
};
} // namespace

// A change of window focus reaches the input (gameplay flag 0x4) and the
// legacy sound on the next frame; while the pad-loss message is shown the
// sound is left alone.
TEST(oCQ1RootGs, FocusLossPausesTheInputAndTheSoundUnlessThePadMessageIsShown)
{
    oCRootGsTestRun oRun;
    const oFnFocusQuery pfnPrevious = oGetFocusQuery();
    oSetFocusQuery([] { return s_bRootTestFocus; });
    oSInputAction oValidate;
    oSInputAction oCancel;
    struct oSCase
    {
        bool m_bPadMessage;
        std::vector<bool> m_vbPauses;
    };
    const oSCase aCases[] = {{false, {true, false}}, {true, {}}};
    for (const oSCase& rCase : aCases)
    {
        s_bRootTestFocus = true;
        s_vbRootTestPauses.clear();
        oCRootGsDesktopGame oGame;
        oCQ1RootGs* pRoot = oMetaNew<oCQ1RootGs>();
        ASSERT_TRUE(oGame.PushState(oSTime{}, pRoot));
        oGetQ1FrontEndCalls().m_pfnPauseAudioEvents = [](bool a_bPause) { s_vbRootTestPauses.push_back(a_bPause); };
        oCModalSystemMessageGs::SetValidateCancelInputs(&oValidate, &oCancel);
        if (rCase.m_bPadMessage)
        {
            pRoot->ShowPadDisconnection(1);
            ASSERT_TRUE(pRoot->IsPadMessageShown());
            EXPECT_NE(dynamic_cast<oCQ1ModalSystemMessageGs*>(pRoot->GetMessageState()), nullptr)
                << "the game's message box";
        }
        oRun.Frame(oGame);
        s_bRootTestFocus = false;
        oRun.Frame(oGame);
        oRun.Frame(oGame);
        EXPECT_EQ(oGetActiveInputActions().m_uModeMask & oCQ1RootGs::GameplayInputFlag, 0u) << rCase.m_bPadMessage;
        s_bRootTestFocus = true;
        oRun.Frame(oGame);
        oRun.Frame(oGame);
        EXPECT_NE(oGetActiveInputActions().m_uModeMask & oCQ1RootGs::GameplayInputFlag, 0u) << rCase.m_bPadMessage;
        EXPECT_EQ(s_vbRootTestPauses, rCase.m_vbPauses) << rCase.m_bPadMessage;
        if (rCase.m_bPadMessage)
        {
            // The message closed: the listeners of the input mode are told.
            int iTold = 0;
            const oSInputModeListener oListener{&iTold, [](void* a_pUser, bool) { ++*static_cast<int*>(a_pUser); }};
            oAddInputModeListener(oListener);
            ASSERT_NE(pRoot->GetMessageState(), nullptr);
            pRoot->GetMessageState()->Accept();
            EXPECT_TRUE(oRun.RunUntil(oGame, [pRoot] { return !pRoot->IsPadMessageShown(); }, 50));
            EXPECT_EQ(pRoot->GetMessageState(), nullptr);
            EXPECT_EQ(iTold, 1);
            oRemoveInputModeListener(oListener);
        }
        oGame.PopAllStates(oSTime{});
    }
    oCModalSystemMessageGs::SetValidateCancelInputs(nullptr, nullptr);
    oSetFocusQuery(pfnPrevious);
}
