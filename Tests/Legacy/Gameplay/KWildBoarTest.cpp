#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"
#include "Legacy/Gameplay/Enemies/CKHkWildBoar.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KPairTests.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A hero's fist: its owner counts the strikes it is told of.
class KBoarStriker : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 242; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void*) override
    {
        m_iStruck += a_iMessage == CKHkWildBoar::MessageStruck ? 1 : 0;
        return 0;
    }
    int m_iStruck = 0;
};

float s_fBoarDropChance = 0.0f;

// The bonus test's level (beacons of kind 30, a ground, the heroes' group
// and a bonus group) with a pool of boars in place of the basic bonuses'
// pool, which stays as the pool of kind 5 the boars drop into.
class KWildBoarTest : public KBonusTest
{
protected:
    static constexpr float RunSpeed = 4.0f;
    static constexpr float RunTime = 2.0f;
    static constexpr float VolumeOff = 0.5f;

    void SetUp() override
    {
        KBonusTest::SetUp();
        m_oPool.m_u32BonusKind = CKHkWildBoar::DropKind;
        m_oPool.m_u32MaxPlaced = 0;
        m_oGroup.m_pFirstChild = &m_oBoars;
        m_oBoars.m_pParent = &m_oGroup;
        m_oBoars.m_pNextGroup = &m_oPool;
        m_oBoars.m_u32BeaconKind = BeaconKind;
        KMemBytes oBytes(oLegacyWildBoarCpntData(0.0f, oLegacyNoRef, 0.0f, RunSpeed, RunTime, VolumeOff));
        ASSERT_EQ(1, m_oBoarCpnt.Load(&oBytes.m_oFile, KSaveLevel));
        s_fBoarDropChance = 0.0f;
        KGetEnemyGameLayer().m_pfnBoarDropChance = [](int) { return s_fBoarDropChance; };
    }
    void TearDown() override
    {
        KGetEnemyGameLayer().m_pfnBoarDropChance = nullptr;
        m_vBoars.clear();
        m_vBoarNodes.clear();
        m_vVolumes.clear();
        KBonusTest::TearDown();
    }
    void MakeBoars(int a_iCount)
    {
        IKHook** ppLink = &m_oBoars.m_pFirstHook;
        for (int i = 0; i < a_iCount; ++i)
        {
            m_vBoarNodes.push_back(std::make_unique<CSGLeaf>());
            m_vVolumes.push_back(std::make_unique<CKBoundingSphere>());
            m_vBoars.push_back(std::make_unique<CKHkWildBoar>());
            CKHkWildBoar& r = *m_vBoars.back();
            r.m_pNode = m_vBoarNodes.back().get();
            r.m_pVolume = m_vVolumes.back().get();
            r.m_pVolume->m_pOwner = &r;
            r.m_pCpnt = &m_oBoarCpnt;
            ASSERT_EQ(1, r.Prepare(KSaveGame));
            *ppLink = &r;
            ppLink = &r.m_pNextHook;
        }
        m_oBoars.OnLifeStart();
    }
    CKHkWildBoar& Boar(int i) { return *m_vBoars[std::size_t(i)]; }
    static bool Shown(const CKHkWildBoar& a_rBoar) { return !(a_rBoar.m_pNode->m_uFlags & CSGLeaf::FlagHidden); }
    static bool VolumeOn(const CKHkWildBoar& a_rBoar)
    {
        return (a_rBoar.m_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagActive) != 0;
    }
    // Which beacon (by index) each boar stands on, -1 none.
    std::vector<int> BoarBeacons()
    {
        std::vector<int> v;
        for (const auto& p : m_vBoars)
        {
            int iAt = -1;
            for (int i = 0; i < 8 && p->m_uBeacon != IKHkBonus::NoBeacon; ++i)
                if (p->m_uBeacon == Beacon(i))
                    iAt = i;
            v.push_back(Shown(*p) ? iAt : -1);
        }
        return v;
    }
    void BoarFrames(int a_iCount, float a_fDt = 0.02f)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oBoars.Update(&m_oTime.Step(a_fDt));
    }
    // One contact list with a pair per striker, each between the boar's
    // volume and the striker's fist (kind 2), whose contact record holds
    // depth and normal.
    void Strike(CKHkWildBoar& a_rBoar, const std::vector<IKBoundingVolume*>& a_rFists)
    {
        auto& rContact = const_cast<CSPairContact&>(m_pCollision->GetContact(0));
        rContact.m_uFlags = CSPairContact::HasDepth | CSPairContact::HasNormal;
        std::vector<CSCollisionPair> vPairs(a_rFists.size());
        std::vector<CSPairContactLink> vLinks(a_rFists.size());
        for (std::size_t i = 0; i < a_rFists.size(); ++i)
        {
            vPairs[i].m_pFirst = a_rFists[i];
            vPairs[i].m_pSecond = a_rBoar.m_pVolume;
            vPairs[i].m_uContact = 0;
            vLinks[i].m_pPair = &vPairs[i];
            vLinks[i].m_pNext = i + 1 < vLinks.size() ? &vLinks[i + 1] : nullptr;
        }
        a_rBoar.OnMessage(CKHkWildBoar::MessageContacts, vLinks.data());
    }
    int MovingBonuses() { return int(List(m_oPool.m_pMoving).size()); }
    // A list of the boar pool, as boar indices.
    std::vector<int> Boars(const IKHkBonus* a_pFirst) const
    {
        std::vector<int> v;
        for (const IKHkBonus* p = a_pFirst; p && v.size() < 64; p = p->m_pNextPooled)
            for (std::size_t i = 0; i < m_vBoars.size(); ++i)
                if (m_vBoars[i].get() == p)
                    v.push_back(int(i));
        return v;
    }

    CKGrpWildBoarPool m_oBoars;
    CKWildBoarCpnt m_oBoarCpnt;
    std::vector<std::unique_ptr<CSGLeaf>> m_vBoarNodes;
    std::vector<std::unique_ptr<CKBoundingSphere>> m_vVolumes;
    std::vector<std::unique_ptr<CKHkWildBoar>> m_vBoars;
};
} // namespace

TEST(CKHkWildBoarTest, TheRecordLoadsByKindAndTheClassesAreRegistered)
{
    oSLegacyWildBoarRecord oRecord;
    oRecord.m_afAvoidVelocity[0] = 1.5f;
    oRecord.m_fAvoidRadius = 0.75f;
    const std::vector<std::uint8_t> vRecord = oLegacyWildBoarData(oRecord);
    ASSERT_EQ(std::size_t(IKHook::RecordSize + 4 * 5 + 16 + 4), vRecord.size());
    {
        CKHkWildBoar o;
        o.m_u32Flags = 0;
        KMemBytes oBytes(vRecord);
        ASSERT_EQ(1, o.Load(&oBytes.m_oFile, KSaveLevel));
        EXPECT_EQ(std::int64_t(vRecord.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(0.75f, o.m_oAvoidance.m_fRadius);
        float f = 0.0f;
        std::memcpy(&f, &o.m_oAvoidance.m_auOwnerWords[0], 4);
        EXPECT_EQ(1.5f, f);
        EXPECT_EQ(CSGroundContact::NoGround, o.m_oContact.m_iState);
        EXPECT_EQ(0u, o.m_u32Flags & (CKHkWildBoar::FlagVolumeHeld | CKHkWildBoar::FlagShadow));
    }
    // Every cut of the record fails the level load; a checkpoint reads
    // nothing.
    for (std::size_t uCut = 1; uCut <= vRecord.size(); uCut += 7)
    {
        CKHkWildBoar o;
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - std::ptrdiff_t(uCut)));
        EXPECT_EQ(0, o.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
    {
        CKHkWildBoar o;
        o.m_u32Flags = CKHkWildBoar::FlagShadow;
        KMemBytes oBytes(vRecord);
        EXPECT_EQ(1, o.Load(&oBytes.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(0, oBytes.m_oFile.Tell());
        EXPECT_EQ(0u, o.m_u32Flags & CKHkWildBoar::FlagShadow);
    }

    struct SClass
    {
        int m_iCategory, m_iClassId;
        std::vector<std::uint32_t> m_vWords;
    };
    const SClass aClasses[] = {{2, 171, {10946u, 7234u, 2u, 12u}}, {4, 66, {4228u, 3908u, 4u, 12u}}};
    for (const SClass& r : aClasses)
    {
        IKBaseClass* p = oGetLegacyFactory()->Create(r.m_iCategory, r.m_iClassId);
        ASSERT_NE(nullptr, p) << r.m_iClassId;
        EXPECT_EQ(r.m_iClassId, p->GetClassId());
        for (std::uint32_t uWord : r.m_vWords)
            EXPECT_TRUE(p->IsKindOf(uWord)) << r.m_iClassId << " " << uWord;
        oGetLegacyFactory()->Destroy(p);
    }
}

TEST_F(KWildBoarTest, FourBeaconsThreeBoarsAndTheFourthIsStockedWhenAStruckBoarHasVanished)
{
    LoadGround(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
    // Beacon 3's parameter byte 0x25 gives a lifetime of 5 s; its angle
    // byte 64 faces +x.
    LoadBeacons({{{0, 5, 0}, 0}, {{100, 5, 0}, 0x0100}, {{200, 5, 0}, 0}, {{300, 5, 0}, 0x2540}});
    MakeBoars(3);
    BoarFrames(1);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), BoarBeacons());
    // On the ground (y 0), not at the beacon's height.
    EXPECT_NEAR(0.0f, KMecaNodeMatrix(Boar(0).m_pNode)->m_vPos.y, 1e-5f);
    EXPECT_TRUE(VolumeOn(Boar(0)));

    KBoarStriker oHero;
    CKBoundingSphere oFist;
    oFist.m_pOwner = &oHero;
    oFist.m_uKindCode = 2;
    Strike(Boar(1), {&oFist});
    EXPECT_TRUE(Taken(1));
    BoarFrames(1);
    // Beacon 1 is used now: the struck boar flees and no boar takes beacon
    // 3 while none is free.
    EXPECT_EQ(std::vector<int>{1}, Boars(m_oBoars.Fleeing()));
    EXPECT_EQ((std::vector<int>{2, 0}), Boars(m_oBoars.m_pPlaced));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), BoarBeacons());
    // Its lifetime is 1 s (parameter byte 1): then it vanishes, is free
    // again and the same pool frame stocks beacon 3 with it.
    BoarFrames(48);
    EXPECT_TRUE(Shown(Boar(1)));
    BoarFrames(3);
    const std::vector<int> vAt = BoarBeacons();
    EXPECT_EQ(0, vAt[0]);
    EXPECT_EQ(2, vAt[2]);
    EXPECT_EQ(3, vAt[1]);
    EXPECT_EQ(5.0f, Boar(1).m_fLifetime);
    EXPECT_NEAR(1.0f, KMecaNodeMatrix(Boar(1).m_pNode)->m_vAt.x, 1e-4f);
}

TEST_F(KWildBoarTest, TwoStrikesInOneListAreBothAnsweredAndTheVolumeComesBackDuringTheRun)
{
    LoadGround(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
    LoadBeacons({{{0, 5, 0}, 0x1F00}});
    MakeBoars(1);
    MakeBonuses(4);
    BoarFrames(1);
    ASSERT_EQ(std::vector<int>{0}, BoarBeacons());
    s_fBoarDropChance = 1.0f;
    KBoarStriker oHeroA, oHeroB;
    CKBoundingSphere oFistA, oFistB;
    oFistA.m_pOwner = &oHeroA;
    oFistB.m_pOwner = &oHeroB;
    oFistA.m_uKindCode = oFistB.m_uKindCode = 2;
    Strike(Boar(0), {&oFistA, &oFistB});
    EXPECT_EQ(1, oHeroA.m_iStruck);
    EXPECT_EQ(1, oHeroB.m_iStruck);
    // Two drop chances, both taken: two bonuses of kind 5 thrown.
    EXPECT_EQ(2, MovingBonuses());
    EXPECT_EQ(&m_oLeader, Boar(0).m_pHitBy);
    EXPECT_EQ(CKHkWildBoar::StateStruck, Boar(0).m_u8BoarState);
    EXPECT_FALSE(VolumeOn(Boar(0)));
    // No animation: the strike ends at the next frame and the run starts.
    BoarFrames(1);
    EXPECT_EQ(CKHkWildBoar::StateRunning, Boar(0).m_u8BoarState);
    EXPECT_NEAR(RunSpeed, std::sqrt(Boar(0).m_v3Velocity.x * Boar(0).m_v3Velocity.x +
                                    Boar(0).m_v3Velocity.z * Boar(0).m_v3Velocity.z),
                1e-3f);
    // The volume stays off for the run's first half second.
    BoarFrames(20);
    EXPECT_FALSE(VolumeOn(Boar(0)));
    BoarFrames(6);
    EXPECT_TRUE(VolumeOn(Boar(0)));
    // A strike on the running boar starts the struck state anew; a fist of
    // another kind, or a contact without depth and normal, does nothing.
    CKBoundingSphere oWall;
    oWall.m_pOwner = &oHeroA;
    oWall.m_uKindCode = 1;
    Strike(Boar(0), {&oWall});
    EXPECT_EQ(CKHkWildBoar::StateRunning, Boar(0).m_u8BoarState);
    s_fBoarDropChance = 0.0f;
    Strike(Boar(0), {&oFistA});
    EXPECT_EQ(CKHkWildBoar::StateStruck, Boar(0).m_u8BoarState);
    EXPECT_EQ(2, oHeroA.m_iStruck);
    EXPECT_EQ(2, MovingBonuses());
}

TEST_F(KWildBoarTest, ABeaconOverAHoleIsLeftAndTriedAgainAndABoarRunningOffTheGroundVanishes)
{
    LoadGround(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
    LoadBeacons({{{0, 5, 0}, 0x1F00}, {{900, 5, 0}, 0}});
    MakeBoars(2);
    BoarFrames(1);
    // Beacon 1 lies over no ground: its boar went at once and is free.
    EXPECT_EQ((std::vector<int>{0, -1}), BoarBeacons());
    EXPECT_EQ(std::vector<int>{1}, Boars(m_oBoars.m_pFree));
    BoarFrames(1);
    EXPECT_EQ(std::vector<int>{1}, Boars(m_oBoars.m_pFree));
    // Struck, the boar runs at 4 units a second off the 5-unit ground and
    // vanishes there, long before its 31 s.
    KBoarStriker oHero;
    CKBoundingSphere oFist;
    oFist.m_pOwner = &oHero;
    oFist.m_uKindCode = 2;
    Strike(Boar(0), {&oFist});
    BoarFrames(100);
    EXPECT_FALSE(Shown(Boar(0)));
    EXPECT_EQ(2u, Boars(m_oBoars.m_pFree).size());
    EXPECT_TRUE(Taken(0));
}

// A beacon set whose records are shorter than a beacon names no place: its
// boars are not placed (and nothing is read past the set's records).
TEST_F(KWildBoarTest, BeaconsOfShortRecordsPlaceNoBoar)
{
    LoadGround(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
    m_pBeacons = dynamic_cast<CKSrvBeacon*>(oGetLegacyFactory()->Create(1, CKSrvBeacon::ClassId));
    m_pKluster = dynamic_cast<CKBeaconKluster*>(oGetLegacyFactory()->Create(12, CKBeaconKluster::ClassId));
    ASSERT_TRUE(m_pBeacons && m_pKluster);
    oGetLegacyYellowPages()->SetBeaconService(m_pBeacons);
    m_oReader.m_vObjects = {&m_oBoars, m_pBeacons, m_pKluster};
    KLoadTestBeacons(m_oLevel, *m_pBeacons, *m_pKluster, m_oReader, BeaconKind, 3, 1000.0f,
                     {{{0, 5, 0}, 0x1F00}, {{10, 5, 0}, 0x1F00}}, 4);
    MakeBoars(2);
    BoarFrames(2);
    EXPECT_EQ((std::vector<int>{-1, -1}), BoarBeacons());
    EXPECT_EQ(2u, Boars(m_oBoars.m_pFree).size());
}

TEST_F(KWildBoarTest, ACornerCellPushesAwayFromBothSides)
{
    CKSrvPathFinding* pPaths =
        dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
    ASSERT_NE(nullptr, pPaths);
    ASSERT_EQ(1, pPaths->Init());
    static CKSrvPathFinding* s_pPaths = nullptr;
    static CKServiceLife* s_pServices = nullptr;
    s_pPaths = pPaths;
    s_pServices = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
    CKYellowPages* pPages = oGetLegacyYellowPages();
    pPages->SetServiceManager(s_pServices);
    pPages->SetFindService(
        [](IKBaseClass*, int a_iClassId) -> IKBaseClass*
        {
            return a_iClassId == 1 ? static_cast<IKBaseClass*>(s_pServices)
                                   : a_iClassId == CKSrvPathFinding::ClassId ? s_pPaths : nullptr;
        });
    pPages->SetPathFindingService(pPaths);
    auto pLoader = std::make_unique<CKLoadingManager>();
    pPages->SetCurrentLoadingManager(pLoader.get());
    {
        KMemBytes oBytes(oBuildLegacyLevelFile(1, 0, oLegacySamplePathGraph()));
        ASSERT_EQ(1, pLoader->ImportLevelFile(&oBytes.m_oFile, 1));
    }
    MakeBoars(1);
    struct SCase
    {
        KV3d m_vAt;
        KV3d m_vPush;
    };
    // Node 1 spans x 0..8, z -4..4 in unit cells; the wall of node 0 runs
    // down x -4..-3 with a gap at z -4..-3.
    const SCase aCases[] = {
        {{0.2f, 0.5f, -3.8f}, {0.6f, 0.0f, 0.6f}},   // corner cell: both grid edges push
        {{7.8f, 0.5f, 3.8f}, {-0.6f, 0.0f, -0.6f}},  // the opposite corner
        {{4.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}},    // a cell's centre, open around
        {{-4.8f, 0.5f, 0.2f}, {0.0f, 0.0f, 0.0f}},   // west of the wall, open around
        {{-2.8f, 0.5f, 0.5f}, {0.6f, 0.0f, 0.0f}},   // beside the wall: pushed away in x
        {{-20.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}},  // off every grid
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << r.m_vAt.x << " " << r.m_vAt.z);
        SetNodeMatrixPosition(Boar(0).m_pNode, {r.m_vAt.x, r.m_vAt.y, r.m_vAt.z});
        Boar(0).m_i16PathCell = -1;
        const KV3d v = Boar(0).WallPush();
        EXPECT_NEAR(r.m_vPush.x, v.x, 1e-4f);
        EXPECT_NEAR(r.m_vPush.z, v.z, 1e-4f);
    }
    pPaths->Clear();
    s_pServices->Clear();
    pPages->SetCurrentLoadingManager(nullptr);
    pLoader.reset();
    pPages->SetPathFindingService(nullptr);
    pPages->SetServiceManager(nullptr);
    pPages->SetFindService(nullptr);
    oGetLegacyFactory()->Destroy(s_pServices);
    oGetLegacyFactory()->Destroy(pPaths);
}
