#include "KGameTestHelpers.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxCharset.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include "Legacy/Core/CKTrcManager.h"
#include "Legacy/Scene/CKDebugTextOut.h"
#include "Legacy/Core/CTimeManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

using KStrings = std::vector<std::string>;

namespace
{
// A game with the default game manager and no level.
std::vector<std::uint8_t> GameWithoutLevel()
{
    return oBuildLegacyGameFile(49, {{12, 49, oLegacyGameManagerData(-1)}});
}
} // namespace

// The sound module with every life-cycle call recorded ("Sound.<call>");
// its Init fails while s_bFailInit is set.
class KRecordingSoundManager : public CKSoundManager
{
public:
    static inline bool s_bFailInit = false;

    void Start() override { Record("Start", [this] { CKSoundManager::Start(); }); }
    void Restart() override { Record("Restart", [this] { CKSoundManager::Restart(); }); }
    void Stop() override { Record("Stop", [this] { CKSoundManager::Stop(); }); }
    void Pause() override { Record("Pause", [this] { CKSoundManager::Pause(); }); }
    void Resume() override { Record("Resume", [this] { CKSoundManager::Resume(); }); }
    void Update(IKTime* a_pTime) override { Record("Update", [&] { CKSoundManager::Update(a_pTime); }); }
    int Init(void* a_pStartParams) override
    {
        KRecordCall("Sound.Init");
        return s_bFailInit ? 0 : CKSoundManager::Init(a_pStartParams);
    }
    void Shutdown() override { Record("Shutdown", [this] { CKSoundManager::Shutdown(); }); }
    void BeginFrame(IKTime* a_pTime) override { Record("BeginFrame", [&] { CKSoundManager::BeginFrame(a_pTime); }); }
    void EndFrame(IKTime* a_pTime) override { Record("EndFrame", [&] { CKSoundManager::EndFrame(a_pTime); }); }

private:
    template<class T>
    void Record(const char* a_pCall, T a_fnThen)
    {
        KRecordCall(std::string("Sound.") + a_pCall);
        a_fnThen();
    }
};

class CKGameLoopTest : public KLegacyGameTest
{
protected:
    void SetUp() override
    {
        KLegacyGameTest::SetUp();
        SoundRegister<KRecordingSoundManager>();
    }
    void TearDown() override
    {
        SoundRegister<CKSoundManager>();
        KLegacyGameTest::TearDown();
    }
    template<class T>
    static void SoundRegister()
    {
        using F = CKTClassFunctions<T>;
        oGetLegacyYellowPages()->GetFactory()->Register(0, 3, &F::Create, &F::Destroy, &F::CreateArray, &F::DestroyArray);
    }
};

TEST_F(CKGameLoopTest, OneFrameRunsTheModulesAndServicesInFrameOrder)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    Calls();
    ASSERT_TRUE(LegacyFrameStep());
    // No input module is registered: it is skipped. Services run in the
    // level file's order 3, 1, 2.
    EXPECT_EQ((KStrings{"Graphics.BeginFrame", "Sound.BeginFrame", "Service3.Update", "Service1.Update",
                        "Service2.Update", "Sound.Update", "Graphics.Update", "Sound.EndFrame", "Graphics.EndFrame"}),
              Calls({"Graphics", "Sound", "Service1", "Service2", "Service3"}));
}

TEST_F(CKGameLoopTest, LifeCycleCallsCascadeInOrder)
{
    WriteFile("GAME.KWN", GameWithoutLevel());
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKGameLoop* pLoop = KGetGameLoop();
    const struct
    {
        void (CKGameLoop::*m_pfnCall)();
        KStrings m_vExpected;
    } aCases[] = {
        {&CKGameLoop::Pause, {"Graphics.Pause", "Sound.Pause"}},
        {&CKGameLoop::Resume, {"Graphics.Resume", "Sound.Resume"}},
        {&CKGameLoop::Start, {"Graphics.Start", "Sound.Start", "Graphics.SyncSceneRoot"}},
        // The sound module's restart is its stop and its start.
        {&CKGameLoop::Restart,
         {"Graphics.Restart", "Sound.Restart", "Sound.Stop", "Sound.Start", "Graphics.SyncSceneRoot"}},
        // Stop ends with an idle frame.
        {&CKGameLoop::Stop,
         {"Graphics.Stop", "Sound.Stop", "Sound.BeginFrame", "Graphics.BeginFrame", "Sound.Update", "Graphics.Update",
          "Sound.EndFrame", "Graphics.EndFrame"}},
    };
    for (const auto& rCase : aCases)
    {
        Calls();
        (pLoop->*rCase.m_pfnCall)();
        EXPECT_EQ(rCase.m_vExpected, Calls({"Graphics", "Sound"}));
    }
    EXPECT_EQ(CRenderer::UpdateBlockingBits, pLoop->GetGraphics()->GetRenderer()->GetFlags() & 0x1E);
    EXPECT_EQ(IKTime::Stopped, pLoop->GetTime()->GetState());
}

TEST_F(CKGameLoopTest, LegacyTimeFollowsTheFrameTimeCappedPausedAndMeasured)
{
    WriteFile("GAME.KWN", GameWithoutLevel());
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKGameLoop* pLoop = KGetGameLoop();
    CKTime* pTime = pLoop->GetTime();

    s_fFrameTime = 0.25f;
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FLOAT_EQ(0.1f, pTime->GetDelta());
    EXPECT_FLOAT_EQ(0.1f, pTime->GetTotal());

    s_fFrameTime = 0.05f;
    pLoop->Pause();
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FLOAT_EQ(0.0f, pTime->GetDelta());
    EXPECT_FLOAT_EQ(0.1f, pTime->GetTotal());
    pLoop->Resume();
    EXPECT_FLOAT_EQ(0.0f, pTime->GetDelta());
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FLOAT_EQ(0.05f, pTime->GetDelta());
    EXPECT_FLOAT_EQ(0.1f, pTime->GetPreviousTotal());
}

TEST_F(CKGameLoopTest, FramesPerSecondAreMeasuredOverHundredFramesAndKeptWhilePaused)
{
    CKTime oTime;
    oTime.Init(nullptr);
    CTimeManager oManager;
    oManager.SetTime(&oTime);
    KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.02f; };
    for (int i = 0; i < 100; ++i)
        oManager.Update();
    EXPECT_EQ(50, oManager.GetFramesPerSecond());
    // A hundred paused frames take no time: the last measure stays (no
    // division by zero).
    oTime.Pause();
    for (int i = 0; i < 100; ++i)
        oManager.Update();
    EXPECT_EQ(50, oManager.GetFramesPerSecond());
}

TEST_F(CKGameLoopTest, QueuedCallsKeepPriorityOrderAndTheirFiveNodes)
{
    CKTrcManager oCalls;
    static std::vector<int> s_vRun;
    s_vRun.clear();
    auto Done = [](void*, int a_iId, int) { s_vRun.push_back(a_iId); return true; };
    oCalls.Queue(1, 10, nullptr, Done, 0);
    oCalls.Queue(5, 11, nullptr, Done, 0);
    oCalls.Queue(1, 12, nullptr, Done, 0);
    EXPECT_TRUE(oCalls.QueueSectorSwitch(nullptr, 3, Done));
    // A second sector switch while one is pending is ignored.
    EXPECT_FALSE(oCalls.QueueSectorSwitch(nullptr, 4, Done));
    EXPECT_TRUE(oCalls.Queue(0, 13, nullptr, Done, 0));
    // A sixth call finds no node.
    EXPECT_FALSE(oCalls.Queue(9, 14, nullptr, Done, 0));
    EXPECT_EQ(0, oCalls.CountFree());
    // Nothing runs before the running flag is set.
    EXPECT_TRUE(oCalls.RunPending());
    EXPECT_TRUE(s_vRun.empty());
    oCalls.SetRunning(true);
    EXPECT_TRUE(oCalls.RunPending());
    EXPECT_EQ((std::vector<int>{11, 203, 12, 10, 13}), s_vRun);
    EXPECT_EQ(CKTrcManager::PoolSize, oCalls.CountFree());
}

TEST_F(CKGameLoopTest, APendingCallGivesOneIdleFramePerEngineFrame)
{
    WriteFile("GAME.KWN", GameWithoutLevel());
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKGameLoop* pLoop = KGetGameLoop();
    ASSERT_TRUE(LegacyFrameStep()); // the running flag is set
    static int s_iAsked = 0;
    s_iAsked = 0;
    // Queued while running: asked once at once.
    pLoop->GetTrcManager()->QueueSectorSwitch(nullptr, 2, [](void*, int, int) { return ++s_iAsked >= 4; });
    EXPECT_EQ(1, s_iAsked);
    Calls();
    // Each engine frame asks once, presents one idle frame with the
    // pending message and returns: the main thread is never held.
    EXPECT_FALSE(LegacyFrameStep());
    EXPECT_FALSE(LegacyFrameStep());
    EXPECT_EQ(3, s_iAsked);
    const KStrings vCalls = Calls({"Message", "Service"});
    EXPECT_EQ((KStrings{"Message.Show(" + std::to_string(203 | (1 << 30)) + ")", "Message.Update",
                        "Message.Show(" + std::to_string(203 | (1 << 30)) + ")", "Message.Update"}),
              vCalls);
    EXPECT_TRUE(pLoop->IsIdleStep());
    EXPECT_TRUE(LegacyFrameStep());
    EXPECT_EQ(4, s_iAsked);
    EXPECT_FALSE(pLoop->IsIdleStep());
    // Stop clears the running flag: a call queued afterwards waits for a
    // full frame with time running.
    pLoop->Stop();
    EXPECT_FALSE(pLoop->GetTrcManager()->IsRunning());
}

TEST_F(CKGameLoopTest, AbsentOrFailingOptionalModulesAreSkipped)
{
    WriteFile("GAME.KWN", GameWithoutLevel());
    KRecordingSoundManager::s_bFailInit = true;
    const bool bStarted = StartLegacyEngine(Root().c_str());
    KRecordingSoundManager::s_bFailInit = false;
    ASSERT_TRUE(bStarted);
    CKGameLoop* pLoop = KGetGameLoop();
    EXPECT_EQ(nullptr, pLoop->GetSound());
    // The input module is registered: it is there, with the registry.
    ASSERT_NE(nullptr, pLoop->GetInput());
    EXPECT_EQ(pLoop->GetInput(), oGetLegacyYellowPages()->GetInputModule());
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetSoundModule());
    Calls();
    EXPECT_TRUE(LegacyFrameStep());
    pLoop->Pause();
    pLoop->Stop();
    EXPECT_EQ((KStrings{}), Calls({"Sound"}));
}

TEST_F(CKGameLoopTest, StartFailsWithoutAReadableGameFileOrGraphics)
{
    // No game file: the start fails and leaves no game loop.
    EXPECT_FALSE(StartLegacyEngine(Root().c_str()));
    EXPECT_EQ(nullptr, KGetGameLoop());
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetGameLoop());
    // A damaged game file (an unknown game manager) fails it too.
    WriteFile("GAME.KWN", oBuildLegacyGameFile(1999, {}));
    EXPECT_FALSE(StartLegacyEngine(Root().c_str()));
    WriteFile("GAME.KWN", GameWithoutLevel());
    DODezedid::s_bFailRenderer = true;
    const bool bStarted = StartLegacyEngine(Root().c_str());
    DODezedid::s_bFailRenderer = false;
    EXPECT_FALSE(bStarted);
    EXPECT_EQ(nullptr, oGetLegacyYellowPages()->GetGraphicsModule());
    EXPECT_TRUE(StartLegacyEngine(Root().c_str()));
}

TEST_F(CKGameLoopTest, TheCommandLineGivesTheRootAndFullScreen)
{
    const struct
    {
        const char* m_pLine;
        const char* m_pRoot;
        int m_iFullScreen;
    } aCases[] = {
        {"K\\\" -Path \"/data/root/", "/data/root/", 0},
        {"K\\\" -Path \"/data/root/\" -FullScreen", "/data/root/", 1},
        {"K\\\" -FullScreen", "./", 1},
        {"K\\\" -Path/data/", "./", 0},
        {"K\\\" -Path /data/", "./", 0},
        {"", "./", 0},
    };
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_pRoot, ParseLegacyCommandLine(rCase.m_pLine)) << rCase.m_pLine;
        EXPECT_EQ(rCase.m_iFullScreen, KGetStartParams().m_uFullScreen) << rCase.m_pLine;
        EXPECT_EQ(1, KGetStartParams().m_uParsed);
        EXPECT_EQ(rCase.m_pRoot, oGetLegacyFileIOManager()->GetDataFolder());
    }
}

TEST_F(CKGameLoopTest, AHoldRequestStopsTheGameAndBlanksTheDisplay)
{
    WriteFile("GAME.KWN", GameWithoutLevel());
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->RequestQuit();
    Calls();
    EXPECT_FALSE(LegacyFrameStep());
    const KStrings vCalls = Calls({"Graphics.BlankDisplay", "Graphics.Stop"});
    EXPECT_EQ((KStrings{"Graphics.Stop", "Graphics.BlankDisplay(" + std::to_string(0xFF000000u) + ")"}), vCalls);
    EXPECT_EQ(IKTime::Stopped, KGetGameLoop()->GetTime()->GetState());
    // The request is taken once; a request older than a second is dropped.
    EXPECT_TRUE(LegacyFrameStep());
    pManager->RequestQuit();
    m_oClock.m_iNow += 1500000;
    EXPECT_TRUE(LegacyFrameStep());
}

TEST_F(CKGameLoopTest, StoppingReleasesEverythingAndStartsAgain)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(LegacyFrameStep());
    ReleaseLegacyLevel();
    EXPECT_FALSE(Loader()->IsLevelLoaded());
    StopLegacyGame();
    EXPECT_EQ(nullptr, oGetLegacyYellowPages());
    EXPECT_FALSE(LegacyFrameStep());
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    EXPECT_TRUE(Loader()->IsLevelLoaded());
}

TEST_F(CKGameLoopTest, TheSampleLevelsCrateIsStampedEveryFrame)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    const CKLoadingManager::oSClassRecord* pClass = Loader() ? Loader()->FindClass(11, 3) : nullptr;
    ASSERT_NE(nullptr, pClass);
    const CNode* pCrate = dynamic_cast<const CNode*>(pClass->At(0));
    ASSERT_NE(nullptr, pCrate);
    EXPECT_STREQ("CRATE", pCrate->GetName());
    ASSERT_NE(nullptr, pCrate->m_pGeometries);
    EXPECT_NE(nullptr, pCrate->m_pGeometries->GetAtomic());
    const CSGRootNode* pRoot = dynamic_cast<const CSGRootNode*>(oGetLegacyYellowPages()->GetSceneRoot());
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(pRoot->GetFrame(), pCrate->GetFrame()->m_pRoot);
    EXPECT_NE(nullptr, oGetLegacyYellowPages()->GetServiceLife());
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        EXPECT_EQ(KSceneFrameCounter(), pCrate->m_uStamp) << i;
        // The crate's world matrix follows its place under the roots.
        EXPECT_FLOAT_EQ(2.0f, pCrate->GetWorldMatrix()->m_vPos.z);
    }
}

TEST_F(CKGameLoopTest, EachFrameEndsWithTheStatisticsLineOnTheDebugText)
{
    WriteFile("GAME.KWN", GameWithoutLevel());
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKGameLoop* pLoop = KGetGameLoop();
    CKDebugTextOut* pOut = KGetDebugTextOut();
    ASSERT_NE(nullptr, pOut);
    CRenderer* pRenderer = pLoop->GetGraphics()->GetRenderer();
    ASSERT_NE(nullptr, pRenderer);
    ASSERT_TRUE(pRenderer->ShowsStatistics());
    // Frames of 20, 20, 20 and 40 ms: each adds its line (the renderer's
    // ring of frame times) and draws the debug text, which ends empty.
    // Characters buffered on a character set (a set without a raster stands
    // for the debug text's own, which this device does not make; laid out on
    // a camera of the test) are drawn by each frame.
    GfxCharset oSet{nullptr};
    GfxRaster* pFrame = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
    GfxCamera* pOverlay = GfxCameraCreate();
    ASSERT_TRUE(pFrame && pOverlay);
    pOverlay->m_pFrameBuffer = pFrame;
    pOverlay->m_fNearPlane = 2.0f;
    for (float fFrame : {0.02f, 0.02f, 0.02f, 0.04f})
    {
        s_fFrameTime = fFrame;
        void* pCurrent = g_pGfxEngine->m_pCurrentCamera;
        g_pGfxEngine->m_pCurrentCamera = pOverlay;
        GfxCharsetBufferPrint(&oSet, "ab", 0, 0, false, 1.0f);
        g_pGfxEngine->m_pCurrentCamera = pCurrent;
        ASSERT_EQ(2, GfxCharsetBufferedCount());
        ASSERT_TRUE(LegacyFrameStep());
        EXPECT_EQ(0, GfxCharsetBufferedCount());
    }
    GfxCameraDestroy(pOverlay);
    GfxRasterDestroy(pFrame);
    EXPECT_STREQ("\n", pOut->GetText());
    // The line of a frame of 40 ms after those four: the mean of 40, 20, 20
    // and 40; the loading manager reads no file (0 %); fewer than a hundred
    // frames give no measured rate yet.
    pOut->AddLine("first");
    pRenderer->AddStatisticsLine();
    EXPECT_STREQ("\nfirst\n 0 fps 30.00 ms   0 %      PC\n", pOut->GetText());

    // Statistics not shown: the frame empties the text without drawing it.
    pRenderer->SetShowStatistics(false);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(Calls({"Charset"}).empty());
    EXPECT_STREQ("\n", pOut->GetText());
    // Without a debug text output a frame adds and draws nothing.
    pRenderer->SetShowStatistics(true);
    KSetDebugTextOut(nullptr);
    ASSERT_TRUE(LegacyFrameStep());
    pRenderer->AddStatisticsLine();
    EXPECT_TRUE(Calls({"Charset"}).empty());
    KSetDebugTextOut(pOut);
    EXPECT_STREQ("\n", pOut->GetText());
}
