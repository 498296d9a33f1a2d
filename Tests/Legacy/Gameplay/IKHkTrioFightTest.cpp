#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
float s_fFightTestStep = 0.02f;

// The enemy side of a fight until the enemies come: it answers the status
// word (0x4C01), its radius (0x4C03), height (0x4C04), attach point
// (0x4C09), grip (0x4C1B) and grab answer (0x1300), fills a hit's damage
// record (0x0C0A), and records every message with the word it carried.
class KFightEnemy : public IKHkEnemy
{
public:
    void Clear() override {}
    int GetClassId() const override { return 236; }
    // No state table: the double stands where it is put.
    std::uint8_t ChooseState() override { return 0; }
    int OnState0(int, int) override { return 0; }
    int OnState1(int, int) override { return 0; }
    int OnState2(int, int) override { return 0; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (m_fnOnMessage)
            m_fnOnMessage(a_iMessage);
        std::uint32_t uWord = 0;
        switch (a_iMessage)
        {
        case 0x4C01:
            *static_cast<std::uint32_t*>(a_pParameter) = m_uStatus;
            break;
        case 0x4C03:
            *static_cast<float*>(a_pParameter) = m_fRadius;
            break;
        case 0x4C04:
            *static_cast<float*>(a_pParameter) = m_fHeight;
            break;
        case 0x4C09:
        case 0x4C1B:
            *static_cast<IKBaseClass**>(a_pParameter) = this;
            break;
        case 0x512A:
            *static_cast<std::uint32_t*>(a_pParameter) = m_uBurns;
            break;
        case 0x0903:
            m_fLastStep = *static_cast<float*>(a_pParameter);
            break;
        case 0x5131:
        {
            auto* ppSeats = static_cast<CSGLeaf**>(a_pParameter);
            for (int i = 0; i < 3; ++i)
                ppSeats[i] = m_apSeats[i];
            break;
        }
        case 0x1300:
            *static_cast<std::uint32_t*>(a_pParameter) = m_uGrabAnswer;
            break;
        case 0x0C0A:
        {
            auto* p = static_cast<std::uint8_t*>(a_pParameter);
            p[0] = m_u8Damage;
            std::memcpy(p + 4, &m_u32Push, 4);
            m_u8LeaderSeen = p[8];
            break;
        }
        default:
            if (a_pParameter && ((a_iMessage >> 8) == 0x4C || (a_iMessage >> 8) == 0x09))
                uWord = *static_cast<std::uint32_t*>(a_pParameter);
            break;
        }
        m_vMessages.push_back({a_iMessage, uWord});
        return 0;
    }
    // How many times message a_iMessage came (with the word, when given).
    int Count(int a_iMessage, int a_iWord = -1) const
    {
        int n = 0;
        for (const auto& r : m_vMessages)
            if (r.first == a_iMessage && (a_iWord < 0 || r.second == std::uint32_t(a_iWord)))
                ++n;
        return n;
    }
    std::vector<std::pair<int, std::uint32_t>> m_vMessages;
    std::uint32_t m_uStatus = 1;
    std::uint32_t m_uGrabAnswer = 0;
    float m_fRadius = 0.5f;
    float m_fHeight = 1.0f;
    std::uint8_t m_u8Damage = 0;
    std::uint32_t m_u32Push = 0;
    std::uint8_t m_u8LeaderSeen = 255;
    // A fire place's answer to 0x512A, a block's last push (0x0903), the
    // seats a trio catapult hands out (0x5131).
    std::uint32_t m_uBurns = 0;
    float m_fLastStep = 0.0f;
    CSGLeaf* m_apSeats[3] = {};
    // What the double does first when a message comes (a test's action).
    std::function<void(int)> m_fnOnMessage;
};

// The trio group with the whirl's effects recorded (kind, hero, value) and
// the effects it is told run.
class KFightTrio : public CKGrpTrio
{
public:
    struct KFx
    {
        EWhirlFx m_eFx;
        int m_iHero;
        float m_fValue;
    };
    void WhirlFx(EWhirlFx a_eFx, int a_iHero, float a_fValue, const KV3d&, const KV3d&) override
    {
        m_vFx.push_back({a_eFx, a_iHero, a_fValue});
    }
    bool IsWhirlFxRunning(EWhirlFx a_eFx) const override { return a_eFx == m_eRunning; }
    void ScatterEnemies(IKBaseClass* a_pGroup, const KV3d& a_rPoint) override
    {
        m_vScatters.push_back({a_pGroup, a_rPoint});
    }
    int Count(EWhirlFx a_eFx, int a_iHero = -1, float a_fValue = -1.0f) const
    {
        int n = 0;
        for (const KFx& r : m_vFx)
            if (r.m_eFx == a_eFx && (a_iHero < 0 || r.m_iHero == a_iHero) && (a_fValue < 0.0f || r.m_fValue == a_fValue))
                ++n;
        return n;
    }
    std::vector<KFx> m_vFx;
    std::vector<std::pair<IKBaseClass*, KV3d>> m_vScatters;
    EWhirlFx m_eRunning = EWhirlFx::ClearInterfaceFlag;
};

// Heroes on nodes of a running graphics library under a scene root, the
// trio group holding them, enemies on nodes of their own, the game manager
// with a fresh player record and legacy frames of s_fFightTestStep.
class IKHkTrioFightTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        s_fFightTestStep = 0.02f;
        m_pfnOldFrameTime = KGetLegacyGameLayer().m_pfnFrameTime;
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fFightTestStep; };
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        ASSERT_EQ(1, m_oManager.Init());
        m_oManager.m_u32GameFlags = 0;
        pPages->SetGameManager(&m_oManager);
        m_pRoot = std::make_unique<CSGBranch>();
        pPages->SetSceneRoot(m_pRoot.get());
        m_pGrab = std::make_unique<CSGBranch>();
        for (int i = 0; i < 3; ++i)
        {
            m_apHeroNodes[i] = std::make_unique<CSGLeaf>();
            m_apEnemyNodes[i] = std::make_unique<CSGLeaf>();
        }
        m_pHero = MakeHero<CKHkTorvik>(0);
        m_pOther = MakeHero<CKHkGrumbo>(1);
        ASSERT_TRUE(m_pHero && m_pOther);
        m_oTrio.m_u8Leader = 0;
        for (int i = 0; i < 3; ++i)
        {
            m_aEnemies[i].m_pNode = m_apEnemyNodes[i].get();
            m_pRoot->AddChild(m_apEnemyNodes[i].get());
        }
    }
    void TearDown() override
    {
        for (IKHkTrio* pHero : {m_pHero, m_pOther, m_pDog})
            if (pHero)
            {
                pHero->m_pGroup = nullptr;
                pHero->m_pNode = nullptr;
                pHero->Clear();
                oGetLegacyFactory()->Destroy(pHero);
            }
        for (int i = 0; i < 3; ++i)
            m_aEnemies[i].m_pNode = nullptr;
        for (CSGLeaf* pNode : {m_apHeroNodes[0].get(), m_apHeroNodes[1].get(), m_apHeroNodes[2].get(),
                               m_apEnemyNodes[0].get(), m_apEnemyNodes[1].get(), m_apEnemyNodes[2].get(),
                               static_cast<CSGLeaf*>(m_pGrab.get())})
            if (pNode && pNode->m_pParent)
                pNode->m_pParent->RemoveChild(pNode);
        for (int i = 0; i < 3; ++i)
        {
            m_apHeroNodes[i].reset();
            m_apEnemyNodes[i].reset();
        }
        m_pGrab.reset();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetSceneRoot(nullptr);
        pPages->SetGameManager(nullptr);
        pPages->SetCameraService(nullptr);
        pPages->SetLevel(nullptr);
        m_pRoot.reset();
        m_oManager.Shutdown();
        KGetLegacyGameLayer().m_pfnFrameTime = m_pfnOldFrameTime;
        KSceneTest::TearDown();
    }

    template<class T>
    T* MakeHero(int a_iIndex)
    {
        T* pHero = dynamic_cast<T*>(oGetLegacyFactory()->Create(2, T::ClassId));
        if (!pHero)
            return nullptr;
        pHero->m_pTime = &m_oTime;
        pHero->m_pGroup = &m_oTrio;
        m_oTrio.m_apHero[a_iIndex] = pHero;
        pHero->m_pNode = m_apHeroNodes[a_iIndex].get();
        m_pRoot->AddChild(m_apHeroNodes[a_iIndex].get());
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 8; ++c)
                pHero->m_aafSpeedByClass[r][c] = float(c);
        pHero->m_fTargetDistance = 5.0f;
        pHero->m_fTargetAngle = 90.0f;
        pHero->m_fCollisionHeight = 2.0f;
        pHero->m_fGravity = pHero->m_fGravityNow = -30.0f;
        for (int k = 0; k < 4; ++k)
        {
            pHero->m_afHazardPushSpeed[k] = 10.0f * float(k + 1);
            pHero->m_afHazardHopSpeed[k] = 1.0f + float(k);
        }
        pHero->m_fHazardPushDecay = 7.0f;
        pHero->m_vFacing = {1.0f, 0.0f, 0.0f};
        pHero->m_fDamageCooldown = -1.0f;
        pHero->BuildFightStates();
        pHero->m_oFightStates.m_uCurrent = 0;
        pHero->m_oSpecialStates.m_uCurrent = 0;
        pHero->m_oTrackerStates.m_uCurrent = 0;
        return pHero;
    }
    void Place(CSGLeaf& a_rNode, float x, float y, float z)
    {
        SetNodePosition(&a_rNode, x, y, z);
        GfxFrameGetWorldMatrix(a_rNode.GetFrame());
    }
    // Enemy i at (x, y, z) in the group's near list (the first a_iCount).
    void Enemies(int a_iCount)
    {
        m_oTrio.m_u8NearCountB = std::uint8_t(a_iCount);
        for (int i = 0; i < a_iCount; ++i)
            m_oTrio.m_apNearOther[i] = &m_aEnemies[i];
    }
    void Frame()
    {
        m_oTime.Update();
    }

    KLevelSectorTable m_oLevel;
    CKTorvikGameManager m_oManager;
    CKTime m_oTime;
    float (*m_pfnOldFrameTime)() = nullptr;
    std::unique_ptr<CSGBranch> m_pRoot;
    std::unique_ptr<CSGLeaf> m_apHeroNodes[3];
    std::unique_ptr<CSGLeaf> m_apEnemyNodes[3];
    std::unique_ptr<CSGBranch> m_pGrab;
    KFightEnemy m_aEnemies[3];
    KFightTrio m_oTrio;
    IKHkTrio* m_pHero = nullptr;
    IKHkTrio* m_pOther = nullptr;
    IKHkTrio* m_pDog = nullptr;
};
} // namespace

TEST_F(IKHkTrioFightTest, TryGrabTakesAGrabbableEnemyAndOtherwiseMissesWithSix)
{
    struct KCase
    {
        const char* m_pName;
        int m_iEnemies;
        std::uint32_t m_uStatus, m_uGrab;
        float m_fX;
        std::uint8_t m_uState;
    };
    const KCase aCases[] = {
        {"no enemy", 0, 0x8100u, 0, 1.0f, 6},
        {"grabbable", 1, 0x0100u, 0, 1.0f, 5},
        {"grabbable by the other bit", 1, 0x8000u, 0, 1.0f, 5},
        {"not grabbable", 1, 0x0001u, 0, 1.0f, 6},
        {"refuses the grab now", 1, 0x8100u, 2, 1.0f, 6},
        {"out of reach", 1, 0x8100u, 0, 6.0f, 6},
    };
    IKHkTrio& h = *m_pHero;
    for (const KCase& c : aCases)
    {
        h.m_pTarget = nullptr;
        h.m_u32Fight = 0;
        Enemies(c.m_iEnemies);
        Place((*m_apEnemyNodes[0]), c.m_fX, 0.0f, 0.0f);
        m_aEnemies[0].m_uStatus = c.m_uStatus;
        m_aEnemies[0].m_uGrabAnswer = c.m_uGrab;
        EXPECT_EQ(int(c.m_uState), int(h.TryGrab())) << c.m_pName;
        EXPECT_EQ(c.m_uState == 5 ? &m_aEnemies[0] : nullptr, h.m_pTarget) << c.m_pName;
    }
    // Missing with a target held tells it it is let go after the hold; a
    // target not held is let go and forgotten.
    Enemies(0);
    m_aEnemies[1].m_vMessages.clear();
    h.m_pTarget = &m_aEnemies[1];
    h.m_u32Fight = 1u << 11;
    EXPECT_EQ(6, int(h.TryGrab()));
    EXPECT_EQ(1, m_aEnemies[1].Count(0x4C1E));
    EXPECT_EQ(&m_aEnemies[1], h.m_pTarget);
    h.m_u32Fight = 0;
    EXPECT_EQ(6, int(h.TryGrab()));
    EXPECT_EQ(1, m_aEnemies[1].Count(0x4C00, 0));
    EXPECT_EQ(nullptr, h.m_pTarget);
}

TEST_F(IKHkTrioFightTest, AFollowerJoinsTheJointAttackOnlyFromTrackerStatesZeroFourFiveAndEleven)
{
    IKHkTrio& rFollower = *m_pOther;
    IKHkTrio& rLeader = *m_pHero;
    rFollower.m_u8Control = 1;
    rLeader.m_oFightStates.m_uCurrent = 9;
    rLeader.m_u32Fight = 35u << 16;
    for (int iTracker = 0; iTracker < 16; ++iTracker)
    {
        rFollower.m_oTrackerStates.m_uCurrent = std::uint8_t(iTracker);
        const bool bJoins = iTracker == 0 || iTracker == 4 || iTracker == 5 || iTracker == 11;
        EXPECT_EQ(bJoins ? 9 : 0, int(rFollower.ChooseFightState(0))) << iTracker;
    }
    // The player who learned the gathering joins with state 10; not once
    // the leader's whirls gather (phases 37-39), nor holding an enemy.
    rFollower.m_oTrackerStates.m_uCurrent = 0;
    m_oManager.GetCurrentPlayer()->m_uProgressB |= 1u << 3;
    EXPECT_EQ(10, int(rFollower.ChooseFightState(0)));
    rLeader.m_u32Fight = 37u << 16;
    EXPECT_EQ(0, int(rFollower.ChooseFightState(0)));
    rLeader.m_u32Fight = 35u << 16;
    rFollower.m_u32Fight = 1u << 11;
    EXPECT_EQ(0, int(rFollower.ChooseFightState(0)));
}

TEST_F(IKHkTrioFightTest, TheLeadersButtonsChooseItsAttacksUnlessASpecialActionRuns)
{
    IKHkTrio& h = *m_pHero;
    Enemies(1);
    Place((*m_apEnemyNodes[0]), 1.0f, 0.0f, 0.0f);
    m_aEnemies[0].m_fHeight = 0.5f;
    struct KCase
    {
        const char* m_pName;
        std::uint32_t m_uInput, m_uMove;
        float m_fHeroY;
        std::uint8_t m_uSpecial, m_uState;
    };
    const KCase aCases[] = {
        {"jump attack above the target", 1u << 9, 0, 1.0f, 0, 7},
        {"jump attack not high enough", 1u << 9, 0, 0.3f, 0, 0},
        {"leap and slam", 1u << 10, 0, 0.0f, 0, 8},
        {"the punch", 0, 1u << 5, 0.0f, 0, 1},
        {"the punch on steep ground", 0, (1u << 5) | (1u << 6), 0.0f, 0, 0},
        {"the dash", 1u << 6, 0, 0.0f, 0, 4},
        {"the grab", 1u << 5, 0, 0.0f, 0, 5},
        {"in a special action the leader keeps 0", 1u << 10, 1u << 5, 0.0f, 3, 0},
    };
    for (const KCase& c : aCases)
    {
        h.m_pTarget = nullptr;
        m_aEnemies[0].m_uStatus = 0x8101u;
        h.m_u32Input = c.m_uInput;
        h.m_u32Move = c.m_uMove;
        h.m_vPosition = {0.0f, c.m_fHeroY, 0.0f};
        h.m_u32Air = c.m_fHeroY > 0.0f ? 1u : 0u;
        h.m_oSpecialStates.m_uCurrent = c.m_uSpecial;
        EXPECT_EQ(int(c.m_uState), int(h.ChooseFightState(0))) << c.m_pName;
    }
}

TEST_F(IKHkTrioFightTest, PressingPunchAtTheEndOfPunchThreeWrapsTheCombo)
{
    IKHkTrio& h = *m_pHero;
    struct KCase
    {
        int m_iPhase;
        std::uint32_t m_uAction;
        int m_iNext;
    };
    const KCase aCases[] = {{1, 0, 2}, {2, 0, 3}, {3, 0, 1}, {2, 1u << 7, 1}};
    h.m_afComboPushSpeed[0] = 1.0f;
    h.m_afComboPushSpeed[1] = 2.0f;
    h.m_afComboPushSpeed[2] = 3.0f;
    for (const KCase& c : aCases)
    {
        // The punch clip is held at its end: no dictionary, so the length
        // and time are 0 and the end test reads time >= length - 0.01.
        h.m_u32Fight = (std::uint32_t(c.m_iPhase) << 16) | (std::uint32_t(c.m_iPhase) << 22);
        h.m_u32Move = 1u << 5;
        h.m_u32Action = c.m_uAction;
        h.m_fPunchPressTime = 5.0f;
        h.m_oFightStates.m_uCurrent = 1;
        h.RunFightState(1, CKStateTable::PhaseUpdate, 1);
        EXPECT_EQ(c.m_iNext, h.GetFightPhase()) << c.m_iPhase;
        EXPECT_FLOAT_EQ(IKHkTrio::Never, h.m_fPunchPressTime) << c.m_iPhase;
        // A new punch phase pushes the hero along its facing.
        EXPECT_FLOAT_EQ(h.m_afComboPushSpeed[c.m_iNext - 1], h.m_fPushSpeed);
    }
    // Without a punch request the phase stays.
    h.m_u32Fight = (3u << 16) | (3u << 22);
    h.m_u32Move = 0;
    h.RunFightState(1, CKStateTable::PhaseUpdate, 1);
    EXPECT_EQ(3, h.GetFightPhase());
}

TEST_F(IKHkTrioFightTest, ATargetAnsweringFlagBitOneIsDroppedInTheMiddleOfACombo)
{
    IKHkTrio& h = *m_pHero;
    Place((*m_apEnemyNodes[0]), 1.0f, 0.0f, 0.0f);
    for (const auto& r : {std::pair<std::uint32_t, bool>{1u, true}, std::pair<std::uint32_t, bool>{1u | 2u, false}})
    {
        m_aEnemies[0].m_vMessages.clear();
        h.m_pTarget = &m_aEnemies[0];
        m_aEnemies[0].m_uStatus = r.first;
        h.m_u32Fight = 2u << 16;
        h.m_u32Move = 0;
        h.RunFightState(1, CKStateTable::PhaseUpdate, 1);
        EXPECT_EQ(r.second, h.m_pTarget != nullptr) << r.first;
        EXPECT_EQ(r.second ? 0 : 1, m_aEnemies[0].Count(0x4C00, 0)) << r.first;
        EXPECT_EQ(2, h.GetFightPhase());
    }
}

TEST_F(IKHkTrioFightTest, LeavingALiftReleasesTheEnemyOnlyWhenInterrupted)
{
    IKHkTrio& h = *m_pHero;
    h.m_pGrabBranch = m_pGrab.get();
    m_pRoot->AddChild(m_pGrab.get());
    for (int iPhase : {10, 11, 12, 13})
    {
        KFightEnemy& e = m_aEnemies[0];
        e.m_vMessages.clear();
        h.m_pTarget = &e;
        h.m_u32Fight = (std::uint32_t(iPhase) << 16) | (1u << 11) | (1u << 15);
        if (iPhase == 11 || iPhase == 12)
        {
            m_pRoot->RemoveChild(m_apEnemyNodes[0].get());
            m_pGrab->AddChild(m_apEnemyNodes[0].get());
        }
        h.RunFightState(5, CKStateTable::PhaseLeave, 0);
        const bool bReleased = iPhase == 11 || iPhase == 12;
        EXPECT_EQ(bReleased ? 1 : 0, e.Count(0x4C0B, 0)) << iPhase;
        EXPECT_EQ(bReleased ? 1 : 0, e.Count(0x4C0F, 0)) << iPhase;
        EXPECT_EQ(m_pRoot.get(), (*m_apEnemyNodes[0]).m_pParent) << iPhase;
        EXPECT_EQ(0u, h.m_u32Fight & (1u << 15)) << iPhase;
        EXPECT_EQ(bReleased ? 0u : 1u << 11, h.m_u32Fight & (1u << 11)) << iPhase;
    }
}

TEST_F(IKHkTrioFightTest, TheSlamReleasesItsTargetOnceAndLeavingInPhase24DoesNotReleaseItAgain)
{
    IKHkTrio& h = *m_pHero;
    h.m_pGrabBranch = m_pGrab.get();
    m_pRoot->AddChild(m_pGrab.get());
    KFightEnemy& e = m_aEnemies[0];
    h.m_pTarget = &e;
    h.m_oFightStates.m_uCurrent = 8;
    h.RunFightState(8, CKStateTable::PhaseEnter, 0);
    EXPECT_EQ(21, h.GetFightPhase());
    EXPECT_EQ(m_pGrab.get(), (*m_apEnemyNodes[0]).m_pParent);
    EXPECT_EQ(4, h.GetAirState()); // launched
    EXPECT_EQ(1, e.Count(0x4C10, 8));
    EXPECT_NE(0u, m_oManager.GetCurrentPlayer()->m_uProgressB & (1u << 8));
    // The dive, then the landing at animation 66 in phase 23.
    h.m_u32AnimIndex = 64;
    h.RunFightState(8, CKStateTable::PhaseUpdate, 8);
    EXPECT_EQ(22, h.GetFightPhase());
    EXPECT_EQ(1, e.Count(0x4C10, 10));
    h.m_u32AnimIndex = 66;
    h.RunFightState(8, CKStateTable::PhaseUpdate, 8);
    EXPECT_EQ(24, h.GetFightPhase());
    EXPECT_EQ(1, e.Count(0x4C02, 0));
    EXPECT_EQ(1, e.Count(0x4C0F, 0));
    EXPECT_EQ(1, m_oTrio.m_iSlamPoints);
    h.RunFightState(8, CKStateTable::PhaseLeave, 0);
    EXPECT_EQ(1, e.Count(0x4C02, 0)) << "no second release";
    EXPECT_EQ(1, e.Count(0x4C0F, 0));
    // Left before landing, it is released on leaving.
    e.m_vMessages.clear();
    h.m_u32Fight = (22u << 16) | (1u << 11);
    h.RunFightState(8, CKStateTable::PhaseLeave, 0);
    EXPECT_EQ(1, e.Count(0x4C02, 0));
}

TEST_F(IKHkTrioFightTest, TheSwingTurnsOncePerMomentEvenWhenAFrameSpansTwo)
{
    IKHkTrio& h = *m_pHero;
    h.m_afSwingTime[0] = 0.09f;
    h.m_afSwingTime[1] = 0.11f;
    h.m_afSwingTime[2] = 0.31f;
    h.m_fSwingRadius = 2.0f;
    h.m_pTarget = &m_aEnemies[0];
    h.m_u32Fight = 19u << 16;
    h.m_u32AnimIndex = 61;
    h.m_fPhaseStartTime = h.Now();
    // Frames of 0.02 s: the fifth, (0.08, 0.10], holds the first moment,
    // the sixth the second, the sixteenth the third.
    std::vector<std::uint32_t> vBits;
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        h.RunFightState(7, CKStateTable::PhaseUpdate, 7);
        vBits.push_back((h.m_u32Action >> 28) & 3u);
    }
    EXPECT_EQ(3, m_oTrio.m_iSwingPoints);
    int aiSeen[4] = {};
    for (std::uint32_t u : vBits)
        ++aiSeen[u];
    EXPECT_EQ(1, aiSeen[1]);
    EXPECT_EQ(1, aiSeen[2]);
    EXPECT_EQ(1, aiSeen[3]);
    // One frame spanning the first two moments, (0.08, 0.12], turns twice,
    // once each.
    m_oTrio.m_iSwingPoints = 0;
    h.m_fPhaseStartTime = h.Now() - 0.08f;
    s_fFightTestStep = 0.04f;
    Frame();
    h.RunFightState(7, CKStateTable::PhaseUpdate, 7);
    EXPECT_EQ(2, m_oTrio.m_iSwingPoints);
    EXPECT_EQ(2u, (h.m_u32Action >> 28) & 3u);
}

TEST_F(IKHkTrioFightTest, KnockBackPushesAwayAndAPushOutsideOneToFourMovesNothing)
{
    IKHkTrio& h = *m_pHero;
    for (int k = 1; k <= 4; ++k)
    {
        h.m_u32Air = h.m_u32Move = h.m_u32Input = 0;
        h.m_vPosition = {0.0f, 0.0f, 0.0f};
        h.KnockBack(k, {-2.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(10.0f * float(k), h.m_fPushSpeed) << k;
        EXPECT_FLOAT_EQ(1.0f, h.m_vPushDir.x) << k;
        EXPECT_EQ(std::uint32_t(k), (h.m_u32Move >> 17) & 7u) << k;
        EXPECT_NE(0u, h.m_u32Move & (1u << 20)) << "pushed from behind";
        EXPECT_EQ(4, h.GetAirState()) << k;
        EXPECT_FLOAT_EQ(1.0f + float(k - 1), h.m_fVerticalSpeed) << k;
        EXPECT_EQ((1u << 23) | (1u << 24), h.m_u32Input) << k;
    }
    for (int k : {0, 5, -1, 255})
    {
        h.m_u32Air = h.m_u32Move = h.m_u32Input = 0;
        h.m_fPushSpeed = h.m_fVerticalSpeed = 0.0f;
        h.KnockBack(k, {-2.0f, 0.0f, 0.0f});
        EXPECT_FLOAT_EQ(0.0f, h.m_fPushSpeed) << k;
        EXPECT_FLOAT_EQ(0.0f, h.m_fVerticalSpeed) << k;
        EXPECT_EQ(0u, h.m_u32Move) << k;
        EXPECT_EQ(0, h.GetAirState()) << k;
    }
}

TEST_F(IKHkTrioFightTest, TakePunchGivesThePressToTheFirstContextActionThatClaimsIt)
{
    IKHkTrio& h = *m_pHero;
    KFightEnemy oHearth, oVehicle;
    struct KCase
    {
        const char* m_pName;
        std::uint32_t m_uAction, m_uInput;
        bool m_bTorch, m_bHearth, m_bBurns;
        std::uint32_t m_uVehicleKind;
        std::uint8_t m_uSpecial;
        int m_iHero;
        bool m_bTaken;
        int m_iGroupMessage;
    };
    const KCase aCases[] = {
        {"a push-pull block", 1u << 5, 0, false, false, false, 0, 0, 0, true, 0},
        {"input bit 18", 0, 1u << 18, false, false, false, 0, 0, 0, true, 0},
        {"the hint giver", 1u << 0, 0, false, false, false, 0, 0, 0, true, 0},
        {"a torch announced", 0, 0, true, false, false, 0, 0, 0, true, 0},
        {"a burning fire place", 1u << 8, 0, false, true, true, 0, 0, 0, true, 0},
        {"a cold fire place", 1u << 8, 0, false, true, false, 0, 0, 0, false, 0},
        {"the held torch burns", 1u << 26, 0, false, false, false, 0, 0, 0, true, 0},
        {"pushing already", 0, 0, false, false, false, 0, 1, 0, true, 0},
        {"the stele", 0, 0, false, false, false, (1u << 10) | (1u << 11), 0, 1, true, 0x48F2},
        {"a boat for the first hero", 0, 0, false, false, false, 1u << 10, 0, 0, true, 0x4807},
        {"a ballista for the first hero", 0, 0, false, false, false, 1u << 11, 0, 0, true, 0x4809},
        {"a boat for the second hero", 0, 0, false, false, false, 1u << 10, 0, 1, false, 0},
        {"nothing", 0, 0, false, false, false, 0, 0, 0, false, 0},
    };
    KSetCallRecording(true);
    for (const KCase& c : aCases)
    {
        IKHkTrio& rHero = c.m_iHero == 0 ? h : *m_pOther;
        rHero.m_u32Action = c.m_uAction;
        rHero.m_u32Input = c.m_uInput;
        rHero.m_oSpecialStates.m_uCurrent = c.m_uSpecial;
        rHero.m_pHearth = c.m_bHearth ? &oHearth : nullptr;
        m_oTrio.m_pTorch = c.m_bTorch ? &m_aEnemies[2] : nullptr;
        m_oTrio.m_pVehicle = c.m_uVehicleKind ? &oVehicle : nullptr;
        m_oTrio.m_uGroupFlags = c.m_uVehicleKind;
        KTakeRecordedCalls();
        oHearth.m_vMessages.clear();
        oHearth.m_uBurns = c.m_bBurns ? 1u : 0u;
        rHero.TakePunch();
        EXPECT_EQ(c.m_bTaken, (rHero.m_u32Input & (1u << 13)) != 0) << c.m_pName;
        const std::vector<std::string> vCalls = KTakeRecordedCalls();
        if (c.m_iGroupMessage)
        {
            char acText[40];
            std::snprintf(acText, sizeof(acText), "Trio.OnMessage(0x%04X)", unsigned(c.m_iGroupMessage));
            EXPECT_NE(vCalls.end(), std::find(vCalls.begin(), vCalls.end(), std::string(acText))) << c.m_pName;
        }
        if (c.m_bHearth)
            EXPECT_EQ(1, oHearth.Count(0x512A)) << c.m_pName;
    }
    m_oTrio.m_pTorch = m_oTrio.m_pVehicle = nullptr;
}

TEST_F(IKHkTrioFightTest, DeathEndsEverySpecialActionWithMourir)
{
    IKHkTrio& h = *m_pHero;
    h.m_u32Misc = 1u << 2;
    for (int a = 0; a < 18; ++a)
        EXPECT_EQ(14, int(h.ChooseSpecialAction(std::uint8_t(a)))) << a;
    EXPECT_EQ(14, int(h.ChooseSpecialAction(CKStateTable::NoState)));
}

TEST_F(IKHkTrioFightTest, TheSpecialActionChooserTakesTheFirstOffer)
{
    IKHkTrio& h = *m_pHero;
    struct KCase
    {
        const char* m_pName;
        std::uint32_t m_uInput, m_uAction, m_uMove;
        std::uint8_t m_uAction0;
    };
    const KCase aCases[] = {
        {"a hit", 0, 0, 1u << 17, 8},
        {"ride the cable car", 1u << 16, 1u << 5, 0, 2},
        {"a bumper", 1u << 20, 0, 0, 4},
        {"jump to a position", 0, (1u << 9) | (1u << 1), 0, 11},
        {"the hint giver", 0, 1u << 1, 0, 9},
        {"push-pull with the press", 1u << 13, 1u << 5, 0, 1},
        {"push-pull without the press", 0, 1u << 5, 0, 0},
        {"the shop with the press", 1u << 13, 1u << 3, 0, 10},
        {"nothing", 0, 0, 0, 0},
    };
    for (const KCase& c : aCases)
    {
        h.m_u32Input = c.m_uInput;
        h.m_u32Action = c.m_uAction;
        h.m_u32Move = c.m_uMove;
        EXPECT_EQ(int(c.m_uAction0), int(h.ChooseSpecialAction(0))) << c.m_pName;
    }
    // The bumper ride ends at the class-3 speed, the boosted first hero's
    // at its class-4 speed.
    h.m_u32Move = 0;
    h.m_u32Input = 10u << 25;
    struct KRide
    {
        float m_fSpeed;
        bool m_bBoosted;
        std::uint8_t m_uAction;
    };
    const KRide aRides[] = {{2.5f, false, 0}, {2.5f, true, 0}, {3.5f, false, 4},
                            {3.5f, true, 0},  {4.5f, true, 4},  {4.5f, false, 4}};
    for (const KRide& r : aRides)
    {
        h.m_fSpeed = r.m_fSpeed;
        h.m_u32Move = r.m_bBoosted ? 1u << 2 : 0u;
        EXPECT_EQ(int(r.m_uAction), int(h.ChooseSpecialAction(4))) << r.m_fSpeed << " " << r.m_bBoosted;
    }
}

namespace
{
float s_fFightTestFactor = 1.0f;
float s_fFightTestCooldown = -1.0f;

// A collision volume of a kind (and kind mask) owned by a_pOwner.
std::unique_ptr<CKBoundingSphere> FightVolume(IKBaseClass* a_pOwner, std::uint8_t a_uKind, std::uint16_t a_uMask = 0)
{
    auto p = std::make_unique<CKBoundingSphere>();
    p->m_pOwner = a_pOwner;
    p->m_uKindCode = a_uKind;
    p->m_uKindMask = a_uMask;
    return p;
}
} // namespace

// The attacker's answer to the damage query (a call of the hit, inside the
// contact walk) destroys the hero: the hit touches nothing of it after and
// says so, so that the walk ends; an answer that leaves it takes the hit.
TEST_F(IKHkTrioFightTest, AnAttackersAnswerThatDestroysTheHeroEndsTheHit)
{
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    KFightEnemy& e = m_aEnemies[0];
    e.m_u8Damage = 2;
    for (const bool bDestroy : {false, true})
    {
        SCOPED_TRACE(bDestroy ? "destroyed" : "kept");
        pPlayer->m_u8Health = 30;
        pPlayer->m_u8Hearts = 6;
        IKHkTrio* pHero = m_pHero;
        pHero->m_fDamageCooldown = -1.0f;
        e.m_fnOnMessage = [&](int a_iMessage)
        {
            if (a_iMessage != 0x0C0A || !bDestroy)
                return;
            m_oTrio.m_apHero[0] = nullptr;
            m_pHero = nullptr;
            pHero->m_pGroup = nullptr;
            pHero->m_pNode = nullptr;
            pHero->Clear();
            oGetLegacyFactory()->Destroy(pHero);
        };
        EXPECT_EQ(bDestroy ? IKHkTrio::EHitAnswer::HeroGone : IKHkTrio::EHitAnswer::Taken,
                  pHero->HitBy(&e, {}, nullptr, false));
        // Destroyed: the damage was not dealt.
        EXPECT_EQ(bDestroy ? 30 : 28, int(pPlayer->m_u8Health));
        e.m_fnOnMessage = nullptr;
    }
}

TEST_F(IKHkTrioFightTest, HitsHurtOnlyTheLeaderOncePerAttackerWithinItsMemoryAndOutsideTheCooldown)
{
    KGetSceneGameLayer().m_pfnHeroDamageFactor = [] { return s_fFightTestFactor; };
    KGetSceneGameLayer().m_pfnHeroDamageCooldown = [] { return s_fFightTestCooldown; };
    IKHkTrio& h = *m_pHero;
    h.m_fAttackerMemory = 0.5f;
    KFightEnemy& e = m_aEnemies[0];
    e.m_u8Damage = 2;
    std::unique_ptr<CKBoundingSphere> apObjects[6];
    for (auto& p : apObjects)
        p = FightVolume(&e, 2);
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    struct KHit
    {
        const char* m_pName;
        int m_iObject; // -1: no object
        bool m_bGuard, m_bFollower;
        float m_fFactor, m_fCooldownBefore, m_fWait;
        int m_iLost;
    };
    const KHit aHits[] = {
        {"a follower is never hurt", 0, false, true, 1.0f, -1.0f, 0.0f, 0},
        {"the leader loses the damage", -1, false, false, 1.0f, -1.0f, 0.0f, 2},
        {"at least one point", -1, false, false, 0.3f, -1.0f, 0.0f, 1},
        {"the factor floors", -1, false, false, 1.6f, -1.0f, 0.0f, 3},
        {"guarded: a first hit", 0, true, false, 1.0f, -1.0f, 0.0f, 2},
        {"guarded: the same object again", 0, true, false, 1.0f, -1.0f, 0.1f, 0},
        {"guarded: once the memory has passed", 0, true, false, 1.0f, -1.0f, 0.6f, 2},
        {"guarded: other objects fill the slots", 1, true, false, 1.0f, -1.0f, 0.0f, 2},
        {"slot 3", 2, true, false, 1.0f, -1.0f, 0.0f, 2},
        {"slot 2", 3, true, false, 1.0f, -1.0f, 0.0f, 2},
        {"slot 1", 4, true, false, 1.0f, -1.0f, 0.0f, 2},
        {"no slot free", 5, true, false, 1.0f, -1.0f, 0.0f, 0},
        {"in the cooldown", -1, false, false, 1.0f, 0.0f, 0.0f, 0},
    };
    for (const KHit& c : aHits)
    {
        // Frames are at most 0.1 s long.
        for (float w = c.m_fWait; w > 0.0f; w -= 0.1f)
        {
            s_fFightTestStep = std::min(w, 0.1f);
            Frame();
        }
        pPlayer->m_u8Health = 30;
        pPlayer->m_u8Hearts = 6;
        s_fFightTestFactor = c.m_fFactor;
        h.m_fDamageCooldown = c.m_fCooldownBefore;
        h.m_u8Control = c.m_bFollower ? 1 : 0;
        h.m_u32Fight = 0;
        e.m_u8LeaderSeen = 255;
        EXPECT_EQ(IKHkTrio::EHitAnswer::Taken, h.HitBy(&e, {}, c.m_iObject < 0 ? nullptr : apObjects[c.m_iObject].get(), c.m_bGuard)) << c.m_pName;
        EXPECT_EQ(30 - c.m_iLost, int(pPlayer->m_u8Health)) << c.m_pName;
        EXPECT_EQ(c.m_bFollower ? 0 : 1, int(e.m_u8LeaderSeen)) << c.m_pName;
        const bool bMarked = !c.m_bFollower && c.m_iLost + int(c.m_fCooldownBefore == 0.0f) > 0;
        EXPECT_EQ(bMarked, (h.m_u32Fight & (1u << 10)) != 0) << c.m_pName;
    }
    // Refused: sliding down steep ground, buttons ignored, an object of
    // another kind without bits 7 or 8; the kind mask's bit 8 admits one.
    h.m_u8Control = 0;
    auto pBody = FightVolume(&e, 1);
    auto pMarked = FightVolume(&e, 1, 1u << 8);
    h.m_fDamageCooldown = -1.0f;
    h.m_u32Move = 1u << 7;
    EXPECT_EQ(IKHkTrio::EHitAnswer::Refused, h.HitBy(&e, {}, nullptr, false));
    h.m_u32Move = 1u << 12;
    EXPECT_EQ(IKHkTrio::EHitAnswer::Refused, h.HitBy(&e, {}, nullptr, false));
    h.m_u32Move = 0;
    EXPECT_EQ(IKHkTrio::EHitAnswer::Refused, h.HitBy(&e, {}, pBody.get(), false));
    EXPECT_EQ(IKHkTrio::EHitAnswer::Taken, h.HitBy(&e, {}, pMarked.get(), false));
    // A push knocks any hero back from the point.
    e.m_u8Damage = 0;
    e.m_u32Push = 3;
    h.m_u8Control = 1;
    h.m_vPosition = {};
    EXPECT_EQ(IKHkTrio::EHitAnswer::Taken, h.HitBy(&e, {0.0f, 0.0f, 1.0f}, nullptr, false));
    EXPECT_EQ(3u, (h.m_u32Move >> 17) & 7u);
    EXPECT_FLOAT_EQ(-1.0f, h.m_vPushDir.z);
    EXPECT_FLOAT_EQ(30.0f, h.m_fPushSpeed);
}

TEST_F(IKHkTrioFightTest, MessagesAnswerAndUnknownOnesChangeNothing)
{
    IKHkTrio& h = *m_pHero;
    // The ground query: a null out pointer is refused with 2.
    EXPECT_EQ(2, h.OnMessage(0x0B00, nullptr));
    CGround oGround;
    h.m_oGround.m_pMesh = &oGround;
    h.m_oGround.m_iState = CSGroundContact::OnSurface;
    ICollisionMesh* pOut = nullptr;
    EXPECT_EQ(0, h.OnMessage(0x0B00, &pOut));
    EXPECT_EQ(&oGround, pOut);
    h.m_u32Air = 1;
    EXPECT_EQ(0, h.OnMessage(0x0B00, &pOut));
    EXPECT_EQ(nullptr, pOut);
    h.m_u32Air = 1u << 29;
    pOut = &oGround;
    EXPECT_EQ(0, h.OnMessage(0x0B00, &pOut));
    EXPECT_EQ(nullptr, pOut);
    h.m_u32Air = 0;
    h.m_oGround = CSGroundContact{};

    for (int iMessage : {0x0000, 0x0901, 0x0B01, 0x4C99, 0x5139, 0xFFFF, 0x2345})
    {
        h.m_u32Air = 0x11u;
        h.m_u32Move = 0x22u;
        h.m_u32Fight = 0x33u;
        h.m_u32Input = 0x44u;
        h.m_u32Action = 0x55u;
        h.m_u32Misc = 0x66u & ~(1u << 2);
        std::uint32_t uWord = 7;
        EXPECT_EQ(1, h.OnMessage(iMessage, &uWord)) << std::hex << iMessage;
        EXPECT_EQ(7u, uWord);
        EXPECT_EQ(0x11u, h.m_u32Air);
        EXPECT_EQ(0x22u, h.m_u32Move);
        EXPECT_EQ(0x33u, h.m_u32Fight);
        EXPECT_EQ(0x44u, h.m_u32Input);
        EXPECT_EQ(0x55u, h.m_u32Action);
    }
    // Events that set bits.
    struct KEvent
    {
        int m_iMessage;
        std::uint32_t IKHkTrio::*m_pWord;
        std::uint32_t m_uBit;
    };
    const KEvent aEvents[] = {{0x0902, &IKHkTrio::m_u32Input, 1u << 23}, {0x512D, &IKHkTrio::m_u32Input, 1u << 24},
                              {0x4603, &IKHkTrio::m_u32Move, 1u << 11}, {0x4C1D, &IKHkTrio::m_u32Misc, 1u << 3},
                              {0x4C0E, &IKHkTrio::m_u32Move, 1u << 11}};
    for (const KEvent& r : aEvents)
    {
        h.m_u32Input = h.m_u32Move = h.m_u32Misc = 0;
        EXPECT_EQ(0, h.OnMessage(r.m_iMessage, nullptr)) << std::hex << r.m_iMessage;
        EXPECT_EQ(r.m_uBit, h.*r.m_pWord) << std::hex << r.m_iMessage;
    }
    // The leader's landed hit counts for the combo.
    const std::uint32_t uHits = m_oManager.m_u32HitCount;
    h.m_u32Fight = 2u << 16;
    h.OnMessage(0x4C0E, nullptr);
    EXPECT_EQ(uHits + 1, m_oManager.m_u32HitCount);
    // 0x0C0F clears input bit 16; the push-pull offer is stored.
    h.m_u32Input = 1u << 16;
    EXPECT_EQ(0, h.OnMessage(0x0C0F, nullptr));
    EXPECT_EQ(0u, h.m_u32Input);
    KHeroPushPullOffer oOffer{m_apEnemyNodes[0].get(), &m_aEnemies[1], 2};
    EXPECT_EQ(0, h.OnMessage(0x0900, &oOffer));
    EXPECT_EQ(&m_aEnemies[1], h.m_pPushObject);
    EXPECT_EQ(2u, h.m_u32PushDirs);
    EXPECT_NE(0u, h.m_u32Action & (1u << 5));
    EXPECT_EQ(2, h.OnMessage(0x0900, nullptr));
}

TEST_F(IKHkTrioFightTest, PostureQueryFollowsTheFightPhase)
{
    IKHkTrio& h = *m_pHero;
    const std::pair<int, std::uint32_t> aPhases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {8, 5}, {12, 4},
                                                    {15, 6}, {35, 3}, {38, 3}, {20, 0}};
    for (const auto& r : aPhases)
    {
        h.m_u32Fight = std::uint32_t(r.first) << 16;
        std::uint32_t u = 99;
        EXPECT_EQ(0, h.OnMessage(0x4601, &u));
        EXPECT_EQ(r.second, u) << r.first;
    }
    // Boosted outside phases 12 and 15: 3.
    h.m_u32Move = 1u << 2;
    h.m_u32Fight = 1u << 16;
    std::uint32_t u = 0;
    h.OnMessage(0x4601, &u);
    EXPECT_EQ(3u, u);
    EXPECT_EQ(2, h.OnMessage(0x4601, nullptr));
}

TEST_F(IKHkTrioFightTest, CollisionPairsHitThroughTheReceiverAndChangeNothingAfterDeath)
{
    KGetSceneGameLayer().m_pfnHeroDamageFactor = [] { return 1.0f; };
    KGetSceneGameLayer().m_pfnHeroDamageCooldown = [] { return -1.0f; };
    IKHkTrio& h = *m_pHero;
    KFightEnemy& e = m_aEnemies[0];
    e.m_u8Damage = 1;
    auto pReceiver = FightVolume(&h, 3);
    auto pPunchZone = FightVolume(&h, 2);
    auto pWeapon = FightVolume(&e, 2);
    CSCollisionPair oHit, oPunch;
    oHit.m_pFirst = pWeapon.get();
    oHit.m_pSecond = pReceiver.get();
    oPunch.m_pFirst = pPunchZone.get();
    oPunch.m_pSecond = pWeapon.get();
    CSPairContactLink oPunchLink{nullptr, &oPunch};
    CSPairContactLink oHitLink{&oPunchLink, &oHit};
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    struct KCase
    {
        const char* m_pName;
        std::uint32_t m_uMisc, m_uTrack;
        int m_iAnswer, m_iLost;
        bool m_bPunch;
    };
    const KCase aCases[] = {
        {"alive", 0, 0, 0, 1, true},
        {"dead", 1u << 2, 0, 1, 0, false},
        {"tracker bit 3", 0, 1u << 3, 1, 0, false},
    };
    for (const KCase& c : aCases)
    {
        pPlayer->m_u8Health = 10;
        h.m_u32Misc = c.m_uMisc;
        h.m_uTrackFlags = c.m_uTrack;
        h.m_u32Fight = 8u << 16;
        h.m_u32Action = 0;
        h.m_fDamageCooldown = -1.0f;
        EXPECT_EQ(c.m_iAnswer, h.OnMessage(0x0300, &oHitLink)) << c.m_pName;
        EXPECT_EQ(10 - c.m_iLost, int(pPlayer->m_u8Health)) << c.m_pName;
        EXPECT_EQ(c.m_bPunch, (h.m_u32Action & (1u << 22)) != 0) << c.m_pName;
    }
}

namespace
{
std::vector<std::string> FightGroupMessages()
{
    std::vector<std::string> v;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Trio.OnMessage(", 0) == 0)
            v.push_back(r.substr(15, 6));
    return v;
}
} // namespace

TEST_F(IKHkTrioFightTest, PushPullMovesByTheSticksAngleToTheHandHoldAndItsAllowedWays)
{
    IKHkTrio& h = *m_pHero;
    h.BuildSpecialStates();
    KFightEnemy& rBlock = m_aEnemies[1];
    Place(*m_apEnemyNodes[0], 0.0f, 0.0f, 0.0f);
    const GfxVector3 f = m_apEnemyNodes[0]->GetAt();
    const float fForward = std::atan2(f.z, f.x);
    h.m_pPushHandle = m_apEnemyNodes[0].get();
    h.m_pPushObject = &rBlock;
    h.m_fBlockPushSpeed = 2.0f;
    h.m_fBlockPushScale = 1.5f;
    constexpr float Pi = 3.1415927f;
    struct KCase
    {
        const char* m_pName;
        float m_fAngle; // of the stick from the hand-hold's forward axis
        std::uint32_t m_uWays;
        float m_fSpeed;
    };
    // a = pi - the angle: along the axis pushes, against it pulls.
    const KCase aCases[] = {
        {"along: a push", 0.0f, 3, 3.0f},
        {"against: a pull", Pi, 3, -3.0f},
        {"a right angle: nothing", Pi / 2.0f, 3, 0.0f},
        {"just within pi/16: nothing", Pi / 2.0f - 0.9f * Pi / 16.0f, 3, 0.0f},
        {"just within pi/16 the other way", Pi / 2.0f + 0.9f * Pi / 16.0f, 3, 0.0f},
        {"just past pi/16: a push", Pi / 2.0f - 1.1f * Pi / 16.0f, 3, 3.0f},
        {"just past pi/16: a pull", Pi / 2.0f + 1.1f * Pi / 16.0f, 3, -3.0f},
        {"a pull where only pushing is allowed", Pi, 1, 0.0f},
        {"a push where only pulling is allowed", 0.0f, 2, 0.0f},
        {"a pull where only pulling is allowed", Pi, 2, -3.0f},
    };
    for (const KCase& c : aCases)
    {
        h.m_u32PushDirs = c.m_uWays;
        h.m_u32Input = 3u << 25;
        h.m_u32Action = 0;
        h.m_fPushStored = 0.0f;
        rBlock.m_fLastStep = 0.0f;
        const float a = fForward + c.m_fAngle;
        h.m_vStick = {std::cos(a), 0.0f, std::sin(a)};
        h.RunSpecialState(1, CKStateTable::PhaseUpdate, 1);
        EXPECT_NEAR(c.m_fSpeed * 0.02f, rBlock.m_fLastStep, 1e-6f) << c.m_pName;
        EXPECT_NEAR(c.m_fSpeed, h.m_fPushStored, 1e-6f) << c.m_pName;
    }
    // A held push keeps the stored speed whatever the stick.
    h.m_u32Action = 1u << 6;
    h.m_fPushStored = -3.0f;
    h.m_vStick = {};
    h.RunSpecialState(1, CKStateTable::PhaseUpdate, 1);
    EXPECT_NEAR(-0.06f, rBlock.m_fLastStep, 1e-6f);
}

TEST_F(IKHkTrioFightTest, AHeroThatCannotReachTheHandHoldInTimeStopsFacesItAndStillLinesUp)
{
    IKHkTrio& h = *m_pHero;
    h.BuildSpecialStates();
    KFightEnemy& rBlock = m_aEnemies[1];
    Place(*m_apEnemyNodes[0], 5.0f, 0.0f, 0.0f);
    h.m_pPushHandle = m_apEnemyNodes[0].get();
    h.m_pPushObject = &rBlock;
    h.m_fApproachRange = 1.0f;
    h.m_fApproachTime = 0.5f;
    h.m_fApproachAngle = 5.0f;
    h.m_vPosition = {};
    h.m_fHeading = 3.0f;
    h.m_oSpecialStates.m_uCurrent = CKStateTable::NoState;
    h.RunSpecialStates(1);
    EXPECT_EQ(1, h.GetSpecialPhase()) << "farther than the range: a walk-up";
    // The hero never moves here: the walk-up asks distance / time left.
    Frame();
    h.RunSpecialStates(1);
    EXPECT_NEAR(5.0f / (0.5f - 0.02f), h.m_fTargetSpeed, 0.05f);
    EXPECT_NEAR(0.0f, h.m_fTargetHeading, 1e-5f);
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        h.RunSpecialStates(1);
    }
    EXPECT_EQ(2, h.GetSpecialPhase()) << "the time is over: lining up";
    EXPECT_FLOAT_EQ(0.0f, h.m_fTargetSpeed);
    const GfxVector3 f = m_apEnemyNodes[0]->GetAt();
    const float fPoint = h.GetHeading({f.x, f.y, f.z});
    EXPECT_NEAR(fPoint, h.m_fTargetHeading, 1e-5f);
    EXPECT_EQ(0, rBlock.Count(0x0901));
    // Once turned to the point's way the hero takes hold.
    h.m_fHeading = fPoint;
    h.RunSpecialStates(1);
    EXPECT_EQ(3, h.GetSpecialPhase());
    EXPECT_EQ(1, rBlock.Count(0x0901, 1));
    EXPECT_NE(0u, h.m_u32Air & (1u << 25));
    // Leaving lets go.
    h.RunSpecialStates(0);
    EXPECT_EQ(1, rBlock.Count(0x0901, 0));
    EXPECT_EQ(0u, h.m_u32Air & (1u << 25));
}

TEST_F(IKHkTrioFightTest, TheTalkStartsWhereTheHeroStandsAfterTenSeconds)
{
    IKHkTrio& h = *m_pHero;
    h.BuildSpecialStates();
    KFightEnemy& rCharacter = m_aEnemies[0];
    h.m_oHintTalk.m_pCharacter = &rCharacter;
    h.m_oHintTalk.m_vFirstPos = {20.0f, 0.0f, 0.0f};
    h.m_oHintTalk.m_vSecondPos = {20.0f, 0.0f, 2.0f};
    h.m_fArriveRadius = 0.5f;
    h.m_oSpecialStates.m_uCurrent = CKStateTable::NoState;
    KTakeRecordedCalls();
    h.RunSpecialStates(9);
    EXPECT_EQ(19, h.GetSpecialPhase());
    EXPECT_EQ(1, rCharacter.Count(0x5139));
    const std::vector<std::string> vSent = FightGroupMessages();
    EXPECT_NE(vSent.end(), std::find(vSent.begin(), vSent.end(), "0x48BA"));
    s_fFightTestStep = 0.1f;
    for (int i = 0; i < 99; ++i)
    {
        Frame();
        h.RunSpecialStates(9);
    }
    EXPECT_EQ(19, h.GetSpecialPhase()) << "9.9 s: still walking";
    EXPECT_EQ(0, rCharacter.Count(0x5120));
    Frame();
    Frame();
    h.RunSpecialStates(9);
    EXPECT_EQ(20, h.GetSpecialPhase());
    EXPECT_EQ(1, rCharacter.Count(0x5120));
    Frame();
    h.RunSpecialStates(9);
    EXPECT_EQ(1, rCharacter.Count(0x5120)) << "once";
    // Leaving clears the offer bits.
    h.m_u32Action = (1u << 1) | (1u << 2);
    h.RunSpecialStates(0);
    EXPECT_EQ(0u, h.m_u32Action & 6u);
}

TEST_F(IKHkTrioFightTest, TheTrioCatapultMakesTheOthersWaitAfterSeventeenSecondsAndAnEmptySeatSeatsNobody)
{
    IKHkTrio& h = *m_pHero;
    IKHkTrio& rTracker = *m_pOther;
    h.BuildSpecialStates();
    rTracker.BuildTrackerStates();
    rTracker.m_u8Control = 1;
    rTracker.m_oTrackerStates.m_uCurrent = 0;
    m_pDog = MakeHero<CKHkWuffel>(2);
    ASSERT_NE(nullptr, m_pDog);
    m_pDog->BuildTrackerStates();
    m_pDog->m_u8Control = 1;
    m_pDog->m_oTrackerStates.m_uCurrent = 0;
    KFightEnemy& rCatapult = m_aEnemies[0];
    // Seats for the two human heroes; the dog's is left empty.
    rCatapult.m_apSeats[0] = m_apEnemyNodes[1].get();
    rCatapult.m_apSeats[1] = m_apEnemyNodes[2].get();
    Place(*m_apEnemyNodes[1], 3.0f, 0.0f, 0.0f);
    Place(*m_apEnemyNodes[2], 3.0f, 0.0f, 1.0f);
    h.m_pTrioCatapult = &rCatapult;
    h.m_oSpecialStates.m_uCurrent = CKStateTable::NoState;
    KTakeRecordedCalls();
    h.RunSpecialStates(13);
    EXPECT_EQ(26, h.GetSpecialPhase());
    EXPECT_EQ(m_apEnemyNodes[1].get(), h.m_apSeats[0]);
    EXPECT_FLOAT_EQ(3.0f, h.m_vTrackGoal.x);
    std::vector<std::string> vSent = FightGroupMessages();
    EXPECT_NE(vSent.end(), std::find(vSent.begin(), vSent.end(), "0x4804")) << "the tracker's seat";
    EXPECT_EQ(vSent.end(), std::find(vSent.begin(), vSent.end(), "0x4879")) << "no seat for the third hero";
    s_fFightTestStep = 0.1f;
    for (int i = 0; i < 169; ++i)
    {
        Frame();
        h.RunSpecialStates(13);
    }
    EXPECT_NE(3, int(rTracker.m_oTrackerStates.m_uCurrent)) << "16.9 s";
    Frame();
    Frame();
    h.RunSpecialStates(13);
    EXPECT_EQ(3, int(rTracker.m_oTrackerStates.m_uCurrent));
    EXPECT_EQ(3, int(rTracker.m_u8TrackerRequest));
    EXPECT_EQ(3, int(m_pDog->m_oTrackerStates.m_uCurrent));
    EXPECT_EQ(27, h.GetSpecialPhase());
    // Both wait: the catapult is loaded, the seated heroes attached to their
    // seats and the seatless dog left alone.
    h.RunSpecialStates(13);
    EXPECT_EQ(28, h.GetSpecialPhase());
    EXPECT_EQ(1, rCatapult.Count(0x5132));
    EXPECT_NE(0u, h.m_u32Air & (1u << 29));
    EXPECT_NE(0u, rTracker.m_u32Air & (1u << 29));
    EXPECT_EQ(0u, m_pDog->m_u32Air & (1u << 29));
    EXPECT_FLOAT_EQ(3.0f, rTracker.m_vPosition.x) << "a waiting tracker takes its seat";
    // Fired and landed: the seated heroes fly and come down.
    h.m_u32Action |= 1u << 15;
    h.RunSpecialStates(13);
    EXPECT_EQ(29, h.GetSpecialPhase());
    EXPECT_NE(0u, rTracker.m_u32Action & (1u << 13));
    EXPECT_EQ(0u, m_pDog->m_u32Action & (1u << 13));
    EXPECT_EQ(3, h.GetAirState());
    EXPECT_EQ(2, rTracker.GetAirState());
    KTakeRecordedCalls();
    h.m_u32Action |= 1u << 16;
    h.RunSpecialStates(13);
    EXPECT_EQ(0u, h.m_u32Action & (1u << 13));
    vSent = FightGroupMessages();
    EXPECT_NE(vSent.end(), std::find(vSent.begin(), vSent.end(), "0x4803"));
    EXPECT_NE(vSent.end(), std::find(vSent.begin(), vSent.end(), "0x4878"));
    EXPECT_EQ(0, int(h.ChooseSpecialAction(13)));
    for (IKHkTrio* pHero : {m_pHero, m_pOther, m_pDog})
    {
        pHero->m_oTrackerStates.m_uCurrent = CKStateTable::NoState;
        if (pHero->m_pNode && pHero->m_pNode->m_pParent != m_pRoot.get())
        {
            pHero->m_pNode->m_pParent->RemoveChild(pHero->m_pNode);
            m_pRoot->AddChild(pHero->m_pNode);
        }
    }
}

TEST_F(IKHkTrioFightTest, DyingAsksForTheGameOverOnceTheAnimationEndsWithoutHealth)
{
    IKHkTrio& h = *m_pHero;
    h.BuildSpecialStates();
    CKTorvikPlayer* pPlayer = m_oManager.GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    h.m_u32Misc = 1u << 2;
    h.m_oSpecialStates.m_uCurrent = 0;
    h.RunSpecialStates(h.ChooseSpecialAction(0));
    EXPECT_EQ(14, int(h.m_oSpecialStates.m_uCurrent));
    EXPECT_EQ(30, h.GetSpecialPhase());
    struct KCase
    {
        std::uint8_t m_uHealth;
        bool m_bEnded;
        std::uint8_t m_uRequest;
    };
    for (const KCase& c : {KCase{0, false, 0}, KCase{3, true, 0}, KCase{0, true, 1}})
    {
        m_oManager.m_u8GameOverRequest = 0;
        pPlayer->m_u8Health = c.m_uHealth;
        h.m_u32Move = c.m_bEnded ? 1u << 14 : 0u;
        h.RunSpecialStates(14);
        EXPECT_EQ(int(c.m_uRequest), int(m_oManager.m_u8GameOverRequest)) << int(c.m_uHealth) << c.m_bEnded;
    }
}

namespace
{
// The two human heroes in a joint whirl (fight state 10): the first hero
// leads, the second follows in tracker state 0, each whirl a units from
// the origin on x; spin 0.2 s, whirl 1 s, the early flash 0.3 s before its
// end, flashes of 0.25 s.
void FightJointWhirl(KFightTrio& a_rTrio, IKHkTrio& a_rLeader, IKHkTrio& a_rFollower, float a_fApart)
{
    float* e = a_rTrio.m_afFollowTuning;
    e[0] = 0.2f;
    e[1] = 1.0f;
    e[2] = 1.0f;
    e[3] = 3.0f;
    e[4] = 1.0f;
    e[6] = 3.0f;
    e[8] = 1.5f;
    e[9] = 0.3f;
    e[10] = 10.0f;
    a_rTrio.m_afSpare3[0] = 0.25f;
    a_rTrio.m_afShakeAlt[0] = 0.5f;
    a_rTrio.m_afShakeAlt[1] = 0.25f;
    a_rLeader.m_vPosition = {-a_fApart, 0.0f, 0.0f};
    a_rFollower.m_vPosition = {a_fApart, 0.0f, 0.0f};
    a_rFollower.m_u8Control = 1;
    a_rFollower.m_oTrackerStates.m_uCurrent = 0;
    for (IKHkTrio* pHero : {&a_rLeader, &a_rFollower})
    {
        pHero->m_fFightLimitA = pHero->m_fFightLimitB = 0.5f;
        pHero->m_oFightStates.m_uCurrent = 0;
        pHero->RunFightStates(10);
    }
}
} // namespace

TEST_F(IKHkTrioFightTest, JointWhirlsThatNeverMeetBothEndInPhase36WithOneEarlyFlash)
{
    IKHkTrio& rLeader = *m_pHero;
    IKHkTrio& rFollower = *m_pOther;
    CKSrvCamera oCamera;
    oGetLegacyYellowPages()->SetCameraService(&oCamera);
    FightJointWhirl(m_oTrio, rLeader, rFollower, 10.0f);
    EXPECT_EQ(34, rLeader.GetFightPhase());
    EXPECT_EQ(34, rFollower.GetFightPhase());
    EXPECT_NE(0u, rFollower.m_u32Fight & (1u << 4)) << "a follower only marks its whirl";
    EXPECT_NE(0u, m_oTrio.m_uFxFlags & (1u << 5));
    EXPECT_NE(0u, oCamera.m_uFlags & CKSrvCamera::FlagShake);
    EXPECT_FLOAT_EQ(1.0f / 4.0f, oCamera.m_oShake.m_fFrequency) << "a period of 1 / 0.25 frames";
    std::vector<int> vLeaderPhases;
    for (int i = 0; i < 70; ++i)
    {
        Frame();
        for (IKHkTrio* pHero : {&rLeader, &rFollower})
            pHero->RunFightState(10, CKStateTable::PhaseUpdate, 10);
        vLeaderPhases.push_back(rLeader.GetFightPhase());
        EXPECT_EQ(0, rLeader.m_oWhirl.m_u8Met);
    }
    EXPECT_EQ(36, rLeader.GetFightPhase());
    EXPECT_EQ(36, rFollower.GetFightPhase());
    EXPECT_EQ(vLeaderPhases.end(), std::find(vLeaderPhases.begin(), vLeaderPhases.end(), 37)) << "no gathering";
    for (int iHero : {0, 1})
    {
        EXPECT_EQ(1, m_oTrio.Count(CKGrpTrio::EWhirlFx::StartFlash, iHero, 0.5f)) << "the early flash once: " << iHero;
        // The spin's end and the whirl's end flash with the normal time.
        EXPECT_EQ(2, m_oTrio.Count(CKGrpTrio::EWhirlFx::StartFlash, iHero, 0.25f)) << iHero;
    }
    // The chooser ends both in phase 36.
    EXPECT_EQ(0, int(rLeader.ChooseFightState(10)));
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}

TEST_F(IKHkTrioFightTest, MeetingWhirlsGatherOnThePlayersPressIntoTheGreatWhirl)
{
    IKHkTrio& rLeader = *m_pHero;
    IKHkTrio& rFollower = *m_pOther;
    FightJointWhirl(m_oTrio, rLeader, rFollower, 0.2f);
    for (int i = 0; i < 12 && rLeader.GetFightPhase() == 34; ++i)
    {
        Frame();
        for (IKHkTrio* pHero : {&rLeader, &rFollower})
            pHero->RunFightState(10, CKStateTable::PhaseUpdate, 10);
    }
    Frame();
    for (IKHkTrio* pHero : {&rLeader, &rFollower})
        pHero->RunFightState(10, CKStateTable::PhaseUpdate, 10);
    ASSERT_EQ(35, rLeader.GetFightPhase());
    EXPECT_EQ(1, rLeader.m_oWhirl.m_u8Met);
    EXPECT_EQ(1, rFollower.m_oWhirl.m_u8Met);
    EXPECT_EQ(1, m_oTrio.Count(CKGrpTrio::EWhirlFx::StartLightning, 1, 2.0f));
    // Without the press the whirls stay apart; the press gathers them.
    Frame();
    for (IKHkTrio* pHero : {&rLeader, &rFollower})
        pHero->RunFightState(10, CKStateTable::PhaseUpdate, 10);
    EXPECT_EQ(35, rLeader.GetFightPhase());
    rLeader.m_u32Input |= 1u << 4;
    Frame();
    for (IKHkTrio* pHero : {&rLeader, &rFollower})
        pHero->RunFightState(10, CKStateTable::PhaseUpdate, 10);
    EXPECT_EQ(37, rLeader.GetFightPhase());
    EXPECT_EQ(37, rFollower.GetFightPhase());
    EXPECT_NE(0u, m_oManager.GetCurrentPlayer()->m_uProgressB & (1u << 10)) << "fight notification 3";
    // The aura at its target: the great whirl, then its end.
    m_oTrio.m_fAuraScale = m_oTrio.m_fAuraTarget = 1.0f;
    for (int i = 0; i < 60 && rLeader.GetFightPhase() != 39; ++i)
    {
        Frame();
        for (IKHkTrio* pHero : {&rLeader, &rFollower})
            pHero->RunFightState(10, CKStateTable::PhaseUpdate, 10);
    }
    EXPECT_EQ(39, rLeader.GetFightPhase());
    EXPECT_EQ(38, rFollower.GetFightPhase() < 38 ? 0 : 38) << rFollower.GetFightPhase();
    EXPECT_EQ(0, int(rLeader.ChooseFightState(10)));
}

TEST_F(IKHkTrioFightTest, EndingAWhirlKeepsTheSharedEffectsWhileTheOtherHeroStillWhirls)
{
    IKHkTrio& rLeader = *m_pHero;
    IKHkTrio& rFollower = *m_pOther;
    CKSrvCamera oCamera;
    oGetLegacyYellowPages()->SetCameraService(&oCamera);
    FightJointWhirl(m_oTrio, rLeader, rFollower, 10.0f);
    // The follower leaves while the leader whirls on: the shake, the group's
    // flag and the filter stay.
    m_oTrio.m_vFx.clear();
    rFollower.RunFightStates(0);
    EXPECT_NE(0u, m_oTrio.m_uFxFlags & (1u << 5));
    EXPECT_NE(0u, oCamera.m_uFlags & CKSrvCamera::FlagShake);
    EXPECT_EQ(0, m_oTrio.Count(CKGrpTrio::EWhirlFx::FilterRestore));
    EXPECT_EQ(0u, rFollower.m_u32Fight & (1u << 4));
    // The leader leaves last: they go.
    rLeader.RunFightStates(0);
    EXPECT_EQ(0u, m_oTrio.m_uFxFlags & (1u << 5));
    EXPECT_EQ(0u, oCamera.m_uFlags & CKSrvCamera::FlagShake);
    EXPECT_EQ(0u, m_oTrio.m_u8Spare2Flags & (1u << 1));
    EXPECT_EQ(1, m_oTrio.Count(CKGrpTrio::EWhirlFx::FilterRestore));
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}

TEST_F(IKHkTrioFightTest, AWhirlShakeWithoutAPositivePeriodShakesEveryFrame)
{
    CKSrvCamera oCamera;
    oGetLegacyYellowPages()->SetCameraService(&oCamera);
    for (float fPeriod : {0.0f, -0.5f})
    {
        oCamera.m_uFlags = 0;
        oCamera.m_oShake = KCameraShake{};
        m_oTrio.m_afShakeAlt[1] = fPeriod;
        m_pHero->WhirlStart(false);
        EXPECT_FLOAT_EQ(1.0f, oCamera.m_oShake.m_fFrequency) << fPeriod;
    }
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}

TEST_F(IKHkTrioFightTest, TheLoneWhirlHitsEnemiesNearItsPointAndScattersTheirSquad)
{
    IKHkTrio& h = *m_pHero;
    float* e = m_oTrio.m_afFollowTuning;
    e[0] = 0.0f;
    e[1] = 10.0f;
    e[2] = 0.0f;
    e[4] = 1.0f;
    h.m_fFightLimitA = 0.1f;
    KFightEnemy& rNear = m_aEnemies[0];
    KFightEnemy& rDown = m_aEnemies[1];
    KFightEnemy& rFar = m_aEnemies[2];
    IKBaseClass* pSquad = &m_aEnemies[2];
    rNear.m_pSquad = rDown.m_pSquad = pSquad;
    rDown.m_uStatus = 1u | (1u << 22);
    Place(*m_apEnemyNodes[0], 0.5f, 0.0f, 0.0f);
    Place(*m_apEnemyNodes[1], 0.5f, 0.0f, 0.0f);
    Place(*m_apEnemyNodes[2], 5.0f, 0.0f, 0.0f);
    Enemies(3);
    h.m_vPosition = {};
    h.RunFightStates(9);
    for (int i = 0; i < 8; ++i)
    {
        Frame();
        h.RunFightState(9, CKStateTable::PhaseUpdate, 9);
    }
    EXPECT_EQ(35, h.GetFightPhase());
    EXPECT_EQ(8, rNear.Count(0x4C0D)) << "the spin of 0 s ended on entering";
    EXPECT_EQ(0, rDown.Count(0x4C0D)) << "down";
    EXPECT_EQ(0, rFar.Count(0x4C0D)) << "out of reach";
    // 0.1 s per hit and one enemy: the squad is scattered every sixth hit
    // time past the limit.
    ASSERT_FALSE(m_oTrio.m_vScatters.empty());
    EXPECT_EQ(pSquad, m_oTrio.m_vScatters[0].first);
    EXPECT_GE(m_oTrio.m_vScatters[0].second.y, 5.0f);
    EXPECT_LE(m_oTrio.m_vScatters[0].second.y, 8.0f);
}

TEST_F(IKHkTrioFightTest, TheFirstHerosSpringWindsUpAndLaunchesAndItsStrikeEndsWithClip92)
{
    IKHkTrio& h = *m_pHero;
    h.m_fHoldPhaseTime = 0.1f;
    h.m_fLeapSpeed = 12.0f;
    h.m_u32Input = 1u << 11;
    EXPECT_EQ(12, int(h.ChooseFightState(0)));
    h.m_u32Input = 0;
    h.RunFightStates(12);
    EXPECT_EQ(30, h.GetFightPhase());
    EXPECT_NE(0u, h.m_u32Fight & (1u << 15));
    // The wind-up lasts m_fHoldPhaseTime, or until a punch press.
    struct KCase
    {
        int m_iFrames;
        bool m_bPress;
        int m_iPhase;
    };
    for (const KCase& c : {KCase{3, false, 30}, KCase{3, true, 33}, KCase{6, false, 33}})
    {
        h.m_u32Fight = (30u << 16) | (1u << 15);
        h.m_fPhaseStartTime = h.Now();
        h.m_u32Move = c.m_bPress ? 1u << 5 : 0u;
        for (int i = 0; i < c.m_iFrames; ++i)
        {
            Frame();
            h.RunFightState(12, CKStateTable::PhaseUpdate, 12);
        }
        EXPECT_EQ(c.m_iPhase, h.GetFightPhase()) << c.m_iFrames << c.m_bPress;
    }
    // The end of the animation in phase 33 ends the state and launches.
    h.m_u32Move = 1u << 14;
    EXPECT_EQ(0, int(h.ChooseFightState(12)));
    h.RunFightStates(0);
    EXPECT_EQ(4, h.GetAirState());
    EXPECT_FLOAT_EQ(12.0f, h.m_fVerticalSpeed);
    EXPECT_EQ(0u, h.m_u32Fight & (1u << 15));
    EXPECT_EQ(0, h.GetFightPhase());
    // The group's flag 9 ends the spring at once.
    h.m_u32Move = 0;
    m_oTrio.m_uGroupFlags = 1u << 9;
    EXPECT_EQ(0, int(h.ChooseFightState(12)));
    m_oTrio.m_uGroupFlags = 0;
    // The strike: clip 92 to its end (none here: it ends at once).
    h.RunFightStates(13);
    EXPECT_EQ(0, int(h.m_oFightStates.m_uCurrent));
}

TEST_F(IKHkTrioFightTest, TheDogsBiteRunRunsUpLeapsBitesAndLetsGo)
{
    m_pDog = MakeHero<CKHkWuffel>(2);
    ASSERT_NE(nullptr, m_pDog);
    auto& rDog = static_cast<CKHkWuffel&>(*m_pDog);
    rDog.m_u8Control = 1;
    rDog.m_fBiteLeapDistance = 1.0f;
    rDog.m_fBiteLeapTime = 0.05f;
    KFightEnemy& e = m_aEnemies[0];
    Place(*m_apEnemyNodes[0], 3.0f, 0.0f, 0.0f);
    rDog.m_pTarget = &e;
    rDog.m_oTrackerStates.m_uCurrent = 6;
    EXPECT_EQ(14, int(rDog.ChooseFightState(0)));
    rDog.RunFightStates(14);
    EXPECT_EQ(40, rDog.GetFightPhase());
    EXPECT_FLOAT_EQ(3.0f, rDog.m_fTargetSpeed) << "the run speed";
    rDog.m_vPosition = {2.5f, 0.0f, 0.0f};
    rDog.RunFightState(14, CKStateTable::PhaseUpdate, 14);
    EXPECT_EQ(41, rDog.GetFightPhase());
    for (int i = 0; i < 4; ++i)
    {
        Frame();
        rDog.RunFightState(14, CKStateTable::PhaseUpdate, 14);
    }
    EXPECT_EQ(42, rDog.GetFightPhase());
    rDog.m_u32Move = 1u << 14;
    rDog.RunFightState(14, CKStateTable::PhaseUpdate, 14);
    EXPECT_EQ(43, rDog.GetFightPhase());
    EXPECT_EQ(&e, rDog.m_pTarget) << "holding on";
    int iAnswer = 14;
    for (int i = 0; i < 4 && iAnswer == 14; ++i)
    {
        Frame();
        iAnswer = rDog.RunFightState(14, CKStateTable::PhaseUpdate, 14);
    }
    EXPECT_EQ(0, iAnswer);
    EXPECT_EQ(nullptr, rDog.m_pTarget);
    EXPECT_EQ(1, e.Count(0x4C00, 0));
    rDog.m_oTrackerStates.m_uCurrent = CKStateTable::NoState;
}

TEST_F(IKHkTrioFightTest, EndingAFightMoveFreesTheCameraTheFollowerAndTheCarrier)
{
    IKHkTrio& h = *m_pOther;
    CKSrvCamera oCamera;
    oGetLegacyYellowPages()->SetCameraService(&oCamera);
    h.m_u8Control = 1;
    h.m_fLeapSpeed = 9.0f;
    for (int iPhase : {8, 33})
    {
        oCamera.m_uFlags = CKSrvCamera::FlagShake | (3u << 28);
        h.m_u32Fight = (std::uint32_t(iPhase) << 16) | (1u << 15) | (1u << 4);
        h.m_u32Air = 1u << 29;
        h.m_fVerticalSpeed = 0.0f;
        h.EndFightMove();
        EXPECT_EQ(0u, oCamera.m_uFlags & (3u << 28)) << iPhase;
        EXPECT_EQ(iPhase == 33, (oCamera.m_uFlags & CKSrvCamera::FlagShake) != 0) << iPhase;
        EXPECT_EQ(0u, h.m_u32Fight & ((1u << 15) | (1u << 4))) << iPhase;
        EXPECT_EQ(0u, h.m_u32Air & (1u << 29)) << iPhase;
        EXPECT_FLOAT_EQ(iPhase == 33 ? 9.0f : 0.0f, h.m_fVerticalSpeed) << iPhase;
    }
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}
