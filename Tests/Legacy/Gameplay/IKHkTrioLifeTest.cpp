#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumboLife.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikLife.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffelLife.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
float s_fLifeTestStep = 0.02f;

// A vehicle that names no seat and drives at m_fDrive (0x4A07) when asked.
class KLifeTestVehicle : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 235; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == 0x4A07 && a_pParameter && m_bAnswers)
            *static_cast<float*>(a_pParameter) = m_fDrive;
        return 0;
    }
    float m_fDrive = 0.0f;
    bool m_bAnswers = true;
};

// The three heroes with their lives, made by the factory, in a group, and
// the game manager with a fresh player record.
class IKHkTrioLifeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        m_pfnOldFrameTime = KGetLegacyGameLayer().m_pfnFrameTime;
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fLifeTestStep; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
        ASSERT_EQ(1, m_oManager.Init());
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        const int aiHooks[3] = {CKHkTorvik::ClassId, CKHkGrumbo::ClassId, CKHkWuffel::ClassId};
        const int aiLives[3] = {CKHkTorvikLife::ClassId, CKHkGrumboLife::ClassId, CKHkWuffelLife::ClassId};
        for (int i = 0; i < 3; ++i)
        {
            m_apHeroes[i] = dynamic_cast<IKHkTrio*>(oGetLegacyFactory()->Create(2, aiHooks[i]));
            m_apLives[i] = dynamic_cast<IKHkTrioLife*>(oGetLegacyFactory()->Create(3, aiLives[i]));
            ASSERT_TRUE(m_apHeroes[i] && m_apLives[i]) << i;
            m_apLives[i]->m_pHook = m_apHeroes[i];
            m_apHeroes[i]->m_pTime = &m_oTime;
            m_apHeroes[i]->m_pGroup = &m_oGroup;
            m_oGroup.m_apHero[i] = m_apHeroes[i];
            m_apLives[i]->BuildStateTable();
        }
        m_oGroup.m_pVehicle = &m_oVehicle;
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
        {
            if (m_apLives[i])
                oGetLegacyFactory()->Destroy(m_apLives[i]);
            if (m_apHeroes[i])
            {
                m_apHeroes[i]->m_pGroup = nullptr;
                m_apHeroes[i]->Clear();
                oGetLegacyFactory()->Destroy(m_apHeroes[i]);
            }
        }
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_oManager.Shutdown();
        KGetLegacyGameLayer().m_pfnFrameTime = m_pfnOldFrameTime;
    }
    static void SetMode(IKHkTrio& a_rHero, int a_iMode)
    {
        a_rHero.m_u8Control = std::uint8_t((a_iMode << 1) | (a_iMode & 1));
    }
    void Frame(int a_iHero)
    {
        m_oTime.Update();
        m_apLives[a_iHero]->Update(&m_oTime);
    }

    CKTorvikGameManager m_oManager;
    CKTime m_oTime;
    float (*m_pfnOldFrameTime)() = nullptr;
    CKGrpTrio m_oGroup;
    KLifeTestVehicle m_oVehicle;
    IKHkTrio* m_apHeroes[3] = {};
    IKHkTrioLife* m_apLives[3] = {};
};
} // namespace

TEST_F(IKHkTrioLifeTest, TheFactoryMakesTheThreeLivesOfTheHeroLifeBase)
{
    const std::pair<int, std::uint32_t> aLives[] = {{27, 1731}, {57, 3651}, {66, 4227}};
    for (int i = 0; i < 3; ++i)
    {
        IKHkTrioLife* pLife = m_apLives[i];
        EXPECT_EQ(3, pLife->GetClassCategory());
        EXPECT_EQ(aLives[i].first, pLife->GetClassId());
        for (const std::uint32_t uWord : {3u, 12u, 766u, 1022u, 1027u, aLives[i].second})
            EXPECT_TRUE(pLife->IsKindOf(uWord)) << i << " " << uWord;
        EXPECT_EQ(10, pLife->m_oLifeStates.m_uCount);
        EXPECT_EQ(CKStateTable::NoState, pLife->m_oLifeStates.m_uCurrent);
    }
}

TEST_F(IKHkTrioLifeTest, TheLifeStateFollowsTheControlModeAtTheNextFrame)
{
    IKHkTrio& h = *m_apHeroes[1];
    IKHkTrioLife& l = *m_apLives[1];
    SetMode(h, 3);
    Frame(1);
    EXPECT_EQ(3, l.m_oLifeStates.m_uCurrent);
    // A message changes the mode between frames: the state follows at the
    // next frame, not before.
    SetMode(h, 2);
    EXPECT_EQ(3, l.m_oLifeStates.m_uCurrent);
    Frame(1);
    EXPECT_EQ(2, l.m_oLifeStates.m_uCurrent);
    // Modes 10-15 have no state: the current one is kept.
    for (int iMode : {10, 12, 15})
    {
        SetMode(h, iMode);
        Frame(1);
        EXPECT_EQ(2, l.m_oLifeStates.m_uCurrent) << iMode;
    }
}

TEST_F(IKHkTrioLifeTest, AnAbsentHeroRunsOnlyItsPreUpdate)
{
    IKHkTrio& h = *m_apHeroes[0];
    IKHkTrioLife& l = *m_apLives[0];
    SetMode(h, 3);
    h.m_bAbsent = 1;
    h.m_u32Misc = (1u << 3) | (1u << 6);
    h.m_u32Input = 1u << 21;
    Frame(0);
    EXPECT_EQ(CKStateTable::NoState, l.m_oLifeStates.m_uCurrent);
    EXPECT_EQ(1u << 3, h.m_u32Misc); // the pre-update's bit 6 cleared, the post-update's bit 3 kept
    EXPECT_EQ(1u << 21, h.m_u32Input);
    h.m_bAbsent = 0;
    Frame(0);
    EXPECT_EQ(3, l.m_oLifeStates.m_uCurrent);
    EXPECT_EQ(0u, h.m_u32Misc & (1u << 3));
    EXPECT_EQ(0u, h.m_u32Input & (1u << 21));
}

TEST_F(IKHkTrioLifeTest, TheDogsPassThroughModesKeepItWhereItIs)
{
    IKHkTrio& h = *m_apHeroes[2];
    IKHkTrioLife& l = *m_apLives[2];
    for (int iMode : {0, 2, 4, 6, 8})
    {
        h.m_vPosition = {1.0f, 2.0f, 3.0f};
        h.m_fSpeed = 4.0f;
        h.m_uWaterFlags = 0;
        SetMode(h, iMode);
        Frame(2);
        Frame(2);
        EXPECT_EQ(iMode, l.m_oLifeStates.m_uCurrent);
        EXPECT_EQ(2.0f, h.m_vPosition.y) << iMode;
        EXPECT_EQ(1.0f, h.m_vPosition.x) << iMode;
        EXPECT_EQ(4.0f, h.m_fSpeed) << iMode;
        EXPECT_EQ(0u, h.m_uWaterFlags) << iMode;
        for (int iPhase : {0, 1, 2})
            EXPECT_EQ(7, l.m_oLifeStates.Call(std::uint8_t(iMode), iPhase, 7)) << iMode << " " << iPhase;
    }
}

TEST_F(IKHkTrioLifeTest, LeavingTheWaterForFootOrBackCorrectsNoPathPosition)
{
    IKHkTrio& h = *m_apHeroes[1];
    IKHkTrioLife& l = *m_apLives[1];
    struct KCase
    {
        int m_iMode;
        int m_iFrom;
        bool m_bFixed;
    };
    const KCase aCases[] = {
        {1, 9, false}, {1, 0, true}, {1, CKStateTable::NoState, true}, {9, 1, false}, {9, 8, true}};
    for (const KCase& c : aCases)
    {
        h.m_u32Misc = 0;
        h.m_vPosition = {};
        l.m_oLifeStates.Call(std::uint8_t(c.m_iMode), CKStateTable::PhaseEnter, c.m_iFrom);
        EXPECT_EQ(c.m_bFixed, (h.m_u32Misc & (1u << 8)) != 0) << c.m_iMode << " from " << c.m_iFrom;
    }
}

TEST_F(IKHkTrioLifeTest, HandingASlideBetweenModesSixAndSevenNeitherBeginsNorEndsIt)
{
    IKHkTrio& h = *m_apHeroes[0];
    IKHkTrioLife& l = *m_apLives[0];
    struct KCase
    {
        int m_iPhase;
        int m_iOther;
        bool m_bTouched;
    };
    const KCase aCases[] = {{CKStateTable::PhaseEnter, 6, false},
                            {CKStateTable::PhaseEnter, 0, true},
                            {CKStateTable::PhaseLeave, 6, false},
                            {CKStateTable::PhaseLeave, 1, true}};
    for (const KCase& c : aCases)
    {
        h.m_fMinPathSpeed = 7.0f;
        h.m_vBodyVel = {3.0f, 0.0f, 4.0f};
        h.m_fSpeed = 0.0f;
        h.m_vFacing = {1.0f, 0.0f, 0.0f};
        l.m_oLifeStates.Call(7, c.m_iPhase, c.m_iOther);
        const bool bTouched =
            c.m_iPhase == CKStateTable::PhaseEnter ? h.m_fMinPathSpeed == 1.0f : h.m_fSpeed == 5.0f;
        EXPECT_EQ(c.m_bTouched, bTouched) << c.m_iPhase << " " << c.m_iOther;
    }
    // The second hero's side of the hand-over.
    IKHkTrio& g = *m_apHeroes[1];
    g.m_fMinPathSpeed = 7.0f;
    m_apLives[1]->m_oLifeStates.Call(6, CKStateTable::PhaseEnter, 7);
    EXPECT_EQ(7.0f, g.m_fMinPathSpeed);
    m_apLives[1]->m_oLifeStates.Call(6, CKStateTable::PhaseEnter, 0);
    EXPECT_EQ(1.0f, g.m_fMinPathSpeed);
}

// The body's collision objects by mode: on foot both human heroes' body
// volumes are on (the second hero's second one at its body size); the
// first hero's slide switches its own off and back on, the second hero's
// lead switches only its first one off and gives the second the leading
// size; a hand-over between modes 6 and 7 touches none. The body wall's
// bit 10 marks the leader (on foot and swimming), a follower clears it.
TEST_F(IKHkTrioLifeTest, TheBodyVolumesAndTheBodyWallFollowTheModes)
{
    auto* pTorvik = static_cast<CKHkTorvik*>(m_apHeroes[0]);
    auto* pGrumbo = static_cast<CKHkGrumbo*>(m_apHeroes[1]);
    CKBoundingSphere aoVolumes[4];
    CKAACylinder aoWalls[2];
    pTorvik->m_apTorvikRefs[4] = &aoVolumes[0];
    pTorvik->m_apTorvikRefs[5] = &aoVolumes[1];
    pGrumbo->m_apGrumboRefs[0] = &aoVolumes[2];
    pGrumbo->m_apGrumboRefs[1] = &aoVolumes[3];
    pTorvik->m_pBodyWall = &aoWalls[0];
    pGrumbo->m_pBodyWall = &aoWalls[1];
    pGrumbo->m_fBodySize = 0.7f;
    pGrumbo->m_fBodySizeLeading = 0.3f;
    const auto On = [](const IKBoundingVolume& v) { return (v.m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0; };
    const auto Still = [](const CSGLeaf& w) { return (w.m_uFlags & (1u << 10)) != 0; };
    CKStateTable& t = m_apLives[0]->m_oLifeStates;
    CKStateTable& g = m_apLives[1]->m_oLifeStates;

    t.Call(0, CKStateTable::PhaseEnter, 255);
    EXPECT_TRUE(On(aoVolumes[0]) && On(aoVolumes[1]));
    EXPECT_TRUE(Still(aoWalls[0]));
    t.Call(7, CKStateTable::PhaseEnter, 0);
    EXPECT_FALSE(On(aoVolumes[0]) || On(aoVolumes[1]));
    t.Call(7, CKStateTable::PhaseLeave, 6);
    EXPECT_FALSE(On(aoVolumes[0]) || On(aoVolumes[1]));
    t.Call(7, CKStateTable::PhaseLeave, 1);
    EXPECT_TRUE(On(aoVolumes[0]) && On(aoVolumes[1]));
    t.Call(1, CKStateTable::PhaseEnter, 9);
    EXPECT_FALSE(Still(aoWalls[0]));
    t.Call(8, CKStateTable::PhaseEnter, 0);
    EXPECT_TRUE(Still(aoWalls[0]));
    t.Call(9, CKStateTable::PhaseEnter, 1);
    EXPECT_FALSE(Still(aoWalls[0]));

    g.Call(1, CKStateTable::PhaseEnter, 9);
    EXPECT_TRUE(On(aoVolumes[2]) && On(aoVolumes[3]));
    EXPECT_EQ(0.7f, aoVolumes[3].m_fRadius);
    g.Call(6, CKStateTable::PhaseEnter, 7);
    EXPECT_TRUE(On(aoVolumes[2]));
    EXPECT_EQ(0.7f, aoVolumes[3].m_fRadius);
    g.Call(6, CKStateTable::PhaseEnter, 1);
    EXPECT_FALSE(On(aoVolumes[2]));
    EXPECT_TRUE(On(aoVolumes[3]));
    EXPECT_EQ(0.3f, aoVolumes[3].m_fRadius);
    g.Call(6, CKStateTable::PhaseLeave, 1);
    EXPECT_TRUE(On(aoVolumes[2]));
    pTorvik->m_pBodyWall = pGrumbo->m_pBodyWall = nullptr;
    for (int i = 0; i < 2; ++i)
        pTorvik->m_apTorvikRefs[4 + i] = pGrumbo->m_apGrumboRefs[i] = nullptr;
}

// Each frame the body wall takes the hero's collision radius and half the
// frame's collision height (a third for the dog) as half height, and the
// bounding radius of both; a human hero in the air on foot counts at least
// up to its height node.
TEST_F(IKHkTrioLifeTest, TheBodyWallTakesTheFramesHeightAndTheRadius)
{
    struct KCase
    {
        int m_iHero;
        float m_fNodeHeight;
        bool m_bAir;
        float m_fHalf;
    };
    const KCase aCases[] = {{0, 0.0f, false, 1.0f}, {2, 0.0f, false, 0.66f}, {0, 3.0f, true, 1.5f},
                            {0, 3.0f, false, 1.0f}, {2, 3.0f, true, 0.66f}};
    for (const KCase& c : aCases)
    {
        IKHkTrio& h = *m_apHeroes[c.m_iHero];
        CKAACylinder oWall;
        CSGLeaf oHeightNode;
        h.m_pBodyWall = &oWall;
        h.m_pHeightNode = c.m_fNodeHeight > 0.0f ? &oHeightNode : nullptr;
        h.m_fCollisionHeight = 2.0f;
        h.m_fCollisionRadius = 0.4f;
        h.m_vPosition = {0.0f, -c.m_fNodeHeight, 0.0f};
        SetMode(h, 1);
        h.SetAirState(c.m_bAir ? 1 : 0);
        h.PreUpdate();
        EXPECT_FLOAT_EQ(c.m_fHalf, oWall.m_fHalfHeight) << c.m_iHero << " " << c.m_bAir;
        EXPECT_EQ(0.4f, oWall.m_fCylinderRadius);
        EXPECT_FLOAT_EQ(std::sqrt(0.16f + c.m_fHalf * c.m_fHalf), oWall.m_fRadius);
        h.m_pBodyWall = nullptr;
        h.m_pHeightNode = nullptr;
        h.SetAirState(0);
    }
}

// The start point's tracker request is what the follower's tracker chooser
// gets on its first frame: a follower that keeps its placement waits where
// its start point says ("Attendre"); one placed by the player record is
// asked to follow its leader.
TEST_F(IKHkTrioLifeTest, AFollowerStartsInTheTrackerStateItsStartPointAsks)
{
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    IKHkTrio& h = *m_apHeroes[1];
    h.m_au8StartControl[0] = 3;
    h.m_au8StartTracker[0] = 3;
    h.m_abStartKeepPlacement[0] = 1;
    pPlayer->m_au8KeepPlacement[1] = 255;
    m_apLives[1]->Start();
    EXPECT_EQ(3, h.m_u8TrackerRequest);
    Frame(1);
    EXPECT_EQ(3, h.m_oTrackerStates.m_uCurrent);
    h.m_abStartKeepPlacement[0] = 0;
    m_apLives[1]->Restart();
    EXPECT_EQ(0, h.m_u8TrackerRequest);
}

TEST_F(IKHkTrioLifeTest, TheSecondHeroAtItsBallistaSeatMovesAtMinusTheDrive)
{
    IKHkTrio& h = *m_apHeroes[1];
    IKHkTrioLife& l = *m_apLives[1];
    struct KCase
    {
        bool m_bAnswers;
        float m_fDrive;
        float m_fSpeed;
    };
    const KCase aCases[] = {{true, 2.5f, -2.5f}, {true, -1.0f, 1.0f}, {false, 9.0f, 0.0f}};
    for (const KCase& c : aCases)
    {
        m_oVehicle.m_bAnswers = c.m_bAnswers;
        m_oVehicle.m_fDrive = c.m_fDrive;
        h.m_fSpeed = 3.0f;
        // The seat left unanswered: the hero stays unattached where it
        // stands, in its mode.
        l.m_oLifeStates.Call(5, CKStateTable::PhaseEnter, 1);
        EXPECT_TRUE(h.m_u32Air & (1u << 29));
        l.m_oLifeStates.Call(5, CKStateTable::PhaseUpdate, 5);
        EXPECT_EQ(c.m_fSpeed, h.m_fSpeed) << c.m_fDrive;
    }
}

TEST_F(IKHkTrioLifeTest, SyncFromNodePutsTheHeroOnTheGroundKeepingTheAirStateBefore)
{
    IKHkTrio& h = *m_apHeroes[0];
    h.m_u32Air = 2u;
    h.m_fSpeed = 5.0f;
    m_apLives[0]->SyncFromNode();
    EXPECT_EQ(0, h.GetAirState());
    EXPECT_EQ(2, h.GetPrevAirState());
    EXPECT_EQ(0.0f, h.m_fSpeed);
}

TEST_F(IKHkTrioLifeTest, APostUpdateClearsTheFrameBitsAndKeepsThePreviousOnes)
{
    IKHkTrio& h = *m_apHeroes[0];
    h.m_u32Fight = (1u << 2) | (1u << 10) | (1u << 12);
    h.m_u32Air = 3u | (1u << 24);
    h.m_u32Move = 1u << 11;
    h.m_u32Misc = (1u << 3) | (1u << 4) | (1u << 10);
    h.m_u32Action = 1u << 19;
    h.PostUpdate();
    EXPECT_EQ((1u << 2) | (1u << 3), h.m_u32Fight);
    EXPECT_EQ(3u | (3u << 3), h.m_u32Air);
    EXPECT_EQ(0u, h.m_u32Move | h.m_u32Misc | h.m_u32Action);
}

TEST_F(IKHkTrioLifeTest, TheStartPlacesTheHeroesWhereThePlayerRecordSays)
{
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    struct KCase
    {
        const char* m_pName;
        std::uint8_t m_uKeep;
        KV3d m_vPos;
        float m_fAngle;
        std::uint32_t m_uMode;
        std::uint32_t m_uFollower;
        KV3d m_vExpectedPos;
        int m_iExpectedMode;
        bool m_bExpectedFollower;
    };
    const float fNaN = std::nanf("");
    const KCase aCases[] = {
        {"all taken", 0, {5, 1, 2}, 0.0f, 8, 0, {5, 1, 2}, 8, false},
        {"keep 255 leaves the level's choice", 255, {5, 1, 2}, 0.0f, 8, 0, {5, 1, 2}, 8, false},
        {"keep 1 keeps the level's place", 1, {5, 1, 2}, 0.0f, 8, 0, {7, 0, 7}, 3, true},
        {"a zero position is none", 0, {0, 0, 0}, 0.0f, 0, 0, {7, 0, 7}, 0, false},
        {"a position near zero is taken", 0, {0, 1e-6f, 0}, 0.0f, 0, 0, {0, 1e-6f, 0}, 0, false},
        {"mode 10 and follower 2 keep the level's", 0, {5, 1, 2}, 0.0f, 10, 2, {5, 1, 2}, 3, true},
        {"a mode past 9 counts as none", 0, {5, 1, 2}, 0.0f, 12, 3, {5, 1, 2}, 3, true},
        {"a position that is no number counts as none", 0, {fNaN, 1, 2}, 0.0f, 0, 1, {7, 0, 7}, 0, true},
    };
    IKHkTrio& h = *m_apHeroes[1];
    for (const KCase& c : aCases)
    {
        // The level's own start: follower in mode 3 at (7, 0, 7) facing +x,
        // keeping its placement only when the player record says so.
        h.m_au8StartControl[0] = (3u << 1) | 1u;
        h.m_avStartPos[0] = {7.0f, 0.0f, 7.0f};
        h.m_avStartDir[0] = {1.0f, 0.0f, 0.0f};
        h.m_abStartKeepPlacement[0] = c.m_uKeep == 255 ? 0 : 1;
        pPlayer->m_au8KeepPlacement[1] = c.m_uKeep;
        pPlayer->m_av3RestartPos[1] = c.m_vPos;
        pPlayer->m_afRestartHeading[1] = c.m_fAngle;
        pPlayer->m_uHeroStates = 0x2AAAAu & ~(0x3Fu << 6);
        pPlayer->m_uHeroStates |= (c.m_uMode | (c.m_uFollower << 4)) << 6;
        h.StartAtLevel();
        EXPECT_EQ(c.m_vExpectedPos.x, h.m_vPosition.x) << c.m_pName;
        EXPECT_EQ(c.m_vExpectedPos.y, h.m_vPosition.y) << c.m_pName;
        EXPECT_EQ(c.m_iExpectedMode, h.GetControlMode()) << c.m_pName;
        EXPECT_EQ(c.m_bExpectedFollower, h.IsFollower()) << c.m_pName;
    }
}

TEST_F(IKHkTrioLifeTest, TheStartTurnsTheHeroUnlessTheAngleIsMinusOne)
{
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    IKHkTrio& h = *m_apHeroes[0];
    h.m_avStartDir[0] = {1.0f, 0.0f, 0.0f};
    pPlayer->m_au8KeepPlacement[0] = 0;
    const struct
    {
        float m_fAngle;
        KV3d m_vFacing;
    } aCases[] = {{-1.0f, {1.0f, 0.0f, 0.0f}},
                  {0.0f, {0.0f, 0.0f, 1.0f}},
                  {3.1415927f / 2.0f, {1.0f, 0.0f, 0.0f}},
                  {-1.0001f, {std::sin(-1.0001f), 0.0f, std::cos(-1.0001f)}}};
    for (const auto& c : aCases)
    {
        pPlayer->m_afRestartHeading[0] = c.m_fAngle;
        h.StartAtLevel();
        EXPECT_NEAR(c.m_vFacing.x, h.m_vFacing.x, 1e-5f) << c.m_fAngle;
        EXPECT_NEAR(c.m_vFacing.z, h.m_vFacing.z, 1e-5f) << c.m_fAngle;
        EXPECT_NEAR(IKHkTrio::GetHeading(h.m_vFacing), h.m_fHeading, 1e-5f) << c.m_fAngle;
    }
}

TEST_F(IKHkTrioLifeTest, ALeadingHumanHeroTakesTheGroupAtItsStartAndTheDogNever)
{
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_uHeroStates = 0x2AAAAu;
    for (int i = 0; i < 3; ++i)
        m_apHeroes[i]->m_au8StartControl[0] = 0; // all leaders on foot
    m_oGroup.m_u8Leader = 7;
    m_oGroup.m_u8Tracker = 7;
    m_apHeroes[2]->StartAtLevel();
    EXPECT_EQ(7, m_oGroup.m_u8Leader);
    m_apHeroes[1]->StartAtLevel();
    EXPECT_EQ(1, m_oGroup.m_u8Leader);
    EXPECT_EQ(0, m_oGroup.m_u8Tracker);
    m_apHeroes[0]->StartAtLevel();
    EXPECT_EQ(0, m_oGroup.m_u8Leader);
    EXPECT_EQ(1, m_oGroup.m_u8Tracker);
}

TEST_F(IKHkTrioLifeTest, ASecondStartKeepsTheTablesOfTheFirst)
{
    const struct
    {
        int m_iAnim;
        int m_iSpecial;
        int m_iTracker;
    } aCounts[] = {{39, 18, 16}, {29, 18, 16}, {14, 0, 16}};
    for (int i = 0; i < 3; ++i)
    {
        IKHkTrio& h = *m_apHeroes[i];
        m_apLives[i]->Restart();
        const KStateEntry* pAnim = h.m_oAnimStates.m_pEntries;
        EXPECT_EQ(aCounts[i].m_iAnim, h.m_oAnimStates.m_uCount) << i;
        EXPECT_EQ(aCounts[i].m_iSpecial, h.m_oSpecialStates.m_uCount) << i;
        EXPECT_EQ(aCounts[i].m_iTracker, h.m_oTrackerStates.m_uCount) << i;
        EXPECT_TRUE(h.m_u32Misc & (1u << 9)) << i;
        m_apLives[i]->Restart();
        EXPECT_EQ(pAnim, h.m_oAnimStates.m_pEntries) << i;
        EXPECT_EQ(aCounts[i].m_iAnim, h.m_oAnimStates.m_uCount) << i;
        EXPECT_EQ(CKStateTable::NoState, m_apLives[i]->m_oLifeStates.m_uCurrent) << i;
    }
}

TEST_F(IKHkTrioLifeTest, TheSecondHerosSpecialStateFourteenComesBeforeAnyFight)
{
    IKHkTrio& h = *m_apHeroes[1];
    h.StartAtLevel();
    h.m_oFightStates.m_uCurrent = 2;
    h.m_u32Fight = 1u << 16;
    EXPECT_EQ(7, h.ChooseAnimStateOnFoot());
    h.m_oSpecialStates.m_uCurrent = 14;
    EXPECT_EQ(28, h.ChooseAnimStateOnFoot());
    h.m_oSpecialStates.m_uCurrent = CKStateTable::NoState;
    h.m_oFightStates.m_uCurrent = CKStateTable::NoState;
    h.m_u32Fight = 0;
    h.m_u32Air = h.m_u32Move = h.m_u32Input = 0;
    h.m_fHeading = h.m_fTargetHeading;
    EXPECT_EQ(19, h.ChooseAnimStateOnFoot());
    IKHkTrio& d = *m_apHeroes[2];
    d.m_u32Air = d.m_u32Move = d.m_u32Fight = 0;
    d.m_fHeading = d.m_fTargetHeading;
    EXPECT_EQ(6, d.ChooseAnimStateOnFoot());
    d.m_u32Air = 1u;
    EXPECT_EQ(0, d.ChooseAnimStateOnFoot());
}

TEST_F(IKHkTrioLifeTest, ALifeWhoseRecordNamesAnotherHeroLeavesItAlone)
{
    // The dog's life on the second hero, the first hero's on the dog, and a
    // life without a hook: every handler answers its state and nothing runs.
    const std::pair<int, IKHook*> aCases[] = {{2, m_apHeroes[1]}, {0, m_apHeroes[2]}, {1, nullptr}};
    for (const auto& c : aCases)
    {
        IKHkTrioLife& l = *m_apLives[c.first];
        l.m_pHook = c.second;
        for (int iMode = 0; iMode < 10; ++iMode)
            for (int iPhase : {0, 1, 2})
                EXPECT_EQ(iMode, l.m_oLifeStates.Call(std::uint8_t(iMode), iPhase, iMode))
                    << c.first << " " << iMode;
        l.Update(&m_oTime);
        l.CancelActions();
        l.SyncFromNode();
        l.Stop();
        l.Start();
    }
}
