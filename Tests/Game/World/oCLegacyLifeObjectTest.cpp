/*
 * Drives the legacy game core through a life object over a generated sample game, and checks
 * scripted input answers in isolation. The life-object tests switch call recording on, let the
 * object live and die inside an inner block, then compare the recorded calls that begin with
 * "Layer." with an expected list, so their order is pinned too. The record outlives the object, so
 * these tests drain it first, switch it off after the block and end by restoring the legacy core.
 * The input tests only fill the bridge's public members and read them back through its methods.
 */
#include "Common/Kernel/Time/oSTime.h"
#include "Game/World/oCLegacyLifeObject.h"
#include "Game/World/oCScriptedInputBridge.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Writes the sample legacy game under a scratch root.
std::string WriteLegacySample(const KScratchFolder& a_rFolder)
{
    for (const auto& rFile : oBuildLegacySampleGame())
    {
        std::string sPath = rFile.first;
        // A backslash is an ordinary file name character outside Windows, so without this the
        // folder part of a path would not be split off there.
        for (char& c : sPath)
            if (c == '\\')
                c = '/';
        // Parent folders come before the file. Folders that already exist are accepted, so several
        // files may share one.
        std::filesystem::create_directories(std::filesystem::path(a_rFolder.File(sPath)).parent_path());
        // Copied by range and not as a C string, so zero bytes inside a file survive.
        a_rFolder.Write(sPath, std::string(rFile.second.begin(), rFile.second.end()));
    }
    return a_rFolder.File("");
}
} // namespace

TEST(oCLegacyLifeObject, TheSampleGameStartsStreamsItsSectorAndStops)
{
    KScratchFolder oFolder;
    const std::string sRoot = WriteLegacySample(oFolder);
    oSTime oSceneTime{0.04f, 0.0f};
    KTakeRecordedCalls();
    KSetCallRecording(true);
    {
        // The life object ends with this block while recording is still on, so calls made by its
        // destructor would show up in the list compared below.
        oCLegacyLifeObject oLife(&oSceneTime);
        ASSERT_TRUE(oLife.Start(sRoot));
        EXPECT_TRUE(oLife.IsStarted());
        // The level is imported between the game layer's two hooks.
        CKGameLoop* pLoop = KGetGameLoop();
        ASSERT_NE(nullptr, pLoop);
        auto* pLevel = dynamic_cast<CKLevel*>(oGetLegacyYellowPages()->GetLevel());
        ASSERT_NE(nullptr, pLevel);
        EXPECT_EQ(2, pLevel->GetSectorCount());
        // The game file configured the input module.
        auto* pInput = dynamic_cast<CKInput*>(pLoop->GetInput());
        ASSERT_NE(nullptr, pInput);
        EXPECT_EQ(4, pInput->GetActionCount());
        EXPECT_EQ(1, pInput->GetComboCount());
        EXPECT_EQ(1, pInput->FindActionByName("Camera"));
        EXPECT_EQ(0, pInput->GetActiveBindingColumn());
        // The default game manager tracks the origin, inside box B of the
        // level-wide SAS: sector 1 streams in on the loader thread.
        ASSERT_TRUE(oLife.Frame());
        // Waits for the loader thread, so the next frame finds the sector loaded whatever the
        // thread timing.
        pLoop->GetLoadingManager()->JoinLoader();
        ASSERT_TRUE(oLife.Frame());
        EXPECT_EQ(1, pLevel->GetCurrentSector());
        // Two frames of 0.04 each give 0.08.
        EXPECT_FLOAT_EQ(0.08f, pLoop->GetTime()->GetTotal());
        // Starting again reads the game file anew.
        EXPECT_TRUE(oLife.Start(sRoot));
        // pLoop dates from before the second start, so the next check also relies on the game loop
        // outliving a restart.
        oLife.ReleaseLevel();
        EXPECT_FALSE(pLoop->GetLoadingManager()->IsLevelLoaded());
    }
    EXPECT_EQ(nullptr, oGetLegacyYellowPages());
    KSetCallRecording(false);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    std::vector<std::string> vLayer;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    for (const std::string& r : vCalls)
        if (r.rfind("Layer.", 0) == 0)
            vLayer.push_back(r);
    // Each start gives two imports. The frames add the sector change, the second start releases
    // the old level before its own imports, and ReleaseLevel gives the last entry; the destructor
    // adds no second release.
    EXPECT_EQ((std::vector<std::string>{"Layer.LevelImport(1)", "Layer.LevelImport(1)", "Layer.CurrentSector(1)",
                                        "Layer.LevelRelease", "Layer.LevelImport(1)", "Layer.LevelImport(1)",
                                        "Layer.LevelRelease"}),
              vLayer);
    oRestoreLegacyCore();
}

TEST(oCLegacyLifeObject, HearsTheGameFlowsNoticesWhileItLives)
{
    oSTime oSceneTime{0.04f, 0.0f};
    KTakeRecordedCalls();
    KSetCallRecording(true);
    {
        // Never started: constructing the object is enough for the notices to be heard.
        oCLegacyLifeObject oLife(&oSceneTime);
        KLegacyLevelFinished(3);
        KChapterAchieved(3);
        KGameCompleted();
        EXPECT_FALSE(KLoadingScreenShown());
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

TEST(oCScriptedInputBridge, AnswersWhatTheTestScripted)
{
    oCScriptedInputBridge oBridge;
    oBridge.m_oContexts[4] = 1;
    oBridge.m_oValues[{1, 2}] = 200;
    oBridge.m_oPressed[{1, 2}] = true;
    EXPECT_EQ(1, oBridge.GetContext(4));
    // A context that was not scripted answers -1.
    EXPECT_EQ(-1, oBridge.GetContext(5));
    EXPECT_EQ(200, oBridge.GetValue(1, 2));
    EXPECT_EQ(255, oBridge.IsPressed(1, 2));
    // Unavailable wins over the value and the press, which both stay scripted.
    oBridge.m_oUnavailable[{1, 2}] = true;
    EXPECT_EQ(0, oBridge.GetValue(1, 2));
    EXPECT_EQ(0, oBridge.IsPressed(1, 2));
    oBridge.QueueVibration(1, -1.0f, 0.5f);
    oBridge.m_bPadConnected = false;
    oBridge.QueueVibration(0, 1.0f, 1.0f);
    // Only the vibration queued while the pad was connected is kept.
    EXPECT_EQ(1u, oBridge.m_vVibrations.size());
    oBridge.DropVibration();
    EXPECT_TRUE(oBridge.m_vVibrations.empty());
}

TEST(oCScriptedInputBridge, SuppliesTheScriptedStickOnlyWhileAPadIsConnected)
{
    oCScriptedInputBridge oBridge;
    KPadStick oStick;
    // A marker value: a refused call must leave the caller's stick as it was.
    oStick.m_fX = 7.0f;
    EXPECT_FALSE(oBridge.GetPadStick(oStick)); // none scripted
    EXPECT_FLOAT_EQ(7.0f, oStick.m_fX);
    oBridge.m_bStickScripted = true;
    oBridge.m_oStick = {-0.5f, 1.0f, 2.0f, 0.25f};
    ASSERT_TRUE(oBridge.GetPadStick(oStick));
    EXPECT_FLOAT_EQ(-0.5f, oStick.m_fX);
    EXPECT_FLOAT_EQ(1.0f, oStick.m_fY);
    EXPECT_FLOAT_EQ(2.0f, oStick.m_fHorizontalSensitivity);
    EXPECT_FLOAT_EQ(0.25f, oStick.m_fVerticalSensitivity);
    oBridge.m_bPadConnected = false;
    // Cleared so that a leftover -0.5 cannot be taken for a fresh write; the stick is still
    // scripted, and only the missing pad refuses it.
    oStick = {};
    EXPECT_FALSE(oBridge.GetPadStick(oStick));
    EXPECT_FLOAT_EQ(0.0f, oStick.m_fX);
}
