/*
 * Runs scrap and ballistic shots through loading, launching, moving, meeting the ground and
 * stopping. The fixture owns the scene nodes, one pool of each kind and the service. A test fills
 * a pool, launches into it, then advances it through the service's Step or directly through the
 * kind's Move, and reads the records back. Launching into a full pool replaces a record, and
 * removing one moves the last record into its place, so a pool index does not name the same
 * projectile for long. A pool also does not own its nodes or hit spheres, so teardown has to
 * follow a fixed order.
 */
#include "KGroundTestLevel.h"
#include "KTestProjectileKind.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/CKProjectileTypeBallisticPFX.h"
#include "Legacy/Gameplay/Enemies/CKProjectileTypeScrap.h"
#include "Legacy/Gameplay/Enemies/CKSrvProjectiles.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyProjectileRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Expected values and loop counts are worked out from this step: 100 steps make 2 seconds, and a
// drag of 1 leaves 0.98 of the speed after each step. Changing it means reworking those numbers.
constexpr float Step = 0.02f;

// Scene nodes for the pools, a projectile service and, for the tests that
// meet the world, a collision service (with its 50 spheres) over a flat
// ground at height 0 on [-50, 50]^2.
class KProjectileTest : public ::testing::Test
{
protected:
    static constexpr int NodeCount = 8;

    // The core is restored first because the yellow pages are used right after it. The service
    // starts without kinds; each test gives it some by SetKinds or Load.
    void SetUp() override
    {
        oRestoreLegacyCore();
        oGetLegacyYellowPages()->SetLevel(&m_oLevel);
        m_pService = std::make_unique<CKSrvProjectiles>();
        for (CNode& r : m_aoNodes)
            m_vNodes.push_back(&r);
    }
    // The order matters. The service goes first, as it points to the kinds. The kinds are cleared
    // while the collision service still exists, because shots may hold spheres from its pool, and
    // those spheres hang under the nodes as children. The yellow pages then forget the collision
    // service and the level before the former is destroyed, and the ground's loader goes last.
    void TearDown() override
    {
        m_pService.reset();
        m_oScrap.Clear();
        m_oShots.Clear();
        for (CNode& r : m_aoNodes)
            r.DetachAllChildren();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        if (m_pCollision)
            oGetLegacyFactory()->Destroy(m_pCollision);
        m_pGroundLoader.reset();
    }
    // Without this call m_pCollision stays null, and projectiles fly with no ground to meet and no
    // hit spheres. Tests that need the world call it before they launch.
    void LoadGround()
    {
        KLoadTestGround(m_oLevel, &m_pCollision, m_pGroundLoader, -50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
    }
    // Gives the first a_iCount nodes, so the count must not exceed NodeCount. MakeScrap and
    // MakeShots both begin at node 0; a test that runs both pools at once must pick separate nodes
    // itself.
    std::vector<CSGLeaf*> Nodes(int a_iCount) const
    {
        return std::vector<CSGLeaf*>(m_vNodes.begin(), m_vNodes.begin() + a_iCount);
    }
    // Hands the service a list holding just the scrap kind. Fields such as the gravity or the
    // lifetime are set by the test afterwards, before it launches.
    void MakeScrap(int a_iCapacity, std::uint32_t a_uFlags)
    {
        m_oScrap.m_u32Flags = a_uFlags;
        m_oScrap.InitPool(Nodes(a_iCapacity));
        m_pService->SetKinds({&m_oScrap});
    }
    // Later results rest on the radius of 0.25 and the restitution of 0.5: a shot stopped by a
    // contact at x = 3 sits at 2.75, and a head-on hit halves its speed. Gravity 0 gives a
    // straight flight.
    void MakeShots(int a_iCapacity, std::uint32_t a_uFlags, float a_fGravity = 9.8f)
    {
        m_oShots.m_u32Flags = a_uFlags;
        m_oShots.m_fGravity = a_fGravity;
        m_oShots.m_fRadius = 0.25f;
        m_oShots.m_fRestitution = 0.5f;
        m_oShots.InitPool(Nodes(a_iCapacity));
        m_pService->SetKinds({&m_oShots});
    }
    // Takes a node's index, not a pool index. The two agree after InitPool but part once a removal
    // has moved a record, since the record keeps its node.
    bool Hidden(int a_iNode) const { return (m_aoNodes[a_iNode].m_uFlags & CSGLeaf::FlagHidden) != 0; }

    KLevelSectorTable m_oLevel;
    // Filled by LoadGround and destroyed through the legacy factory in TearDown; null in tests
    // without ground.
    CKSrvCollision* m_pCollision = nullptr;
    std::unique_ptr<CKLoadingManager> m_pGroundLoader;
    std::unique_ptr<CKSrvProjectiles> m_pService;
    // Owned here and only pointed to by the pools. The kinds are declared after the nodes and are
    // therefore destroyed before them.
    std::array<CNode, NodeCount> m_aoNodes;
    std::vector<CSGLeaf*> m_vNodes;
    CKProjectileTypeScrap m_oScrap;
    CKProjectileTypeBallisticPFX m_oShots;
};

TEST_F(KProjectileTest, TheRecordsLoadTheirFieldsAndAPoolOfHiddenNodes)
{
    KTestReader oReader;
    CParticlesNodeFx oImpact;
    CTrailNodeFx oTrail;
    // A reference in a record is 0x100 plus the index in this list: 0x100 to 0x102 are nodes,
    // 0x103 the impact particles, 0x104 the trail, 0x105 the scrap kind and 0x106 the shot kind.
    oReader.m_vObjects = {&m_aoNodes[0], &m_aoNodes[1], &m_aoNodes[2], &oImpact, &oTrail, &m_oScrap, &m_oShots};

    oSLegacyScrapKindRecord oScrap;
    oScrap.m_uFlags = CKProjectileTypeScrap::FlagSpin;
    oScrap.m_fGravity = 7.0f;
    oScrap.m_fLifeSpread = 0.25f;
    oScrap.m_vNodes = {0x100, 0x101};
    KMemBytes oScrapBytes(oLegacyScrapKindData(oScrap));
    oScrapBytes.m_oFile.SetReader(&oReader);
    ASSERT_EQ(1, m_oScrap.Load(&oScrapBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(2, m_oScrap.GetCapacity());
    EXPECT_EQ(0, m_oScrap.GetLiveCount());
    EXPECT_EQ(7.0f, m_oScrap.m_fGravity);
    EXPECT_EQ(0.25f, m_oScrap.m_fLifeSpread);
    EXPECT_EQ(CKProjectileTypeScrap::FlagSpin, m_oScrap.m_u32Flags);
    EXPECT_EQ(0.3f, m_oScrap.m_oProbe.m_fTolerance1);
    EXPECT_EQ(0.3f, m_oScrap.m_oProbe.m_fTolerance2);
    EXPECT_EQ(1, m_oScrap.m_oProbe.m_uAllGrounds);
    // Records take their nodes in the order of the list, so record 1 has the node of reference
    // 0x101.
    EXPECT_EQ(&m_aoNodes[1], m_oScrap.GetScrap(1)->m_pNode);
    EXPECT_TRUE(Hidden(0) && Hidden(1));
    EXPECT_EQ(4, m_oScrap.GetScrap(0)->m_oContact.m_iState);

    oSLegacyBallisticKindRecord oShots;
    oShots.m_fRadius = 0.5f;
    oShots.m_uImpactParticles = 0x103;
    oShots.m_uTrail = 0x104;
    oShots.m_uSphereFlags = 0x1234;
    oShots.m_uSphereKind = 7;
    oShots.m_vNodes = {0x100, 0x101, 0x102};
    KMemBytes oShotBytes(oLegacyBallisticKindData(oShots));
    oShotBytes.m_oFile.SetReader(&oReader);
    ASSERT_EQ(1, m_oShots.Load(&oShotBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(3, m_oShots.GetCapacity());
    EXPECT_EQ(&oImpact, m_oShots.m_pImpactParticles);
    EXPECT_EQ(&oTrail, m_oShots.m_pTrail);
    // The record was given no flight particles, which loads as a null pointer and is no error.
    EXPECT_EQ(nullptr, m_oShots.m_pFlightParticles);
    EXPECT_EQ(0x1234, m_oShots.m_u16SphereFlags);
    EXPECT_EQ(7, m_oShots.m_u8SphereKind);
    EXPECT_EQ(0.5f, m_oShots.m_oProbe.m_fTolerance1);
    EXPECT_EQ(1.0f, m_oShots.m_oProbe.m_fTolerance2);
    EXPECT_EQ(2, m_oShots.GetShot(2)->m_u8Index);

    // An empty reference between two kinds is allowed and keeps its place: the count is 3 and the
    // shots stay at index 2 instead of moving up to 1.
    KMemBytes oService(oLegacyProjectileServiceData({0x105, oLegacyNoRef, 0x106}));
    oService.m_oFile.SetReader(&oReader);
    ASSERT_EQ(1, m_pService->Load(&oService.m_oFile, KSaveLevel));
    EXPECT_EQ(3, m_pService->GetKindCount());
    EXPECT_EQ(&m_oShots, m_pService->GetKind(2));
    EXPECT_EQ(nullptr, m_pService->GetKind(1));
    EXPECT_EQ(200, m_pService->m_uPriority);
    EXPECT_EQ(m_pService.get(), oGetLegacyYellowPages()->GetProjectilesService());
    EXPECT_TRUE(m_pService->IsKindOf(833) && m_pService->IsKindOf(1) && m_pService->IsKindOf(12));
    EXPECT_TRUE(m_oShots.IsKindOf(5132) && m_oShots.IsKindOf(4876) && m_oScrap.IsKindOf(4940));
}

TEST_F(KProjectileTest, DamagedRecordsFailTheLoad)
{
    KTestReader oReader;
    CParticlesNodeFx oFx;
    // Here 0x100 is a node, 0x101 a particle effect and 0x102 the scrap kind, so a reference can
    // resolve to an object and still be of the wrong type for its field.
    oReader.m_vObjects = {&m_aoNodes[0], &oFx, &m_oScrap};
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        IKSerializable* m_pObject;
    };
    oSLegacyScrapKindRecord oNoNode;
    // The first node is valid and the second is none. Unlike the service's list of kinds, a pool's
    // node list may not have gaps.
    oNoNode.m_vNodes = {0x100, oLegacyNoRef};
    oSLegacyScrapKindRecord oNotANode;
    oNotANode.m_vNodes = {0x102};
    oSLegacyBallisticKindRecord oTrailIsParticles;
    oTrailIsParticles.m_uTrail = 0x101;
    oTrailIsParticles.m_vNodes = {0x100};
    std::vector<std::uint8_t> vShort = oLegacyScrapKindData(oSLegacyScrapKindRecord{{}, 1, 1, 1, 1, 1, 1, {0x100, 0x100}});
    vShort.resize(vShort.size() - 2);
    const SCase aCases[] = {
        {"a none node", oLegacyScrapKindData(oNoNode), &m_oScrap},
        {"a node that is a kind", oLegacyScrapKindData(oNotANode), &m_oScrap},
        {"a trail that is particles", oLegacyBallisticKindData(oTrailIsParticles), &m_oShots},
        {"a record cut inside its nodes", vShort, &m_oScrap},
        {"a service kind that is a particle node", oLegacyProjectileServiceData({0x102, 0x101}), m_pService.get()},
        {"a service cut inside its kinds", oLegacyProjectileServiceData({0x102, 0x102}), m_pService.get()},
    };
    for (const SCase& r : aCases)
    {
        std::vector<std::uint8_t> vBytes = r.m_vBytes;
        // The service's cut case is shortened here and is found by the word "cut" in its name.
        // Under another name its bytes would stay whole and list two valid scrap kinds, which
        // would load.
        if (r.m_pObject == m_pService.get() && std::string(r.m_pName).find("cut") != std::string::npos)
            vBytes.resize(vBytes.size() - 1);
        KMemBytes oBytes(vBytes);
        oBytes.m_oFile.SetReader(&oReader);
        EXPECT_EQ(0, r.m_pObject->Load(&oBytes.m_oFile, KSaveLevel)) << r.m_pName;
    }
    // A failed load leaves the pool empty, even where some nodes had been read before the damage.
    EXPECT_EQ(0, m_oScrap.GetCapacity());
    EXPECT_EQ(0, m_oShots.GetCapacity());
    // Capacity 0: nothing to launch into.
    m_oScrap.Launch({}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
    EXPECT_EQ(0, m_oScrap.GetLiveCount());
}

// A full pool takes over the first projectile not drawn last frame (and
// not launched this very frame), else the oldest, lower index on equal ages.
TEST_F(KProjectileTest, AFullPoolTakesOverAProjectileNotDrawnLastFrameElseTheOldest)
{
    struct SCase
    {
        const char* m_pName;
        float m_afAges[2];
        bool m_abDrawn[2];
        // Index of the record the third launch must take over.
        int m_iTaken;
    };
    // An age of 0 is what marks a projectile as launched this frame. In the fourth case record 0
    // is undrawn but has age 0, so it is spared and record 1, aged 0.2, is taken as the oldest. In
    // the last case both are spared and neither is older, which leaves record 0.
    const SCase aCases[] = {
        {"both drawn: the older", {0.3f, 0.5f}, {true, true}, 1},
        {"both drawn, equal ages: the lower index", {0.4f, 0.4f}, {true, true}, 0},
        {"the younger one not drawn", {0.5f, 0.3f}, {true, false}, 1},
        {"not drawn but launched this frame", {0.0f, 0.2f}, {false, true}, 1},
        {"no age at all: record 0", {0.0f, 0.0f}, {false, false}, 0},
    };
    // The frame counter is shared by all scenes, so it is fixed here and put back to 0 at the end
    // for the tests that follow.
    KSceneFrameCounter() = 40;
    for (const SCase& r : aCases)
    {
        MakeScrap(2, 0);
        m_oScrap.Launch({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
        m_oScrap.Launch({2.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
        ASSERT_EQ(2, m_oScrap.GetLiveCount());
        // Ages and stamps are written after both launches, because a launch resets the age. A
        // stamp equal to the counter, 40, counts as drawn; 39 does not.
        for (std::uint8_t i = 0; i < 2; ++i)
        {
            m_oScrap.GetScrap(i)->m_fAge = r.m_afAges[i];
            m_oScrap.GetScrap(i)->m_pNode->m_uStamp = r.m_abDrawn[i] ? 40 : 39;
        }
        m_oScrap.Launch({3.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
        EXPECT_EQ(2, m_oScrap.GetLiveCount()) << r.m_pName;
        EXPECT_EQ(3.0f, m_oScrap.GetScrap(std::uint8_t(r.m_iTaken))->m_v3Position.x) << r.m_pName;
        EXPECT_EQ(0.0f, m_oScrap.GetScrap(std::uint8_t(r.m_iTaken))->m_fAge) << r.m_pName;
        // The other record must be untouched. Record 0 was launched at x = 1 and record 1 at x =
        // 2, so when record 1 is taken the survivor shows 2 - 1 = 1.
        EXPECT_EQ(float(2 - r.m_iTaken), m_oScrap.GetScrap(std::uint8_t(1 - r.m_iTaken))->m_v3Position.x) << r.m_pName;
    }
    KSceneFrameCounter() = 0;
}

TEST_F(KProjectileTest, ARemovedProjectileIsReplacedByTheLastWhichRunsInTheSameFrame)
{
    MakeScrap(4, 0);
    for (int i = 0; i < 3; ++i)
        m_oScrap.Launch({float(i), 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, nullptr);
    // The pointer is kept to follow the record itself as it changes its index from 2 to 1.
    CSScrapProjectile* pLast = m_oScrap.GetScrap(2);
    // State 0 marks the projectile as ended; the next step takes it out of the pool.
    m_oScrap.GetScrap(1)->m_u8State = 0;
    m_pService->Step(Step);
    ASSERT_EQ(2, m_oScrap.GetLiveCount());
    EXPECT_EQ(pLast, m_oScrap.GetScrap(1));
    // Exactly one step of age shows that the moved record ran once. If the loop went on to the
    // next index after the removal, it would keep age 0; if it ran twice, it would have 0.04.
    EXPECT_FLOAT_EQ(Step, pLast->m_fAge);
    EXPECT_FLOAT_EQ(2.0f + Step, pLast->m_v3Position.x);
    EXPECT_FLOAT_EQ(Step, m_oScrap.GetScrap(0)->m_fAge);
    // The hidden node is that of the removed projectile. The moved record keeps node 2, which
    // stays visible.
    EXPECT_TRUE(Hidden(1));
    EXPECT_FALSE(Hidden(0) || Hidden(2));
}

// The lifetimes must fall between 2 - 0.5 = 1.5 and 2 + 0.5 = 2.5 seconds. No ground is loaded, so
// nothing else ends the scrap.
TEST_F(KProjectileTest, ScrapWithARandomLifetimeLivesWithinItsBasePlusOrMinusItsSpread)
{
    MakeScrap(1, CKProjectileTypeScrap::FlagRandomLife);
    m_oScrap.m_fLifeBase = 2.0f;
    m_oScrap.m_fLifeSpread = 0.5f;
    float fShortest = 10.0f;
    float fLongest = 0.0f;
    for (std::uint32_t uSeed = 1; uSeed <= 40; ++uSeed)
    {
        // A different seed for each launch varies the lifetime while keeping the test repeatable.
        oSRand(uSeed);
        m_oScrap.Launch({}, {1.0f, 0.0f, 0.0f}, 1.0f, nullptr);
        float fAge = 0.0f;
        // 200 steps are 4 seconds, well past the longest lifetime, so the loop ends even if the
        // scrap never does.
        for (int i = 0; i < 200 && m_oScrap.GetLiveCount() > 0; ++i)
        {
            // The age is worked out before the step, since the step may remove the record. The
            // value kept is the age at which it ended, up to one step beyond its lifetime; hence
            // the extra Step in the upper bound.
            fAge = m_oScrap.GetScrap(0)->m_fAge + Step;
            m_pService->Step(Step);
        }
        ASSERT_EQ(0, m_oScrap.GetLiveCount());
        fShortest = std::min(fShortest, fAge);
        fLongest = std::max(fLongest, fAge);
    }
    EXPECT_GE(fShortest, 1.5f);
    EXPECT_LE(fLongest, 2.5f + Step + 1e-4f);
    EXPECT_LT(fLongest - fShortest, 1.0f + Step);
}

TEST_F(KProjectileTest, TheSpinAngleWrapsBackByAFullTurnAndNeverBelowZero)
{
    MakeScrap(1, CKProjectileTypeScrap::FlagSpin);
    m_oScrap.m_fSpinSpeed = 1.0f;
    m_oScrap.Launch({}, {1.0f, 0.0f, 0.0f}, 1.0f, nullptr);
    // One step at speed 1 adds 0.02: 6.27 becomes 6.29, past the full turn of 6.2831855, and wraps
    // to about 0.0068. The remainder is kept, so the turning does not jump.
    m_oScrap.GetScrap(0)->m_fSpinAngle = 6.27f;
    m_oScrap.Move(0, Step);
    EXPECT_NEAR(6.29f - 6.2831855f, m_oScrap.GetScrap(0)->m_fSpinAngle, 1e-5f);
    EXPECT_GE(m_oScrap.GetScrap(0)->m_fSpinAngle, 0.0f);
    m_oScrap.Move(0, Step);
    EXPECT_NEAR(6.31f - 6.2831855f, m_oScrap.GetScrap(0)->m_fSpinAngle, 1e-5f);
}

TEST_F(KProjectileTest, LaunchAtSolvesTheFlightAndNeverGivesANaN)
{
    struct SCase
    {
        const char* m_pName;
        KV3d m_vTarget;
        float m_fSpeed;
        float m_fExpectedSpeed;
        KV3d m_vExpectedDirection;
    };
    // The speed given to LaunchAt is the speed across the ground. 20 units at 10 take 2 seconds,
    // and rising 5 in that time needs 5 / 2 + 9.8 * 2 / 2 = 12.3 upward. The launch speed is the
    // length of (10, 12.3), about 15.85.
    const float fLength = std::sqrt(100.0f + 12.3f * 12.3f);
    const float fFarVertical = 9.8f * 0.5f * 1e6f / 1e4f; // 490, against 10,000 across
    const float fFar = std::sqrt(1e8f + fFarVertical * fFarVertical);
    // The cap of 999 cuts the speed but leaves the direction as solved. With no distance across
    // there is no flight time to divide by, so the shot goes straight up or down at the given
    // speed, and up if the target is the start. At speed 0 it just points at the target: (3, 0, 4)
    // / 5.
    const SCase aCases[] = {
        {"20 away, 5 up, at 10", {20.0f, 5.0f, 0.0f}, 10.0f, fLength, {10.0f / fLength, 12.3f / fLength, 0.0f}},
        {"faster than 999", {1e6f, 0.0f, 0.0f}, 1e4f, 999.0f, {1e4f / fFar, fFarVertical / fFar, 0.0f}},
        {"straight above", {0.0f, 5.0f, 0.0f}, 10.0f, 10.0f, {0.0f, 1.0f, 0.0f}},
        {"straight below", {0.0f, -5.0f, 0.0f}, 10.0f, 10.0f, {0.0f, -1.0f, 0.0f}},
        {"on the start", {0.0f, 0.0f, 0.0f}, 10.0f, 10.0f, {0.0f, 1.0f, 0.0f}},
        {"speed 0", {3.0f, 0.0f, 4.0f}, 0.0f, 0.0f, {0.6f, 0.0f, 0.8f}},
    };
    for (const SCase& r : aCases)
    {
        MakeShots(1, 0);
        m_oShots.LaunchAt({}, r.m_vTarget, r.m_fSpeed, nullptr, nullptr, 0.0f);
        const CSBallisticProjectile& s = *m_oShots.GetShot(0);
        EXPECT_NEAR(r.m_fExpectedSpeed, s.m_fSpeed, 1e-2f) << r.m_pName;
        EXPECT_NEAR(r.m_vExpectedDirection.x, s.m_v3Direction.x, 1e-4f) << r.m_pName;
        EXPECT_NEAR(r.m_vExpectedDirection.y, s.m_v3Direction.y, 1e-4f) << r.m_pName;
        EXPECT_NEAR(r.m_vExpectedDirection.z, s.m_v3Direction.z, 1e-4f) << r.m_pName;
    }
    // Far apart (their squares overflow): a finite flight along the line.
    MakeShots(1, 0);
    // The target lies 4e34 below and 4e34 along -z, so both parts of the direction are the square
    // root of a half. Squared as floats, these distances would pass the largest float, about
    // 3.4e38.
    m_oShots.LaunchAt({0.0f, 4e34f, 0.0f}, {0.0f, -1.0f, -4e34f}, 0.0f, nullptr, nullptr, 0.0f);
    EXPECT_NEAR(std::sqrt(0.5f), -m_oShots.GetShot(0)->m_v3Direction.y, 1e-4f);
    EXPECT_NEAR(std::sqrt(0.5f), -m_oShots.GetShot(0)->m_v3Direction.z, 1e-4f);
    // The pool of one is full, so this launch takes over record 0.
    m_oShots.LaunchAt({0.0f, 0.0f, 0.0f}, {3e38f, 0.0f, 0.0f}, 3e38f, nullptr, nullptr, 0.0f);
    // The sum is finite only if both parts are, so one check covers x and y.
    EXPECT_TRUE(std::isfinite(m_oShots.GetShot(0)->m_v3Direction.x + m_oShots.GetShot(0)->m_v3Direction.y));
    EXPECT_EQ(999.0f, m_oShots.GetShot(0)->m_fSpeed);
    // The first case flies its two seconds and arrives (the frame steps
    // fall short by g dt T / 2 = 0.196).
    MakeShots(1, 0);
    m_oShots.LaunchAt({}, {20.0f, 5.0f, 0.0f}, 10.0f, nullptr, nullptr, 0.0f);
    // Move is called on the record directly, so only the flight itself is measured.
    for (int i = 0; i < 100; ++i)
        m_oShots.Move(0, Step);
    EXPECT_NEAR(20.0f, m_oShots.GetShot(0)->m_v3Position.x, 1e-2f);
    // The tolerance just covers the shortfall of 0.196, which grows with the step.
    EXPECT_NEAR(5.0f, m_oShots.GetShot(0)->m_v3Position.y, 0.2f);
}

TEST_F(KProjectileTest, TheSlowEndStopsAShotInTheFirstFrameBelowATenth)
{
    MakeShots(1, CKProjectileTypeBallisticPFX::FlagEndSlow, 0.0f);
    // With gravity 0 and drag 1 each step multiplies the speed by 1 - 1 * 0.02 = 0.98, starting
    // from 1.
    m_oShots.m_fDrag = 1.0f;
    m_oShots.Launch({}, {1.0f, 0.0f, 0.0f}, 1.0f, nullptr);
    // 0.98^113 is above 0.1, 0.98^114 below.
    for (int i = 0; i < 113; ++i)
        m_pService->Step(Step);
    ASSERT_EQ(1, m_oShots.GetLiveCount());
    EXPECT_GT(m_oShots.GetShot(0)->m_fSpeed, 0.1f);
    m_pService->Step(Step);
    EXPECT_EQ(0, m_oShots.GetLiveCount());
    EXPECT_TRUE(Hidden(0));
}

TEST_F(KProjectileTest, ModesAtTheGroundEndRestOrBounce)
{
    LoadGround();
    using K = CKProjectileTypeBallisticPFX;
    // Plain: ends at the ground.
    MakeShots(1, 0);
    // At 0.1 a frame or faster, the shot covers its 1 unit of height within 10 frames; the limit
    // of 20 only keeps a failure from looping on.
    m_oShots.Launch({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f, nullptr);
    for (int i = 0; i < 20 && m_oShots.GetLiveCount() > 0; ++i)
        m_pService->Step(Step);
    EXPECT_EQ(0, m_oShots.GetLiveCount());
    // Ending the shot also returns its hit sphere to the collision service.
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());

    // Land: rests where it met the ground, ages, and ends by age; its sphere
    // is no longer tested.
    MakeShots(1, K::FlagLand | K::FlagEndOld);
    // The shot rests before 20 frames, and 10 more bring it to at most 0.6 seconds, so it is still
    // live for the checks at rest. The 50 after that carry it past 1 second.
    m_oShots.m_fMaxAge = 1.0f;
    m_oShots.Launch({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f, nullptr);
    int iFrames = 0;
    while (iFrames < 20 && !(m_oShots.GetShot(0)->m_u8State & K::StateResting))
    {
        m_pService->Step(Step);
        ++iFrames;
    }
    ASSERT_LT(iFrames, 20);
    const KV3d vRest = m_oShots.GetShot(0)->m_v3Position;
    EXPECT_LT(vRest.y, 0.3f);
    ASSERT_NE(nullptr, m_oShots.GetShot(0)->m_pHitSphere);
    // The sphere stays with the resting shot but is switched off; it goes back to the pool when
    // the shot ends.
    EXPECT_FALSE(m_oShots.GetShot(0)->m_pHitSphere->m_uVolumeFlags & IKBoundingVolume::FlagActive);
    for (int i = 0; i < 10; ++i)
        m_pService->Step(Step);
    EXPECT_EQ(vRest.y, m_oShots.GetShot(0)->m_v3Position.y);
    EXPECT_EQ(0.0f, m_oShots.GetShot(0)->m_fSpeed);
    for (int i = 0; i < 50 && m_oShots.GetLiveCount() > 0; ++i)
        m_pService->Step(Step);
    EXPECT_EQ(0, m_oShots.GetLiveCount());

    // Bounce: the normal part of (0.6, -0.8) turns by 1 + e = 1.5 to
    // (0.6, 0.4); the speed loses |d| (1 - e) = 0.4 of itself.
    MakeShots(1, K::FlagBounce, 0.0f);
    m_oShots.Launch({0.0f, 1.0f, 0.0f}, {0.6f, -0.8f, 0.0f}, 5.0f, nullptr);
    // Stops at the first frame in which the shot moves up again, as another bounce would take more
    // speed off. Gravity 0 keeps the direction at (0.6, -0.8) until then.
    for (int i = 0; i < 20 && m_oShots.GetShot(0)->m_v3Direction.y < 0.0f; ++i)
        m_pService->Step(Step);
    ASSERT_EQ(1, m_oShots.GetLiveCount());
    const KV3d& d = m_oShots.GetShot(0)->m_v3Direction;
    // Both sides are divided by their length, so the check compares angles only: 0.4 / 0.721 is
    // about 0.555.
    EXPECT_NEAR(0.4f / std::hypot(0.6f, 0.4f), d.y / std::hypot(d.x, d.y), 1e-3f);
    EXPECT_NEAR(3.0f, m_oShots.GetShot(0)->m_fSpeed, 0.05f);

    // Scrap without bounce ends at the ground too.
    MakeScrap(1, 0);
    m_oScrap.m_fGravity = 9.8f;
    // Thrown up at 1 from height 1, the scrap is down after about 0.57 seconds, some 28 frames of
    // the 100 allowed.
    m_oScrap.Launch({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
    for (int i = 0; i < 100 && m_oScrap.GetLiveCount() > 0; ++i)
        m_pService->Step(Step);
    EXPECT_EQ(0, m_oScrap.GetLiveCount());
}

TEST_F(KProjectileTest, ShotsTakeAHitSphereWhileThePoolHasOneAndGiveItBack)
{
    LoadGround();
    MakeShots(2, 0, 0.0f);
    m_oShots.m_u8SphereKind = 9;
    m_oShots.m_u16SphereFlags = 0x0204;
    // 49 of the 50 spheres in use elsewhere.
    std::vector<CKDynBSphereProjectile*> vTaken;
    // Leaves one sphere free: the first shot gets it and the second must do without.
    for (int i = 0; i < CKSrvCollision::ProjectileCount - 1; ++i)
        vTaken.push_back(m_pCollision->AllocateProjectileVolume());
    m_oShots.Launch({0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, &m_oScrap);
    m_oShots.Launch({0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f, nullptr);
    const CKDynBSphereProjectile* pSphere = m_oShots.GetShot(0)->m_pHitSphere;
    ASSERT_NE(nullptr, pSphere);
    EXPECT_EQ(nullptr, m_oShots.GetShot(1)->m_pHitSphere);
    EXPECT_EQ(&m_oScrap, pSphere->m_pOwner);
    EXPECT_EQ(9, pSphere->m_uKindCode);
    EXPECT_EQ(0x0204, pSphere->m_uKindMask);
    EXPECT_EQ(0.25f, pSphere->m_fRadius);
    EXPECT_EQ(&m_aoNodes[0], static_cast<const CSGLeaf*>(pSphere)->m_pParent);
    EXPECT_EQ(0x7C, pSphere->m_uVolumeFlags & 0x7C);
    // The sphere is at the shot's position from the launch on, before any step has run.
    EXPECT_EQ(2.0f, pSphere->m_vCurrent.y);
    // The one without a sphere still flies.
    m_pService->Step(Step);
    EXPECT_FLOAT_EQ(Step, m_oShots.GetShot(1)->m_v3Position.x);
    m_pService->Stop();
    EXPECT_EQ(0, m_oShots.GetLiveCount());
    // Only the shot's sphere came back; the 49 still counted are those this test holds and returns
    // itself below.
    EXPECT_EQ(CKSrvCollision::ProjectileCount - 1, m_pCollision->GetUsedProjectileCount());
    EXPECT_EQ(nullptr, static_cast<const CSGLeaf*>(pSphere)->m_pParent);
    EXPECT_TRUE(Hidden(0) && Hidden(1));
    for (CKDynBSphereProjectile* p : vTaken)
        m_pCollision->ReleaseProjectileVolume(p);
}

TEST_F(KProjectileTest, ABouncingShotIsReflectedByASphereContactItMovesInto)
{
    LoadGround();
    using K = CKProjectileTypeBallisticPFX;
    MakeShots(2, K::FlagBounce, 0.0f);
    m_oShots.Launch({0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 4.0f, nullptr);
    m_oShots.Launch({0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, nullptr);
    const CKDynBSphereProjectile* pSphere = m_oShots.GetShot(1)->m_pHitSphere;
    int iSlot = -1;
    // A contact names its sphere by slot, so the slot of shot 1's sphere is looked up here.
    for (int i = 0; i < CKSrvCollision::ProjectileCount; ++i)
        if (m_pCollision->GetProjectileSlot(i).m_pSphere == pSphere)
            iSlot = i;
    ASSERT_GE(iSlot, 0);
    // Writes a made-up contact into the collision service's shared table, which is read-only
    // through its accessor. The entry is cleared at the end of the test so that it does not reach
    // others.
    auto& rEntry = const_cast<CSPairContact&>(KCollisionContacts()[130]);
    rEntry.m_uFlags = CSPairContact::HasNormal;
    rEntry.m_vNormal = {1.0f, 0.0f, 0.0f};
    rEntry.m_vPoint = {3.0f, 2.0f, 0.0f};
    CSProjectileContactLink oLink;
    oLink.m_uContact = 130;
    oLink.m_uSlot = std::uint8_t(iSlot);

    // Not for a kind without bounce, nor for an entry without a normal.
    m_oShots.m_u32Flags = 0;
    m_oShots.OnContact(&oLink);
    EXPECT_EQ(10.0f, m_oShots.GetShot(1)->m_fSpeed);
    m_oShots.m_u32Flags = K::FlagBounce;
    rEntry.m_uFlags = CSPairContact::HasPoint;
    m_oShots.OnContact(&oLink);
    EXPECT_EQ(10.0f, m_oShots.GetShot(1)->m_fSpeed);

    rEntry.m_uFlags = CSPairContact::HasNormal;
    m_oShots.OnContact(&oLink);
    const CSBallisticProjectile& s = *m_oShots.GetShot(1);
    // The shot is set back from the contact point by its radius, 3 - 0.25. It hits head-on, so it
    // turns round and loses 1 * (1 - 0.5) of its speed, as at the ground: 10 becomes 5. Its sphere
    // moves along with it.
    EXPECT_FLOAT_EQ(2.75f, s.m_v3Position.x);
    EXPECT_FLOAT_EQ(-1.0f, s.m_v3Direction.x);
    EXPECT_FLOAT_EQ(5.0f, s.m_fSpeed);
    EXPECT_FLOAT_EQ(2.75f, pSphere->m_vCurrent.x);
    // Moving away from the contact now: nothing more.
    m_oShots.OnContact(&oLink);
    EXPECT_FLOAT_EQ(5.0f, s.m_fSpeed);
    // Shot 0 has another sphere and must not react to a contact on shot 1's slot.
    EXPECT_EQ(4.0f, m_oShots.GetShot(0)->m_fSpeed);
    // No contact entry at all.
    oLink.m_uContact = CSCollisionPair::NoContact;
    m_oShots.OnContact(&oLink);
    rEntry = CSPairContact{};
}

TEST_F(KProjectileTest, StoppingTheServiceEndsEveryKindsProjectiles)
{
    LoadGround();
    // The pools are filled by hand so that both are live at once on separate nodes: 0 to 2 for the
    // scrap, 3 and 4 for the shots.
    m_oScrap.InitPool(Nodes(3));
    m_oShots.m_fRadius = 0.25f;
    m_oShots.InitPool({&m_aoNodes[3], &m_aoNodes[4]});
    m_pService->SetKinds({&m_oScrap, &m_oShots});
    for (int i = 0; i < 3; ++i)
        m_oScrap.Launch({0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
    for (int i = 0; i < 2; ++i)
        m_oShots.Launch({0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 1.0f, nullptr);
    // Five projectiles are live but only the shots take hit spheres.
    EXPECT_EQ(2, m_pCollision->GetUsedProjectileCount());
    m_pService->Stop();
    EXPECT_EQ(0, m_oScrap.GetLiveCount());
    EXPECT_EQ(0, m_oShots.GetLiveCount());
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Hidden(i)) << i;
}
} // namespace
