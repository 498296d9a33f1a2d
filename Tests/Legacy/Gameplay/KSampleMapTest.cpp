#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/KInputTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKGrpMap.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"
#include "Tools/LegacyRecords/oLegacySampleCheckpoints.h"
#include "Tools/LegacyRecords/oLegacySampleMap.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The written sample game run from the front end to its world map, level 7.
// Most tests load an interface map of their own ("Torvik Trio Interface",
// map 1 = entries 0-19, held through its bridge); Start(true) keeps the
// sample's own input, whose interface map holds the map's five keys.
class KSampleMapTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        KLegacySampleTest::TearDown();
        KGetLegacyGameLayer().m_pInputBridge = nullptr;
    }
    void Start(bool a_bSampleInput = false)
    {
        for (const auto& rFile : oBuildLegacySampleTorvikGame())
            WriteFile(rFile.first, rFile.second);
        // The bridge before the engine, so that the sample's actions find it
        // when its input loads.
        KGetLegacyGameLayer().m_pInputBridge = &m_oBridge;
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        if (a_bSampleInput)
            return;
        auto* pInput = dynamic_cast<CKInput*>(oGetLegacyYellowPages()->GetInputModule());
        ASSERT_NE(nullptr, pInput);
        KMemBytes oBytes(oLegacyInputConfigData(KTrioInterfaceInputConfig()));
        ASSERT_EQ(1, pInput->LoadConfiguration(&oBytes.m_oFile));
    }
    // One legacy frame with these interface entries held.
    void Step(std::vector<int> a_vEntries = {})
    {
        m_oBridge.m_oValues.clear();
        for (int i : a_vEntries)
            m_oBridge.m_oValues[{0, i}] = 255;
        ASSERT_TRUE(LegacyFrameStep());
    }
    // One legacy frame with this key of the sample's interface map going
    // down (its dictionary, 2, is the bridge's context).
    void Press(int a_iKey)
    {
        m_oBridge.m_oValues = {{{SampleInterface, a_iKey}, 255}};
        m_oBridge.m_oPressed = {{{SampleInterface, a_iKey}, true}};
        ASSERT_TRUE(LegacyFrameStep());
        m_oBridge.m_oValues.clear();
        m_oBridge.m_oPressed.clear();
    }
    static constexpr int SampleInterface = 2;
    // A browse key for one frame, then frames until the figures stand.
    void Browse(int a_iKey, CKGrpMap* a_pMap)
    {
        Step({a_iKey});
        for (int i = 0; i < 200 && (a_pMap->m_u8Left != a_pMap->m_u8Reached || a_pMap->IsWalking()); ++i)
            Step();
        ASSERT_FALSE(a_pMap->IsWalking());
    }
    static std::int32_t Variable(std::uint32_t a_uIndex)
    {
        const auto* pLoc = dynamic_cast<const CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
        return pLoc ? pLoc->GetVariable(a_uIndex) : -1;
    }
    static bool Shown(const CSGLeaf* a_pNode) { return (a_pNode->m_uFlags & CSGLeaf::FlagHidden) == 0; }
    // The game manager goes to the map as its flow does; the map of the
    // loaded level.
    CKGrpMap* GoToMap()
    {
        m_pManager->m_u8StartSelector =
            std::uint8_t((m_pManager->m_u8StartSelector & 0xF0u) | CKTorvikGameManager::LevelMap);
        m_pManager->SelectNextLevel();
        Calls();
        Step();
        EXPECT_EQ(CKTorvikGameManager::LevelMap, m_pManager->GetLevelNumber());
        return Object<CKGrpMap>(4, CKGrpMap::ClassId);
    }

    CKTorvikGameManager* m_pManager = nullptr;
    KTestInputBridge m_oBridge;
};
} // namespace

TEST_F(KSampleMapTest, TheMapOpensOnItsLocationsBrowsesAndAsksForTheConfirmedLevel)
{
    Start();
    // A profile: chapter 0 done, chapter 1 on the map with its first two
    // levels done; the player stands on the second (location 4).
    m_pManager->SetGameFlag(CKTorvikGameManager::FlagUnlockAll, false);
    m_pManager->SetChapterProgress(0, 3);
    m_pManager->SetChapterProgress(1, 2);
    CKTorvikPlayer* pPlayer = m_pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_uCheckpointsReached = 0x1 | 0x2 | 0x4;
    pPlayer->m_u8CurrentChapter = 1;
    pPlayer->m_u8CurrentLevel = 1;

    // The level's load gives the game layer the map.
    CKGrpMap* pMap = GoToMap();
    ASSERT_NE(nullptr, pMap);
    EXPECT_EQ((std::vector<std::string>{"FrontEnd.SetMap", "FrontEnd.MapReady(1)"}), Calls({"FrontEnd."}));
    ASSERT_NE(nullptr, pMap->m_pPath);
    EXPECT_EQ(27u, pMap->m_pPath->GetFlagCount());
    ASSERT_NE(nullptr, pMap->m_apMonuments[5]);
    ASSERT_NE(nullptr, pMap->m_apMarkers[20]);
    ASSERT_NE(nullptr, pMap->m_pCounterText);

    // The level change left the loop running the map. The map opens on its
    // 27 locations along the meander (three rows of 24 joined by 6).
    ASSERT_EQ(IKTime::Running, KGetGameLoop()->GetTime()->GetState());
    struct Location
    {
        int m_iLocation;
        float m_fX, m_fZ;
    };
    for (const Location& r : {Location{0, -12.0f, -6.0f}, Location{8, 12.0f, -6.0f}, Location{10, 12.0f, 0.0f},
                              Location{26, 6.0f, 6.0f}})
    {
        EXPECT_FLOAT_EQ(r.m_fX, pMap->m_av3Locations[r.m_iLocation].x) << r.m_iLocation;
        EXPECT_FLOAT_EQ(r.m_fZ, pMap->m_av3Locations[r.m_iLocation].z) << r.m_iLocation;
    }
    EXPECT_EQ(4, pMap->m_u8Reached);
    EXPECT_EQ(4, pMap->m_u8Farthest);
    EXPECT_EQ(1, pMap->GetLatestChapter());
    // The done levels' markers show on their locations; the shown chapters'
    // monuments stand.
    for (int i = 0; i < CKGrpMap::MarkerCount; ++i)
        EXPECT_EQ(i < 3, Shown(pMap->m_apMarkers[i])) << i;
    EXPECT_FLOAT_EQ(pMap->m_av3Locations[3].x, pMap->m_apMarkers[1]->GetFrame()->m_oModel.m_vPos.x);
    for (int c = 0; c < CKGrpMap::ChapterCount; ++c)
        EXPECT_EQ(c < 2, Shown(pMap->m_apMonuments[c])) << c;
    EXPECT_EQ(3 * oLegacySampleMapValueStep, pMap->m_u16CounterValue);
    // The location texts: the level number (the level index plus 2).
    EXPECT_EQ(3, Variable(oLegacySampleMapFirstVariable));

    // The menu goes on to browsing at once (the game layer's map menu is
    // closed).
    Step();
    Step();
    ASSERT_EQ(CKGrpMap::ScreenBrowse, pMap->m_oScreenStates.m_uCurrent);
    EXPECT_TRUE(Shown(pMap->m_apArrows[0]));

    // Back: the first level of chapter 1, its monument, the level of
    // chapter 0; the figures walk to each along the path.
    Browse(CKGrpMap::KeyLeft, pMap);
    EXPECT_EQ(3, pMap->m_u8Reached);
    // The walk ends on the frame that reaches or passes the location.
    EXPECT_NEAR(3 * oLegacySampleMapStep, pMap->m_fFigureDistance, oLegacySampleMapWalkSpeed * 0.02f);
    EXPECT_EQ(2, Variable(oLegacySampleMapFirstVariable));
    Browse(CKGrpMap::KeyLeft, pMap);
    EXPECT_EQ(2, pMap->m_u8Reached);
    EXPECT_EQ(1, Variable(oLegacySampleMapFirstVariable));
    Browse(CKGrpMap::KeyLeft, pMap);
    EXPECT_EQ(1, pMap->m_u8Reached);
    EXPECT_EQ(0, pMap->GetBrowsedChapter());
    // Forward again never passes the farthest location.
    for (int iExpected : {2, 3, 4, 4})
    {
        Browse(CKGrpMap::KeyRight, pMap);
        EXPECT_EQ(iExpected, pMap->m_u8Reached);
    }
    for (int i = 0; i < 3; ++i)
        Browse(CKGrpMap::KeyLeft, pMap);
    ASSERT_EQ(1, pMap->m_u8Reached);

    // Confirmed: the game manager is asked for chapter 0's level (level 1)
    // at its first level, and loads it.
    Calls();
    Step({CKGrpMap::KeyValidate});
    EXPECT_EQ(0, m_pManager->m_u8StartLevel);
    EXPECT_EQ(1, m_pManager->m_u8StartSelector & 0xF);
    EXPECT_EQ(0, pPlayer->m_u8ChosenChapter);
    EXPECT_EQ(0, pPlayer->m_u8ChosenLevel);
    EXPECT_EQ((std::vector<std::string>{"Game.LevelChangeStarts"}), Calls({"Game.LevelChangeStarts"}));
    Step();
    EXPECT_EQ(1, m_pManager->GetLevelNumber());
    EXPECT_EQ((std::vector<std::string>{"FrontEnd.ClearMap"}), Calls({"FrontEnd."}));
}

TEST_F(KSampleMapTest, TheSamplesOwnKeysTakeARunSavedInLevel1BackIntoIt)
{
    Start(true);
    // What a run saved at level 1's checkpoint holds: chapter 0 open on the
    // map, nothing done, the player in chapter 0's level.
    m_pManager->SetGameFlag(CKTorvikGameManager::FlagUnlockAll, false);
    m_pManager->SetChapterProgress(0, 2);
    CKTorvikPlayer* pPlayer = m_pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_u8CurrentChapter = 0;
    pPlayer->m_u8CurrentLevel = 0;
    CKGrpMap* pMap = GoToMap();
    ASSERT_NE(nullptr, pMap);
    ASSERT_NE(nullptr, pMap->m_pInputMap) << "the sample's input has no interface map";
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_EQ(CKGrpMap::ScreenBrowse, pMap->m_oScreenStates.m_uCurrent);
    // The map offers level 1: chapter 0, its level's location, step 2.
    EXPECT_EQ(1, pMap->m_u8Reached);
    EXPECT_EQ(0, pMap->GetBrowsedChapter());
    EXPECT_EQ(2, Variable(oLegacySampleMapFirstVariable));
    // Right cannot pass the farthest location (nothing is done yet).
    Press(CKGrpMap::KeyRight);
    EXPECT_EQ(1, pMap->m_u8Reached);

    // Validate enters level 1 at its entry: the heroes' restart places are
    // those of the checkpoint stone of the level's first start.
    Calls();
    Press(CKGrpMap::KeyValidate);
    EXPECT_EQ(0, m_pManager->m_u8StartLevel);
    EXPECT_EQ(1, m_pManager->m_u8StartSelector & 0xF);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(1, m_pManager->GetLevelNumber());
    for (int h = 0; h < CKTorvikPlayer::HeroCount; ++h)
    {
        EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[std::size_t(h)][0], pPlayer->m_av3RestartPos[h].x) << h;
        EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[std::size_t(h)][2], pPlayer->m_av3RestartPos[h].z) << h;
    }
}

TEST_F(KSampleMapTest, ANewlyOpenedChapterRisesOnTheSampleMapBeforeBrowsing)
{
    Start();
    // Chapter 0 done; chapter 1 open but not yet shown on the map; the
    // player at chapter 1's start.
    m_pManager->SetGameFlag(CKTorvikGameManager::FlagUnlockAll, false);
    m_pManager->SetChapterProgress(0, 2);
    m_pManager->SetChapterProgress(1, 1);
    CKTorvikPlayer* pPlayer = m_pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_uCheckpointsReached = 0x1;
    pPlayer->m_u8CurrentChapter = 1;
    pPlayer->m_u8CurrentLevel = 255;
    CKGrpMap* pMap = GoToMap();
    ASSERT_NE(nullptr, pMap);

    // The reveal: the figures hidden, chapter 1's monument 100 below its
    // place (location 2, at ground height).
    ASSERT_EQ(CKGrpMap::ScreenReveal, pMap->m_oScreenStates.m_uCurrent);
    EXPECT_EQ(2, pMap->m_u8Farthest);
    EXPECT_FALSE(Shown(pMap->m_apFigures[0]));
    EXPECT_TRUE(Shown(pMap->m_apMonuments[1]));
    EXPECT_FALSE(Shown(pMap->m_apMonuments[2]));
    EXPECT_FLOAT_EQ(-100.0f, pMap->m_v3RisingMonument.y);
    EXPECT_EQ(0, pMap->m_u16CounterValue);
    int iFrames = 0;
    float fHeight = pMap->m_v3RisingMonument.y;
    while (pMap->m_oScreenStates.m_uCurrent == CKGrpMap::ScreenReveal && iFrames < 2000)
    {
        Step();
        ++iFrames;
        ASSERT_GE(pMap->m_v3RisingMonument.y, fHeight);
        ASSERT_LE(pMap->m_fRiseSpeed, oLegacySampleMapRiseSpeed);
        fHeight = pMap->m_v3RisingMonument.y;
    }
    // Up to the top speed at 9.81 per second per second (about 2 s over 20
    // units), then 80 units at the top speed: about 6 s of 0.02 s frames.
    EXPECT_GT(iFrames, 250);
    EXPECT_LT(iFrames, 350);
    EXPECT_EQ(2, m_pManager->GetChapterProgress(1));
    const GfxVector3 vMonument = pMap->m_apMonuments[1]->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(0.0f, vMonument.y);
    EXPECT_FLOAT_EQ(pMap->m_av3Locations[2].x, vMonument.x);
    // The counter has counted to the farthest location's value; the figures
    // show and stand at the monument, browsing.
    EXPECT_EQ(oLegacySampleMapValueStep, pMap->m_u16CounterValue);
    EXPECT_EQ(CKGrpMap::ScreenBrowse, pMap->m_oScreenStates.m_uCurrent);
    EXPECT_TRUE(Shown(pMap->m_apFigures[0]));
    EXPECT_EQ(2, pMap->m_u8Reached);
}
