#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "../KFrameworkTestHelpers.h"
#include "../KMecaTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The game manager of the game, its level objects set by hand.
class KEnemyTestManager : public CKTorvikGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// A squad that counts its updates and zone tests.
class KCountingSquad : public CKGrpSquad
{
public:
    void Update(IKTime* a_pTime) override
    {
        ++m_iUpdates;
        CKGrpSquad::Update(a_pTime);
    }
    ESight CheckVisibility() override
    {
        ++m_iZoneTests;
        return CKGrpSquad::CheckVisibility();
    }
    int m_iUpdates = 0;
    int m_iZoneTests = 0;
};

class KEnemyGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pEngine = std::make_unique<GfxStartedEngine>();
        m_pLeader = std::make_unique<KTrioTestLeader>(m_oHeroes);
        m_oManager.SetLevelObject(1, &m_oHeroes);
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oGroup.m_pFirstChild = &m_oSquad;
        m_oSquad.m_pNextGroup = &m_oOther;
        m_oLife.m_pGroup = &m_oGroup;
        m_oSquad.m_oZone2.SetFromCentre({10, 0, 0}, {2, 2, 2});
        CSSquadPool oPool;
        oPool.m_i16Max = 4;
        oPool.m_u16Taken = 1;
        m_oSquad.m_vPools = {oPool};
        m_oSquad.m_u8SquadState = 255;
        // Never rebuilt from its initial counts on activation.
        m_oSquad.m_fStartTime = -1.0f;
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_pLeader.reset();
        m_pEngine.reset();
    }

    KEnemyTestManager m_oManager;
    CKGrpTrio m_oHeroes;
    std::unique_ptr<GfxStartedEngine> m_pEngine;
    std::unique_ptr<KTrioTestLeader> m_pLeader;
    CKGrpEnemy m_oGroup;
    KCountingSquad m_oSquad;
    KFwGroup m_oOther;
    CKGrpEnemyLife m_oLife;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KEnemyGroupTest, ASquadIsUpdatedInsideItsBoxOrWhileInPlayOtherwiseItWaits)
{
    struct SCase
    {
        const char* m_pName;
        KV3d m_vHero;
        bool m_bInPlay, m_bSuspended;
        int m_iUpdates, m_iZoneTests;
        float m_fIdle;
    };
    const SCase aCases[] = {{"inside", {10, 0, 1}, false, false, 1, 0, 0.0f},
                            {"on the box's face", {12, 2, -2}, false, false, 1, 0, 0.0f},
                            {"outside in play", {20, 0, 0}, true, false, 1, 1, 0.0f},
                            {"outside", {20, 0, 0}, false, false, 0, 0, 0.02f},
                            {"suspended inside", {10, 0, 0}, false, true, 0, 0, 0.0f},
                            {"suspended in play", {20, 0, 0}, true, true, 0, 0, 0.0f}};
    for (const SCase& r : aCases)
    {
        KTrioPlaceLeader(m_oHeroes, r.m_vHero);
        m_oSquad.m_iUpdates = m_oSquad.m_iZoneTests = 0;
        m_oSquad.m_fIdleTime = 0.0f;
        m_oSquad.m_u16SquadFlags = r.m_bInPlay ? CKGrpSquad::FlagInPlay : 0;
        m_oGroup.m_u32Flags = r.m_bSuspended ? CKGrpEnemy::FlagSuspended : 0;
        m_oManager.m_u32EnemiesToBeat = 99;
        m_oLife.Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(r.m_iUpdates, m_oSquad.m_iUpdates) << r.m_pName;
        EXPECT_EQ(r.m_iZoneTests, m_oSquad.m_iZoneTests) << r.m_pName;
        EXPECT_FLOAT_EQ(r.m_fIdle, m_oSquad.m_fIdleTime) << r.m_pName;
        // The count to beat holds even while suspended: 4 - 1 left.
        EXPECT_EQ(3u, m_oManager.m_u32EnemiesToBeat) << r.m_pName;
    }
}

TEST_F(KEnemyGroupTest, StartUnfreezesTheGroupAndEverySquadAndStartsThem)
{
    m_oGroup.m_u32Flags = CKGrpEnemy::FlagSuspended | 1u;
    m_oSquad.m_u16SquadFlags = 0xFFFF;
    m_oSquad.m_u8StartByte = 3;
    m_oLife.Start();
    EXPECT_EQ(1u, m_oGroup.m_u32Flags);
    EXPECT_EQ(0xFFFF & ~CKGrpSquad::FlagFrozen, m_oSquad.m_u16SquadFlags);
    EXPECT_EQ(254, m_oSquad.m_u8SquadState);
    EXPECT_EQ(3, m_oSquad.m_u8PendingStart);
}

TEST_F(KEnemyGroupTest, FreezingMarksTheGroupAndEverySquadAndMarkingReachesEveryChild)
{
    m_oGroup.SetFrozen(true);
    EXPECT_NE(0u, m_oGroup.m_u32Flags & CKGrpEnemy::FlagSuspended);
    EXPECT_NE(0, m_oSquad.m_u16SquadFlags & CKGrpSquad::FlagFrozen);
    EXPECT_TRUE(m_oSquad.IsFrozen());
    // Frozen: no squad is updated, the count still comes in.
    KTrioPlaceLeader(m_oHeroes, {10, 0, 0});
    m_oManager.m_u32EnemiesToBeat = 99;
    m_oLife.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(0, m_oSquad.m_iUpdates);
    EXPECT_EQ(3u, m_oManager.m_u32EnemiesToBeat);
    m_oGroup.SetFrozen(false);
    EXPECT_EQ(0u, m_oGroup.m_u32Flags & CKGrpEnemy::FlagSuspended);
    EXPECT_EQ(0, m_oSquad.m_u16SquadFlags & CKGrpSquad::FlagFrozen);
    m_oGroup.MarkChildren(true);
    EXPECT_NE(0u, m_oSquad.m_u32Flags & CKGrpEnemy::FlagMark);
    EXPECT_NE(0u, m_oOther.m_u32Flags & CKGrpEnemy::FlagMark);
    m_oGroup.MarkChildren(false);
    EXPECT_EQ(0u, m_oOther.m_u32Flags & CKGrpEnemy::FlagMark);
}

namespace
{
// What the second squad's update does.
enum class ESquadUpdateDoes
{
    Nothing,
    ReleasesTheNext,
    DestroysItself,
    ReleasesTheGroup,
    DestroysTheGroup,
};

// Three squads A B C in play under an enemy group; B's update acts.
struct SEnemySquadsRig
{
    class KSquad : public CKGrpSquad
    {
    public:
        void Update(IKTime*) override
        {
            m_pRig->m_sUpdated += m_cName;
            if (m_cName == 'B')
                m_pRig->Act();
        }
        ESight CheckVisibility() override
        {
            m_pRig->m_sChecked += m_cName;
            return ESight::Seen;
        }
        SEnemySquadsRig* m_pRig = nullptr;
        char m_cName = '?';
    };

    SEnemySquadsRig()
    {
        for (int i = 3; i-- > 0;)
        {
            m_apSquads[i] = std::make_unique<KSquad>();
            m_apSquads[i]->m_pRig = this;
            m_apSquads[i]->m_cName = char('A' + i);
            m_apSquads[i]->m_u16SquadFlags = CKGrpSquad::FlagInPlay;
            m_apSquads[i]->m_pNextGroup = m_pGroup->m_pFirstChild;
            m_pGroup->m_pFirstChild = m_apSquads[i].get();
        }
        m_oLife.m_pGroup = m_pGroup.get();
    }
    void Act()
    {
        switch (m_eDoes)
        {
        case ESquadUpdateDoes::Nothing:
            break;
        case ESquadUpdateDoes::ReleasesTheNext:
            m_apSquads[2]->Clear();
            break;
        case ESquadUpdateDoes::DestroysItself:
            m_apSquads[0]->m_pNextGroup = m_apSquads[2].get();
            m_apSquads[1].reset();
            break;
        case ESquadUpdateDoes::ReleasesTheGroup:
            m_pGroup->Clear();
            break;
        case ESquadUpdateDoes::DestroysTheGroup:
            m_pGroup.reset();
            m_oLife.m_pGroup = nullptr;
            break;
        }
    }

    std::unique_ptr<CKGrpEnemy> m_pGroup = std::make_unique<CKGrpEnemy>();
    std::unique_ptr<KSquad> m_apSquads[3];
    CKGrpEnemyLife m_oLife;
    ESquadUpdateDoes m_eDoes = ESquadUpdateDoes::Nothing;
    std::string m_sUpdated, m_sChecked;
};
} // namespace

// The life's update walks the squads while a squad's update releases or
// destroys squads, itself or the group: a squad released before its turn is
// not updated, one destroyed in its update has its zone left unchecked, and
// a group that went is not touched again (the count to beat is not given).
TEST_F(KEnemyGroupTest, ASquadUpdateThatReleasesOrDestroysSquadsOrTheGroupEndsWhatItMust)
{
    struct SCase
    {
        ESquadUpdateDoes m_eDoes;
        const char* m_pUpdated;
        const char* m_pChecked;
        bool m_bCounted;
    };
    const SCase aCases[] = {
        {ESquadUpdateDoes::Nothing, "ABC", "ABC", true},
        {ESquadUpdateDoes::ReleasesTheNext, "AB", "AB", true},
        {ESquadUpdateDoes::DestroysItself, "ABC", "AC", true},
        {ESquadUpdateDoes::ReleasesTheGroup, "AB", "AB", false},
        {ESquadUpdateDoes::DestroysTheGroup, "AB", "AB", false},
    };
    KTrioPlaceLeader(m_oHeroes, {50, 0, 0});
    for (const SCase& rCase : aCases)
    {
        SEnemySquadsRig oRig;
        oRig.m_eDoes = rCase.m_eDoes;
        m_oManager.m_u32EnemiesToBeat = 99;
        oRig.m_oLife.Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(rCase.m_pUpdated, oRig.m_sUpdated) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_pChecked, oRig.m_sChecked) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_bCounted ? 0u : 99u, m_oManager.m_u32EnemiesToBeat) << int(rCase.m_eDoes);
    }
}

TEST(CKGrpEnemyRemainingTest, RemainingEnemiesFollowTheStateByteAndEachPoolsLimit)
{
    CKGrpSquad o;
    o.m_vPools.resize(3);
    o.m_vPools[0].m_i16Max = 5;
    o.m_vPools[0].m_u16Taken = 2;
    o.m_vPools[1].m_i16Max = -1;
    o.m_vPools[1].m_u8InPlay = 4;
    o.m_vPools[2].m_i16Max = 1;
    o.m_vPools[2].m_u16Taken = 3;
    struct SCase
    {
        std::uint8_t m_uState;
        bool m_bInPlay;
        std::uint32_t m_uRemaining;
    };
    // -2 (254, after activation) counts nothing; a pool taken past its
    // maximum has no room left (not a negative count).
    // Active, a slot counts its live members (4 in slot 1); inactive, a
    // slot without a limit counts those waiting to be spawned.
    const SCase aCases[] = {{254, false, 0}, {128, false, 0}, {255, false, 3 + 4}, {255, true, 3 + 4},
                            {0, false, 3},   {1, false, 4},   {1, true, 4},        {2, false, 0},
                            {2, true, 0},    {3, false, 0}};
    for (const SCase& r : aCases)
    {
        o.m_u8SquadState = r.m_uState;
        o.m_u16SquadFlags = r.m_bInPlay ? CKGrpSquad::FlagInPlay : 0;
        EXPECT_EQ(r.m_uRemaining, CKGrpEnemy::RemainingEnemies(o)) << int(r.m_uState) << " " << r.m_bInPlay;
    }
}

namespace
{
class KPoolRecordTest : public KFrameworkTest
{
};
} // namespace

TEST_F(KPoolRecordTest, APoolStampsItsKindAndKeepsItsFieldsForTheSaveKinds)
{
    std::vector<std::uint8_t> vPool = oLegacyGroupData({});
    const std::uint8_t aTail[8] = {7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    vPool.insert(vPool.end(), aTail, aTail + 8);
    ASSERT_EQ(1, Load({{4, 44, 1, 1, 0, {vPool}}}));
    auto* pPool = dynamic_cast<CKGrpPoolSquad*>(m_pLoader->ResolveObjectRef(oLegacyRef(4, 44)));
    ASSERT_NE(nullptr, pPool);
    EXPECT_EQ(7, pPool->m_iPoolKind);
    // Its hooks take its kind when it is prepared.
    CKHkBasicEnemy aEnemies[2];
    pPool->AddHook(&aEnemies[0]);
    pPool->AddHook(&aEnemies[1]);
    EXPECT_EQ(1, pPool->Prepare(1));
    EXPECT_EQ(7, aEnemies[0].m_iEnemyIndex);
    EXPECT_EQ(7, aEnemies[1].m_iEnemyIndex);
    pPool->m_pFirstHook = nullptr;
    for (std::uint32_t u : {2820u, 382u, 4u, 12u})
        EXPECT_TRUE(pPool->IsKindOf(u)) << u;
    // Kinds 4-6 read nothing and keep the fields.
    for (int iKind : {4, 5, 6})
    {
        KMemBytes oBytes({1, 2, 3, 4, 5, 6, 7, 8});
        EXPECT_EQ(1, pPool->Load(&oBytes.m_oFile, iKind));
        EXPECT_EQ(7, pPool->m_iPoolKind);
    }
    // Kinds 1-3 read the kind and the object only; a cut record fails.
    KMemBytes oKind({9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(1, pPool->Load(&oKind.m_oFile, 1));
    EXPECT_EQ(9, pPool->m_iPoolKind);
    KMemBytes oCut({9, 0, 0});
    EXPECT_EQ(0, pPool->Load(&oCut.m_oFile, 2));
    // The enemy group and its life come from the factory.
    for (auto [iCategory, iClass, uWord] : {std::tuple{4, 39, 2500u}, std::tuple{5, 24, 1541u}})
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(iCategory, iClass);
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(p->IsKindOf(uWord));
        EXPECT_TRUE(p->IsKindOf(12));
        oGetLegacyFactory()->Destroy(p);
    }
}

namespace
{
// What the spawn of the second hook's entity does to the pool.
enum class EPoolSpawnDoes
{
    Nothing,
    TakesOutItself,
    TakesOutTheNext,
    AddsOne,
    DestroysItself,
    RebuildsTheNext,
    ReleasesThePool,
    DestroysThePool,
};

// A pool of hooks A B C (list order) and a spare D; the spawns note the
// hook's name, and B's does what the case says.
struct SPoolSpawnRig
{
    SPoolSpawnRig()
    {
        s_pRig = this;
        m_pPool->m_iPoolKind = 3;
        for (int i = 0; i < 4; ++i)
            Make(i);
        for (int i = 3; i-- > 0;)
            m_pPool->AddHook(&*m_aoHooks[i]);
        KSceneGameLayer& rLayer = KGetSceneGameLayer();
        m_oSaved = rLayer;
        rLayer.m_pfnEntityCreate = [](const void*) -> void* { return &s_pRig->m_sSpawned; };
        rLayer.m_pfnEntityAppend = [](void*) {};
        rLayer.m_pfnEntitySpawn = [](void*, const KSEntitySpawnData* a_pData) { return s_pRig->Spawned(a_pData->m_pHook); };
    }
    ~SPoolSpawnRig()
    {
        KGetSceneGameLayer() = m_oSaved;
        if (m_pPool)
            m_pPool->Clear();
        s_pRig = nullptr;
    }
    void Make(int a_i)
    {
        m_aoHooks[a_i].emplace();
        m_aoHooks[a_i]->m_uValue = std::uint32_t('A' + a_i);
        m_aoHooks[a_i]->m_pSettings = &m_oSettings;
    }
    bool Spawned(IKBaseClass* a_pHook)
    {
        auto& rHook = *dynamic_cast<KFwHook*>(a_pHook);
        m_sSpawned += char(rHook.m_uValue);
        if (rHook.m_uValue != 'B')
            return true;
        CKGrpPoolSquad& rPool = *m_pPool;
        switch (m_eDoes)
        {
        case EPoolSpawnDoes::Nothing:
            break;
        case EPoolSpawnDoes::TakesOutItself:
            rPool.RemoveHook(&rHook);
            break;
        case EPoolSpawnDoes::TakesOutTheNext:
            rPool.RemoveHook(&*m_aoHooks[2]);
            break;
        case EPoolSpawnDoes::AddsOne:
            rPool.AddHook(&*m_aoHooks[3]);
            break;
        case EPoolSpawnDoes::DestroysItself:
            rPool.RemoveHook(&rHook);
            m_aoHooks[1].reset();
            break;
        case EPoolSpawnDoes::RebuildsTheNext:
            rPool.RemoveHook(&*m_aoHooks[2]);
            m_aoHooks[2].reset();
            Make(2);
            rPool.AddHook(&*m_aoHooks[2]);
            break;
        case EPoolSpawnDoes::ReleasesThePool:
            rPool.Clear();
            break;
        case EPoolSpawnDoes::DestroysThePool:
            m_pPool.reset();
            break;
        }
        return true;
    }

    static inline SPoolSpawnRig* s_pRig = nullptr;
    KSceneGameLayer m_oSaved;
    int m_oSettings = 0;
    std::unique_ptr<CKGrpPoolSquad> m_pPool = std::make_unique<CKGrpPoolSquad>();
    std::optional<KFwHook> m_aoHooks[4];
    EPoolSpawnDoes m_eDoes = EPoolSpawnDoes::Nothing;
    std::string m_sSpawned;
};
} // namespace

// The pool's preparation spawns its hooks' entities in list order while a
// spawn takes hooks out, adds one, destroys or rebuilds one, or lets the
// pool go: a hook that left before its turn is not spawned (nor one built in
// its storage), one added waits, and a pool that went ends the preparation.
TEST(CKGrpPoolSquadPrepareTest, EachHookLinkedAtTheStartIsSpawnedOnceWhileTheSpawnsChangeThePool)
{
    struct SCase
    {
        EPoolSpawnDoes m_eDoes;
        const char* m_pSpawned;
        int m_iAnswer;
    };
    const SCase aCases[] = {
        {EPoolSpawnDoes::Nothing, "ABC", 1},
        {EPoolSpawnDoes::TakesOutItself, "ABC", 1},
        {EPoolSpawnDoes::TakesOutTheNext, "AB", 1},
        {EPoolSpawnDoes::AddsOne, "ABC", 1},
        {EPoolSpawnDoes::DestroysItself, "ABC", 1},
        {EPoolSpawnDoes::RebuildsTheNext, "AB", 1},
        {EPoolSpawnDoes::ReleasesThePool, "AB", 0},
        {EPoolSpawnDoes::DestroysThePool, "AB", 0},
    };
    for (const SCase& rCase : aCases)
    {
        SPoolSpawnRig oRig;
        oRig.m_eDoes = rCase.m_eDoes;
        CKGrpPoolSquad* pPool = oRig.m_pPool.get();
        EXPECT_EQ(rCase.m_iAnswer, pPool->Prepare(1)) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_pSpawned, oRig.m_sSpawned) << int(rCase.m_eDoes);
    }
}
