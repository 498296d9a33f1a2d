/*
 * Drives CKTorvikGameManager through its calls and messages and checks what they leave in the
 * player record, the game flags, the manager's fields and the notices sent to the game layer. The
 * fixture restores the legacy core, installs recording hooks and runs Init, so its tests begin
 * with a current player and no game flags set. A test then writes the level number and the fields
 * it needs and calls Start, Restart, OnMessage or Frame, which steps the clock and then the
 * manager. Some tests build services, scenes or nodes as locals; the pointers to these that the
 * manager holds are set back to null before the locals go out of scope.
 */
#include "KFrameworkTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Services/Beacon/CKBeaconKluster.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"
#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The manager with its level number and level groups set by hand.
class KTestTorvikManager : public CKTorvikGameManager
{
public:
    // Writes the number without loading a level. The manager takes the chapter from it: levels 1
    // to 6 are chapters, 0 is the front end and 7 the map.
    void SetLevelNumber(int a_iLevel) { m_i32NumLevel = a_iLevel; }
    // Entry 1 of the level objects is where GetHeroesGroup and GetRespawnPoint find the heroes.
    // The group stays the caller's, so a test that passes a local group sets the entry back to
    // null at its end.
    void SetHeroes(IKBaseClass* a_pGroup) { m_apLevelObjects[1] = a_pGroup; }
};

// Has static storage because the hooks that fill it are lambdas without captures. It outlives a
// single test, so SetUp empties it.
std::vector<std::string> s_vTorvikLayerCalls;

// A manager after Init, frames of 0.1 s, the game layer's notices recorded.
class CKTorvikGameManagerTest : public ::testing::Test
{
protected:
    // The core is restored and the hooks are in place before Init runs. If one of the assertions
    // fails, gtest skips the test body but still calls TearDown.
    void SetUp() override
    {
        oRestoreLegacyCore();
        s_vTorvikLayerCalls.clear();
        KSceneGameLayer& rLayer = KGetSceneGameLayer();
        rLayer.m_pfnLegacyLevelFinished = [](int a_i) { s_vTorvikLayerCalls.push_back("Finished " + std::to_string(a_i)); };
        rLayer.m_pfnChapterAchieved = [](int a_i) { s_vTorvikLayerCalls.push_back("Chapter " + std::to_string(a_i)); };
        rLayer.m_pfnGameCompleted = []() { s_vTorvikLayerCalls.push_back("Completed"); };
        // A fixed step makes play time, fades and countdowns come out the same on each run: ten
        // frames are one second.
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.1f; };
        m_oTime.Init(nullptr);
        ASSERT_EQ(1, m_oManager.Init());
        ASSERT_NE(nullptr, m_oManager.GetCurrentPlayer());
        // The tests set the flags they need (Init sets a few).
        m_oManager.m_u32GameFlags = 0;
    }
    // Shuts the manager down while the hooks are still installed, then clears them. The layers are
    // global objects, so a hook left behind would go on recording during later tests.
    void TearDown() override
    {
        m_oManager.Shutdown();
        KSceneGameLayer& rLayer = KGetSceneGameLayer();
        rLayer.m_pfnLegacyLevelFinished = nullptr;
        rLayer.m_pfnChapterAchieved = nullptr;
        rLayer.m_pfnGameCompleted = nullptr;
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    }
    // The clock steps first, so that the manager's update works with this frame's 0.1 s and not
    // with the step of the frame before.
    void Frame()
    {
        m_oTime.Update();
        m_oManager.Update(&m_oTime);
    }
    // Dereferences without a check; SetUp has already asserted that there is a current player.
    CKTorvikPlayer& Player() { return *m_oManager.GetCurrentPlayer(); }

    KTestTorvikManager m_oManager;
    CKTime m_oTime;
};
} // namespace

// Works without the fixture, because it needs a manager fresh from the factory and not one that
// has been through Init.
TEST(CKTorvikGameManagerClassTest, TheManagerRegistersWithItsClassWordsAndPlayerClass)
{
    oRestoreLegacyCore();
    CKCoreFactory* pFactory = oGetLegacyYellowPages()->GetFactory();
    ASSERT_NE(nullptr, pFactory);
    // The first word checked below, 3276, is 51 * 64 + 12 and so joins the two numbers given here.
    IKBaseClass* pObject = pFactory->Create(12, 51);
    ASSERT_NE(nullptr, pObject);
    CKTorvikGameManager* pManager = dynamic_cast<CKTorvikGameManager*>(pObject);
    ASSERT_NE(nullptr, pManager);
    for (std::uint32_t uWord : {3276u, 3020u, 1022u, 12u})
        EXPECT_TRUE(pManager->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(pManager->IsKindOf(3148u));
    EXPECT_EQ(6412u, pManager->GetPlayerClass());
    EXPECT_EQ(5, pManager->GetGameConstant());
    // Before the first update no state is current, although the table already has its four states.
    // Frame is what selects one, as the mode test shows.
    EXPECT_EQ(CKStateTable::NoState, pManager->m_States.m_uCurrent);
    EXPECT_EQ(4, pManager->m_States.m_uCount);
    // The object goes back to the factory that made it, through the base pointer that Create
    // returned.
    pFactory->Destroy(pObject);
}

TEST_F(CKTorvikGameManagerTest, TheNextLevelIsTheSelectorsAtTheStartLevelsSectorOfItsChapter)
{
    // Each entry holds 100 plus its own index, so the sector read back tells which entry was used.
    // The entries lie chapter by chapter, 1, 5, 4, 5, 5 and 1 of them. Chapter 3 therefore begins
    // at 1 + 5 = 6, and its start level 3 reads entry 9, which is sector 109.
    for (int i = 0; i < CKTorvikGameManager::LevelSectorCount; ++i)
        m_oManager.m_u8LevelSectors[i] = std::uint8_t(100 + i);
    const struct
    {
        // Selector and start level go in, level and sector come out. A sector of -2 means that no
        // entry applies; the level is still set in that case, so the two answers are checked
        // separately.
        std::uint8_t m_uSelector, m_uStartLevel;
        int m_iLevel, m_iSector;
    } aCases[] = {
        {2, 4, 2, 105},     // the fifth entry of chapter 2
        {2, 0, 2, 101},     // chapter 2's first
        {1, 0, 1, 100},     // chapter 1 has one entry
        {6, 0, 6, 120},     // chapter 6 too
        {3, 3, 3, 109},     // chapter 3's last
        {3, 4, 3, -2},      // past chapter 3's four entries: the chapter's start
        {1, 1, 1, -2},      // past chapter 1's single entry
        {5, 255, 5, -2},    // no start level
        {0x27, 4, 7, -2},   // the map (the selector's low nibble)
        {8, 0, 8, -2},      // the end of the game
        {0, 0, 0, -2},      // the front end
    };
    for (const auto& r : aCases)
    {
        // Both inputs are written for each row, so nothing carries over from the row before.
        m_oManager.m_u8StartSelector = r.m_uSelector;
        m_oManager.m_u8StartLevel = r.m_uStartLevel;
        m_oManager.SelectNextLevel();
        // The casts to int matter for the failure text: a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(r.m_iLevel, m_oManager.GetNextLevel()) << int(r.m_uSelector) << " " << int(r.m_uStartLevel);
        EXPECT_EQ(r.m_iSector, m_oManager.GetNextSector()) << int(r.m_uSelector) << " " << int(r.m_uStartLevel);
    }
}

// Sends MessageLevelDone for several levels and checks the whole result: chapter progress, the
// next selector, the unlock byte, the play minutes, the level money and the notices in their
// order.
TEST_F(CKTorvikGameManagerTest, TheEndOfALevelMarksItsChapterDoneOpensTheNextAndPicksTheMapOrTheEnd)
{
    const struct
    {
        int m_iLevel;
        // Chapter n owns the two bits from 2n + 1 on; the value 1 means opened and 3 done. For
        // level 3 a word of 0 becomes 0x180 | 0x200 = 0x380. In the second row the next pair is
        // already 3 and must not fall back to 1.
        std::uint32_t m_uProgressBefore, m_uProgressAfter;
        int m_iSelector;
        std::vector<std::string> m_vLayer;
    } aCases[] = {
        // Level 3: pair 3 (bits 7-8) done, pair 4 (bits 9-10) opened.
        {3, 0u, (3u << 7) | (1u << 9), 7, {"Finished 3", "Chapter 3"}},
        // A next chapter already open or done is left alone.
        {3, 3u << 9, (3u << 7) | (3u << 9), 7, {"Finished 3", "Chapter 3"}},
        // Level 6: the last chapter; no next pair; the end of the game.
        {6, 0u, 3u << 13, 8, {"Finished 6", "Chapter 6"}},
        // Level 8: no progress, the selector as it was, no notices.
        {8, 0x1234u, 0x1234u, 5, {}},
        // The map: no progress pair (bits 15-16 are the laurel marks).
        {7, 0u, 0u, 7, {"Finished 7"}},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_iLevel);
        s_vTorvikLayerCalls.clear();
        m_oManager.SetLevelNumber(r.m_iLevel);
        // 5 is neither the map (7) nor the end of the game (8), so the level 8 row can show that
        // the selector was left as it was.
        m_oManager.m_u8StartSelector = 5;
        m_oManager.m_u8StartLevel = CKTorvikGameManager::NoStartLevel;
        m_oManager.m_u8Unlocked[2] = 1;
        Player().m_uProgressC = r.m_uProgressBefore;
        // 125 seconds are two whole minutes, the rest is dropped. The expected value is 2 in all
        // the rows, so the minutes are written anew and not added up.
        m_oManager.m_f32PlayTime = 125.0f;
        for (int i = 0; i < CKTorvikPlayer::ChapterCount; ++i)
            Player().m_auChapterMoney[i] = std::uint32_t(10 + i);
        // 999 is a marker. Level 3 must replace it with chapter entry 2, which is 10 + 2 = 12,
        // while levels 7 and 8 have no entry and must leave it.
        m_oManager.m_u32LevelMoney = 999;
        EXPECT_EQ(1, m_oManager.OnMessage(CKTorvikGameManager::MessageLevelDone, nullptr));
        // The chapter values of a chapter only (the tables hold six).
        EXPECT_EQ(r.m_iLevel <= 6 ? std::uint32_t(9 + r.m_iLevel) : 999u, m_oManager.m_u32LevelMoney);
        EXPECT_EQ(r.m_uProgressAfter, Player().m_uProgressC);
        EXPECT_EQ(r.m_iSelector, m_oManager.m_u8StartSelector);
        EXPECT_EQ(r.m_iSelector, m_oManager.GetNextLevel());
        EXPECT_EQ(-2, m_oManager.GetNextSector());
        EXPECT_EQ(2u, Player().m_uPlayMinutes);
        // The unlock byte set above is cleared at the end of a level; only the level 8 row keeps
        // it.
        EXPECT_EQ(r.m_iLevel == 8 ? 1 : 0, m_oManager.m_u8Unlocked[2]);
        EXPECT_EQ(r.m_vLayer, s_vTorvikLayerCalls);
    }
    // A chapter select run goes straight back to the front end.
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagChapterSelectRun, true);
    // The same level 3 gave selector 7 and new progress in the table above. With the flag set, the
    // selector must become 0 and the progress word must stay 0.
    m_oManager.SetLevelNumber(3);
    m_oManager.m_u8StartSelector = 7;
    Player().m_uProgressC = 0;
    m_oManager.OnMessage(CKTorvikGameManager::MessageLevelDone, nullptr);
    EXPECT_EQ(0, m_oManager.m_u8StartSelector);
    EXPECT_EQ(0, m_oManager.GetNextLevel());
    EXPECT_EQ(0u, Player().m_uProgressC);
}

// The mode follows from the level number during the update, so each change of the number needs a
// Frame before the mode can be read.
TEST_F(CKTorvikGameManagerTest, EachLevelHasItsModeAndTheLevelModeAsksForTheInGameDisplayOnce)
{
    // Level 0 with mode 1: mode 0, bit 1 cleared.
    m_oManager.SetLevelNumber(1);
    Frame();
    EXPECT_EQ(CKTorvikGameManager::ModeLevel, m_oManager.GetMode());
    // The state table's current index goes with the mode: 1 in a level and 0 in the front end.
    EXPECT_EQ(1, m_oManager.m_States.m_uCurrent);
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagInGameShown));
    m_oManager.SetLevelNumber(0);
    Frame();
    EXPECT_EQ(CKTorvikGameManager::ModeFrontEnd, m_oManager.GetMode());
    EXPECT_EQ(0, m_oManager.m_States.m_uCurrent);
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagInGameShown));
    m_oManager.SetLevelNumber(7);
    Frame();
    EXPECT_EQ(CKTorvikGameManager::ModeMap, m_oManager.GetMode());
    // The pause is a level's mode too.
    m_oManager.SetLevelNumber(4);
    // Level 4 must leave a pause that was asked for in place. If the update put the level mode
    // back from the level number alone, a pause would end after one frame.
    m_oManager.SetMode(CKTorvikGameManager::ModePause);
    Frame();
    EXPECT_EQ(CKTorvikGameManager::ModePause, m_oManager.GetMode());
    m_oManager.SetMode(CKTorvikGameManager::ModeLevel);
    Frame();
    EXPECT_EQ(CKTorvikGameManager::ModeLevel, m_oManager.GetMode());
    // The level mode counts the play time.
    const float fPlayed = m_oManager.m_f32PlayTime;
    Frame();
    // Compared with a tolerance, because 0.1 has no exact binary form and the sum is rounded.
    EXPECT_NEAR(fPlayed + 0.1f, m_oManager.m_f32PlayTime, 1e-5f);
}

// Start and Restart only set flags; the next update acts on them and clears them, which is why the
// sounds come once and not in every frame.
TEST_F(CKTorvikGameManagerTest, TheStartSoundsFollowTheStartAndRestartFlagsOnce)
{
    // Level 2 uses entry 1 of the chapter tables. Start copies that entry's money and laurels into
    // the level's own counters, 77 and 4 here.
    m_oManager.SetLevelNumber(2);
    Player().m_auChapterMoney[1] = 77;
    Player().m_au8ChapterLaurels[1] = 4;
    m_oManager.Start();
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagStartSounds));
    // No start level: the chapter from its start (the third sound too).
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagChapterFromStart));
    EXPECT_EQ(77u, m_oManager.m_u32LevelMoney);
    EXPECT_EQ(4, m_oManager.m_u8LevelItems);
    Frame();
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagStartSounds));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagChapterFromStart));
    m_oManager.Restart();
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagRestartSound));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagRestarted));
    Frame();
    // Only the sound's flag is checked as used up by the frame. FlagRestarted is a separate flag,
    // set by the same call.
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagRestartSound));
}

// A start level is inside its chapter when it is below the chapter's number of entries: chapter 3
// has four, so 3 is inside and 4 is not. Inside, Start keeps the stored restart positions,
// headings and hero states; outside, it resets them and marks the chapter as played from its
// start.
TEST_F(CKTorvikGameManagerTest, AStartInsideTheChapterKeepsTheStartPointsOneOutsideResetsThem)
{
    // A position that a reset cannot produce, since a reset writes 0 to the position and -1 to the
    // heading.
    const KV3d vPlaced{1.0f, 2.0f, 3.0f};
    const struct
    {
        int m_iLevel;
        std::uint8_t m_uStartLevel;
        bool m_bInside;
    } aCases[] = {
        {3, 3, true}, {3, 4, false}, {1, 0, true}, {1, 1, false}, {6, 0, true}, {2, 4, true}, {5, 5, false},
        {3, 255, false},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(std::to_string(r.m_iLevel) + " " + std::to_string(r.m_uStartLevel));
        m_oManager.SetLevelNumber(r.m_iLevel);
        m_oManager.m_u8StartLevel = r.m_uStartLevel;
        Player().m_av3RestartPos[0] = vPlaced;
        Player().m_afRestartHeading[0] = 1.5f;
        Player().m_uHeroStates = 0;
        // Start sets this flag in the outside rows, so it is cleared here to keep one row from
        // deciding the next one's check.
        m_oManager.SetGameFlag(CKTorvikGameManager::FlagChapterFromStart, false);
        EXPECT_EQ(r.m_bInside, m_oManager.IsStartLevelInChapter(r.m_iLevel));
        m_oManager.Start();
        // No beacon service here: placing the heroes finds no start level.
        EXPECT_EQ(r.m_bInside ? vPlaced.x : 0.0f, Player().m_av3RestartPos[0].x);
        EXPECT_EQ(r.m_bInside ? 1.5f : -1.0f, Player().m_afRestartHeading[0]);
        // The expected reset value is taken from a newly constructed record, so this check holds
        // even if the defaults change.
        EXPECT_EQ(r.m_bInside ? 0u : CKTorvikPlayer().m_uHeroStates, Player().m_uHeroStates);
        EXPECT_EQ(!r.m_bInside, m_oManager.GetGameFlag(CKTorvikGameManager::FlagChapterFromStart));
    }
}

// A heart stands for 5 health. Health that fills all the hearts, or more, becomes 5 per heart;
// anything less becomes 15. So 25 with 4 hearts gives 20, 19 with 4 gives 15, and with 0 hearts
// the result is 0.
TEST_F(CKTorvikGameManagerTest, ARestartRefillsTheHealthFromTheContainersOrToFifteen)
{
    const struct
    {
        std::uint8_t m_uHealth, m_uHearts, m_uHealthAfter;
    } aCases[] = {{20, 4, 20}, {25, 4, 20}, {19, 4, 15}, {0, 3, 15}, {0, 0, 0}, {3, 0, 0}};
    for (const auto& r : aCases)
    {
        Player().m_u8Health = r.m_uHealth;
        Player().m_u8Hearts = r.m_uHearts;
        // A running countdown, set again for each row so that its return to 0 must come from this
        // Restart.
        m_oManager.m_oInGame.m_oSettings.m_afCountdowns[1] = 4.0f;
        m_oManager.Restart();
        EXPECT_EQ(r.m_uHealthAfter, Player().m_u8Health) << int(r.m_uHealth) << " " << int(r.m_uHearts);
        // The number of hearts goes back to 3 in all the rows, from 4 as well as from 0.
        EXPECT_EQ(3, Player().m_u8Hearts);
        EXPECT_EQ(0.0f, m_oManager.m_oInGame.m_oSettings.m_afCountdowns[1]);
    }
}

TEST_F(CKTorvikGameManagerTest, TheCommandsSetTheirFlagsAndAnswerOne)
{
    // The countdown and its running mark are both set, because the stop message has to clear the
    // two together.
    m_oManager.m_oInGame.m_oSettings.m_afCountdowns[0] = 3.0f;
    m_oManager.m_oInGame.m_oSettings.m_auRunning[0] = 1;
    EXPECT_EQ(1, m_oManager.OnMessage(CKTorvikGameManager::MessageStopTimer, nullptr));
    EXPECT_EQ(0.0f, m_oManager.m_oInGame.m_oSettings.m_afCountdowns[0]);
    EXPECT_EQ(0, m_oManager.m_oInGame.m_oSettings.m_auRunning[0]);
    EXPECT_EQ(1, m_oManager.OnMessage(CKTorvikGameManager::MessageGoToSector, nullptr));
    // The message only notes the request. The game over test below shows that a later update
    // carries it out and clears the mark.
    EXPECT_EQ(1, m_oManager.m_bGoToSector);
    // No screen is current: the main menu is asked for.
    EXPECT_EQ(1, m_oManager.OnMessage(CKTorvikGameManager::MessageMainMenu, nullptr));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagMainMenuAsked));
    EXPECT_EQ(1, m_oManager.OnMessage(CKTorvikGameManager::MessageCredits, nullptr));
    EXPECT_EQ(std::vector<std::string>{"Completed"}, s_vTorvikLayerCalls);
    // Unknown commands answer 1 too; other families go to the base (1
    // without a level).
    EXPECT_EQ(1, m_oManager.OnMessage(0x5306, nullptr));
    EXPECT_EQ(1, m_oManager.OnMessage(0x1202, nullptr));

    // The front-end scene: the alternative one while bit 5 is set; a playing
    // scene is not started again.
    CKCinematicScene oFirst, oAlternative;
    // The manager gets plain pointers to two local scenes. Both are set to null further down,
    // before the scenes are destroyed.
    m_oManager.m_pFrontEndScene = &oFirst;
    m_oManager.m_pFrontEndSceneAlt = &oAlternative;
    m_oManager.OnMessage(CKTorvikGameManager::MessageAltSceneOn, nullptr);
    EXPECT_TRUE(m_oManager.m_u8StateFlags & CKTorvikGameManager::StateAltScene);
    m_oManager.OnMessage(CKTorvikGameManager::MessageFrontEndScene, nullptr);
    EXPECT_TRUE(oAlternative.IsRunning());
    EXPECT_FALSE(oFirst.IsRunning());
    // Set by hand to see whether the second message starts the scene over: 5 must still be there
    // afterwards.
    oAlternative.m_u32Elapsed = 5;
    m_oManager.OnMessage(CKTorvikGameManager::MessageFrontEndScene, nullptr);
    EXPECT_EQ(5u, oAlternative.m_u32Elapsed); // not played again
    m_oManager.OnMessage(CKTorvikGameManager::MessageAltSceneOff, nullptr);
    m_oManager.OnMessage(CKTorvikGameManager::MessageFrontEndScene, nullptr);
    EXPECT_TRUE(oFirst.IsRunning());
    // With no scene at all the message still has to be answered with 1. This also drops the
    // pointers to the locals.
    m_oManager.m_pFrontEndScene = m_oManager.m_pFrontEndSceneAlt = nullptr;
    EXPECT_EQ(1, m_oManager.OnMessage(CKTorvikGameManager::MessageFrontEndScene, nullptr));
}

TEST_F(CKTorvikGameManagerTest, TheLevelStartResetsTheSequencesAndScenesAndReadsTheIntro)
{
    // The manager is not handed these services; constructing them is enough for Start and the
    // update to reach them.
    CKSrvCinematic oCinematic;
    CKSrvDovizivo oSequences;
    CKZadude oSequence;
    oSequence.m_vTexts = {-1, -1};
    oSequences.SetSequences({&oSequence});
    oSequences.StartSequence(0);
    // Makes sure that a sequence is really current. Otherwise the -1 expected after Start would
    // prove nothing.
    EXPECT_EQ(0, oSequences.GetCurrentSequence());
    CKCinematicScene oScene;
    oCinematic.SetScenes({&oScene});
    // A level scene without the intro bit, so the first Start stops it and finds no intro to play.
    oScene.m_u16Flags = CKCinematicScene::KindLevel;
    oScene.Start();
    m_oManager.SetLevelNumber(2);
    m_oManager.Start();
    EXPECT_EQ(-1, oSequences.GetCurrentSequence());
    EXPECT_FALSE(oScene.IsRunning());
    // No intro: bits 24, 22 and 14 set, 20 cleared.
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagAction15));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagCinematicHidden));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagRestarted));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagHiddenForPause));
    // Adding the intro bit to the same scene turns the next Start around: the three flags set
    // before are now clear and the fourth is set.
    oScene.m_u16Flags |= CKCinematicScene::KindIntro;
    m_oManager.Start();
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagAction15));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagCinematicHidden));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagRestarted));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagHiddenForPause));

    // While a scene plays the level update marks the display hidden; then
    // shown again.
    m_oManager.m_u32GameFlags = 0;
    // With health 0 the update would take the game over path, so the player needs some for the
    // plain level update.
    Player().m_u8Health = 15;
    oScene.Start();
    Frame();
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagCinematicHidden));
    oScene.Stop();
    Frame();
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagCinematicHidden));
    // A request of the clue man's panel is followed through bit 25.
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagCluePanel, true);
    // The acknowledge flag copies the panel's flag at each update, so it takes one frame to appear
    // and one to go.
    Frame();
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagCluePanelAck));
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagCluePanel, false);
    Frame();
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagCluePanelAck));
}

// Runs a fade through Frame and watches three things: the node's visibility, the current alpha and
// the two fade flags.
TEST_F(CKTorvikGameManagerTest, AFadeOutAndInComesBackTransparentAndHidesTheNode)
{
    CBillboard2d oNode;
    // The node is a local, and the pointer is cleared at the end of the test.
    m_oManager.m_pFadeNode = &oNode;
    m_oManager.FadeOutIn(0xFF000000u);
    EXPECT_TRUE(oNode.IsVisible());
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagFade));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagFadeOutIn));
    int iFrames = 0;
    bool bWasOpaque = false;
    // The node's visibility ends the loop. The limit of 100 frames, ten seconds of game time,
    // keeps a fade that does not finish from hanging the test, and the check on iFrames reports
    // it.
    while (oNode.IsVisible() && iFrames < 100)
    {
        Frame();
        // The fade turns back once it has reached full alpha, so the peak is looked for in each
        // frame and remembered.
        bWasOpaque = bWasOpaque || m_oManager.m_Fade.m_oCurrent.m_uAlpha == 255;
        ++iFrames;
    }
    EXPECT_TRUE(bWasOpaque);
    EXPECT_LT(iFrames, 100);
    EXPECT_FALSE(oNode.IsVisible());
    EXPECT_EQ(0, m_oManager.m_Fade.m_oCurrent.m_uAlpha);
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagFade));
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagFadeOutIn));
    // A fade to opaque stays shown.
    m_oManager.FadeTo(0xFF000000u);
    // Thirty frames are three seconds, by which time the fade is over: its flag is clear, but the
    // node must stay visible to cover the screen.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_TRUE(oNode.IsVisible());
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagFade));
    m_oManager.m_pFadeNode = nullptr;
}

TEST_F(CKTorvikGameManagerTest, TheRespawnPointAndOutfitsComeFromTheHeroesAndTheRecord)
{
    // Without a heroes group there is no leader to ask, and the answer is the origin.
    EXPECT_EQ(0.0f, m_oManager.GetRespawnPoint().x);
    // The leader's node has a frame while the graphics library runs.
    GfxStartedEngine oEngine;
    CKGrpTrio oTrio;
    KTFwHook<230> oLeader;
    CSGLeaf oLeaderNode;
    oLeader.m_pNode = &oLeaderNode;
    // Entry 0 is the leader, whose position the manager gives as the respawn point.
    oTrio.m_apHero[0] = &oLeader;
    KTrioPlaceLeader(oTrio, KV3d{4.0f, 5.0f, 6.0f});
    m_oManager.SetHeroes(&oTrio);
    EXPECT_EQ(5.0f, m_oManager.GetRespawnPoint().y);
    EXPECT_EQ(&oTrio, m_oManager.GetHeroesGroup());
    // The outfits are the current player record's (bits 0-3 of its word),
    // not the game's hero-skin byte.
    Player().m_uProgressA = 0xF0u | 0x0Bu; // first hero 3, second 2
    // The word's low bits are 1011: bits 0-1 give 3 for hero 0, bits 2-3 give 2 for hero 1. The
    // skin byte 0x05 would read as 1 and 1, so the answers show which source is used.
    m_oManager.SetHeroSkins(0x05u);
    EXPECT_EQ(3, m_oManager.GetChosenOutfit(0));
    EXPECT_EQ(2, m_oManager.GetChosenOutfit(1));
    // Only heroes 0 and 1 have bits in the word. An index above or below them answers 0 and reads
    // no neighbouring bits.
    EXPECT_EQ(0, m_oManager.GetChosenOutfit(2));
    EXPECT_EQ(0, m_oManager.GetChosenOutfit(-1));
    Player().SetChosenOutfit(1, 1);
    Player().SetChosenOutfit(2, 3); // no such hero: nothing
    // Outfit 1 for hero 1 changes 1011 to 0111, which is 0x07. Hero 0's bits and the upper bits
    // 0xF0 must stay.
    EXPECT_EQ(0xF0u | 0x07u, Player().m_uProgressA);
    m_oManager.SetHeroSkins(0);
    // The group is a local, so the manager must let go of it before the end of the test.
    m_oManager.SetHeroes(nullptr);
}

namespace
{
// The owner of the start kinds: reads a set's beacons on 0x1001.
class KTorvikBeaconOwner : public IKBaseClass
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 211; }
    // Answers 1 to other messages without touching the parameter, since only the read message is
    // known to carry a CSBeaconDataMessage.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage != CKSrvBeacon::MessageReadData)
            return 1;
        const CSBeaconDataMessage& r = *static_cast<const CSBeaconDataMessage*>(a_pParameter);
        // Reads exactly the set's own bytes into the storage that the message's set already has.
        // The sets follow one another in the file, so reading more or less would shift the next
        // one.
        r.m_pFile->Read(r.m_pSet->m_pData, int(r.m_uCount * r.m_pSet->m_uBytesPerBeacon));
        return 0;
    }
};

// Objects from the legacy factory go back through its Destroy and not through delete. As a
// unique_ptr deleter this also works when an ASSERT leaves the test early.
template<class T>
struct KTorvikFactoryDeleter
{
    void operator()(T* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// Builds one set of beacons. The count comes from the list itself, so header and data agree; the
// slot picks the kind from the service's table, and 0x100 names the owner, the first object of the
// test's reader.
oSLegacyBeaconSetRecord TorvikBeaconSet(std::uint8_t a_uSlot, std::vector<oSLegacyBeacon> a_vBeacons)
{
    oSLegacyBeaconSetRecord o;
    o.m_uCount = std::uint32_t(a_vBeacons.size());
    o.m_uKindSlot = a_uSlot;
    o.m_uOwner = 0x100;
    o.m_vData = oLegacyBeaconRecords(a_vBeacons);
    return o;
}
} // namespace

TEST_F(CKTorvikGameManagerTest, AChosenStartLevelPlacesTheHeroesAndTheCameraAtTheNearestStartPoints)
{
    // One level-wide sector with one kluster: two start levels (kind 21,
    // numbered by the parameter's low byte) and start points (kind 23:
    // bits 0-1 the hero or the camera, the high byte the angle).
    KLevelSectorTable oLevel;
    // The level is a local that the global yellow pages point to, so SetLevel(nullptr) has to end
    // the test.
    oLevel.m_vSectors.resize(1);
    oGetLegacyYellowPages()->SetLevel(&oLevel);
    std::unique_ptr<CKSrvBeacon, KTorvikFactoryDeleter<CKSrvBeacon>> pBeacons(
        dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId)));
    std::unique_ptr<CKBeaconKluster, KTorvikFactoryDeleter<CKBeaconKluster>> pKluster(
        dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId)));
    ASSERT_TRUE(pBeacons && pKluster);
    KTorvikBeaconOwner oOwner;
    KTestReader oReader;
    // The order matters: the records refer to these objects as 0x100 plus the index here, so 0x100
    // is the owner and 0x102 the kluster.
    oReader.m_vObjects = {&oOwner, pBeacons.get(), pKluster.get()};
    oSLegacyBeaconKlusterRecord oKluster;
    // Positions are stored in tenths, so 300 is x = 30. The high byte of a start point is a 256th
    // part of a full turn: 0x40 gives 64 / 256 * 2 pi = 1.5708 and 0x80 gives 3.1416.
    oKluster.m_vSlots = {TorvikBeaconSet(0, {{{100, 0, 0}, 2}, {{300, 0, 0}, 3}}),
                         TorvikBeaconSet(1, {{{100, 0, 0}, 0x0000},     // hero 0, far
                                             {{290, 0, 0}, 0x4000},     // hero 0, near: angle pi/2
                                             {{310, 0, 10}, 0x8001},    // hero 1: angle pi
                                             {{295, 0, 0}, 0x0002},     // hero 2, as near as
                                             {{305, 0, 0}, 0x4002},     // this one: the first wins
                                             {{320, 50, 0}, 0x0003}})}; // the camera
    oSLegacyBeaconServiceRecord oRecord;
    // Ties slot 0 to kind 21 and slot 1 to kind 23, the slots used for the two sets above.
    oRecord.m_vKinds = {{0, 21, 0, 0x100}, {1, 23, 0, 0x100}};
    oRecord.m_vSectors.resize(1);
    oRecord.m_vSectors[0].m_vKlusters = {0x102};
    oLegacyBeaconSizeSector(oRecord.m_vSectors[0], {oKluster});
    {
        // The service is loaded before the kluster, because its record holds the kinds that the
        // kluster's slots refer to.
        KMemBytes oBytes(oLegacyBeaconServiceData(oRecord));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, pBeacons->Load(&oBytes.m_oFile, KSaveLevel));
    }
    {
        // Names sector 0 as the one being loaded while the kluster reads its data; the value goes
        // back to -2 afterwards. The kluster is then linked to the sector by hand, since no level
        // load runs here.
        oLevel.m_iLoading = 0;
        KMemBytes oBytes(oLegacyBeaconKlusterData(oKluster));
        oBytes.m_oFile.SetReader(&oReader);
        ASSERT_EQ(1, pKluster->Load(&oBytes.m_oFile, KSaveLevel));
        oLevel.m_iLoading = -2;
        oLevel.m_vSectors[0].m_pFirstBeacon = pKluster.get();
        oLevel.m_vSectors[0].m_bLoaded = true;
    }
    std::unique_ptr<CKSrvCamera, KTorvikFactoryDeleter<CKSrvCamera>> pCamera(
        dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId)));
    ASSERT_NE(nullptr, pCamera);
    CKGrpTrio oTrio;
    KTFwHook<230> oHero;
    CSGLeaf oHeroNode;
    oHero.m_pNode = &oHeroNode;
    // Only hero 1 gets an object, because it is the one that the start states name and the camera
    // will follow.
    oTrio.m_apHero[1] = &oHero;
    m_oManager.SetHeroes(&oTrio);

    // Chapter 3 from its start level 3: placed.
    m_oManager.SetLevelNumber(3);
    m_oManager.m_u8StartLevel = 3;
    // A marker that Start must replace with 0, the index of the only sector.
    Player().m_u8CheckpointLevel = 9;
    m_oManager.Start();
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagChapterFromStart));
    EXPECT_EQ(30.0f, m_oManager.m_StartPosition.x);
    EXPECT_EQ(0, Player().m_u8CheckpointLevel); // the start level's sector
    // Start level 3 stands at x = 30. For hero 0 the point at 29 is 1 away and the one at 10 is 20
    // away, so 29 and its angle win. Hero 2's points at 29.5 and 30.5 are equally far. The last
    // row is the camera.
    const struct
    {
        float m_fX, m_fY, m_fZ, m_fHeading;
    } aExpected[4] = {{29.0f, 0.0f, 0.0f, 1.5707964f}, {31.0f, 0.0f, 1.0f, 3.1415927f}, {29.5f, 0.0f, 0.0f, 0.0f},
                      {32.0f, 5.0f, 0.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(aExpected[i].m_fX, Player().m_av3RestartPos[i].x, 1e-4f);
        EXPECT_NEAR(aExpected[i].m_fY, Player().m_av3RestartPos[i].y, 1e-4f);
        EXPECT_NEAR(aExpected[i].m_fZ, Player().m_av3RestartPos[i].z, 1e-4f);
        // The fourth entry is the camera's, and only the heroes have a restart heading.
        if (i < 3)
            EXPECT_NEAR(aExpected[i].m_fHeading, Player().m_afRestartHeading[i], 1e-5f);
    }
    // The start states name hero 1 (bits 4-5): the camera follows its node
    // from the camera's start point.
    EXPECT_TRUE(pCamera->HasFlag(CKSrvCamera::FlagKeptView));
    EXPECT_EQ(&oHeroNode, pCamera->m_pFollowedNode);
    // The eye is the camera's start point, 320 in tenths. The followed point is hero 1's restart
    // position, 31.
    EXPECT_NEAR(32.0f, pCamera->m_vKeptEye.x, 1e-4f);
    EXPECT_NEAR(31.0f, pCamera->m_vFollowedPoint.x, 1e-4f);

    // Start level 4 lies outside chapter 3: the start points are reset.
    pCamera->SetFlag(CKSrvCamera::FlagKeptView, false);
    m_oManager.m_u8StartLevel = 4;
    m_oManager.Start();
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagChapterFromStart));
    EXPECT_EQ(0.0f, Player().m_av3RestartPos[0].x);
    EXPECT_EQ(-1.0f, Player().m_afRestartHeading[1]);
    EXPECT_FALSE(pCamera->HasFlag(CKSrvCamera::FlagKeptView));
    // A start level no beacon names places nothing.
    m_oManager.m_u8StartLevel = 1;
    // Start level 1 is inside chapter 3, so there is no reset, but the beacons name only 2 and 3.
    // The position written here must therefore survive Start.
    Player().m_av3RestartPos[0] = KV3d{7.0f, 7.0f, 7.0f};
    m_oManager.Start();
    EXPECT_EQ(7.0f, Player().m_av3RestartPos[0].x);

    m_oManager.SetHeroes(nullptr);
    // The objects are destroyed by hand while the level is still set. Left to the end of the
    // scope, they would go only after SetLevel(nullptr).
    pCamera.reset();
    pKluster.reset();
    pBeacons.reset();
    oGetLegacyYellowPages()->SetLevel(nullptr);
}

TEST_F(CKTorvikGameManagerTest, AtGameOverTheEventIsRaisedOnceAndTheSectorWaitsForTheSequencesEnd)
{
    CKSrvEvent oEvents;
    m_oManager.SetLevelNumber(2);
    // 0x0123 is 291 in decimal, the number expected in the recorded call.
    m_oManager.m_u16GameOverEvent = 0x0123;
    Frame(); // the level state
    Player().m_u8Health = 0;
    m_oManager.m_af32Counters[0] = 2.0f;
    m_oManager.m_oInGame.m_oSettings.m_afCountdowns[0] = 3.0f;
    // Empties the record of earlier calls before recording is switched on, so only the frames
    // below count.
    KTakeRecordedCalls();
    KSetCallRecording(true);
    // Two frames at health 0: the second must not raise the event again.
    Frame();
    Frame();
    std::vector<std::string> vRaised;
    // Other calls may be recorded too, so only those whose text begins with the event service's
    // Raise are kept. Searching from position 0 makes rfind a test for a prefix.
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Service5.Raise", 0) == 0)
            vRaised.push_back(r);
    EXPECT_EQ(std::vector<std::string>{"Service5.Raise(291)"}, vRaised);
    EXPECT_EQ(0.0f, m_oManager.m_af32Counters[0]);
    EXPECT_EQ(0.0f, m_oManager.m_oInGame.m_oSettings.m_afCountdowns[0]);
    EXPECT_EQ(CKTorvikGameManager::ModeLevel, m_oManager.GetMode());
    // 0x5301: back to the saved sector once the sequence has ended.
    m_oManager.OnMessage(CKTorvikGameManager::MessageGoToSector, nullptr);
    // The sequence has not ended yet, so this frame must leave the request standing. The frame
    // after m_uEnding is set carries it out.
    Frame();
    EXPECT_EQ(1, m_oManager.m_bGoToSector);
    m_oManager.m_oInGame.m_oStorm.m_uEnding = 1;
    Frame();
    EXPECT_EQ(0, m_oManager.m_bGoToSector);
    // A restart of the level lets the next game over raise its event again.
    m_oManager.Restart();
    // Set to 0 once more because Restart has refilled the health.
    Player().m_u8Health = 0;
    Frame();
    vRaised.clear();
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Service5.Raise", 0) == 0)
            vRaised.push_back(r);
    // Recording is a global switch, so it is turned off before the test ends.
    KSetCallRecording(false);
    EXPECT_EQ(std::vector<std::string>{"Service5.Raise(291)"}, vRaised);
}

TEST_F(CKTorvikGameManagerTest, StartingAGameAppliesTheFrontEndStateAndANewGameForgetsTheStartLevel)
{
    // The fields get values that differ from the expected ones, so that each check below shows a
    // change made by StartGame.
    m_oManager.m_u8StartLevel = 3;
    m_oManager.m_f32PlayTime = 50.0f;
    m_oManager.m_u8StartSelector = 5;
    m_oManager.m_u8StateFlags = CKTorvikGameManager::StateAltScene | CKTorvikGameManager::StateBit6;
    m_oManager.m_u32Mode |= 3u << 2;
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagUnlockAll, true);
    m_oManager.StartGame(); // no level file: the level change loads nothing
    EXPECT_EQ(CKTorvikGameManager::NoStartLevel, m_oManager.m_u8StartLevel);
    EXPECT_EQ(0.0f, m_oManager.m_f32PlayTime);
    EXPECT_EQ(0, m_oManager.m_u8StartSelector);
    EXPECT_EQ(0u, m_oManager.m_u32Mode & (3u << 2));
    EXPECT_EQ(CKTorvikGameManager::ModeFrontEnd, m_oManager.GetMode());
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagStartSounds));
    // The whole byte is compared: the two bits set above must be gone and only the front-end sound
    // bit left.
    EXPECT_EQ(CKTorvikGameManager::StateFrontEndSound, m_oManager.m_u8StateFlags);
    for (int i = 0; i < CKTorvikGameManager::UnlockCount; ++i)
        EXPECT_EQ(1, m_oManager.m_u8Unlocked[i]) << i;

    m_oManager.m_u8StartLevel = 2;
    m_oManager.m_f32PlayTime = 10.0f;
    // Entry 3 is the camera's restart position. NewGame must clear it along with the heroes'
    // state, and set the placement entry back to 255.
    Player().m_av3RestartPos[3] = KV3d{1.0f, 1.0f, 1.0f};
    Player().m_au8KeepPlacement[1] = 4;
    m_oManager.NewGame();
    EXPECT_EQ(CKTorvikGameManager::NoStartLevel, m_oManager.m_u8StartLevel);
    EXPECT_EQ(0.0f, m_oManager.m_f32PlayTime);
    EXPECT_EQ(0.0f, Player().m_av3RestartPos[3].x);
    EXPECT_EQ(255, Player().m_au8KeepPlacement[1]);
}
