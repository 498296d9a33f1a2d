#include "KBonusTestHelpers.h"

#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace
{
KV3d BonusTestAt(const CKHkBasicBonus& a_rBonus)
{
    return a_rBonus.GetWorldPosition();
}
} // namespace

TEST_F(KBonusTest, SpawnedBonusesWaitTheirDelayPlacedOnesCanBeAttractedAtOnce)
{
    struct SCase
    {
        bool m_bSpawn;
        float m_fAge;
        bool m_bAttracted;
    };
    const SCase aCases[] = {{true, 0.0f, false}, {true, 0.28f, false}, {true, 0.32f, true}, {false, 0.0f, true}};
    for (const SCase& r : aCases)
    {
        CKHkBasicBonus& b = Bonus(0);
        b.m_u32Flags = 0xFFFFFFFFu;
        if (r.m_bSpawn)
            b.Spawn({1.0f, 2.0f, 3.0f}, 5.0f);
        else
            b.PlaceAt({1.0f, 2.0f, 3.0f});
        EXPECT_TRUE(b.IsShown());
        EXPECT_EQ(CKHkBasicBonus::ModeResting, b.GetMode());
        // Placement flags: 0, 4, 6, 7, 8 set, 5 and 10 cleared, 9 by PlaceAt only.
        EXPECT_EQ(0x1D1u | (r.m_bSpawn ? 0u : 0x200u) | 0x4u, b.m_u32Flags & 0x7FFu) << r.m_bSpawn;
        EXPECT_EQ(r.m_bSpawn ? 5.0f : -1.0f, b.m_fLifetime);
        EXPECT_EQ(r.m_bSpawn ? 0.3f : -1.0f, b.m_fAttractDelay);
        const KV3d v = b.GetPosition();
        EXPECT_EQ(r.m_bSpawn ? 2.5f : 2.0f, v.y); // the spawn adds the base height
        b.m_fAge = r.m_fAge;
        b.Attract(&m_oLeader, IKHkBonus::NoBeacon);
        EXPECT_EQ(r.m_bAttracted, b.IsAttracted()) << r.m_fAge;
        if (r.m_bAttracted)
        {
            EXPECT_EQ(0.0f, b.m_fAge);
            EXPECT_EQ(2.0f, b.m_vVelocity.y); // the launch speed
            EXPECT_EQ(0u, b.m_u32Flags & CKHkBasicBonus::FlagPlacedAt);
        }
    }
}

TEST_F(KBonusTest, AttractedBonusesAreCollectedOnceAtOnceOrWhenTheyReachTheLeader)
{
    struct SCase
    {
        std::uint8_t m_uCollectMode;
        std::uint32_t m_uApproach;
        int m_iFramesAtMost;
        bool m_bSound;
    };
    const SCase aCases[] = {{1, CKHkBasicBonus::ApproachFlies, 1, true},
                            {0, CKHkBasicBonus::ApproachFlies, 60, true},
                            {0, 0u, 1, false}};
    MoveLeader({5.0f, 0.0f, 0.0f});
    for (const SCase& r : aCases)
    {
        oSLegacyBonusCpntRecord oRecord;
        oRecord.m_uCollectMode = r.m_uCollectMode;
        LoadCpnt(oRecord);
        m_oPool.m_iCollected = 0;
        CKHkBasicBonus& b = Bonus(1);
        b.PlaceAt({0.0f, 0.0f, 0.0f});
        b.m_u32Flags = (b.m_u32Flags & ~CKHkBasicBonus::ApproachMask) | r.m_uApproach;
        b.Attract(&m_oLeader, IKHkBonus::NoBeacon);
        ASSERT_TRUE(b.IsAttracted());
        KTakeRecordedCalls();
        int iFrames = 0;
        float fLastDistance = 1e9f;
        while (b.IsShown() && iFrames < 200)
        {
            b.Update(&m_oTime.Step(0.02f));
            ++iFrames;
            const KV3d v = BonusTestAt(b);
            const float fDistance = std::fabs(v.x - 5.0f);
            if (b.IsShown() && iFrames > 5)
                EXPECT_LT(fDistance, fLastDistance) << "the bonus closes in";
            fLastDistance = fDistance;
        }
        EXPECT_FALSE(b.IsShown());
        EXPECT_LE(iFrames, r.m_iFramesAtMost) << int(r.m_uCollectMode);
        EXPECT_EQ(1, m_oPool.m_iCollected);
        EXPECT_EQ(&m_oLeader, m_oPool.m_pCollector);
        const std::vector<std::string> vCalls = KTakeRecordedCalls();
        EXPECT_EQ(r.m_bSound ? 1 : 0, std::count(vCalls.begin(), vCalls.end(), std::string("Sound(0)")));
        b.m_pTarget = nullptr;
    }
}

// A collect plays its sound, and the pick its pickup effect, where the
// bonus was taken: the frame's matrix comes from the kind's shared
// animation matrix each update, whose place is the bob's and not the
// bonus's.
TEST_F(KBonusTest, ACollectedBonusSoundsWhereItWasTakenNotAtTheSharedMatrixPlace)
{
    struct SCase
    {
        std::uint8_t m_uCollectMode;
        float m_fAnimTime;
    };
    const SCase aCases[] = {{1, 0.0f}, {1, 0.25f}, {0, 0.0f}, {0, 0.25f}};
    MoveLeader({5.0f, 0.0f, 4.0f});
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(int(r.m_uCollectMode));
        SCOPED_TRACE(r.m_fAnimTime);
        oSLegacyBonusCpntRecord oRecord;
        oRecord.m_uCollectMode = r.m_uCollectMode;
        LoadCpnt(oRecord);
        m_oCpnt.UpdateAnimationAt(r.m_fAnimTime);
        CKHkBasicBonus& b = Bonus(1);
        b.PlaceAt({3.0f, 0.0f, 4.0f});
        b.m_u32Flags = (b.m_u32Flags & ~CKHkBasicBonus::ApproachMask) | CKHkBasicBonus::ApproachFlies;
        b.Attract(&m_oLeader, IKHkBonus::NoBeacon);
        CSSoundObject* pSound = m_oSounds.GetObject(0);
        ASSERT_NE(nullptr, pSound);
        pSound->m_afPosition[0] = pSound->m_afPosition[1] = pSound->m_afPosition[2] = -100.0f;
        KV3d vBefore = BonusTestAt(b);
        for (int i = 0; b.IsShown() && i < 200; ++i)
        {
            vBefore = BonusTestAt(b);
            b.Update(&m_oTime.Step(0.02f));
        }
        ASSERT_FALSE(b.IsShown());
        // Taken where it stood at its last update, away from the origin the
        // shared matrix stands at.
        EXPECT_NEAR(vBefore.x, pSound->m_afPosition[0], 1e-3f);
        EXPECT_NEAR(vBefore.y, pSound->m_afPosition[1], 1e-3f);
        EXPECT_NEAR(vBefore.z, pSound->m_afPosition[2], 1e-3f);
        EXPECT_GT(vBefore.x, 2.9f);
        b.m_pTarget = nullptr;
    }
}

TEST_F(KBonusTest, SpawnedBonusesExpirePlacedOnesNever)
{
    CKHkBasicBonus& rSpawned = Bonus(0);
    CKHkBasicBonus& rPlaced = Bonus(1);
    rSpawned.Spawn({0.0f, 0.0f, 0.0f}, 1.0f);
    rPlaced.PlaceAt({3.0f, 0.0f, 0.0f});
    for (int i = 0; i < 31; ++i)
    {
        rSpawned.Update(&m_oTime.Step(0.03125f));
        rPlaced.Update(&m_oTime);
    }
    EXPECT_TRUE(rSpawned.IsShown());
    rSpawned.Update(&m_oTime.Step(0.03125f));
    EXPECT_FALSE(rSpawned.IsShown());
    for (int i = 0; i < 500; ++i)
        rPlaced.Update(&m_oTime.Step(0.1f));
    EXPECT_TRUE(rPlaced.IsShown());
    // A frozen pool does not age its free-standing bonuses.
    m_oPool.m_u32Flags |= CKGrpBonusPool::FlagFrozen;
    rSpawned.Spawn({0.0f, 0.0f, 0.0f}, 1.0f);
    for (int i = 0; i < 100; ++i)
        rSpawned.Update(&m_oTime.Step(0.02f));
    EXPECT_TRUE(rSpawned.IsShown());
    EXPECT_EQ(0.0f, rSpawned.m_fAge);
}

TEST_F(KBonusTest, RestingBonusesFollowTheSharedBob)
{
    CKHkBasicBonus& b = Bonus(0);
    b.PlaceAt({0.0f, 1.5f, 0.0f}); // height: the base 0.5
    for (float fTime : {0.25f, 0.5f, 0.75f})
    {
        m_oCpnt.UpdateAnimationAt(fTime);
        b.UpdateBy(0.0f);
        const float fBob = 0.5f + 0.1f * std::sin(fTime * 6.2831855f);
        EXPECT_NEAR(1.0f + fBob, b.GetPosition().y, 1e-5f) << fTime;
        EXPECT_NEAR(fBob, b.m_fHeight, 1e-5f);
    }
}

TEST_F(KBonusTest, ThrowsLandAfterTheFlightTimeOfTheirHeightAndOffset)
{
    LoadGround(0.0f, 0.0f, 20.0f, 20.0f, 0.0f);
    struct SCase
    {
        KV3d m_vFrom, m_vOffset;
        bool m_bGround;
        float m_fGroundY;
    };
    const float R = 0.25f; // scale x rest height
    const SCase aCases[] = {
        {{10, 4, 10}, {1, 0, 0}, true, 0.0f},      // on the ground in reach
        {{10, 4, 10}, {0, 0, -2}, true, 0.0f},
        {{10, 0.1f, 10}, {1, 0, 0}, true, 0.0f},   // at rest height: the shortest flight, 0.1 s
        {{19.5f, 3, 10}, {3, 0, 0}, true, 0.0f},   // off the ground's edge: the bonus's own ground
        {{10, 12, 10}, {1, 0, 0}, true, 0.0f},     // more than 10 above at the target: its own ground
        {{50, 3, 50}, {1, 0, 0}, false, 0.0f},     // no ground at all
        {{10, 3, 10}, {0.7f, 2, 0.7f}, true, 0.0f}, // thrown upwards
    };
    for (const SCase& r : aCases)
    {
        CKHkBasicBonus& b = Bonus(0);
        b.Spawn({r.m_vFrom.x, r.m_vFrom.y - 0.5f, r.m_vFrom.z}, 0.0f);
        b.ThrowTo(r.m_vOffset);
        if (!r.m_bGround)
        {
            EXPECT_EQ(CKHkBasicBonus::ModeResting, b.GetMode());
            EXPECT_EQ(0.0f, b.m_fAttractDelay);
            EXPECT_EQ(0.0f, b.m_fHeight);
            EXPECT_EQ(0.0f, b.m_vVelocity.x);
            continue;
        }
        const float fHeight = r.m_vFrom.y - r.m_fGroundY;
        const float h = std::min(R, fHeight) + r.m_fGroundY;
        const float o = r.m_vOffset.y;
        const float t = std::max(0.1f, (std::sqrt(o * o + 24.0f * std::max(0.0f, r.m_vFrom.y - h)) + o) / 12.0f);
        EXPECT_EQ(CKHkBasicBonus::ModeHopping, b.GetMode()) << r.m_vFrom.x;
        EXPECT_NEAR(fHeight, b.m_fHeight, 1e-4f) << r.m_vFrom.y;
        EXPECT_NEAR(t, b.m_fAttractDelay, 1e-4f) << r.m_vFrom.y << " " << r.m_vOffset.x;
        EXPECT_NEAR(r.m_vOffset.x / t, b.m_vVelocity.x, 1e-3f);
        EXPECT_NEAR(o, b.m_vVelocity.y, 1e-5f);
        EXPECT_NEAR(r.m_vOffset.z / t, b.m_vVelocity.z, 1e-3f);
    }
    // A pool that refuses the ground leaves the bonus resting.
    m_oPool.m_bAcceptGrounds = false;
    Bonus(1).Spawn({10.0f, 3.0f, 10.0f}, 0.0f);
    Bonus(1).ThrowTo({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(CKHkBasicBonus::ModeResting, Bonus(1).GetMode());
}

TEST_F(KBonusTest, ThrownBonusesHopOnTheirGroundAndFallingOnesLandOrVanish)
{
    LoadGround(0.0f, 0.0f, 20.0f, 20.0f, 0.0f);
    CKHkBasicBonus& b = Bonus(0);
    b.Spawn({10.0f, 2.5f, 10.0f}, 0.0f);
    b.ThrowTo({1.0f, 0.0f, 0.0f});
    const float t = b.m_fAttractDelay;
    float fLowest = 100.0f;
    int iFrames = 0;
    for (; iFrames * 0.02f < t + 1.0f; ++iFrames)
    {
        b.Update(&m_oTime.Step(0.02f));
        fLowest = std::min(fLowest, b.m_fHeight);
    }
    // It hops above its ground: a step may take it below the rest height, never under the ground.
    EXPECT_TRUE(b.IsShown());
    EXPECT_GT(fLowest, 0.0f);
    EXPECT_LT(fLowest, 0.25f);
    EXPECT_NEAR(11.0f, b.GetPosition().x, 0.05f) << "it went the offset's way";

    // Falling: lands on the ground and hops at the jump speed.
    CKHkBasicBonus& f = Bonus(1);
    f.Spawn({5.0f, 1.5f, 5.0f}, 0.0f);
    f.SetMode(CKHkBasicBonus::ModeFalling);
    f.m_vVelocity = {};
    for (int i = 0; i < 100 && f.GetMode() == CKHkBasicBonus::ModeFalling; ++i)
        f.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ(CKHkBasicBonus::ModeHopping, f.GetMode());
    EXPECT_EQ(3.0f, f.m_vVelocity.y);
    EXPECT_TRUE(f.IsShown());
    // Falling where no ground lies below: it vanishes with the pick-up effect.
    f.Spawn({50.0f, 1.0f, 50.0f}, 0.0f);
    f.SetMode(CKHkBasicBonus::ModeFalling);
    f.Update(&m_oTime.Step(0.02f));
    EXPECT_FALSE(f.IsShown());
}

TEST_F(KBonusTest, OverAMovingGroundThrowsFallAndNeverLand)
{
    // A moving ground whose flag bit 4 is set: the throw falls at once with
    // the offset as its velocity; over it the bonus never lands and falls
    // with doubled gravity while the query still finds the ground below.
    LoadGround(0.0f, 0.0f, 20.0f, 20.0f, 0.0f, true, 1u << 4);
    CKHkBasicBonus& b = Bonus(0);
    b.Spawn({10.0f, 2.5f, 10.0f}, 0.0f);
    b.ThrowTo({1.0f, 0.0f, 0.5f});
    EXPECT_EQ(CKHkBasicBonus::ModeFalling, b.GetMode());
    EXPECT_EQ(1.0f, b.m_vVelocity.x);
    EXPECT_EQ(0.5f, b.m_vVelocity.z);
    EXPECT_EQ(0.0f, b.m_fAttractDelay);
    EXPECT_EQ(0.0f, b.m_fHeight);
    b.m_vVelocity = {};
    for (int i = 1; i <= 5; ++i)
    {
        b.Update(&m_oTime.Step(0.02f));
        ASSERT_EQ(CKHkBasicBonus::ModeFalling, b.GetMode()) << i;
        EXPECT_NEAR(-24.0f * 0.02f * float(i), b.m_vVelocity.y, 1e-4f) << i;
    }
    EXPECT_TRUE(b.IsShown());
    EXPECT_EQ(0u, b.m_u32Flags & CKHkBasicBonus::FlagHung) << "a ground that follows no node takes no bonus";
}

TEST_F(KBonusTest, APoolOfFourShowsTheFirstFourUntakenBeaconsAndATakenOneFreesAHook)
{
    std::vector<oSLegacyBeacon> vBeacons;
    for (int i = 0; i < 10; ++i)
        vBeacons.push_back({{std::int16_t(100 * i), 0, 0}, 0});
    LoadBeacons(vBeacons);
    oSLegacyBonusCpntRecord oRecord;
    oRecord.m_uCollectMode = 1;
    oRecord.m_fAttractRange = 1.0f;
    LoadCpnt(oRecord);
    Frames(1);
    EXPECT_EQ(4u, List(m_oPool.m_pPlaced).size());
    EXPECT_TRUE(List(m_oPool.m_pFree).empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(float(10 * i), Bonus(i).GetPosition().x, 1e-4f) << "first free bonus on the first beacon";
    // The leader stands at beacon 1: its bonus is taken, flies off and is
    // collected; the next frame a freed hook shows beacon 4.
    MoveLeader({10.0f, 0.5f, 0.0f});
    Frames(1);
    EXPECT_TRUE(Taken(1));
    EXPECT_FALSE(Taken(0));
    Frames(1);
    EXPECT_EQ(1, m_oPool.m_iCollected);
    Frames(1);
    std::vector<float> vShown;
    for (int i = 0; i < 4; ++i)
        if (Bonus(i).IsShown())
            vShown.push_back(Bonus(i).GetPosition().x);
    std::sort(vShown.begin(), vShown.end());
    EXPECT_EQ((std::vector<float>{0.0f, 20.0f, 30.0f, 40.0f}), vShown);
    // A taken beacon stays taken until its sector's beacons are restored.
    m_oPool.OnMessage(0x1004, nullptr);
    EXPECT_TRUE(List(m_oPool.m_pPlaced).empty());
    EXPECT_TRUE(Taken(1));
    EXPECT_EQ(0, m_oPool.OnMessage(0x1002, nullptr));
    EXPECT_FALSE(Taken(1));

    // At most the per-frame count; 0 places nothing.
    for (std::uint32_t uMax : {0u, 2u})
    {
        m_oPool.m_u32MaxPlaced = uMax;
        MoveLeader({100.0f, 0.0f, 100.0f});
        Frames(1);
        EXPECT_EQ(std::size_t(uMax), List(m_oPool.m_pPlaced).size());
    }
}

// Placing on a beacon and the first frame in one call leave a bonus as the
// two calls do, its frame marked dirty (its world position follows), with
// a component or without one.
TEST_F(KBonusTest, PlacingAndUpdatingInOneCallLeavesTheBonusAsTheTwoCalls)
{
    LoadBeacons({{{10, 0, 0}, 0}, {{-30, 20, 70}, 0}});
    m_oCpnt.UpdateAnimationAt(0.3f);
    for (const bool bCpnt : {true, false})
    {
        CKHkBasicBonus& rTwo = Bonus(0);
        CKHkBasicBonus& rOne = Bonus(1);
        for (CKHkBasicBonus* p : {&rTwo, &rOne})
        {
            p->m_pCpnt = bCpnt ? &m_oCpnt : nullptr;
            p->GetWorldPosition(); // the world matrices up to date
        }
        KMecaTestTime& rTime = m_oTime.Step(0.02f);
        rTwo.PlaceOnBeacon(Beacon(1));
        rTwo.Update(&rTime);
        rOne.PlaceOnBeaconAndUpdate(Beacon(1), &rTime);
        const GfxFrame* pTwo = rTwo.m_pNode->GetFrame();
        const GfxFrame* pOne = rOne.m_pNode->GetFrame();
        ASSERT_TRUE(pTwo && pOne);
        EXPECT_EQ(0, std::memcmp(&pTwo->m_oModel, &pOne->m_oModel, sizeof(GfxMatrix))) << bCpnt;
        EXPECT_EQ(rTwo.m_u32Flags, rOne.m_u32Flags);
        EXPECT_EQ(rTwo.m_pNode->m_uFlags, rOne.m_pNode->m_uFlags);
        EXPECT_EQ(rTwo.m_fAge, rOne.m_fAge);
        EXPECT_EQ(rTwo.m_fHeight, rOne.m_fHeight);
        EXPECT_EQ(rTwo.m_fLifetime, rOne.m_fLifetime);
        EXPECT_EQ(rTwo.m_fAttractDelay, rOne.m_fAttractDelay);
        const KV3d vTwo = rTwo.GetWorldPosition(), vOne = rOne.GetWorldPosition();
        EXPECT_NEAR(-3.0f, vOne.x, 1e-5f) << bCpnt;
        EXPECT_NEAR(7.0f, vOne.z, 1e-5f);
        EXPECT_EQ(vTwo.x, vOne.x);
        EXPECT_EQ(vTwo.y, vOne.y);
        EXPECT_EQ(vTwo.z, vOne.z);
    }
    // A bonus class of its own places and updates through its own
    // operations.
    struct KOwnBonus : CKHkBasicBonus
    {
        void PlaceOnBeacon(std::uint32_t a_uBeacon) override
        {
            m_vPlaced.push_back(a_uBeacon);
            CKHkBasicBonus::PlaceOnBeacon(a_uBeacon);
        }
        void Update(IKTime* a_pTime) override
        {
            ++m_iUpdates;
            CKHkBasicBonus::Update(a_pTime);
        }
        std::vector<std::uint32_t> m_vPlaced;
        int m_iUpdates = 0;
    } oOwn;
    oOwn.m_pNode = Bonus(2).m_pNode;
    oOwn.m_pPool = &m_oPool;
    oOwn.m_pCpnt = &m_oCpnt;
    oOwn.PlaceOnBeaconAndUpdate(Beacon(0), &m_oTime.Step(0.02f));
    EXPECT_EQ((std::vector<std::uint32_t>{Beacon(0)}), oOwn.m_vPlaced);
    EXPECT_EQ(1, oOwn.m_iUpdates);
    EXPECT_NEAR(1.0f, oOwn.GetWorldPosition().x, 1e-5f);
}

// A frame of the pool leaves each bonus it puts on a beacon as PlaceOnBeacon
// and Update leave one placed by hand: what the frame's placements share
// (the shared matrix, the heights, the age a frozen pool keeps at 0) is
// the component's and the pool's as they stand, and a bonus with another
// component still rests with its own. The bounds epoch moves with a frame
// that places.
TEST_F(KBonusTest, APoolFramePlacesEachBonusAsPlaceOnBeaconAndUpdateDo)
{
    LoadBeacons({{{10, 0, 0}, 0}, {{-30, 20, 70}, 0}, {{50, 5, -20}, 0}});
    oSLegacyBonusCpntRecord oRecord;
    oRecord.m_fBaseHeight = 0.75f;
    CKBonusCpnt oOther;
    KMemBytes oBytes(oLegacyBonusCpntData(oRecord));
    ASSERT_EQ(1, oOther.Load(&oBytes.m_oFile, KSaveLevel));
    oOther.UpdateAnimationAt(0.7f);
    Bonus(2).m_pCpnt = &oOther;
    for (const bool bFrozen : {false, true, false})
    {
        m_oPool.m_u32Flags = bFrozen ? m_oPool.m_u32Flags | CKGrpBonusPool::FlagFrozen
                                     : m_oPool.m_u32Flags & ~CKGrpBonusPool::FlagFrozen;
        const std::uint64_t uEpoch = GfxBoundsEpoch();
        Frames(1, 0.03f);
        EXPECT_NE(uEpoch, GfxBoundsEpoch());
        // The placed list runs from the last placed to the first.
        const std::vector<int> vPlaced = List(m_oPool.m_pPlaced);
        ASSERT_EQ(3u, vPlaced.size());
        for (int i = 0; i < 3; ++i)
        {
            const CKHkBasicBonus& rPlaced = Bonus(vPlaced[std::size_t(2 - i)]);
            CSGLeaf oNode;
            CKHkBasicBonus oTwin;
            oTwin.m_pNode = &oNode;
            oTwin.m_pPool = &m_oPool;
            oTwin.m_pCpnt = rPlaced.m_pCpnt;
            oTwin.PlaceOnBeacon(Beacon(i));
            oTwin.Update(&m_oTime);
            const GfxFrame* pPlaced = rPlaced.m_pNode->GetFrame();
            ASSERT_TRUE(pPlaced && oNode.GetFrame());
            EXPECT_EQ(0, std::memcmp(&oNode.GetFrame()->m_oModel, &pPlaced->m_oModel, sizeof(GfxMatrix)))
                << bFrozen << " beacon " << i;
            EXPECT_EQ(oTwin.m_u32Flags, rPlaced.m_u32Flags);
            EXPECT_EQ(oNode.m_uFlags & CSGLeaf::FlagHidden, rPlaced.m_pNode->m_uFlags & CSGLeaf::FlagHidden);
            EXPECT_EQ(oTwin.m_fAge, rPlaced.m_fAge);
            EXPECT_EQ(bFrozen ? 0.0f : 0.03f, rPlaced.m_fAge);
            EXPECT_EQ(oTwin.m_fHeight, rPlaced.m_fHeight);
            EXPECT_EQ(oTwin.m_fLifetime, rPlaced.m_fLifetime);
            EXPECT_EQ(oTwin.m_fAttractDelay, rPlaced.m_fAttractDelay);
            EXPECT_EQ(nullptr, rPlaced.m_pTarget);
            EXPECT_EQ(oTwin.GetWorldPosition().y, const_cast<CKHkBasicBonus&>(rPlaced).GetWorldPosition().y);
        }
    }
    // The bonus with the other component rests at that component's bob.
    EXPECT_NE(Bonus(0).m_fHeight, Bonus(2).m_fHeight);
}

// The pool places from the records its walk holds only where the beacons'
// handles name the set walked: a set whose kluster field names no kluster
// gives handles without records, and its bonuses are listed but not put
// anywhere, as PlaceOnBeacon leaves them.
TEST_F(KBonusTest, BonusesGoWhereTheBeaconHandlesSayNotWhereTheWalkIs)
{
    LoadBeacons({{{10, 0, 0}, 0}, {{20, 0, 0}, 0}});
    Frames(1);
    EXPECT_TRUE(Bonus(0).IsShown() && Bonus(1).IsShown());
    m_oPool.ReleaseAll();
    m_pKluster->GetSet(0)->m_uKluster = 1;
    ASSERT_EQ(nullptr, m_pBeacons->GetBeaconData(Beacon(0) | 1u << 6));
    Frames(1);
    EXPECT_EQ(2u, List(m_oPool.m_pPlaced).size());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Bonus(i).IsShown()) << i;
}

TEST_F(KBonusTest, BeaconRestoringFollowsThePoolsFlags)
{
    LoadBeacons({{{0, 0, 0}, 0}, {{10, 0, 0}, 0}});
    struct SCase
    {
        std::uint32_t m_uFlags;
        bool m_bOnReset, m_bOnRefill;
    };
    const SCase aCases[] = {{0u, true, false},
                            {CKGrpBonusPool::FlagNeverRestore, false, false},
                            {CKGrpBonusPool::FlagRestoreOnRefill, true, true},
                            {CKGrpBonusPool::FlagNeverRestore | CKGrpBonusPool::FlagRestoreOnRefill, false, false}};
    for (const SCase& r : aCases)
    {
        m_oPool.m_u32Flags = r.m_uFlags;
        for (int iMessage : {0x1002, 0x1003})
        {
            m_pBeacons->SetBeaconBit(Beacon(1), 0, 1);
            EXPECT_EQ(0, m_oPool.OnMessage(iMessage, reinterpret_cast<void*>(std::uintptr_t(BeaconKind) << 8)));
            EXPECT_EQ(!(iMessage == 0x1002 ? r.m_bOnReset : r.m_bOnRefill), Taken(1)) << r.m_uFlags << " " << iMessage;
        }
    }
}

TEST_F(KBonusTest, TheListsMoveAsThePoolSpawnsReleasesAndRestarts)
{
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), List(m_oPool.m_pFree));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(nullptr, m_oGroup.SpawnFromPool(0, {float(i), 0.0f, 0.0f}));
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), List(m_oPool.m_pMoving));
    EXPECT_EQ(nullptr, m_oGroup.SpawnFromPool(0, {0.0f, 0.0f, 0.0f})) << "no free bonus";
    EXPECT_EQ(nullptr, m_oGroup.SpawnFromPool(1, {0.0f, 0.0f, 0.0f})) << "no pool of that kind";
    EXPECT_EQ(&m_oPool, m_oGroup.FindPool(0));
    EXPECT_EQ(&m_oGroup, KGetBonusGroup());
    m_oPool.m_u32Flags |= CKGrpBonusPool::FlagFrozen;
    m_oPool.OnLifeRestart();
    EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), List(m_oPool.m_pFree));
    EXPECT_FALSE(m_oPool.IsFrozen());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Bonus(i).IsShown());
    // The group's life starts and updates the pools.
    CKGrpBonusLife oLife;
    oLife.m_pGroup = &m_oGroup;
    oLife.Start();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), List(m_oPool.m_pFree));
    m_oGroup.SpawnFromPool(0, {1.0f, 0.0f, 0.0f})->m_pNode->m_uFlags |= CSGLeaf::FlagHidden;
    oLife.Update(&m_oTime.Step(0.02f));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), List(m_oPool.m_pFree)) << "a hidden moving bonus is free again";
    // Every message answers 0.
    for (int iMessage : {0x0E00, 0x0E01, 0x1000, 0x1001, 0x1004, 0x0300, 0x1202, 0x7FFF})
        EXPECT_EQ(0, m_oPool.OnMessage(iMessage, nullptr)) << iMessage;
}

TEST_F(KBonusTest, TheComponentSwitchMessagesGiveEveryBasicBonusTheOtherComponent)
{
    CKBonusCpnt oAlt;
    KMemBytes oBytes(oLegacyBonusCpntData(oSLegacyBonusCpntRecord{}));
    ASSERT_EQ(1, oAlt.Load(&oBytes.m_oFile, KSaveLevel));
    m_oPool.m_pAltCpnt = &oAlt;
    m_oPool.OnMessage(0x0E00, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(&oAlt, Bonus(i).m_pCpnt);
    m_oPool.OnLifeStop();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(&m_oCpnt, Bonus(i).m_pCpnt);
    CKWildBoarCpnt oBoar;
    m_oPool.m_pAltCpnt = &oBoar;
    m_oPool.OnMessage(0x0E00, nullptr);
    EXPECT_EQ(&m_oCpnt, Bonus(0).m_pCpnt) << "only a bonus component is taken";
}

TEST_F(KBonusTest, PrepareRefusesListsThatShareOrBorrowBonuses)
{
    EXPECT_EQ(1, m_oPool.Prepare(KSaveLevel));
    // Bonus 1 in the free list and again in the placed list.
    m_oPool.m_pPlaced = &Bonus(1);
    EXPECT_EQ(0, m_oPool.Prepare(KSaveLevel));
    // A bonus of no group of this pool.
    CKHkBasicBonus oStranger;
    m_oPool.m_pPlaced = &oStranger;
    EXPECT_EQ(0, m_oPool.Prepare(KSaveLevel));
    m_oPool.m_pPlaced = nullptr;
    EXPECT_EQ(1, m_oPool.Prepare(KSaveLevel));
}

TEST_F(KBonusTest, AHookThatIsNoBonusInThePoolsListFailsPrepareAndIsLeftOutOfTheLists)
{
    // The leader (a hero) between bonuses 1 and 2 of the hook list.
    m_oLeader.m_pNextHook = Bonus(1).m_pNextHook;
    Bonus(1).m_pNextHook = &m_oLeader;
    EXPECT_EQ(0, m_oPool.Prepare(KSaveLevel));
    // Should the pool run anyway, its lists hold only the bonuses and no
    // bonus link is written into the hero.
    m_oPool.OnLifeStart();
    EXPECT_EQ(4u, List(m_oPool.m_pFree).size());
    m_oPool.ResetBonuses();
    m_oPool.OnLifeStop();
    EXPECT_EQ(4u, List(m_oPool.m_pFree).size());
    Bonus(1).m_pNextHook = m_oLeader.m_pNextHook;
    m_oLeader.m_pNextHook = nullptr;
    EXPECT_EQ(1, m_oPool.Prepare(KSaveLevel));
}

TEST_F(KBonusTest, TheBasicBonusRecordReadsItsReferencesAndValuesAndSavesThemBack)
{
    m_oReader.m_vObjects = {&m_oPool, &m_oCpnt, &m_oLeader, &Bonus(2)};
    oSLegacyBasicBonusRecord o;
    o.m_uNextPooled = 0x103;
    o.m_uPool = 0x100;
    o.m_uCpnt = 0x101;
    o.m_uTarget = 0x102;
    o.m_fLifetime = 3.0f;
    o.m_fHeight = 0.5f;
    o.m_fAge = 1.0f;
    o.m_fAttractDelay = 0.25f;
    o.m_afVelocity[1] = 4.0f;
    const std::vector<std::uint8_t> vRecord = oLegacyBasicBonusData(o);
    ASSERT_EQ(std::size_t(IKHook::RecordSize + 4 + CKHkBasicBonus::RecordSize), vRecord.size());
    CKHkBasicBonus b;
    {
        KMemBytes oBytes(vRecord);
        oBytes.m_oFile.SetReader(&m_oReader);
        ASSERT_EQ(1, b.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(&Bonus(2), b.m_pNextPooled);
    EXPECT_EQ(&m_oPool, b.m_pPool);
    EXPECT_EQ(&m_oCpnt, b.m_pCpnt);
    EXPECT_EQ(&m_oLeader, b.m_pTarget);
    EXPECT_EQ(0.25f, b.m_fAttractDelay);
    EXPECT_EQ(4.0f, b.m_vVelocity.y);
    EXPECT_EQ(CSGroundContact::NoGround, b.m_oGround.m_iState);
    // A reference of the wrong kind (the pool where the component goes) or
    // a record cut short fails.
    std::vector<std::uint8_t> vWrong = vRecord;
    oLegacySetRecordWord(vWrong, 24, 0x100);
    for (const std::vector<std::uint8_t>& v :
         {vWrong, std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1)})
    {
        CKHkBasicBonus oBad;
        KMemBytes oBytes(v);
        oBytes.m_oFile.SetReader(&m_oReader);
        EXPECT_EQ(0, oBad.Load(&oBytes.m_oFile, KSaveLevel));
    }
}

namespace
{
// What the actor's update does to the pool.
enum class EPoolBonusDoes
{
    Nothing,
    HidesItself,
    HidesTheNext,
    SpawnsOneAndHidesItself,
    ReleasesAll,
    ReleasesThePool,
    DestroysThePool,
};

struct SPoolPassRig;

// A bonus that notes its updates; the actor acts in its update.
class KPassBonus : public IKHkBonus
{
public:
    void Clear() override {}
    int GetClassId() const override { return 113; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Update(IKTime*) override;
    void Pick() override { Hide(); }
    void Spawn(const KV3d&, float) override { m_oLeaf.m_uFlags &= ~CSGLeaf::FlagHidden; }
    void Attract(IKHook*, std::uint32_t) override {}
    bool IsAttracted() const override { return false; }
    void PlaceAt(const KV3d&) override {}
    void PlaceOnBeacon(std::uint32_t) override {}
    void Hide() override { m_oLeaf.m_uFlags |= CSGLeaf::FlagHidden; }
    void ResetState() override {}

    SPoolPassRig* m_pRig = nullptr;
    char m_cName = '?';
    CSGLeaf m_oLeaf;
};

// A pool whose moving list is A B C D and whose free list is E.
struct SPoolPassRig
{
    explicit SPoolPassRig(char a_cActor) : m_cActor(a_cActor)
    {
        for (int i = 5; i-- > 0;)
        {
            m_aoBonuses[i].m_pRig = this;
            m_aoBonuses[i].m_cName = char('A' + i);
            m_aoBonuses[i].m_pNode = &m_aoBonuses[i].m_oLeaf;
            m_pPool->AddHook(&m_aoBonuses[i]);
            m_aoBonuses[i].m_pNextPooled = i < 3 ? &m_aoBonuses[i + 1] : nullptr;
        }
        m_pPool->m_pMoving = &m_aoBonuses[0];
        m_pPool->m_pFree = &m_aoBonuses[4];
    }
    ~SPoolPassRig()
    {
        if (m_pPool)
            m_pPool->Clear();
        for (KPassBonus& r : m_aoBonuses)
            r.m_pNode = nullptr;
    }
    static std::string Names(const IKHkBonus* a_pFirst)
    {
        std::string s;
        for (const IKHkBonus* p = a_pFirst; p && s.size() < 12; p = p->m_pNextPooled)
            s += static_cast<const KPassBonus*>(p)->m_cName;
        return s;
    }
    void Act()
    {
        switch (m_eDoes)
        {
        case EPoolBonusDoes::Nothing:
            break;
        case EPoolBonusDoes::HidesItself:
            m_aoBonuses[m_cActor - 'A'].Hide();
            break;
        case EPoolBonusDoes::HidesTheNext:
            m_aoBonuses[m_cActor - 'A' + 1].Hide();
            break;
        case EPoolBonusDoes::SpawnsOneAndHidesItself:
            EXPECT_NE(nullptr, m_pPool->Spawn({}));
            m_aoBonuses[m_cActor - 'A'].Hide();
            break;
        case EPoolBonusDoes::ReleasesAll:
            m_pPool->ReleaseAll();
            break;
        case EPoolBonusDoes::ReleasesThePool:
            m_pPool->Clear();
            break;
        case EPoolBonusDoes::DestroysThePool:
            m_pPool.reset();
            break;
        }
    }

    char m_cActor;
    KPassBonus m_aoBonuses[5];
    std::unique_ptr<CKGrpBonusPool> m_pPool = std::make_unique<CKGrpBonusPool>();
    EPoolBonusDoes m_eDoes = EPoolBonusDoes::Nothing;
    std::string m_sUpdated;
};

void KPassBonus::Update(IKTime*)
{
    m_pRig->m_sUpdated += m_cName;
    if (m_cName == m_pRig->m_cActor)
        m_pRig->Act();
}
} // namespace

// The pool's pass over its moving bonuses while their updates hide bonuses,
// spawn from the pool, release every bonus, or release or destroy the pool:
// a bonus out of play is freed in its turn; a call that relinks the lists
// ends the pass (no bonus lost or in two lists; those left run the next
// frame); a pool that went is not touched again.
TEST(CKGrpBonusPoolPassTest, TheMovingPassKeepsTheListsWholeWhileUpdatesChangeThePool)
{
    struct SCase
    {
        EPoolBonusDoes m_eDoes;
        char m_cActor;
        const char* m_pUpdated;
        const char* m_pMoving; // null: the pool went
        const char* m_pFree;
    };
    const SCase aCases[] = {
        {EPoolBonusDoes::Nothing, 'B', "ABCD", "ABCD", "E"},
        {EPoolBonusDoes::HidesItself, 'B', "ABCD", "ACD", "BE"},
        {EPoolBonusDoes::HidesTheNext, 'B', "ABCD", "ABD", "CE"},
        {EPoolBonusDoes::SpawnsOneAndHidesItself, 'A', "A", "EABCD", ""},
        {EPoolBonusDoes::SpawnsOneAndHidesItself, 'B', "AB", "EABCD", ""},
        {EPoolBonusDoes::ReleasesAll, 'B', "AB", "", "EABCD"},
        {EPoolBonusDoes::ReleasesThePool, 'B', "AB", "ABCD", "E"},
        {EPoolBonusDoes::DestroysThePool, 'B', "AB", nullptr, nullptr},
    };
    for (const SCase& rCase : aCases)
    {
        SPoolPassRig oRig(rCase.m_cActor);
        oRig.m_eDoes = rCase.m_eDoes;
        oRig.m_pPool->Update(nullptr);
        const std::string sWhat = std::to_string(int(rCase.m_eDoes)) + rCase.m_cActor;
        EXPECT_EQ(rCase.m_pUpdated, oRig.m_sUpdated) << sWhat;
        ASSERT_EQ(rCase.m_pMoving == nullptr, oRig.m_pPool == nullptr) << sWhat;
        if (!oRig.m_pPool)
            continue;
        EXPECT_EQ(rCase.m_pMoving, SPoolPassRig::Names(oRig.m_pPool->m_pMoving)) << sWhat;
        EXPECT_EQ(rCase.m_pFree, SPoolPassRig::Names(oRig.m_pPool->m_pFree)) << sWhat;
    }
}

namespace
{
// A bonus placed by the pool's beacon walk: it notes its beacon and, in its
// first update, runs the test's call.
class KBeaconWalkBonus : public IKHkBonus
{
public:
    void Clear() override {}
    int GetClassId() const override { return 113; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Update(IKTime*) override
    {
        if (m_fnCall)
            std::exchange(m_fnCall, nullptr)();
    }
    void Pick() override {}
    void Spawn(const KV3d&, float) override {}
    void Attract(IKHook*, std::uint32_t) override {}
    bool IsAttracted() const override { return false; }
    void PlaceAt(const KV3d&) override {}
    void PlaceOnBeacon(std::uint32_t a_uBeacon) override { m_pPlaced->push_back(a_uBeacon); }
    void Hide() override {}
    void ResetState() override {}

    std::vector<std::uint32_t>* m_pPlaced = nullptr;
    std::function<void()> m_fnCall;
};
} // namespace

// The pool's placement walks the result list of its beacon query while a
// placed bonus's update may query the beacons again (linking the pool's
// sets again), let the sets go (the service cleared or destroyed) or
// destroy the pool: the set's records are not read after such a call, the
// walk ends there and the beacons left wait for the next frame; a pool that
// went is not touched again.
TEST_F(KBonusTest, ThePoolsBeaconWalkEndsWhenAnUpdateLinksOrFreesTheSetsOrDestroysThePool)
{
    enum class EDo
    {
        Nothing,
        QueriesTheKindAgain,
        ClearsTheService,
        DestroysTheService,
        DestroysThePool,
    };
    struct SCase
    {
        const char* m_pName;
        EDo m_eDo;
        std::size_t m_uPlaced;
    };
    const SCase aCases[] = {
        {"nothing", EDo::Nothing, 3},
        {"the pool's kind queried again", EDo::QueriesTheKindAgain, 1},
        {"the service cleared", EDo::ClearsTheService, 1},
        {"the service destroyed", EDo::DestroysTheService, 1},
        {"the pool destroyed", EDo::DestroysThePool, 1},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        if (m_pKluster)
        {
            m_oLevel.m_iReleasing = 0;
            m_pKluster->Clear();
            m_oLevel.m_iReleasing = -2;
            oGetLegacyFactory()->Destroy(std::exchange(m_pKluster, nullptr));
        }
        if (m_pBeacons)
            oGetLegacyFactory()->Destroy(std::exchange(m_pBeacons, nullptr));
        std::vector<oSLegacyBeacon> vBeacons;
        for (int i = 0; i < 6; ++i)
            vBeacons.push_back({{std::int16_t(100 * i), 0, 0}, 0});
        LoadBeacons(vBeacons);
        auto pPool = std::make_unique<KBonusTestPool>();
        pPool->m_u32BeaconKind = BeaconKind;
        pPool->m_u32MaxPlaced = 100;
        std::vector<std::uint32_t> vPlaced;
        KBeaconWalkBonus aoBonuses[3];
        for (int i = 3; i-- > 0;)
        {
            aoBonuses[i].m_pPlaced = &vPlaced;
            pPool->AddHook(&aoBonuses[i]);
            aoBonuses[i].m_pNextPooled = i < 2 ? &aoBonuses[i + 1] : nullptr;
        }
        pPool->m_pFree = &aoBonuses[0];
        aoBonuses[0].m_fnCall = [&]
        {
            switch (rCase.m_eDo)
            {
            case EDo::Nothing: break;
            case EDo::QueriesTheKindAgain:
                EXPECT_NE(nullptr, m_pBeacons->FindBeacons(BeaconKind, 0, nullptr, nullptr));
                break;
            case EDo::ClearsTheService: m_pBeacons->Clear(); break;
            case EDo::DestroysTheService:
                oGetLegacyYellowPages()->SetBeaconService(nullptr);
                oGetLegacyFactory()->Destroy(std::exchange(m_pBeacons, nullptr));
                break;
            case EDo::DestroysThePool: pPool.reset(); break;
            }
        };
        if (pPool)
            pPool->Update(&m_oTime.Step(0.02f));
        EXPECT_EQ(rCase.m_uPlaced, vPlaced.size());
        EXPECT_EQ(rCase.m_eDo != EDo::DestroysThePool, pPool != nullptr);
        if (pPool)
            pPool->Clear();
    }
}
