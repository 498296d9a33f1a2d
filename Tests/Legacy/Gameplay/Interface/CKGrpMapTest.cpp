/*
 * Drives the map screen as the game would: it wires a CKGrpMap by hand, starts it with
 * OnLifeStart, feeds it input frames and reads its public state back. The KMapTest fixture owns
 * what the map points to: scene nodes, menus, texts and a straight path on which distance 10 i is
 * location i, so expected positions can be worked out by hand. Progress sets what the player has
 * achieved before a start, and Frames then runs whole update steps. Game, message box and front
 * end calls go through a recorded log that tests drain before the action they check. The last test
 * saves the wired map and loads it back through a table of object references.
 */
#include "Legacy/Gameplay/Interface/CKGrpMap.h"

#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"

#include "KInterfaceTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyMapRecords.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// A straight path along x at z = 10: the point at distance d is (d, 0, 10).
class KMapTestLine : public IKPath
{
public:
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 0; }
    // Reports success without touching the file, because the line is built in code and has no
    // record to read.
    int Load(IKFile*, int) override { return 1; }
    void ComputePoint(KV3d& a_rPoint, float a_fDistance, KV3d* a_pTangent) override
    {
        // Distances outside the path stick to its ends: with length 260, a distance of 300 gives
        // (260, 0, 10) and -5 gives (0, 0, 10). The tangent is optional and may be null.
        a_rPoint = {std::clamp(a_fDistance, 0.0f, m_fLength), 0.0f, 10.0f};
        if (a_pTangent)
            *a_pTangent = {1.0f, 0.0f, 0.0f};
    }
    float GetLength() const override { return m_fLength; }
    // 260 is the distance of the last location, 26 times 10, so the last flag sits exactly on the
    // path's end. Changing the number of locations or their spacing means changing this too.
    float m_fLength = 260.0f;
};

// Location i lies at distance 10 i; its value is 100 + i.
class KMapTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // Nodes get their frames from the graphics library.
        ASSERT_TRUE(GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&m_iWindow) && GfxEngineStart());
        // The map reaches the path in two steps: CKFlaggedPath adds the location distances, and
        // the line below it supplies the geometry.
        m_oPath.m_pPath = &m_oLine;
        for (int i = 0; i < CKGrpMap::LocationCount; ++i)
        {
            m_oPath.m_vFlagDistances.push_back(10.0f * float(i));
            m_oMap.m_au16LocationValues[i] = std::uint16_t(100 + i);
        }
        m_oMap.m_pPath = &m_oPath;
        // From here on the map holds raw pointers to nodes that m_vNodes owns. Node must run after
        // the engine has started, or the new nodes have no frame and Place silently does nothing.
        for (auto*& rpFigure : m_oMap.m_apFigures)
            rpFigure = Node();
        for (auto*& rpMarker : m_oMap.m_apMarkers)
            rpMarker = Node();
        for (int c = 0; c < CKGrpMap::ChapterCount; ++c)
        {
            m_oMap.m_apMonuments[c] = Node();
            // Monuments start on their targets at height 5, so a test that sees another height
            // knows the map moved them.
            Place(m_oMap.m_apMonuments[c], {0.0f, 5.0f, 0.0f});
            m_oMap.m_av3MonumentTargets[c] = {0.0f, 5.0f, 0.0f};
        }
        for (auto*& rpArrow : m_oMap.m_apArrows)
        {
            // Arrows are plain CNode objects, not animated ones, hence a second owning vector.
            m_vArrows.push_back(std::make_unique<CNode>());
            rpArrow = m_vArrows.back().get();
        }
        for (int i = 0; i < 4; ++i)
            m_oMap.m_ai32Screens[i] = i;
        m_pMenu = Menu();
        for (auto*& rpItem : m_oMap.m_apMenuItems)
            rpItem = Button(m_pMenu);
        m_pBrowse = Menu();
        m_pFrame = Menu();
        m_pStart = Menu();
        for (auto*& rpText : m_oMap.m_apTexts)
            rpText = Text();
        for (auto*& rpCounter : m_oMap.m_apCounters)
            rpCounter = Text();
        m_oMap.m_pCounterText = Text();
        // The first tuning value caps the speed of a rising monument; the reveal test checks the
        // speed against it in each frame.
        m_oMap.m_afTuning[0] = 20.0f;
        m_oMap.m_afTuning[1] = 30.0f;
        m_pPlayer = m_oGame.GetCurrentPlayer();
        ASSERT_NE(m_pPlayer, nullptr);
        // The manager starts with everything unlocked.
        m_oGame.SetGameFlag(CKTorvikGameManager::FlagUnlockAll, false);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT in SetUp has failed, so this must cope with
        // a fixture that is only partly built. The nodes go first, while the engine that gave them
        // their frames is still up.
        m_oMap.m_pPath = nullptr;
        m_vNodes.clear();
        m_vArrows.clear();
        // The engine is walked back one state at a time from wherever SetUp got to. A started
        // engine is stopped first and can then be closed by the next check; one that was merely
        // opened goes straight to the close.
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
        KInterfaceTest::TearDown();
    }
    CAnimatedNode* Node()
    {
        // Holding the nodes through unique_ptr keeps their addresses fixed while the vector grows,
        // which the map's raw pointers rely on.
        m_vNodes.push_back(std::make_unique<CAnimatedNode>());
        return m_vNodes.back().get();
    }
    static void Place(CSGMovable* a_pNode, const GfxVector3& a_rPosition)
    {
        if (a_pNode->GetFrame())
            a_pNode->GetFrame()->m_oModel.m_vPos = a_rPosition;
    }
    static GfxVector3 PositionOf(CSGMovable* a_pNode)
    {
        // A node without a frame reads as the origin, so an unexpected (0, 0, 0) in a failed check
        // can mean a missing frame rather than a wrong position.
        return a_pNode->GetFrame() ? a_pNode->GetFrame()->m_oModel.m_vPos : GfxVector3{};
    }
    static bool Hidden(const CSGLeaf* a_pNode) { return (a_pNode->m_uFlags & CSGLeaf::FlagHidden) != 0; }
    // Chapter c's state on the map (0 closed .. 3 done) and the level bits.
    void Progress(std::initializer_list<int> a_lStates, std::uint32_t a_uLevels)
    {
        // The list is taken in chapter order from 0, and chapters beyond its end keep their
        // earlier state. The level mask is replaced as a whole, not merged.
        int c = 0;
        for (int iState : a_lStates)
            m_oGame.SetChapterProgress(c++, iState);
        m_pPlayer->m_uCheckpointsReached = a_uLevels;
    }
    void Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            // The input moves on first, so the map's update sees the state and time of the new
            // frame.
            m_pInput->Frame();
            m_oMap.OnLifeUpdate(Time());
        }
    }

    int m_iWindow = 0;
    // The line, the path and the map are declared in the order they depend on each other. Members
    // are destroyed in reverse, so the map goes before the path it uses.
    KMapTestLine m_oLine;
    CKFlaggedPath m_oPath;
    CKGrpMap m_oMap;
    std::vector<std::unique_ptr<CAnimatedNode>> m_vNodes;
    std::vector<std::unique_ptr<CNode>> m_vArrows;
    CContainer2d* m_pMenu = nullptr;
    CContainer2d* m_pBrowse = nullptr;
    CContainer2d* m_pFrame = nullptr;
    CContainer2d* m_pStart = nullptr;
    CKTorvikPlayer* m_pPlayer = nullptr;
};
} // namespace

TEST(CKGrpMapTableTest, LocationsBelongToTheirChaptersAndLevels)
{
    // A level of -1 marks a monument, the first location of its chapter. The cases sit on chapter
    // edges: monuments are at 0, 2, 8, 13, 19 and 25, and a level's index counts from the location
    // after the monument, so location 7 gives 7 - 2 - 1 = 4.
    struct Case
    {
        int m_iLocation, m_iChapter, m_iLevel;
    };
    for (const Case& r : {Case{0, 0, -1}, Case{1, 0, 0}, Case{2, 1, -1}, Case{3, 1, 0}, Case{7, 1, 4}, Case{8, 2, -1},
                          Case{12, 2, 3}, Case{13, 3, -1}, Case{18, 3, 4}, Case{19, 4, -1}, Case{24, 4, 4},
                          Case{25, 5, -1}, Case{26, 5, 0}})
    {
        EXPECT_EQ(CKGrpMap::ChapterOfLocation(r.m_iLocation), r.m_iChapter) << r.m_iLocation;
        EXPECT_EQ(CKGrpMap::LevelIndexOf(r.m_iLocation), r.m_iLevel) << r.m_iLocation;
    }
    EXPECT_EQ(CKGrpMap::ClassWord, 3588u);
    EXPECT_EQ(CKGrpMapLife::ClassWord, 1413u);
}

TEST_F(KMapTest, BrowseStepsStopAtChapterEndsSkipUndoneLevelsAndNeverPassTheFarthest)
{
    struct Case
    {
        const char* m_pName;
        std::uint32_t m_uLevels;
        int m_iFarthest, m_iFrom;
        bool m_bForward;
        int m_iTo;
    };
    // Level bits: chapter 0 bit 0, chapter 1 bits 1-5 (locations 3-7).
    const Case aCases[] = {
        {"a done level next", 0x3F, 8, 3, true, 4},
        {"the last level of a chapter stops on the next monument", 0x3F, 8, 7, true, 8},
        {"undone levels are skipped", 0x1 | 0x2 | 0x10, 9, 3, true, 6},
        {"the farthest location is never passed", 0x1 | 0x2, 5, 3, true, 5},
        {"at the farthest nothing moves", 0x3F, 5, 5, true, 5},
        {"at 26 nothing moves", 0x1FFFFF, 26, 26, true, 26},
        {"at 0 nothing moves back", 0x1, 8, 0, false, 0},
        {"back from a chapter's first level to its monument", 0x3F, 8, 3, false, 2},
        {"back over undone levels to a done one", 0x1 | 0x2 | 0x10, 9, 6, false, 3},
        {"back from a monument to an undone first chapter ends at 0", 0x0, 8, 2, false, 0},
        {"back from a monument to a done level", 0x3F, 8, 8, false, 7},
        {"chapter 2's last level stops on chapter 3's monument", 0x1FFFFF, 26, 12, true, 13},
        {"chapter 4's last level stops on the last monument", 0x1FFFFF, 26, 24, true, 25},
        {"from the last monument to 26", 0x1FFFFF, 26, 25, true, 26},
        {"back from 26, its chapter's first level, to its monument", 0x1FFFFF, 26, 26, false, 25},
        {"back from 1 to 0", 0x1, 8, 1, false, 0},
    };
    // StepLocation is called on a map that was not started, with its inputs set directly. For
    // example, mask 0x1 | 0x2 | 0x10 has bits 0, 1 and 4, which are locations 1, 3 and 6, so a
    // step forward from 3 passes 4 and 5 and lands on 6. With bits 0 and 1 alone and the farthest
    // at 5, the same step ends on 5 although that level is undone.
    for (const Case& r : aCases)
    {
        m_pPlayer->m_uCheckpointsReached = r.m_uLevels;
        m_oMap.m_u8Farthest = std::uint8_t(r.m_iFarthest);
        m_oMap.m_u8Reached = std::uint8_t(r.m_iFrom);
        m_oMap.StepLocation(r.m_bForward);
        EXPECT_EQ(int(m_oMap.m_u8Reached), r.m_iTo) << r.m_pName;
    }
}

TEST_F(KMapTest, ChapterJumpsGoToMonumentsAndWrapAtTheLatestChapter)
{
    struct Case
    {
        int m_iFrom, m_iLatest;
        bool m_bNext;
        int m_iTo;
    };
    // Going back from inside a chapter leads first to its own monument (4 to 2), and from a
    // monument to the previous one (2 to 0). With chapter 3 the latest, going back from 0 wraps to
    // 13 and going on from 14 wraps to 0.
    for (const Case& r : {Case{4, 3, false, 2}, Case{2, 3, false, 0}, Case{0, 3, false, 13}, Case{4, 3, true, 8},
                          Case{14, 3, true, 0}, Case{13, 5, true, 19}})
    {
        m_oMap.m_u8Reached = std::uint8_t(r.m_iFrom);
        // The browsed and the latest chapter are packed into one word, and both must be set
        // because the jump works from them as well as from the reached location.
        m_oMap.m_u32MapWord = std::uint32_t(CKGrpMap::ChapterOfLocation(r.m_iFrom)) << CKGrpMap::BrowsedShift
                              | std::uint32_t(r.m_iLatest) << CKGrpMap::LatestShift;
        // The jump leaves its flag set, so it is cleared for each case; otherwise the last check
        // would pass on the flag of the case before.
        m_oMap.m_u8MapFlags = 0;
        m_oMap.JumpChapter(r.m_bNext);
        EXPECT_EQ(int(m_oMap.m_u8Reached), r.m_iTo) << r.m_iFrom << (r.m_bNext ? " next" : " previous");
        EXPECT_EQ(int(m_oMap.m_u8Left), r.m_iFrom);
        EXPECT_NE(m_oMap.m_u8MapFlags & CKGrpMap::MapChapterJump, 0);
    }
}

TEST_F(KMapTest, ANewlyOpenedChapterRisesThenCountsUpBeforeBrowsing)
{
    // Chapters 0-2 shown, chapter 3 open but not yet shown; levels of
    // chapters 0-2 done.
    Progress({2, 2, 2, 1, 0, 0}, 0x3FF);
    m_pPlayer->m_u8CurrentChapter = 3;
    // A current level of 255 puts the player on the monument itself, so browsing later begins at
    // 13. A real level index would put them on that level's location instead, as chapter 1 with
    // level 0 gives 3 in the confirmation test.
    m_pPlayer->m_u8CurrentLevel = 255;
    m_oMap.OnLifeStart();
    EXPECT_EQ(m_oMap.GetRequestedScreen(), CKGrpMap::ScreenReveal);
    EXPECT_EQ(m_oMap.GetLatestChapter(), 3);
    EXPECT_EQ(int(m_oMap.m_u8Farthest), 13);
    EXPECT_TRUE(Hidden(m_oMap.m_apFigures[0]));
    EXPECT_TRUE(Hidden(m_oMap.m_apFigures[1]));
    EXPECT_FALSE(Hidden(m_oMap.m_apMonuments[3]));
    EXPECT_TRUE(Hidden(m_oMap.m_apMonuments[4]));
    // The counter starts from the value before the farthest location.
    EXPECT_EQ(m_oMap.m_u16CounterValue, 100 + 11);

    // The reveal has begun: the monument 100 units below its target.
    EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenReveal);
    EXPECT_FLOAT_EQ(m_oMap.m_v3RisingMonument.y, -95.0f);
    const float fDt = KInputFixture::Step;
    Frames(1);
    // Speed is updated before position, so the first frame already moves the monument by 9.81
    // times the step squared. Moving first and accelerating afterwards would leave it at -95 for
    // this frame.
    EXPECT_FLOAT_EQ(m_oMap.m_fRiseSpeed, 9.81f * fDt);
    EXPECT_NEAR(m_oMap.m_v3RisingMonument.y, -95.0f + 9.81f * fDt * fDt, 1e-4f);
    EXPECT_NEAR(PositionOf(m_oMap.m_apMonuments[3]).y, m_oMap.m_v3RisingMonument.y, 1e-4f);
    int iFrames = 0;
    // The frame limit turns a reveal that never finishes into a failed check instead of a hang.
    while (m_oMap.GetRequestedScreen() == CKGrpMap::ScreenReveal && iFrames < 2000)
    {
        Frames(1);
        ++iFrames;
        ASSERT_LE(m_oMap.m_fRiseSpeed, m_oMap.m_afTuning[0]);
    }
    // Finishing the reveal raises the chapter from 1, open, to 2, shown, so the next start does
    // not reveal it again.
    EXPECT_EQ(m_oGame.GetChapterProgress(3), 2);
    EXPECT_FLOAT_EQ(PositionOf(m_oMap.m_apMonuments[3]).y, 5.0f);
    // The counter counted to the farthest location's value before browsing.
    EXPECT_EQ(m_oMap.m_u16CounterValue, 100 + 12);
    // The loop ended when another screen was requested. The state table takes up the request in a
    // later update, so one more frame is needed before the current screen is the browse screen.
    Frames(1);
    EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenBrowse);
    EXPECT_FALSE(Hidden(m_oMap.m_apFigures[0]));
    EXPECT_EQ(int(m_oMap.m_u8Reached), 13);
}

TEST_F(KMapTest, TheRevealBrowsesOnlyOnceTheCounterHasCountedUpWithOrWithoutAMapCamera)
{
    // Nine counts from location 11's value to location 12's; a camera
    // service whose current camera is not the map's (the map has none).
    m_oMap.m_au16LocationValues[12] = 120;
    CKSrvCamera oCameras;
    CKCamera oOther;
    oCameras.m_pActiveCamera = &oOther;
    for (const bool bService : {false, true})
    {
        oGetLegacyYellowPages()->SetCameraService(bService ? &oCameras : nullptr);
        // The first pass leaves chapter 3 at 2, so progress has to be set again for the second
        // pass to have a reveal at all.
        Progress({2, 2, 2, 1, 0, 0}, 0x3FF);
        m_oMap.OnLifeStart();
        ASSERT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenReveal) << bService;
        int iFrames = 0;
        while (m_oMap.m_oScreenStates.m_uCurrent == CKGrpMap::ScreenReveal && iFrames < 2000)
        {
            Frames(1);
            ++iFrames;
        }
        EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenBrowse) << bService;
        EXPECT_EQ(m_oMap.m_u16CounterValue, 120) << bService;
        EXPECT_EQ(int(m_oMap.m_u8Reached), 13) << bService;
    }
    // The camera service is a local object, so the global lookup must let go of it before this
    // function returns.
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}

TEST_F(KMapTest, EverythingUnlockedMarksEveryChapterDoneAndRevealsNothing)
{
    // Chapter 1 is at 1 here, which without the unlock flag would ask for a reveal. The level mask
    // stays 0x1: unlocking raises the chapters but does not mark levels as done, as the hidden
    // second marker shows.
    Progress({2, 1, 0, 0, 0, 0}, 0x1);
    m_oGame.SetGameFlag(CKTorvikGameManager::FlagUnlockAll, true);
    m_oMap.OnLifeStart();
    for (int c = 0; c < CKGrpMap::ChapterCount; ++c)
        EXPECT_EQ(m_oGame.GetChapterProgress(c), 3) << c;
    EXPECT_EQ(m_oMap.GetRequestedScreen(), CKGrpMap::ScreenBrowse);
    EXPECT_EQ(m_oMap.GetLatestChapter(), 5);
    for (CAnimatedNode* pMonument : m_oMap.m_apMonuments)
        EXPECT_FALSE(Hidden(pMonument));
    // Only the done level's marker shows, on its location.
    EXPECT_FALSE(Hidden(m_oMap.m_apMarkers[0]));
    EXPECT_TRUE(Hidden(m_oMap.m_apMarkers[1]));
    // Markers are numbered by level bit, not by location: marker 1 belongs to bit 1, the first
    // level of chapter 1 at location 3, hence x = 30. It is placed even while hidden.
    EXPECT_FLOAT_EQ(PositionOf(m_oMap.m_apMarkers[1]).x, 30.0f);
}

TEST_F(KMapTest, TheFigureMessageSwitchesBetweenTheWalkAndTheOtherPose)
{
    m_oMap.OnLifeStart();
    EXPECT_EQ(m_oMap.m_aiFigureEntry[0], 0);
    // The entry is 0 after a start. The first message takes it to 1, and later ones alternate
    // between 2 and 1 without returning to 0; both figures change together.
    for (int iExpected : {1, 2, 1})
    {
        EXPECT_EQ(m_oMap.OnMessage(CKGrpMap::MessageSwitchPose, nullptr), 1);
        EXPECT_EQ(m_oMap.m_aiFigureEntry[0], iExpected);
        EXPECT_EQ(m_oMap.m_aiFigureEntry[1], iExpected);
    }
    // Another message also returns 1, but the pose stays as it was, so the return value does not
    // tell whether a message had an effect.
    EXPECT_EQ(m_oMap.OnMessage(0x5401, nullptr), 1);
    EXPECT_EQ(m_oMap.m_aiFigureEntry[0], 1);
}

TEST_F(KMapTest, TheQuitQuestionStartsNothingUnlessAnsweredYes)
{
    Progress({2, 0, 0, 0, 0, 0}, 0x1);
    // Answer 5 is the yes; the others must leave the game alone. OnLifeStart at the top of the
    // loop puts the map back on its menu for each answer.
    for (int iAnswer : {0, 6, 7, 5})
    {
        m_oMap.OnLifeStart();
        ASSERT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenMenu);
        ASSERT_TRUE(m_pMenu->SelectAt(4));
        m_oBox.m_dAnswers = {iAnswer};
        // Drains the calls recorded by the start, so the search below sees just those made while
        // the answer is handled.
        KTakeRecordedCalls();
        Frames(1);
        const std::vector<std::string> vCalls = KTakeRecordedCalls();
        const bool bStarted = std::find(vCalls.begin(), vCalls.end(), "Game.SelectNextLevel(0)") != vCalls.end();
        EXPECT_EQ(bStarted, iAnswer == 5) << iAnswer;
        EXPECT_EQ(CKHkInterfaceBase::IsShown(m_pFrame), iAnswer != 5) << iAnswer;
        // With the game layer's map menu closed the map goes on browsing.
        EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenBrowse) << iAnswer;
    }
    // One question per answer: four passes, four entries, so the map neither skips the question
    // nor asks twice.
    EXPECT_EQ(m_oBox.m_vAsked.size(), 4u);
}

TEST_F(KMapTest, TheGameLayersMapMenuHoldsTheMenuUnlessItAsksToLeave)
{
    KSceneGameLayer& rLayer = KGetSceneGameLayer();
    // Static because the hooks are plain function pointers: a lambda that captured a local could
    // not be assigned to them, while a static can be read without capture.
    static std::uint8_t s_u8Leave = 0;
    rLayer.m_pfnMapLinkMenuFlag = [] { return std::uint8_t(1); };
    rLayer.m_pfnMapLinkLeaveRequest = [] { return s_u8Leave; };
    m_oMap.OnLifeStart();
    Frames(3);
    EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenMenu);
    // The leave request takes the front end to the gallery screen (8).
    s_u8Leave = 1;
    Frames(1);
    EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenGameMenu);
    EXPECT_EQ(m_oMap.GetRequestedScreen(), CKGrpMap::ScreenGameMenu);
    // No current screen: back to the menu.
    s_u8Leave = 0;
    Frames(1);
    EXPECT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenMenu);
    // The game layer is shared beyond this test, so both hooks must be removed again. The checks
    // above are all EXPECT, which does not leave the function early, so these lines are reached
    // even after a failure.
    rLayer.m_pfnMapLinkMenuFlag = nullptr;
    rLayer.m_pfnMapLinkLeaveRequest = nullptr;
}

TEST_F(KMapTest, ConfirmingALevelAsksTheGameManagerForIt)
{
    // Chapters 0 and 1 shown; chapter 0 and the first two levels of
    // chapter 1 done: the farthest location is the second level's, 4.
    Progress({2, 2, 0, 0, 0, 0}, 0x1 | 0x2 | 0x4);
    // Chapter 1 with level 0 starts the player at location 3: the monument at 2, plus one, plus
    // the level index.
    m_pPlayer->m_u8CurrentChapter = 1;
    m_pPlayer->m_u8CurrentLevel = 0;
    m_oMap.OnLifeStart();
    EXPECT_EQ(int(m_oMap.m_u8Farthest), 4);
    EXPECT_EQ(int(m_oMap.m_u8Reached), 3);
    Frames(2); // menu, then browse
    ASSERT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenBrowse);
    EXPECT_FALSE(Hidden(m_oMap.m_apArrows[0]));

    Press({CKGrpMap::KeyRight});
    // The map is updated directly after Press; Frames would run another input frame in between,
    // before the map had looked at the keys.
    m_oMap.OnLifeUpdate(Time());
    EXPECT_EQ(int(m_oMap.m_u8Reached), 4);
    Release();
    // The figures walk from location 3 to 4 (distance 30 to 40).
    for (int i = 0; i < 200 && m_oMap.m_oFigureStates.m_uCurrent != CKGrpMap::FigureWalking; ++i)
        Frames(1);
    EXPECT_TRUE(m_oMap.IsWalking());
    for (int i = 0; i < 200 && m_oMap.m_oFigureStates.m_uCurrent == CKGrpMap::FigureWalking; ++i)
        Frames(1);
    EXPECT_FALSE(m_oMap.IsWalking());
    // The reached location changes at the key press, but the left one catches up only when the
    // figures arrive; equal values mean they stand still there.
    EXPECT_EQ(int(m_oMap.m_u8Left), 4);
    // Idle, they stand 1.5 either side of location 4 (40, 0, 10) along
    // up x position, (10, 0, -40) normalised.
    const float fSide = 1.5f / std::sqrt(1700.0f);
    EXPECT_NEAR(PositionOf(m_oMap.m_apFigures[0]).x, 40.0f + 10.0f * fSide, 1e-3f);
    EXPECT_NEAR(PositionOf(m_oMap.m_apFigures[1]).z, 10.0f + 40.0f * fSide, 1e-3f);

    KTakeRecordedCalls();
    Press({CKGrpMap::KeyValidate});
    m_oMap.OnLifeUpdate(Time());
    // Location 4 is 4 - 2 - 1 = level index 1 of chapter 1. The selector's low four bits hold the
    // chapter plus one, which is also the number passed to SelectNextLevel.
    EXPECT_EQ(m_oGame.m_u8StartLevel, 1);
    EXPECT_EQ(m_oGame.m_u8StartSelector & 0xF, 2);
    EXPECT_EQ(m_pPlayer->m_u8ChosenChapter, 1);
    EXPECT_EQ(m_pPlayer->m_u8ChosenLevel, 1);
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    const auto itStart = std::find(vCalls.begin(), vCalls.end(), "Game.LevelChangeStarts");
    const auto itSelect = std::find(vCalls.begin(), vCalls.end(), "Game.SelectNextLevel(2)");
    ASSERT_NE(itStart, vCalls.end());
    ASSERT_NE(itSelect, vCalls.end());
    // The level change must be announced before the next level is selected, so the order of the
    // two calls is checked and not just their presence.
    EXPECT_LT(itStart, itSelect);
    EXPECT_TRUE(Hidden(m_oMap.m_apArrows[0]));
}

TEST_F(KMapTest, KeysDownTogetherActInTurnInOneFrame)
{
    // Chapters 0 to 2 shown, every level of chapters 0 and 1 and the first
    // of chapter 2 done: the farthest location is 9; the player is at 3.
    struct Case
    {
        const char* m_pName;
        std::vector<int> m_vKeys;
        int m_iReached, m_iLeft;
        int m_iSelector; // the start selector's chapter + 1, 0 when nothing is confirmed
        int m_iStartLevel;
    };
    // The outcome follows the map's own order of handling, visible in the left location. A step on
    // and back ends at 3 having left 4, and a step followed by a jump leaves from 4, not 3. When
    // both chapter keys are down, leaving from 3 shows that a single jump was made. Confirming a
    // monument gives a chapter but keeps the start level at 255.
    const Case aCases[] = {
        {"a step, then the confirmation of where it led", {CKGrpMap::KeyRight, CKGrpMap::KeyValidate}, 4, 3, 2, 1},
        {"a step on, then one back", {CKGrpMap::KeyRight, 16 + CKGrpMap::KeyLeft}, 3, 4, 0, 255},
        {"a step, then the jump from where it led", {16 + CKGrpMap::KeyRight, CKGrpMap::KeyNextChapter}, 8, 4, 0, 255},
        {"a jump, then the confirmation of the monument", {CKGrpMap::KeyNextChapter, CKGrpMap::KeyValidate}, 8, 3, 3, 255},
        {"one jump a frame, the next chapter's", {CKGrpMap::KeyPreviousChapter, CKGrpMap::KeyNextChapter}, 8, 3, 0, 255},
    };
    for (const Case& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        Progress({2, 2, 2, 0, 0, 0}, 0x7F);
        m_pPlayer->m_u8CurrentChapter = 1;
        m_pPlayer->m_u8CurrentLevel = 0;
        // A confirmation in an earlier case leaves its choice in the game manager, so selector and
        // level are reset; cases that confirm nothing expect to find them unchanged.
        m_oGame.m_u8StartSelector = 0;
        m_oGame.m_u8StartLevel = CKTorvikGameManager::NoStartLevel;
        // Lets go of the previous case's keys before the map starts, so they cannot act during the
        // two frames that lead to browsing.
        Release();
        m_oMap.OnLifeStart();
        ASSERT_EQ(int(m_oMap.m_u8Farthest), 9);
        Frames(2); // menu, then browse
        ASSERT_EQ(m_oMap.m_oScreenStates.m_uCurrent, CKGrpMap::ScreenBrowse);
        ASSERT_FALSE(m_oMap.IsWalking());
        Press(r.m_vKeys);
        m_oMap.OnLifeUpdate(Time());
        EXPECT_EQ(int(m_oMap.m_u8Reached), r.m_iReached);
        EXPECT_EQ(int(m_oMap.m_u8Left), r.m_iLeft);
        EXPECT_EQ(m_oGame.m_u8StartSelector & 0xF, r.m_iSelector);
        EXPECT_EQ(int(m_oGame.m_u8StartLevel), r.m_iStartLevel);
        m_oMap.OnLifeStop();
    }
}

TEST_F(KMapTest, WalkingRoundThePathEndsJumpsToItsOtherEnd)
{
    m_oMap.OnLifeStart();
    struct Case
    {
        int m_iFrom, m_iTo;
        float m_fDistance;
    };
    for (const Case& r : {Case{26, 0, 0.0f}, Case{0, 26, 260.0f}})
    {
        m_oMap.m_u8Left = std::uint8_t(r.m_iFrom);
        m_oMap.m_u8Reached = std::uint8_t(r.m_iTo);
        // The figures are put exactly on the location they leave, so one walking update is enough
        // to show the jump: from 260 straight to 0, or from 0 to 260, instead of a walk along the
        // whole path.
        m_oMap.m_fFigureDistance = m_oMap.LocationDistance(r.m_iFrom);
        SetStateWithCallbacks(m_oMap.m_oFigureStates, CKGrpMap::FigureWalking);
        m_pInput->Frame();
        m_oMap.OnFigureState(CKGrpMap::FigureWalking, CKStateTable::PhaseUpdate);
        EXPECT_FLOAT_EQ(m_oMap.m_fFigureDistance, r.m_fDistance) << r.m_iFrom;
        EXPECT_EQ(int(m_oMap.m_u8Left), r.m_iTo);
    }
}

TEST_F(KMapTest, TheRecordNeedsItsPartsAndRecordsTheMapWithTheGameLayer)
{
    // Stands in for the level's object table: saving turns pointers into reference words with it,
    // and loading turns the words back into the same objects. Anything the record refers to must
    // therefore be added here.
    KInterfaceTestReferences oRefs;
    std::vector<IKBaseClass*>& rv = oRefs.m_vpObjects;
    const auto Add = [&](IKBaseClass* a_p) { rv.push_back(a_p); };
    for (auto* p : m_oMap.m_apFigures)
        Add(p);
    for (auto* p : m_oMap.m_apMarkers)
        Add(p);
    for (auto* p : m_oMap.m_apMonuments)
        Add(p);
    for (auto* p : m_oMap.m_apTexts)
        Add(p);
    for (auto* p : m_oMap.m_apCounters)
        Add(p);
    Add(m_oMap.m_pCounterText);
    Add(&m_oPath);
    for (auto* p : m_oMap.m_apMenuItems)
        Add(p);

    // Gives fields that no start or fixture step fills a value other than their default, so that a
    // field lost or misplaced in the record shows up below.
    m_oMap.m_ai32Sequences[1] = 7;
    m_oMap.m_au32Variables[12] = 99;
    m_oMap.m_afTuning[7] = 2.5f;
    m_oMap.m_fMapTime = 0.75f;
    m_oMap.m_u8MapByte = 3;
    m_oMap.m_au8CounterSpare[7] = 0x5A;
    KInterfaceTestWriter oWriter(&oRefs);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(m_oMap.Save(&oOut.m_oFile, KSaveLevel), 1);
    const std::vector<std::uint8_t> vRecord = oOut.Used();
    // The record builder writes the same bytes.
    {
        oSLegacyMapRecord oMap;
        const auto Words = [&](auto& a_rWords, auto* const* a_ppObjects)
        {
            for (std::size_t i = 0; i < a_rWords.size(); ++i)
                a_rWords[i] = oRefs.Word(a_ppObjects[i]);
        };
        Words(oMap.m_auFigures, m_oMap.m_apFigures);
        Words(oMap.m_auMarkers, m_oMap.m_apMarkers);
        Words(oMap.m_auMonuments, m_oMap.m_apMonuments);
        Words(oMap.m_auTexts, m_oMap.m_apTexts);
        Words(oMap.m_auCounters, m_oMap.m_apCounters);
        Words(oMap.m_auMenuItems, m_oMap.m_apMenuItems);
        oMap.m_uPath = oRefs.Word(&m_oPath);
        oMap.m_uCounterText = oRefs.Word(m_oMap.m_pCounterText);
        for (int i = 0; i < 4; ++i)
            oMap.m_aiScreens[std::size_t(i)] = m_oMap.m_ai32Screens[i];
        // The first sequence was never set and is written as -1, not 0.
        oMap.m_aiSequences = {-1, 7};
        oMap.m_auVariables[12] = 99;
        oMap.m_afTuning = {20.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.5f};
        // The targets are a flat list of x, y, z per chapter, so 3 c + 1 is the height, 5 as set
        // by the fixture; x and z stay 0.
        for (int c = 0; c < CKGrpMap::ChapterCount; ++c)
            oMap.m_afMonumentTargets[std::size_t(3 * c + 1)] = 5.0f;
        for (int i = 0; i < CKGrpMap::LocationCount; ++i)
            oMap.m_auLocationValues[std::size_t(i)] = std::uint16_t(100 + i);
        oMap.m_afTransitionTimes = {0.0f, 0.75f};
        oMap.m_auTransitionBytes = {0, 3};
        std::vector<std::uint8_t> vBuilt = oLegacyMapData(oMap);
        // The counter spare is the builder's zeros.
        ASSERT_EQ(vBuilt.size(), vRecord.size());
        std::vector<std::uint8_t> vExpected = vRecord;
        // Counts back from the end of the record: 54 + 8 + 8 + 2 + 16 = 88 bytes follow the spare,
        // and the spare itself takes 8, so it starts 96 bytes before the end. Its last byte holds
        // the 0x5A set above and is zeroed for the comparison. A change in size of anything stored
        // after it must be carried into this sum.
        const std::size_t uSpare = vRecord.size() - (54 + 8 + 8 + 2 + 16) - 8;
        vExpected[uSpare + 7] = 0;
        EXPECT_EQ(vBuilt, vExpected);
    }
    const auto Read = [](const std::vector<std::uint8_t>& a_v, KInterfaceTestReferences& a_rRefs, CKGrpMap& a_rMap)
    {
        KMemBytes oIn(a_v);
        oIn.m_oFile.SetReader(&a_rRefs);
        // The record's end is set explicitly, which is what lets the cut record below be noticed
        // as too short.
        oIn.m_oFile.SetRecordEnd(std::int64_t(a_v.size()));
        return a_rMap.Load(&oIn.m_oFile, KSaveLevel);
    };

    CKGrpMap oLoaded;
    KTakeRecordedCalls();
    ASSERT_EQ(Read(vRecord, oRefs, oLoaded), 1);
    // A successful load also registers the map with the front end and then reports it ready, in
    // that order.
    EXPECT_EQ(KTakeRecordedCalls(), (std::vector<std::string>{"FrontEnd.SetMap", "FrontEnd.MapReady(1)"}));
    EXPECT_EQ(oLoaded.m_apMarkers[20], m_oMap.m_apMarkers[20]);
    EXPECT_EQ(oLoaded.m_pPath, &m_oPath);
    EXPECT_EQ(oLoaded.m_apMenuItems[4], m_oMap.m_apMenuItems[4]);
    EXPECT_EQ(oLoaded.m_ai32Sequences[1], 7);
    EXPECT_EQ(oLoaded.m_au32Variables[12], 99u);
    EXPECT_FLOAT_EQ(oLoaded.m_afTuning[7], 2.5f);
    EXPECT_FLOAT_EQ(oLoaded.m_fMapTime, 0.75f);
    EXPECT_EQ(oLoaded.m_u8MapByte, 3);
    EXPECT_EQ(oLoaded.m_au8CounterSpare[7], 0x5A);
    EXPECT_EQ(oLoaded.m_au16LocationValues[26], 126);
    // The state table is set up by the load itself; the loaded map was never started.
    EXPECT_EQ(oLoaded.m_oScreenStates.m_uCount, 4);
    {
        KMemBytes oAgain({});
        oAgain.m_oFile.SetWriter(&oWriter);
        // Saving the loaded map must give the same bytes, the spare ones included, which also
        // covers fields not compared one by one above.
        oLoaded.Save(&oAgain.m_oFile, KSaveLevel);
        EXPECT_EQ(oAgain.Used(), vRecord);
    }

    // Every required part missing in turn fails the load, as does a cut
    // record.
    struct Missing
    {
        const char* m_pName;
        IKBaseClass* m_pObject;
    };
    for (const Missing& r : {Missing{"figure", m_oMap.m_apFigures[1]}, Missing{"marker", m_oMap.m_apMarkers[9]},
                             Missing{"monument", m_oMap.m_apMonuments[5]}, Missing{"path", &m_oPath},
                             Missing{"text", m_oMap.m_apTexts[3]}, Missing{"counter", m_oMap.m_apCounters[2]},
                             Missing{"counter text", m_oMap.m_pCounterText}})
    {
        KInterfaceTestReferences oHoles = oRefs;
        // The object is replaced by null rather than erased, so the other entries keep their
        // places in the table and just this one reference fails. The change is made in a copy,
        // leaving oRefs whole for the next case.
        std::replace(oHoles.m_vpObjects.begin(), oHoles.m_vpObjects.end(), r.m_pObject,
                     static_cast<IKBaseClass*>(nullptr));
        CKGrpMap oMap;
        EXPECT_EQ(Read(vRecord, oHoles, oMap), 0) << r.m_pName;
    }
    // A level file reads its paths after its groups: the map loads while its
    // path holds no flag yet, and its preparation wants one per location.
    const std::vector<float> vFlags = m_oPath.m_vFlagDistances;
    for (const std::size_t uFlags : {std::size_t(27), std::size_t(26)})
    {
        // The loaded map refers to this same path object, so emptying it before the load and
        // filling it afterwards plays out that order. Prepare then accepts 27 flags, one per
        // location, and refuses 26.
        m_oPath.m_vFlagDistances.clear();
        CKGrpMap oMap;
        ASSERT_EQ(Read(vRecord, oRefs, oMap), 1) << uFlags;
        m_oPath.m_vFlagDistances.assign(vFlags.begin(), vFlags.begin() + std::ptrdiff_t(uFlags));
        EXPECT_EQ(oMap.Prepare(KSaveLevel), uFlags == 27 ? 1 : 0) << uFlags;
    }
    // Puts back the full set of flags, since the path is shared with the fixture's own map.
    m_oPath.m_vFlagDistances = vFlags;
    // Dropping a single byte is the smallest possible cut, so a load that checked all but its last
    // field would still be caught.
    const std::vector<std::uint8_t> vCut(vRecord.begin(), vRecord.end() - 1);
    {
        CKGrpMap oMap;
        EXPECT_EQ(Read(vCut, oRefs, oMap), 0);
    }
    // Empties the log of the front end calls made by the loads above, so they do not remain for
    // whatever reads it next.
    KTakeRecordedCalls();
}
