#include "Game/World/oCQ1KGameLifeCycle.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oRunStatus.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrioLife.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Writes a sample legacy game under a scratch root: the record builder's
// smallest (level 1 with two sectors, the default manager) or the program's
// (this game's manager, starting at the front end, level 0).
std::string WriteLegacySample(const KScratchFolder& a_rFolder, bool a_bProgramSample = false)
{
    for (const auto& rFile : a_bProgramSample ? oBuildLegacySampleTorvikGame() : oBuildLegacySampleGame())
    {
        std::string sPath = rFile.first;
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        std::filesystem::create_directories(std::filesystem::path(a_rFolder.File(sPath)).parent_path());
        a_rFolder.Write(sPath, std::string(rFile.second.begin(), rFile.second.end()));
    }
    return a_rFolder.File("");
}

// The command line the life cycle reads, for one test.
class oCLifeCommandLine
{
public:
    explicit oCLifeCommandLine(std::vector<const char*> a_vArgs) : m_vArgs(std::move(a_vArgs))
    {
        m_vArgs.insert(m_vArgs.begin(), "Korvel");
        m_oLine.Set(static_cast<int>(m_vArgs.size()), m_vArgs.data());
        m_pPrevious = oGetCommandLine();
        oSetCommandLine(&m_oLine);
    }
    ~oCLifeCommandLine() { oSetCommandLine(m_pPrevious); }

private:
    std::vector<const char*> m_vArgs;
    oSCommandLine m_oLine;
    const oSCommandLine* m_pPrevious = nullptr;
};

bool s_bLifeFocus = true;
bool s_bLifeStepKey = false;
bool s_bLifeDeveloper = false;
const oSQ1LifeCycleQueries s_oLifeTestQueries{[] { return s_bLifeFocus; }, [] { return s_bLifeStepKey; },
                                              [] { return s_bLifeDeveloper; }};

IKGameManager* LifeTestManager()
{
    return dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
}
} // namespace

TEST(oCQ1KGameLifeCycle, StartSwitchesOutsideTheirRangesAreRefused)
{
    struct oSChoiceCase
    {
        const char* m_pLevel;
        const char* m_pSector;
        int m_iLevel;
        int m_iSector;
    };
    const oSChoiceCase aCases[] = {
        {nullptr, nullptr, -1, -2}, {"1", nullptr, 1, -2},     {"19", "3", 19, 3},   {"0", nullptr, -1, -2},
        {"20", nullptr, -1, -2},    {"-1", nullptr, -1, -2},   {"1x", "0", -1, -2},  {"", "256", -1, -2},
        {"7", "255", 7, 255},       {"99999999999", "-4", -1, -2}, {"+3", "1 ", -1, -2},
    };
    for (const oSChoiceCase& rCase : aCases)
    {
        const oSQ1LegacyStartChoice oChoice = oParseLegacyStartChoice(rCase.m_pLevel, rCase.m_pSector);
        EXPECT_EQ(oChoice.m_iLevel, rCase.m_iLevel) << (rCase.m_pLevel ? rCase.m_pLevel : "(none)");
        EXPECT_EQ(oChoice.m_iSector, rCase.m_iSector) << (rCase.m_pSector ? rCase.m_pSector : "(none)");
        EXPECT_EQ(oChoice.m_bLevelRefused, rCase.m_pLevel && rCase.m_iLevel == -1) << (rCase.m_pLevel ? rCase.m_pLevel : "");
        EXPECT_EQ(oChoice.m_bSectorRefused, rCase.m_pSector && rCase.m_iSector == -2) << (rCase.m_pSector ? rCase.m_pSector : "");
    }
}

TEST(oCQ1KGameLifeCycle, TicksRunALegacyFrameOnlyThroughTheirGates)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder);
    struct oSGateCase
    {
        const char* m_pName;
        bool m_bFocus;
        bool m_bPaused;
        bool m_bDeveloper;
        bool m_bStepKey;
        bool m_bFrame;
    };
    const oSGateCase aCases[] = {
        {"running", true, false, false, false, true},
        {"no focus", false, false, false, false, false},
        {"paused", true, true, false, false, false},
        {"paused, W without -dev", true, true, false, true, false},
        {"paused, W with -dev", true, true, true, true, true},
        {"paused, -dev without W", true, true, true, false, false},
        {"no focus, W with -dev", false, true, true, true, false},
    };
    {
        oCQ1KGameLifeCycle oLife;
        oLife.SetQueries(s_oLifeTestQueries);
        const oSTime oFrame{0.04f, 0.0f};
        oLife.Tick(oFrame);
        EXPECT_EQ(oLife.GetFrameCount(), 0u) << "not running";
        ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
        for (const oSGateCase& rCase : aCases)
        {
            s_bLifeFocus = rCase.m_bFocus;
            s_bLifeStepKey = rCase.m_bStepKey;
            s_bLifeDeveloper = rCase.m_bDeveloper;
            oLife.SetPaused(rCase.m_bPaused);
            const std::uint32_t uBefore = oLife.GetFrameCount();
            oLife.Tick(oFrame);
            EXPECT_EQ(oLife.GetFrameCount() - uBefore, rCase.m_bFrame ? 1u : 0u) << rCase.m_pName;
        }
        KGetGameLoop()->GetLoadingManager()->JoinLoader();
    }
    s_bLifeFocus = true;
    s_bLifeStepKey = s_bLifeDeveloper = false;
    EXPECT_EQ(nullptr, oGetLegacyYellowPages());
    oRestoreLegacyCore();
}

TEST(oCQ1KGameLifeCycle, TheSampleRunWithLevelOneStreamsItsSectorThenResets)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder, true);
    oCLifeCommandLine oLine({"-Level=1"});
    KTakeRecordedCalls();
    KSetCallRecording(true);
    {
        oCQ1KGameLifeCycle oLife;
        oLife.SetQueries(s_oLifeTestQueries);
        ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
        EXPECT_TRUE(oLife.IsStarted());
        EXPECT_TRUE(oLife.IsRunning());
        // The front end of the game file, then the chosen level's run.
        EXPECT_EQ(oCQ1KGameLifeCycle::GetLoadedLevel(), 1);
        EXPECT_EQ(LifeTestManager()->GetLevelNumber(), 1);
        // The level is in once its sector has streamed (bounded: the sample
        // needs three frames).
        const oSTime oFrame{0.04f, 0.0f};
        for (int i = 0; i < 200 && oCQ1KGameLifeCycle::GetCurrentSector() != 1; ++i)
        {
            oLife.Tick(oFrame);
            KGetGameLoop()->GetLoadingManager()->JoinLoader();
        }
        EXPECT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1) << oLife.GetFrameCount() << " frames";
        EXPECT_EQ(LifeTestManager()->GetLevelNumber(), 1);
        // The call table reads the tick's frame time and the look.
        EXPECT_FLOAT_EQ(KLegacyFrameTime(), 0.04f);
        // The look switch is the legacy look flag: off in the remaster look.
        ASSERT_NE(KGetSceneGameLayer().m_pfnLookSwitch, nullptr);
        EXPECT_FALSE(KGetSceneGameLayer().m_pfnLookSwitch());
        oGetQ1LookTransition().Toggle(true);
        EXPECT_TRUE(KGetSceneGameLayer().m_pfnLookSwitch());
        oGetQ1LookTransition().Toggle(true);
        // A second start resets the run: the game file is read anew.
        EXPECT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
        EXPECT_TRUE(oLife.IsStarted());
        KGetGameLoop()->GetLoadingManager()->JoinLoader();
    }
    KSetCallRecording(false);
    EXPECT_EQ(nullptr, oGetLegacyYellowPages());
    EXPECT_EQ(KGetSceneGameLayer().m_pfnLookSwitch, nullptr);
    EXPECT_EQ(KGetLegacyGameLayer().m_pfnFrameTime, nullptr);
    std::vector<std::string> vLayer;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Layer.Level", 0) == 0)
            vLayer.push_back(r);
    ASSERT_GE(vLayer.size(), 5u);
    EXPECT_EQ(vLayer[0], "Layer.LevelImport(0)");
    EXPECT_EQ(vLayer[1], "Layer.LevelImport(0)");
    EXPECT_EQ(vLayer[2], "Layer.LevelRelease");
    EXPECT_EQ(vLayer[3], "Layer.LevelImport(1)");
    EXPECT_EQ(vLayer[4], "Layer.LevelImport(1)");
    oRestoreLegacyCore();
}

TEST(oCQ1KGameLifeCycle, ALevelOutsideOneToNineteenStartsTheGameFilesLevel)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder, true);
    for (const char* pLevel : {"-Level=20", "-Level=0", "-Level=abc"})
    {
        oCLifeCommandLine oLine({pLevel});
        oCQ1KGameLifeCycle oLife;
        ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
        EXPECT_EQ(LifeTestManager()->GetNextLevel(), -1) << pLevel;
        EXPECT_EQ(LifeTestManager()->GetLevelNumber(), 0) << pLevel;
        oLife.Stop();
        EXPECT_FALSE(oLife.IsStarted());
        oRestoreLegacyCore();
    }
}

TEST(oCQ1KGameLifeCycle, HearsTheGameFlowsNoticesWhileItLives)
{
    KTakeRecordedCalls();
    KSetCallRecording(true);
    {
        oCQ1KGameLifeCycle oLife;
        KLegacyLevelFinished(3);
        KChapterAchieved(3);
        KGameCompleted();
    }
    KLegacyLevelFinished(4); // no game layer any more: nobody hears it
    KSetCallRecording(false);
    std::vector<std::string> vLayer;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Layer.", 0) == 0)
            vLayer.push_back(r);
    EXPECT_EQ((std::vector<std::string>{"Layer.LevelFinished(3)", "Layer.ChapterAchieved(3)", "Layer.GameCompleted"}),
              vLayer);
    oRestoreLegacyCore();
}

TEST(oCQ1KGameLifeCycle, AnAchievedChapterIsMarkedAndACompletedGameEndsTheRun)
{
    static std::vector<std::int32_t> s_viReached;
    s_viReached.clear();
    const oSQ1FrontEndCalls oSaved = oGetQ1FrontEndCalls();
    oGetQ1FrontEndCalls().m_pfnAchieve = [](std::int32_t a_iEntry) { s_viReached.push_back(a_iEntry); };
    oCQ1GameScene oScene;
    oCQ1GameScene* pPrevious = oCQ1GameScene::GetCurrent();
    oCQ1GameScene::SetCurrent(&oScene);
    oCQ1LevelFlow::Get().InstallScene(&oScene);
    oScene.SetDifficulty(2);
    oScene.ResetRun();
    {
        oCQ1KGameLifeCycle oLife;
        KChapterAchieved(3);
        KChapterAchieved(9); // no such chapter
        KGameCompleted();
    }
    EXPECT_TRUE(oScene.IsChapterMarked(2));
    EXPECT_EQ(s_viReached, (std::vector<std::int32_t>{8, 7, 6}));
    oCQ1LevelFlow::Get().InstallScene(nullptr);
    oCQ1GameScene::SetCurrent(pPrevious);
    oGetQ1FrontEndCalls() = oSaved;
    oRestoreLegacyCore();
}

TEST(oCQ1KGameLifeCycle, TheLegacyScreensAndBonusesReachTheAchievementsAndTheBonusDistance)
{
    static std::vector<std::int32_t> s_viAchieved;
    s_viAchieved.clear();
    const oSQ1FrontEndCalls oSaved = oGetQ1FrontEndCalls();
    oGetQ1FrontEndCalls().m_pfnAchieve = [](std::int32_t a_iEntry) { s_viAchieved.push_back(a_iEntry); };
    const float fSavedDistance = oGetQ1BonusDistance();
    KTakeRecordedCalls();
    KSetCallRecording(true);
    {
        oCQ1KGameLifeCycle oLife;
        oSetQ1BonusDistance(35.0f);
        EXPECT_EQ(KSparkleDistance(), 35.0f) << "the bonuses sparkle within the bonus distance";
        oSetQ1BonusDistance(120.0f);
        EXPECT_EQ(KSparkleDistance(), 120.0f);
        KAchieveValue(19); // the shop's money goal
        KLevelChangeStarts();
    }
    // Without a game layer the legacy side reads 0 and achieves nothing.
    EXPECT_EQ(KSparkleDistance(), 0.0f);
    KAchieveValue(5);
    KSetCallRecording(false);
    std::vector<std::string> vLayer;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Layer.", 0) == 0)
            vLayer.push_back(r);
    EXPECT_EQ(s_viAchieved, (std::vector<std::int32_t>{19}));
    EXPECT_EQ(vLayer, (std::vector<std::string>{"Layer.AchieveValue(19)", "Layer.LevelChangeStarts"}));
    oSetQ1BonusDistance(fSavedDistance);
    oGetQ1FrontEndCalls() = oSaved;
    oRestoreLegacyCore();
}


namespace
{
// What the life cycle asked of its synchronisation and of the legacy saver.
std::vector<std::string> s_vLifeHooks;
bool s_bLifeLoadFinished = false;

class oCLifeTestSync : public oIQ1GraphicSynchronisation
{
public:
    void AttachToScene(oCQ1GameScene* a_pScene) override
    {
        s_vLifeHooks.push_back(a_pScene ? "Attach(scene)" : "Attach(null)");
    }
    void BeginSynchronisation() override { s_vLifeHooks.push_back("Begin"); }
    void SynchroniseLegacyScene() override { s_vLifeHooks.push_back("Scene"); }
    void EndSynchronisation(const oSTime& a_rTime) override
    {
        s_vLifeHooks.push_back("End(" + std::to_string(int(a_rTime.m_fDelta * 100.0f + 0.5f)) + ")");
    }
};
} // namespace

TEST(oCQ1KGameLifeCycle, FramesThatRunHandleThePendingRequestAndSynchroniseAfterwards)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder);
    oSQ1LifeCycleQueries oQueries = s_oLifeTestQueries;
    oQueries.m_pfnLoadFinished = [] { return s_bLifeLoadFinished; };
    oQueries.m_pfnRunSaveOperation = [] { s_vLifeHooks.push_back("SaveOperation"); };
    oQueries.m_pfnBonusDistance = [](float& a_rfDistance)
    {
        a_rfDistance = 7.5f;
        return true;
    };
    oSetQ1BonusDistance(0.0f);
    s_vLifeHooks.clear();
    {
        oCLifeTestSync oSync;
        oCQ1KGameLifeCycle oLife;
        oLife.SetQueries(oQueries);
        oLife.SetGraphicSynchronisation(&oSync);
        // Not running yet: the request waits, nothing is synchronised.
        oLife.RequestPendingFrame();
        oLife.Tick(oSTime{0.04f, 0.0f});
        EXPECT_TRUE(oLife.IsPendingFrameRequested());
        EXPECT_TRUE(s_vLifeHooks.empty());
        oCQ1GameScene oScene;
        ASSERT_TRUE(oLife.Start(&oScene, sRoot.c_str()));
        EXPECT_EQ(s_vLifeHooks, (std::vector<std::string>{"Attach(scene)"}));
        EXPECT_FLOAT_EQ(oGetQ1BonusDistance(), 7.5f);

        struct oSPendingCase
        {
            const char* m_pName;
            bool m_bRequest;
            bool m_bPaused;
            bool m_bLoadFinished;
            std::vector<std::string> m_vHooks;
            bool m_bStillRequested;
        };
        const std::vector<oSPendingCase> vCases = {
            // A paused frame does not run: the request waits for one that does.
            {"paused", true, true, true, {}, true},
            {"load finished", false, false, true, {"SaveOperation", "Begin", "Scene", "End(4)"}, false},
            {"no request", false, false, true, {"Begin", "Scene", "End(4)"}, false},
            // The request is spent even when the loader has not finished.
            {"load not finished", true, false, false, {"Begin", "Scene", "End(4)"}, false},
        };
        s_vLifeHooks.clear();
        for (const oSPendingCase& rCase : vCases)
        {
            if (rCase.m_bRequest)
                oLife.RequestPendingFrame();
            oLife.SetPaused(rCase.m_bPaused);
            s_bLifeLoadFinished = rCase.m_bLoadFinished;
            oLife.Tick(oSTime{0.04f, 0.0f});
            EXPECT_EQ(s_vLifeHooks, rCase.m_vHooks) << rCase.m_pName;
            EXPECT_EQ(oLife.IsPendingFrameRequested(), rCase.m_bStillRequested) << rCase.m_pName;
            s_vLifeHooks.clear();
            KGetGameLoop()->GetLoadingManager()->JoinLoader();
        }
        // Stopping forgets a request.
        oLife.RequestPendingFrame();
        oLife.Stop();
        EXPECT_FALSE(oLife.IsPendingFrameRequested());
    }
    s_bLifeLoadFinished = false;
    oSetQ1BonusDistance(0.0f);
    oRestoreLegacyCore();
}

TEST(oCQ1KGameLifeCycle, TheStartLookIsOriginalOrRemasterAndAnythingElseIsRefused)
{
    struct oSLookCase
    {
        const char* m_pText;
        oEQ1StartLook m_eLook;
    };
    const oSLookCase aCases[] = {
        {nullptr, oEQ1StartLook::Remaster},    {"remaster", oEQ1StartLook::Remaster},
        {"original", oEQ1StartLook::Original}, {"", oEQ1StartLook::Refused},
        {"Original", oEQ1StartLook::Refused},  {"orig", oEQ1StartLook::Refused},
        {"remaster ", oEQ1StartLook::Refused}, {"originalx", oEQ1StartLook::Refused},
    };
    for (const oSLookCase& rCase : aCases)
        EXPECT_EQ(oParseQ1StartLook(rCase.m_pText), rCase.m_eLook) << (rCase.m_pText ? rCase.m_pText : "(none)");
}

// The first start sets the asked look at once (no blend to wait for); a
// later start leaves the look the player switched to; a refused look starts
// nothing and sets the usage exit code.
TEST(oCQ1KGameLifeCycle, TheFirstStartSetsTheLookOfTheCommandLineAtOnce)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder, true);
    oSQ1LookTransition& rTransition = oGetQ1LookTransition();
    struct oSStartCase
    {
        std::vector<const char*> m_vArgs;
        bool m_bOriginal;
    };
    const oSStartCase aCases[] = {{{"-Look=original"}, true}, {{"-Look=remaster"}, false}, {{}, false}};
    for (const oSStartCase& rCase : aCases)
    {
        // The other look than the one asked, half-way.
        rTransition.m_bOriginalLookAsked = !rCase.m_bOriginal;
        rTransition.m_fProgress = 0.5f;
        oCLifeCommandLine oLine(rCase.m_vArgs);
        {
            oCQ1KGameLifeCycle oLife;
            ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
            EXPECT_EQ(rTransition.m_bOriginalLookAsked, rCase.m_bOriginal);
            EXPECT_EQ(rTransition.m_fProgress, rCase.m_bOriginal ? 0.0f : 1.0f);
            // A second start (a new run) keeps the look the player has.
            rTransition.Toggle(true);
            ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
            EXPECT_EQ(rTransition.m_bOriginalLookAsked, !rCase.m_bOriginal);
            KGetGameLoop()->GetLoadingManager()->JoinLoader();
        }
        oRestoreLegacyCore();
    }
    rTransition = oSQ1LookTransition();
    oClearRunExitCode();
    ASSERT_FALSE(IsLegacyGameStarted());
    for (const char* pLook : {"-Look=", "-Look=new"})
    {
        oCLifeCommandLine oLine({pLook});
        oCQ1KGameLifeCycle oLife;
        EXPECT_FALSE(oLife.Start(nullptr, sRoot.c_str())) << pLook;
        EXPECT_FALSE(oLife.IsStarted()) << pLook;
        EXPECT_FALSE(oLife.IsRunning()) << pLook;
        EXPECT_FALSE(IsLegacyGameStarted()) << pLook;
        EXPECT_EQ(oGetRunExitCode(), oRunUsageExitCode) << pLook;
        EXPECT_FLOAT_EQ(rTransition.m_fProgress, 1.0f);
        oClearRunExitCode();
    }
}

namespace
{
// The heroes' group of the running legacy level, null without one.
CKGrpTrio* LifeTestTrio()
{
    IKGameManager* pManager = LifeTestManager();
    for (int i = 0; pManager && i < IKGameManager::LevelObjectCount; ++i)
        if (auto* pTrio = dynamic_cast<CKGrpTrio*>(pManager->GetLevelObject(i)))
            return pTrio;
    return nullptr;
}

// Whether the level's hooks were started: the life service runs, the
// heroes' group life has taken the heroes' input map and the leader's life
// has entered a state.
::testing::AssertionResult LifeTestHooksStarted()
{
    const auto* pService = dynamic_cast<const CKServiceLife*>(oGetLegacyYellowPages()->GetServiceLife());
    if (!pService || pService->GetState() != CKServiceLife::Running)
        return ::testing::AssertionFailure() << "the life service is not running";
    if (KGetGameLoop()->GetTime()->GetState() != IKTime::Running)
        return ::testing::AssertionFailure() << "the legacy time does not run";
    CKGrpTrio* pTrio = LifeTestTrio();
    auto* pLeader = pTrio ? dynamic_cast<IKHkTrio*>(pTrio->GetLeader()) : nullptr;
    auto* pLife = pLeader ? dynamic_cast<IKHkTrioLife*>(pLeader->m_pLife) : nullptr;
    if (!pLife)
        return ::testing::AssertionFailure() << "no heroes' leader with its life";
    if (!pTrio->m_pInputMap)
        return ::testing::AssertionFailure() << "the heroes' group has no input map";
    if (pLife->m_oLifeStates.m_uCurrent == CKStateTable::NoState)
        return ::testing::AssertionFailure() << "the leader's life is in no state";
    return ::testing::AssertionSuccess();
}
} // namespace

// A new run reads the game file anew while the run before still runs (its
// loop running); the game's start starts only a stopped loop, so the run
// before is stopped first and the new level's hooks start: the heroes get
// their input map and their lives run. The same for a second new game.
TEST(oCQ1KGameLifeCycle, ANewRunStartsTheHooksOfItsLevel)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder, true);
    oCLifeCommandLine oLine({"-Level=1"});
    {
        oCQ1KGameLifeCycle oLife;
        oLife.SetQueries(s_oLifeTestQueries);
        ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str()));
        const oSTime oFrame{0.02f, 0.0f};
        for (int iRun = 0; iRun < 2; ++iRun)
        {
            if (iRun == 1)
                ASSERT_TRUE(oLife.NewRun(1));
            for (int i = 0; i < 200 && oCQ1KGameLifeCycle::GetCurrentSector() != 1; ++i)
            {
                oLife.Tick(oFrame);
                KGetGameLoop()->GetLoadingManager()->JoinLoader();
            }
            for (int i = 0; i < 5; ++i)
                oLife.Tick(oFrame);
            ASSERT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1) << iRun;
            EXPECT_TRUE(LifeTestHooksStarted()) << "run " << iRun;
        }
        KGetGameLoop()->GetLoadingManager()->JoinLoader();
    }
    oRestoreLegacyCore();
}

// The legacy loader reads the level's sector on a thread of its own. When
// the engine steps its frames by a fixed time, the frame the sector comes in
// must not depend on how quickly that thread runs: the sector is in at the
// end of the tick that started its read, as when every tick is followed by
// a join, even when the thread is slow (here its completion is held back
// until the tick has returned, or for at most 0.5 s).
namespace
{
std::mutex s_oLifeSlowLoaderMutex;
std::condition_variable s_oLifeSlowLoaderGate;
bool s_bLifeSlowLoaderOpen = false;
void (*s_pfnLifeTellSector)(int) = nullptr;
void LifeSlowLoaderTellsSector(int a_iSector)
{
    {
        std::unique_lock<std::mutex> oLock(s_oLifeSlowLoaderMutex);
        s_oLifeSlowLoaderGate.wait_for(oLock, std::chrono::milliseconds(500), [] { return s_bLifeSlowLoaderOpen; });
    }
    s_pfnLifeTellSector(a_iSector);
}
void LifeOpenSlowLoader()
{
    {
        std::lock_guard<std::mutex> oLock(s_oLifeSlowLoaderMutex);
        s_bLifeSlowLoaderOpen = true;
    }
    s_oLifeSlowLoaderGate.notify_all();
}
} // namespace

TEST(oCQ1KGameLifeCycle, SteppedFramesTakeTheSectorInAtTheSameFrameWhateverTheLoadersSpeed)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder, true);
    oCLifeCommandLine oLine({"-Level=1"});
    // Without an engine the default query says the frames are not stepped.
    ASSERT_NE(oGetDefaultLifeCycleQueries().m_pfnFramesStepped, nullptr);
    EXPECT_FALSE(oGetDefaultLifeCycleQueries().m_pfnFramesStepped());
    const oSTime oFrame{0.1f, 0.0f};
    std::uint32_t auSectorFrame[2] = {0, 0};
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        // Run 0: every tick joined at once. Run 1: stepped, the loader slow.
        const bool bStepped = iRun == 1;
        oCQ1KGameLifeCycle oLife;
        oSQ1LifeCycleQueries oQueries = s_oLifeTestQueries;
        if (bStepped)
            oQueries.m_pfnFramesStepped = [] { return true; };
        oLife.SetQueries(oQueries);
        ASSERT_TRUE(oLife.Start(nullptr, sRoot.c_str())) << iRun;
        CKLoadingManager* pLoader = KGetGameLoop()->GetLoadingManager();
        ASSERT_NE(pLoader, nullptr);
        ASSERT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 0) << iRun;
        KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
        s_pfnLifeTellSector = rLayer.m_pfnCurrentSector;
        if (bStepped)
            rLayer.m_pfnCurrentSector = &LifeSlowLoaderTellsSector;
        for (int i = 0; i < 200 && auSectorFrame[iRun] == 0; ++i)
        {
            {
                std::lock_guard<std::mutex> oLock(s_oLifeSlowLoaderMutex);
                s_bLifeSlowLoaderOpen = false;
            }
            oLife.Tick(oFrame);
            if (!bStepped)
                pLoader->JoinLoader();
            if (oCQ1KGameLifeCycle::GetCurrentSector() == 1)
                auSectorFrame[iRun] = oLife.GetFrameCount();
            LifeOpenSlowLoader();
        }
        pLoader->JoinLoader();
        rLayer.m_pfnCurrentSector = s_pfnLifeTellSector;
        EXPECT_EQ(oCQ1KGameLifeCycle::GetCurrentSector(), 1) << iRun;
    }
    EXPECT_NE(auSectorFrame[0], 0u);
    EXPECT_EQ(auSectorFrame[1], auSectorFrame[0]);
    oRestoreLegacyCore();
}

// Each legacy file of the program's sample, damaged: the legacy error
// channel's report reaches standard error as one "Legacy game: " line that
// names the file and what happens next, the run's exit code becomes 1, and
// "level 1 loaded" is said only when the level did load.
TEST(oCQ1KGameLifeCycle, ADamagedLegacyFileIsSaidWithTheExitCodeAndNoLevelIsSaidLoaded)
{
    struct oSCase
    {
        const char* m_pFile;
        bool m_bDelete; // else halved
        const char* m_pSaid;
        bool m_bLevelLoaded;
    };
    const oSCase aCases[] = {
        {"GAME.KWN", false, "Legacy game: game file GAME.KWN is damaged; no game is started from it", false},
        {"GAME.KWN", true, "Legacy game: game file GAME.KWN cannot be opened; no game is started from it", false},
        {"LVL001/LVL01.KWN", false, "Legacy game: level file LVL001\\LVL01.KWN is damaged; no level is loaded", false},
        {"LVL001/LVL01.KWN", true, "Legacy game: -Level=1 is not a level of the game file (LVL001\\LVL01.KWN is missing)", false},
        {"LVL001/STR01_01.KWN", false, "Legacy game: sector file LVL001\\STR01_01.KWN is damaged; sector 1 is not loaded",
         true},
        {"LVL001/STR01_01.KWN", true,
         "Legacy game: sector file LVL001\\STR01_01.KWN cannot be opened; sector 1 is not loaded", true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pFile) + (rCase.m_bDelete ? " deleted" : " halved"));
        KScratchFolder oFolder;
        const std::string sRoot = WriteLegacySample(oFolder, true);
        const std::string sFile = oFolder.File(rCase.m_pFile);
        ASSERT_TRUE(std::filesystem::exists(sFile));
        if (rCase.m_bDelete)
            std::filesystem::remove(sFile);
        else
            std::filesystem::resize_file(sFile, std::filesystem::file_size(sFile) / 2);
        oCLifeCommandLine oLine({"-Level=1"});
        oClearRunExitCode();
        testing::internal::CaptureStderr();
        {
            oCQ1KGameLifeCycle oLife;
            oLife.SetQueries(s_oLifeTestQueries);
            oLife.Start(nullptr, sRoot.c_str());
            const oSTime oFrame{0.04f, 0.0f};
            for (int i = 0; i < 20 && oLife.IsStarted(); ++i)
            {
                oLife.Tick(oFrame);
                KGetGameLoop()->GetLoadingManager()->JoinLoader();
            }
            oLife.Tick(oFrame);
        }
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_NE(sSaid.find(rCase.m_pSaid), std::string::npos) << sSaid;
        EXPECT_EQ(sSaid.find("level 1 loaded") != std::string::npos, rCase.m_bLevelLoaded) << sSaid;
        EXPECT_EQ(oGetRunExitCode(), 1);
        oClearRunExitCode();
        oRestoreLegacyCore();
    }
}

// The heroes' gauge drain follows the difficulty: each difficulty's factor is
// the root settings' Difficulty4 value of it (1 without settings, and for a
// value that is no finite non-negative number), and while a life cycle lives
// the legacy enemies read the current game scene's difficulty.
TEST(oCQ1KGameLifeCycle, TheGaugeDrainFactorsAndTheEnemiesDifficultyFollowTheGame)
{
    oCQ1RootSettingsGo oSettings;
    oSettings.m_oDifficulty4.m_oEasyValue.SetFloat(0.5f);
    oSettings.m_oDifficulty4.m_oMediumValue.SetFloat(1.25f);
    oSettings.m_oDifficulty4.m_oHardValue.SetFloat(2.0f);
    oSettings.m_oDifficulty4.m_oExtremeValue.SetFloat(std::numeric_limits<float>::quiet_NaN());
    oSetQ1GaugeDrain(&oSettings);
    const KEnemyGameLayer& rEnemies = KGetEnemyGameLayer();
    EXPECT_EQ(rEnemies.m_afGaugeDrain[0], 0.5f);
    EXPECT_EQ(rEnemies.m_afGaugeDrain[1], 1.25f);
    EXPECT_EQ(rEnemies.m_afGaugeDrain[2], 2.0f);
    EXPECT_EQ(rEnemies.m_afGaugeDrain[3], 1.0f) << "not a number: 1";
    oSettings.m_oDifficulty4.m_oEasyValue.SetFloat(-3.0f);
    oSetQ1GaugeDrain(&oSettings);
    EXPECT_EQ(rEnemies.m_afGaugeDrain[0], 1.0f) << "negative: 1";

    oCQ1GameScene oScene;
    oCQ1GameScene* pPrevious = oCQ1GameScene::GetCurrent();
    oCQ1GameScene::SetCurrent(&oScene);
    struct oSCase
    {
        std::int32_t m_iDifficulty;
        int m_iIndex;
        float m_fDrain;
    };
    const oSCase aCases[] = {{0, 0, 1.0f}, {1, 1, 1.25f}, {2, 2, 2.0f}, {3, 3, 1.0f}, {7, 1, 1.25f}};
    {
        oCQ1KGameLifeCycle oLife;
        for (const oSCase& r : aCases)
        {
            SCOPED_TRACE(r.m_iDifficulty);
            oScene.SetDifficulty(r.m_iDifficulty);
            ASSERT_EQ(KEnemyDifficultyIndex(), r.m_iIndex);
            EXPECT_EQ(rEnemies.m_afGaugeDrain[KEnemyDifficultyIndex()], r.m_fDrain);
        }
    }
    oScene.SetDifficulty(2);
    EXPECT_EQ(KEnemyDifficultyIndex(), 1) << "no life cycle: the enemies' default";
    oSetQ1GaugeDrain(nullptr);
    for (float f : rEnemies.m_afGaugeDrain)
        EXPECT_EQ(f, 1.0f);
    oCQ1GameScene::SetCurrent(pPrevious);
    oRestoreLegacyCore();
}
