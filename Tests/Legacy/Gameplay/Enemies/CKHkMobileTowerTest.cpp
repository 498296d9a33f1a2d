/*
 * Drives a mobile tower directly, without a running game: the tower is lent a component and
 * restarted, then stepped or sent messages, and its counters, flags and nodes are compared. A hit
 * travels from a contact list or TakeHit to the side counters, then to the hit points, and ends in
 * the destroyed flag and a callback, while ChooseState picks the state from the flags. The
 * component has to be filled in before Restart, because the side counters are derived from it. The
 * enemy layer and the yellow pages' game manager are global and are reset after use. Scene nodes
 * and the clock are locals the tower merely points to, so they are detached before they go out of
 * scope.
 */
#include "Legacy/Gameplay/Enemies/CKHkMobileTower.h"
#include "../../Core/KFileTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Gameplay/Enemies/CKMobileTowerCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "../KFrameworkTestHelpers.h"
#include "../KMecaTestHelpers.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "../KTestProjectileKind.h"
#include "Tools/LegacyRecords/oLegacyRomanRecords.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Lives outside the fixture because the layer's callback is a plain function pointer that carries
// no object; SetUp puts it back to 0 for each fixture test.
int s_iDestroyed = 0;
void CountDestroyed(std::int32_t)
{
    ++s_iDestroyed;
}

// A tower lent a component with side threshold 2 (sides of 8 hits, pieces
// breaking at 6, 4 and 2), piece codes 1, 2, 3, side code 4, heavy damage
// 3 and kill threshold 1; no scene, sounds or services.
class KMobileTowerTest : public ::testing::Test
{
protected:
    // The layer is replaced before the callback is hooked in, and the component is complete before
    // Restart reads it. With a side threshold of 2, Restart gives each side 4 * 2 = 8 hits.
    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = &CountDestroyed;
        s_iDestroyed = 0;
        m_oCpnt.m_u8SideThreshold = 2;
        m_oCpnt.m_au8PieceCodes[0] = 1;
        m_oCpnt.m_au8PieceCodes[1] = 2;
        m_oCpnt.m_au8PieceCodes[2] = 3;
        m_oCpnt.m_u8SideCode = 4;
        m_oCpnt.m_u8HeavyDamage = 3;
        m_oCpnt.m_u8KillThreshold = 1;
        m_oCpnt.m_u8Volleys = 2;
        m_oCpnt.m_fSpinRate = 360.0f;
        m_oTower.m_pCpnt = &m_oCpnt;
        m_oTower.Restart();
        // Set after Restart, so the tests start from 5 hit points whatever Restart leaves in the
        // field.
        m_oTower.m_u8HitPoints = 5;
    }
    // The layer outlives the fixture; resetting it unhooks CountDestroyed, so a tower beaten in
    // some later test does not reach this counter.
    void TearDown() override { KGetEnemyGameLayer() = KEnemyGameLayer{}; }

    // Declared before the tower that points to it, so it is destroyed after the tower.
    CKMobileTowerCpnt m_oCpnt;
    CKHkMobileTower m_oTower;
};
} // namespace

TEST_F(KMobileTowerTest, TheFactoryMakesTheTowerOfItsKinds)
{
    IKBaseClass* p = oGetLegacyFactory()->Create(2, 176);
    // A null result ends the test here, before IsKindOf is called through the pointer.
    ASSERT_NE(nullptr, p);
    for (std::uint32_t uWord : {11266u, 5634u, 5122u, 2u, 12u})
        EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
    EXPECT_FALSE(p->IsKindOf(5378u));
    // What the factory created goes back through the factory, not through delete.
    oGetLegacyFactory()->Destroy(p);
}

// Load answers 1 on success and 0 on failure. The record is filled with distinct values, so a
// field read out of order or with the wrong width shows up as a wrong value and not just as a
// wrong length.
TEST_F(KMobileTowerTest, TheRecordReadsInItsOrderAndFailsCutAnywhere)
{
    oSLegacyMobileTowerRecord oRecord;
    oRecord.m_oEnemy.m_uHitPoints = 9;
    oRecord.m_oEnemy.m_afPosition = {1.0f, 2.0f, 3.0f};
    oRecord.m_oEnemy.m_uSquadWord = 0x15;
    oRecord.m_aAttachPoints[4].m_uBone = 6;
    oRecord.m_aAttachPoints[0].m_afOffset = {0.0f, 4.5f, 0.0f};
    // The words are raw IEEE 754 floats: word 3, 0x40400000, is 3.0 and word 5, 0x437F0000, is
    // 255.0. The checks below find them again as the explosion's target size and fade speed, so
    // Load both keeps the words and hands them on as floats.
    oRecord.m_auExplosion = {0x3F800000u, 0x40000000u, 0, 0x40400000u, 0, 0x437F0000u, 0x3F800000u};
    const std::vector<std::uint8_t> vBytes = oLegacyMobileTowerData(oRecord);
    // The hook's 16 bytes, the tower's own, the enemy's 58 and the squad's 40.
    ASSERT_EQ(16u + std::size_t(CKHkMobileTower::RecordSize) + 58u + 40u, vBytes.size());
    {
        CKHkMobileTower oLoaded;
        KMemBytes oBytes(vBytes);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 0));
        // The read position must be exactly at the end: a reader that skips or leaves bytes would
        // shift whatever follows the record in a real file.
        EXPECT_EQ(int(vBytes.size()), oBytes.m_oFile.Tell());
        EXPECT_EQ(9, oLoaded.m_u8HitPoints);
        EXPECT_EQ(3.0f, oLoaded.m_v3Position.z);
        EXPECT_EQ(0x15u, oLoaded.m_uSquadWord);
        EXPECT_EQ(6, oLoaded.m_aAttachPoints[4].m_u8Bone);
        EXPECT_EQ(4.5f, oLoaded.m_aAttachPoints[0].m_v3Offset.y);
        EXPECT_EQ(0x40400000u, oLoaded.m_auExplosion[3]);
        EXPECT_EQ(3.0f, oLoaded.m_oExplosion.m_fTargetSize);
        EXPECT_EQ(255.0f, oLoaded.m_oExplosion.m_fFadeSpeed);
    }
    // Other kinds read nothing.
    {
        CKHkMobileTower oLoaded;
        KMemBytes oBytes(vBytes);
        // The second argument selects what is read. With 1 the call still succeeds, but the file
        // position stays at 0.
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, 1));
        EXPECT_EQ(0, oBytes.m_oFile.Tell());
    }
    // Prefixes of 0, 3, 6 and so on bytes, always shorter than the record, have to be refused.
    // Each cut gets a new tower, so nothing left by an earlier load can hide a failure.
    for (std::size_t uCut = 0; uCut < vBytes.size(); uCut += 3)
    {
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        CKHkMobileTower oLoaded;
        KMemBytes oBytes(vCut);
        EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, 0)) << uCut;
    }
}

// StrikeSide(true, n) strikes the left side and StrikeSide(false, n) the right. The last break
// code tells which piece is due next: piece 1 at 3 * 2 = 6 hits, piece 2 at 4, piece 3 at 2, and
// then the side itself at 0.
TEST_F(KMobileTowerTest, ASideBreaksEachPieceOnceAtItsMarkAndFallsAtZero)
{
    using EBreak = CKHkMobileTower::EBreak;
    EXPECT_EQ(8, m_oTower.m_u8LeftHits);
    EXPECT_EQ(8, m_oTower.m_u8RightHits);
    // The rows build on each other. From 8, a blow of 1 gives 7 and no break, another gives 6 and
    // piece 1; the blow of 3 takes 4 to 1, past the mark at 2, and breaks piece 3. The blow of 5
    // stops at 0 instead of wrapping the unsigned counter, and the fallen side ignores the last
    // blow. Between breaks the code keeps its last value.
    const struct
    {
        std::uint8_t m_uDamage;
        std::uint8_t m_uHitsAfter;
        EBreak m_eBreak;
        std::uint8_t m_uBreakCode;
    } aCases[] = {
        {1, 7, EBreak::None, 0},  {1, 6, EBreak::Piece, 1}, {1, 5, EBreak::None, 1},
        {1, 4, EBreak::Piece, 2}, {3, 1, EBreak::Piece, 3}, {5, 0, EBreak::Side, 4},
        {1, 0, EBreak::None, 4},
    };
    int iStep = 0;
    for (const auto& r : aCases)
    {
        // Both bits are set by a break and would otherwise survive into the next row, where a blow
        // without a break expects them clear.
        m_oTower.m_uEnemyFlags &= ~(CKHkMobileTower::FlagSpinning | CKHkMobileTower::FlagShock);
        EXPECT_EQ(r.m_eBreak, m_oTower.StrikeSide(true, r.m_uDamage)) << iStep;
        EXPECT_EQ(r.m_uHitsAfter, m_oTower.m_u8LeftHits) << iStep;
        EXPECT_EQ(r.m_uBreakCode, m_oTower.m_u8BreakCode) << iStep;
        const bool bBroke = r.m_eBreak != EBreak::None;
        EXPECT_EQ(bBroke, (m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagSpinning) != 0) << iStep;
        EXPECT_EQ(bBroke, (m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagShock) != 0) << iStep;
        ++iStep;
    }
    EXPECT_FALSE(m_oTower.SideStands(true));
    EXPECT_TRUE(m_oTower.SideStands(false));
    EXPECT_EQ(8, m_oTower.m_u8RightHits);
    // A counter reaching 0 in one blow breaks one piece per hit before the
    // side can fall.
    EXPECT_EQ(EBreak::Piece, m_oTower.StrikeSide(false, 200));
    // The counter is already at 0 here, so further blows cannot lower it, yet each still moves the
    // break code on by one: the four calls give piece, piece, piece, side.
    EXPECT_EQ(EBreak::Piece, m_oTower.StrikeSide(false, 1));
    EXPECT_EQ(EBreak::Piece, m_oTower.StrikeSide(false, 1));
    // Standing is decided by whether the side has fallen, not by its counter, which has been 0 for
    // three blows.
    EXPECT_TRUE(m_oTower.SideStands(false));
    EXPECT_EQ(EBreak::Side, m_oTower.StrikeSide(false, 1));
    EXPECT_TRUE(m_oTower.BothSidesDown());
}

TEST_F(KMobileTowerTest, HitsFellTheSidesThenTheBodyUntilTheTowerIsDestroyed)
{
    // Without a game manager every hit costs 1; the left flag picks the side.
    m_oTower.m_uEnemyFlags |= CKHkMobileTower::FlagLeftStruck;
    // Seven hits of 1 leave the left side 8 - 7 = 1, so it still stands; the next one fells it.
    for (int i = 0; i < 7; ++i)
        m_oTower.TakeHit();
    EXPECT_TRUE(m_oTower.SideStands(true));
    m_oTower.TakeHit();
    EXPECT_FALSE(m_oTower.SideStands(true));
    EXPECT_EQ(1, m_oTower.m_u8AnimIndex);
    m_oTower.m_uEnemyFlags &= ~CKHkMobileTower::FlagLeftStruck;
    for (int i = 0; i < 8; ++i)
        m_oTower.TakeHit();
    EXPECT_TRUE(m_oTower.BothSidesDown());
    // Eight more hits were just enough for the right side, and nothing of them spilled over: the
    // body's points stay at 5 as long as a side takes the hits.
    EXPECT_EQ(5, m_oTower.m_u8HitPoints);
    EXPECT_EQ(0, s_iDestroyed);
    // With both sides down the same call now lowers the hit points, 5 to 0, and the fifth hit sets
    // the destroyed flag and calls the layer once.
    for (int i = 0; i < 5; ++i)
        m_oTower.TakeHit();
    EXPECT_EQ(0, m_oTower.m_u8HitPoints);
    EXPECT_EQ(1, s_iDestroyed);
    EXPECT_NE(0u, m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagDestroyed);
    EXPECT_EQ(CKHkMobileTower::StateDestroyed, m_oTower.ChooseState());
}

TEST_F(KMobileTowerTest, AHeavyHitLowersNoCounterBelowItsFloorAndAKillOrderNeedsACounterAboveIt)
{
    // Damage is 3. With floor 0, 2 and 1 both stop at 0. With floor 4, 8 becomes 5, and 5 would
    // become 2 but is held at 4. A counter already below the floor is left alone: 3 stays 3 and is
    // not raised to 4.
    const struct
    {
        std::uint8_t m_uFloor, m_uLeft, m_uRight, m_uPoints;
        std::uint8_t m_uLeftAfter, m_uRightAfter, m_uPointsAfter;
    } aCases[] = {
        {0, 8, 8, 5, 5, 5, 2}, {0, 2, 0, 1, 0, 0, 0}, {4, 8, 5, 3, 5, 4, 3}, {4, 4, 9, 7, 4, 6, 4},
    };
    for (const auto& r : aCases)
    {
        m_oTower.m_u8HitFloor = r.m_uFloor;
        m_oTower.m_u8LeftHits = r.m_uLeft;
        m_oTower.m_u8RightHits = r.m_uRight;
        m_oTower.m_u8HitPoints = r.m_uPoints;
        m_oTower.ApplyHeavyDamage();
        // The values are cast to int because a std::uint8_t would be printed as a character.
        EXPECT_EQ(r.m_uLeftAfter, m_oTower.m_u8LeftHits) << int(r.m_uFloor) << " " << int(r.m_uLeft);
        EXPECT_EQ(r.m_uRightAfter, m_oTower.m_u8RightHits) << int(r.m_uFloor) << " " << int(r.m_uRight);
        EXPECT_EQ(r.m_uPointsAfter, m_oTower.m_u8HitPoints) << int(r.m_uFloor) << " " << int(r.m_uPoints);
    }
    // Kill order, threshold 1: nothing while no counter is above 1.
    m_oTower.m_u8LeftHits = m_oTower.m_u8RightHits = m_oTower.m_u8HitPoints = 1;
    m_oTower.m_uEnemyFlags = 0;
    // All three counters equal the threshold of 1, and the comparison is strict, so the order is
    // ignored and the heavy flag stays clear.
    m_oTower.OnMessage(CKHkMobileTower::MessageKillOrder, nullptr);
    EXPECT_EQ(0u, m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagHeavy);
    // One counter above the threshold is enough: 2 is more than 1 and the order now starts a heavy
    // hit.
    m_oTower.m_u8RightHits = 2;
    m_oTower.OnMessage(CKHkMobileTower::MessageKillOrder, nullptr);
    EXPECT_NE(0u, m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagHeavy);
    // The kill threshold becomes the floor of the heavy hit, so the blow cannot take a counter
    // from above 1 to below 1.
    EXPECT_EQ(1, m_oTower.m_u8HitFloor);
    EXPECT_EQ(1.5f, m_oTower.m_fHeavyTime);
    EXPECT_EQ(5.0f, m_oTower.m_fHeavyLean);
    EXPECT_EQ(1.0f, m_oTower.m_fHitTimer);
    std::uint32_t uFlags = 0;
    // The tower answers by writing its flags through the pointer; the return value is 0 and
    // carries nothing.
    EXPECT_EQ(0, m_oTower.OnMessage(CKHkMobileTower::MessageFlags, &uFlags));
    EXPECT_EQ(m_oTower.m_uEnemyFlags, uFlags);
}

TEST_F(KMobileTowerTest, TheStateChoiceFollowsTheFlagsInOrder)
{
    using T = CKHkMobileTower;
    // Each row adds a flag to the one before, so it shows which flag wins: destroyed over heavy,
    // heavy over struck, and rolling when none of them is set.
    const struct
    {
        std::uint32_t m_uFlags;
        std::uint8_t m_uState;
    } aCases[] = {
        {0, T::StateRolling},
        {T::FlagStruck, T::StateStruck},
        {T::FlagStruck | T::FlagHeavy, T::StateHeavy},
        {T::FlagStruck | T::FlagHeavy | T::FlagDestroyed, T::StateDestroyed},
    };
    for (const auto& r : aCases)
    {
        // Setting the handled bit beforehand shows that ChooseState is not a plain query: it
        // clears the bit when it picks a state other than rolling. Calling it just to look would
        // make that state's entry run again.
        m_oTower.m_uEnemyFlags = r.m_uFlags | T::FlagHandled;
        EXPECT_EQ(r.m_uState, m_oTower.ChooseState()) << r.m_uFlags;
        // A new state other than rolling starts its entry afresh.
        EXPECT_EQ(r.m_uState == T::StateRolling, (m_oTower.m_uEnemyFlags & T::FlagHandled) != 0) << r.m_uFlags;
    }
}

TEST_F(KMobileTowerTest, ASpinLastsTheBreakCodeTimes720DegreesAndTheDestroyedTowerSinksTo10)
{
    using T = CKHkMobileTower;
    // The spin ends on the first frame whose total is past code * 720 degrees, not equal to it.
    // Code 1 reaches 720 after 20 frames of 36 and ends on the 21st, code 2 reaches 1440 after 40
    // and ends on the 41st, and code 0 ends on its first frame.
    const struct
    {
        std::uint8_t m_uCode;
        int m_iFrames;
    } aCases[] = {{0, 1}, {1, 21}, {2, 41}};
    for (const auto& r : aCases)
    {
        m_oTower.m_u8BreakCode = r.m_uCode;
        m_oTower.m_fSpinAngle = 0.0f;
        m_oTower.m_uEnemyFlags |= T::FlagSpinning;
        int iFrames = 0;
        // The frame limit turns a spin that does not end into a failed count instead of a test
        // that hangs. The other loops in these tests are bounded for the same reason.
        while ((m_oTower.m_uEnemyFlags & T::FlagSpinning) && iFrames < 1000)
        {
            // 360 degrees a second, 0.1 s a frame: 36 degrees a frame.
            EXPECT_FLOAT_EQ(36.0f, m_oTower.StepSpin(0.1f));
            ++iFrames;
        }
        EXPECT_EQ(r.m_iFrames, iFrames) << int(r.m_uCode);
        // The angle is back at 0 when a spin ends, so the next one counts from the start.
        EXPECT_EQ(0.0f, m_oTower.m_fSpinAngle);
    }
    // Held arms stop the spin's count.
    m_oTower.m_u8BreakCode = 0;
    m_oTower.m_uEnemyFlags |= T::FlagSpinning;
    // With code 0 a single step would have ended the spin, as in the first row above; the hold is
    // what keeps the bit set.
    m_oTower.m_fArmHold = 0.5f;
    m_oTower.StepSpin(0.1f);
    EXPECT_NE(0u, m_oTower.m_uEnemyFlags & T::FlagSpinning);

    // Destroyed: 4 units a second; 10 is reached after 2.5 s (40 frames of
    // 1/16 s), and one frame more takes it past.
    m_oTower.m_uEnemyFlags |= T::FlagDestroyed;
    int iFrames = 0;
    // A step of 1/16 s sinks the tower 0.25, and these values are exact in binary, so 40 steps
    // give exactly 10 without rounding. The 41st call still returns true and takes the depth to
    // 10.25; the call after it returns false and ends the loop uncounted.
    while (m_oTower.StepSink(0.0625f) && iFrames < 1000)
        ++iFrames;
    EXPECT_EQ(41, iFrames);
    EXPECT_GT(m_oTower.m_fSinkDepth, T::SinkGone);
    // A tower standing on both sides does not sink.
    CKHkMobileTower oStanding;
    // A second tower is used because m_oTower is by now marked destroyed and already sunk.
    oStanding.m_pCpnt = &m_oCpnt;
    oStanding.Restart();
    EXPECT_FALSE(oStanding.StepSink(0.05f));
    EXPECT_EQ(0.0f, oStanding.m_fSinkDepth);
}

TEST_F(KMobileTowerTest, TheArmMovesTowardsItsTargetWithoutPassingIt)
{
    m_oTower.m_fArmAccel = 100.0f;
    m_oTower.m_fArmTargetSpeed = 50.0f;
    m_oTower.m_fArmTarget = 10.0f;
    // The speed changes first, by 100 * 0.1 = 10 a frame, and the angle then moves by the new
    // speed: 1, then 1 + 2 = 3, 3 + 3 = 6, 6 + 4 = 10. From there the angle stays on its target
    // while the speed falls by 10 a frame.
    const float afAngles[] = {1.0f, 3.0f, 6.0f, 10.0f, 10.0f, 10.0f};
    const float afSpeeds[] = {10.0f, 20.0f, 30.0f, 40.0f, 30.0f, 20.0f};
    for (int i = 0; i < 6; ++i)
    {
        m_oTower.StepArm(0.1f);
        EXPECT_FLOAT_EQ(afAngles[i], m_oTower.m_fArmAngle) << i;
        EXPECT_FLOAT_EQ(afSpeeds[i], m_oTower.m_fArmSpeed) << i;
    }
    // The step's size is positive in both directions: from -1 towards -5 it goes down to -3, and
    // from -4 the full step would give -6, so it stops at -5.
    EXPECT_FLOAT_EQ(-3.0f, CKHkMobileTower::StepToward(-1.0f, -5.0f, 2.0f));
    EXPECT_FLOAT_EQ(-5.0f, CKHkMobileTower::StepToward(-4.0f, -5.0f, 2.0f));
}

// The third argument of SwingArms is the hold at the bottom and the fourth the frame time. The
// result tells whether the tower may move: false during the hold, true in the other calls checked
// here.
TEST_F(KMobileTowerTest, ASwingRaisesLowersHoldsAndReturnsTheArms)
{
    using T = CKHkMobileTower;
    m_oCpnt.m_fRaiseAngle = 20.0f;
    m_oCpnt.m_fLowerAngle = 10.0f;
    m_oTower.m_fArmAccel = 1000.0f;
    m_oTower.m_uSquadWord = 1;
    m_oTower.m_uEnemyFlags |= T::FlagSwinging | T::FlagRising;
    // Squad mode 0 without a spin does not swing.
    m_oTower.m_uSquadWord = 0;
    // The swing bits are set, but in mode 0 the arms stay at 0 and the call still lets the tower
    // move.
    EXPECT_TRUE(m_oTower.SwingArms(100.0f, 200.0f, 0.5f, 0.1f));
    EXPECT_EQ(0.0f, m_oTower.m_fArmAngle);
    m_oTower.m_uSquadWord = 1;
    int iFrames = 0;
    while ((m_oTower.m_uEnemyFlags & T::FlagRising) && iFrames < 100)
    {
        m_oTower.SwingArms(100.0f, 200.0f, 0.5f, 0.1f);
        ++iFrames;
    }
    // Exact comparisons hold because the arm is put on its target instead of overshooting it, and
    // its speed is cleared there before it turns round.
    EXPECT_EQ(20.0f, m_oTower.m_fArmAngle);
    EXPECT_EQ(0.0f, m_oTower.m_fArmSpeed);
    EXPECT_EQ(20.0f, m_oTower.m_fArmShownAngle);
    // The frame count carries on from the raising loop, so the limit of 200 covers both halves of
    // the swing.
    while ((m_oTower.m_uEnemyFlags & T::FlagSwinging) && iFrames < 200)
    {
        m_oTower.SwingArms(100.0f, 200.0f, 0.5f, 0.1f);
        ++iFrames;
    }
    // The component stores the lower angle as a positive 10, and the arms go down to its negative.
    EXPECT_EQ(-10.0f, m_oTower.m_fArmAngle);
    // Reaching the bottom does three things at once: it arms the rising bit for the next swing,
    // starts the rings and sets the hold.
    EXPECT_NE(0u, m_oTower.m_uEnemyFlags & T::FlagRising);
    EXPECT_NE(0u, m_oTower.m_uEnemyFlags & T::FlagRings);
    EXPECT_EQ(0.5f, m_oTower.m_fArmHold);
    // Held down for 0.5 s (four frames of 1/8 s): the tower stays put.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(m_oTower.SwingArms(100.0f, 200.0f, 0.5f, 0.125f)) << i;
    EXPECT_EQ(-10.0f, m_oTower.m_fArmAngle);
    // Then the arms go back to 0 and rest there.
    iFrames = 0;
    // The swinging bit is clear by now, so the same call takes the path that brings the arms from
    // -10 back to rest.
    while (m_oTower.m_fArmAngle != 0.0f && iFrames < 100)
    {
        EXPECT_TRUE(m_oTower.SwingArms(100.0f, 200.0f, 0.5f, 0.1f));
        ++iFrames;
    }
    EXPECT_GT(iFrames, 0);
    EXPECT_LT(iFrames, 100);
    EXPECT_TRUE(m_oTower.SwingArms(100.0f, 200.0f, 0.5f, 0.1f));
    EXPECT_EQ(0.0f, m_oTower.m_fArmSpeed);
}

namespace
{
// A hook that counts the 0x4C0E it is sent (an attacker's owner).
class KTowerAttacker : public IKHook
{
public:
    void Clear() override {}
    int GetClassId() const override { return 241; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void*) override
    {
        // Other messages are ignored, so the class can also serve as a passenger that is sent
        // messages of its own.
        m_iStruck += a_iMessage == CKHkMobileTower::MessageStruck ? 1 : 0;
        return 0;
    }
    // A running total that Send does not reset, so the tests compare with the sum of the strikes
    // so far.
    int m_iStruck = 0;
};

// The tower's side and body volumes (kind 3, owned by the tower) and two
// attackers.
struct KTowerContacts
{
    // Hands the tower its three volumes. Both the owner and the kind code are set, since a volume
    // with another kind code is not counted as a hit. The attackers' spheres belong to hooks of
    // their own, which are the ones told of a strike.
    explicit KTowerContacts(CKHkMobileTower& a_rTower) : m_rTower(a_rTower)
    {
        for (CKBoundingSphere* p : {&m_oLeft, &m_oRight, &m_oBody})
        {
            p->m_pOwner = &a_rTower;
            p->m_uKindCode = 3;
        }
        a_rTower.m_pLeftSideVolume = &m_oLeft;
        a_rTower.m_pRightSideVolume = &m_oRight;
        a_rTower.m_pBodyVolume = &m_oBody;
        for (int i = 0; i < 2; ++i)
            m_aoAttacks[i].m_pOwner = &m_aoAttackers[i];
    }
    // One contact list: pairs of (own volume, attacker i).
    void Send(const std::vector<std::pair<IKBoundingVolume*, int>>& a_rPairs)
    {
        // Both vectors get their full size before an address is taken, because the links hold
        // pointers into them and a later growth would move the elements.
        std::vector<CSCollisionPair> vPairs(a_rPairs.size());
        std::vector<CSPairContactLink> vLinks(a_rPairs.size());
        for (std::size_t i = 0; i < a_rPairs.size(); ++i)
        {
            // The attacker is the first volume of the pair and the tower's own the second. The
            // order of the links is the order in which the tower reads the contacts, which matters
            // where a contact ends the list.
            vPairs[i].m_pFirst = &m_aoAttacks[std::size_t(a_rPairs[i].second)];
            vPairs[i].m_pSecond = a_rPairs[i].first;
            vLinks[i].m_pPair = &vPairs[i];
            vLinks[i].m_pNext = i + 1 < vLinks.size() ? &vLinks[i + 1] : nullptr;
        }
        // An empty list is sent as a null pointer, since data() of an empty vector need not be
        // null. The links live until Send returns, so the tower has to be done with them inside
        // the call.
        m_rTower.OnMessage(CKSrvCollision::MessagePairContacts, vLinks.empty() ? nullptr : vLinks.data());
    }
    CKHkMobileTower& m_rTower;
    CKBoundingSphere m_oLeft, m_oRight, m_oBody;
    CKBoundingSphere m_aoAttacks[2];
    KTowerAttacker m_aoAttackers[2];
};
} // namespace

TEST_F(KMobileTowerTest, BodyContactsWhileASideStandsEndTheListAndAttackersAreRemembered)
{
    using T = CKHkMobileTower;
    KTowerContacts o(m_oTower);
    // A new attacker on the body while both sides stand: remembered, no
    // hit, and the side contact after it in the same list is not read.
    o.Send({{&o.m_oBody, 0}, {&o.m_oLeft, 1}});
    EXPECT_EQ(0, o.m_aoAttackers[0].m_iStruck);
    EXPECT_EQ(0, o.m_aoAttackers[1].m_iStruck);
    EXPECT_FALSE(m_oTower.m_uEnemyFlags & T::FlagStruck);
    // The memory holds the attacking volume, not the hook that owns it.
    EXPECT_EQ(&o.m_aoAttacks[0], m_oTower.m_apRecentAttackers[0]);
    // The same attacker again only restarts its timer.
    o.Send({{&o.m_oLeft, 0}});
    EXPECT_EQ(0, o.m_aoAttackers[0].m_iStruck);
    // A new one on the left side strikes it.
    o.Send({{&o.m_oLeft, 1}});
    EXPECT_EQ(1, o.m_aoAttackers[1].m_iStruck);
    EXPECT_TRUE(m_oTower.m_uEnemyFlags & T::FlagStruck);
    EXPECT_TRUE(m_oTower.m_uEnemyFlags & T::FlagLeftStruck);
    EXPECT_EQ(1.0f, m_oTower.m_fHitTimer);
    // Forgotten after 0.05 s, the first attacker strikes the right side.
    m_oTower.m_fAttackerTimeA = m_oTower.m_fAttackerTimeB = 0.06f;
    o.Send({{&o.m_oRight, 0}});
    EXPECT_EQ(1, o.m_aoAttackers[0].m_iStruck);
    EXPECT_FALSE(m_oTower.m_uEnemyFlags & T::FlagLeftStruck);
    // Volumes of other kinds and other owners do not count.
    m_oTower.m_fAttackerTimeA = m_oTower.m_fAttackerTimeB = 0.06f;
    o.m_oRight.m_uKindCode = 1;
    o.Send({{&o.m_oRight, 1}});
    EXPECT_EQ(1, o.m_aoAttackers[1].m_iStruck);
    // Both sides down: the body takes the hit.
    m_oTower.m_bLeftFallen = m_oTower.m_bRightFallen = true;
    o.Send({{&o.m_oBody, 1}});
    EXPECT_EQ(2, o.m_aoAttackers[1].m_iStruck);
}

TEST_F(KMobileTowerTest, BreaksAndTheFallingApartThrowTheirDebris)
{
    KTestProjectileKind oSide;
    KTestProjectileKind oBody;
    m_oTower.m_pSideDebris = &oSide;
    m_oTower.m_pBodyDebris = &oBody;
    // Pieces at 6, 4 and 2: one side debris each; the side's fall none.
    for (int i = 0; i < 8; ++i)
        m_oTower.StrikeSide(true, 1);
    EXPECT_FALSE(m_oTower.SideStands(true));
    EXPECT_EQ(3u, oSide.m_uLaunches);
    EXPECT_EQ(5.0f, oSide.m_fLastSpeed);
    // The debris carries the tower that threw it as its extra.
    EXPECT_EQ(&m_oTower, oSide.m_pLastExtra);
    // A heavy hit that leaves nothing: three side and five body debris per
    // side.
    oSide.m_uLaunches = 0;
    // The heavy damage of 3 is more than the 1 point left, and the floor of 0 passed below does
    // not hold it up, so this hit destroys the tower.
    m_oTower.m_u8HitPoints = 1;
    m_oTower.StartHeavyHit(0, 0.0f, 1.0f);
    m_oTower.OnHeavyState(CKStateTable::PhaseEnter, 0);
    KMecaTestTime oTime;
    // The frame of 0.05 s is longer than the 0.01 s of heavy time set below, so a single update is
    // enough to bring the hit to its end.
    oTime.Step(0.05f);
    m_oTower.m_pTime = &oTime;
    m_oTower.m_fHeavyTime = 0.01f;
    m_oTower.OnHeavyState(CKStateTable::PhaseUpdate, 0);
    // The clock is a local, while the tower belongs to the fixture and outlives it.
    m_oTower.m_pTime = nullptr;
    EXPECT_TRUE(m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagDestroyed);
    // 2 * 3 side and 2 * 5 body debris: the left side is counted again although it had fallen
    // before the heavy hit.
    EXPECT_EQ(6u, oSide.m_uLaunches);
    EXPECT_EQ(10u, oBody.m_uLaunches);
    EXPECT_EQ(1, s_iDestroyed);
}

TEST_F(KMobileTowerTest, OneSideSwingsInVolleysWithAPauseBetween)
{
    using T = CKHkMobileTower;
    m_oCpnt.m_fVolleyPause = 1.0f;
    m_oTower.m_bLeftFallen = true;
    // The component allows 2 swings in a volley. The first leaves 1; the second empties the
    // volley, which is then filled up to 2 again. In the last row a pause is still running, so no
    // swing starts and the count stays at 2.
    const struct
    {
        float m_fPauseBefore;
        bool m_bSwings;
        std::uint8_t m_uLeftAfter;
    } aCases[] = {{0.0f, true, 1}, {0.0f, true, 2}, {0.5f, false, 2}};
    int iStep = 0;
    for (const auto& r : aCases)
    {
        // The arms are put back to rest before each row: not swinging, ready to rise and not held.
        // That leaves the pause and the count to decide the outcome.
        m_oTower.m_uEnemyFlags = (m_oTower.m_uEnemyFlags & ~T::FlagSwinging) | T::FlagRising;
        m_oTower.m_fArmHold = 0.0f;
        m_oTower.m_fVolleyPause = r.m_fPauseBefore;
        m_oTower.VolleyTest();
        EXPECT_EQ(r.m_bSwings, (m_oTower.m_uEnemyFlags & T::FlagSwinging) != 0) << iStep;
        EXPECT_EQ(r.m_uLeftAfter, m_oTower.m_u8VolleysLeft) << iStep;
        ++iStep;
    }
    // The second swing emptied the volley: the pause is the component's.
    EXPECT_EQ(T::AnimBroken, m_oTower.m_u8AnimIndex);
}

TEST_F(KMobileTowerTest, TheSunkTowerIsRemovedAtDepthTenAndLeavingTheStateBringsItBack)
{
    CSGLeaf oNode;
    CSGLeaf oBody;
    m_oTower.m_pNode = &oNode;
    m_oTower.m_pBody = &oBody;
    m_oTower.m_uEnemyFlags |= CKHkMobileTower::FlagDestroyed;
    m_oTower.OnState1(CKStateTable::PhaseEnter, 0);
    EXPECT_EQ(CKHkMobileTower::AnimBroken, m_oTower.m_u8AnimIndex);
    // 9.9 keeps the tower in play and 10.0 takes it out, which shows as bit 0 of m_u32Flags and a
    // hidden node. Leaving the state clears the bit again.
    m_oTower.m_fSinkDepth = 9.9f;
    m_oTower.OnState1(CKStateTable::PhaseUpdate, 0);
    EXPECT_FALSE(m_oTower.m_u32Flags & 1u);
    m_oTower.m_fSinkDepth = 10.0f;
    m_oTower.OnState1(CKStateTable::PhaseUpdate, 0);
    EXPECT_TRUE(m_oTower.m_u32Flags & 1u);
    EXPECT_TRUE(oNode.m_uFlags & CSGLeaf::FlagHidden);
    m_oTower.OnState1(CKStateTable::PhaseLeave, 0);
    EXPECT_FALSE(m_oTower.m_u32Flags & 1u);
    // The nodes are locals and go before the fixture's tower does, so the tower lets go of them
    // here.
    m_oTower.m_pNode = nullptr;
    m_oTower.m_pBody = nullptr;
}

TEST_F(KMobileTowerTest, ARespawnTellsThePassengerWhetherItRidesAndShowsItOnlyThen)
{
    // Bit 0 of the component's tower flags decides: 1 means the passenger rides and its node is
    // shown, 0 means it is away and its node is hidden.
    const struct
    {
        std::uint8_t m_uTowerFlags;
        int m_iMessage;
        bool m_bShown;
    } aCases[] = {{1, CKHkMobileTower::MessagePassengerRides, true}, {0, CKHkMobileTower::MessagePassengerAway, false}};
    for (const auto& c : aCases)
    {
        CSGLeaf oNode;
        m_oCpnt.m_u8TowerFlags = c.m_uTowerFlags;
        int iHeard = 0;
        // The passenger keeps the last message it heard.
        class KListener : public IKHook
        {
        public:
            void Clear() override {}
            int GetClassId() const override { return 242; }
            int DeclareSave(int) override { return 1; }
            int Save(IKFile*, int) override { return 1; }
            int Load(IKFile*, int) override { return 1; }
            int OnMessage(int a_iMessage, void*) override
            {
                m_iLast = a_iMessage;
                return 0;
            }
            // A member is needed because a local class cannot use the automatic variables around
            // it; the listener is made anew for each case, so this starts at 0.
            int m_iLast = 0;
        } oListener;
        oListener.m_pNode = &oNode;
        m_oTower.m_pPassenger = &oListener;
        m_oTower.Restart();
        iHeard = oListener.m_iLast;
        EXPECT_EQ(c.m_iMessage, iHeard) << int(c.m_uTowerFlags);
        EXPECT_EQ(c.m_bShown, !(oNode.m_uFlags & CSGLeaf::FlagHidden)) << int(c.m_uTowerFlags);
        // The listener ends with this pass of the loop, and the next Restart would otherwise send
        // to it.
        m_oTower.m_pPassenger = nullptr;
    }
}

TEST_F(KMobileTowerTest, InSquadModeFiveTheTopTurnsTowardsTheHeroAtItsRateUnlessBothArmsAreGone)
{
    CSGLeaf oLeft;
    CSGLeaf oRight;
    // The arms have to be there and shown: TurnTop treats hidden arms as gone, which is how the
    // later part of this test stops the turning.
    m_oTower.m_pLeftArm = &oLeft;
    m_oTower.m_pRightArm = &oRight;
    m_oTower.m_uSquadWord = 5;
    m_oTower.m_fTurnRateCopy = 1.0f;
    m_oTower.m_v3Position = {10.0f, 0.0f, 0.0f}; // the hero (none: the origin) lies along -x
    // The starting point of the numbers below: after Restart the top faces along +z.
    EXPECT_EQ(1.0f, m_oTower.m_v3FacingTo.z);
    m_oTower.TurnTop(0.1f);
    // The top moves a fixed distance, rate 1 * 0.1 s, along the chord from (0, 0, 1) to (-1, 0,
    // 0). The chord's unit vector is (-0.7071, 0, -0.7071), which gives (-0.0707, 0, 0.9293);
    // divided by its length, 0.932, that is (-0.0759, 0, 0.9971).
    const KV3d v = m_oTower.m_v3FacingTo;
    // 0.1 along the chord to (-1, 0, 0), normalised.
    EXPECT_NEAR(-0.0759f, v.x, 1e-3f);
    EXPECT_NEAR(0.9971f, v.z, 1e-3f);
    EXPECT_FALSE(m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagFacingForward);
    for (int i = 0; i < 40; ++i)
        m_oTower.TurnTop(0.1f);
    EXPECT_NEAR(-1.0f, m_oTower.m_v3FacingTo.x, 1e-4f);
    // Both arms gone: the top keeps its facing.
    m_oTower.m_v3FacingTo = {0.0f, 0.0f, 1.0f};
    KMecaShowNode(&oLeft, false);
    KMecaShowNode(&oRight, false);
    m_oTower.TurnTop(0.1f);
    EXPECT_EQ(1.0f, m_oTower.m_v3FacingTo.z);
    // Another mode eases back to the node's forward axis and then keeps it.
    m_oTower.m_uSquadWord = 0;
    m_oTower.m_v3FacingTo = {-1.0f, 0.0f, 0.0f};
    int iFrames = 0;
    // The facing-forward bit marks the end of the way back. Once it is set, a further step leaves
    // the facing exactly on the axis instead of moving about it.
    while (!(m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagFacingForward) && iFrames < 200)
    {
        m_oTower.TurnTop(0.1f);
        ++iFrames;
    }
    EXPECT_LT(iFrames, 200);
    m_oTower.TurnTop(0.1f);
    EXPECT_EQ(1.0f, m_oTower.m_v3FacingTo.z);
    m_oTower.m_pLeftArm = m_oTower.m_pRightArm = nullptr;
}

namespace
{
// The heroes' group of the ring test: answers every area hit with 1 and
// counts them.
class KRingHeroes : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 243; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // The parameter is an area hit for this message, so the cast has to stay behind the check
        // of the message's number.
        if (a_iMessage == CKHkMobileTower::MessageRingTest && a_pParameter)
        {
            auto* pArea = static_cast<IKHkTrio::KAreaHit*>(a_pParameter);
            m_vRadii.push_back(pArea->m_fRadius);
            pArea->m_u8Answer = 1;
        }
        return 0;
    }
    // One radius for each test received, so its size is also the number of tests.
    std::vector<float> m_vRadii;
};
} // namespace

TEST_F(KMobileTowerTest, TheRingsTestTheHeroOncePerSideAndEndBeyondTheirLength)
{
    KMecaTestManager oManager;
    KRingHeroes oHeroes;
    // The tower finds the heroes through the game manager's level object 1, and the manager
    // through the global yellow pages; without both steps no ring test would arrive here.
    oManager.SetLevelObject(1, &oHeroes);
    oGetLegacyYellowPages()->SetGameManager(&oManager);
    CSGLeaf oLeftRing, oRightRing, oLeftEnd, oRightEnd;
    m_oTower.m_pLeftRing = &oLeftRing;
    m_oTower.m_pRightRing = &oRightRing;
    m_oTower.m_pLeftArmEnd = &oLeftEnd;
    m_oTower.m_pRightArmEnd = &oRightEnd;
    // A ring that is still hidden when the ring bit is set gets placed and shown by its first
    // step, and does not yet grow or test.
    KMecaShowNode(&oLeftRing, false);
    KMecaShowNode(&oRightRing, false);
    m_oCpnt.m_fRingLength = 4.0f;
    m_oCpnt.m_fRingSpeed = 2.0f;
    m_oTower.m_uEnemyFlags |= CKHkMobileTower::FlagRings;
    m_oTower.StepRings(0.1f);
    EXPECT_FALSE(oLeftRing.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(oRightRing.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(oHeroes.m_vRadii.empty());
    int iFrames = 0;
    // Each frame adds 2 * 0.1 = 0.2 to 0.5: after 17 frames the length is 3.9, after 18 it is 4.1
    // and past 4, and the 19th frame hides the rings and clears the bit.
    while ((m_oTower.m_uEnemyFlags & CKHkMobileTower::FlagRings) && iFrames < 100)
    {
        m_oTower.StepRings(0.1f);
        ++iFrames;
    }
    // One test per side, in the first growing frame (length 0.5 + 0.2).
    ASSERT_EQ(2u, oHeroes.m_vRadii.size());
    EXPECT_FLOAT_EQ(0.7f, oHeroes.m_vRadii[0]);
    // From 0.5 by 0.2 a frame past 4, then the frame that hides them.
    EXPECT_EQ(19, iFrames);
    EXPECT_TRUE(oLeftRing.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(oRightRing.m_uFlags & CSGLeaf::FlagHidden);
    // The manager is a local, so the global yellow pages must drop it before the test ends.
    oGetLegacyYellowPages()->SetGameManager(nullptr);
    m_oTower.m_pLeftRing = m_oTower.m_pRightRing = nullptr;
    m_oTower.m_pLeftArmEnd = m_oTower.m_pRightArmEnd = nullptr;
}

TEST_F(KMobileTowerTest, TheAnimationAdvancesUntilItWrapsWhileStruckAndFollowsANewIndex)
{
    using T = CKHkMobileTower;
    GfxAnimation oClip{};
    oClip.m_fDuration = 1.0f;
    CAnimatedNode oNode;
    CAnimatedNode oBody;
    oNode.m_pCurrent = oBody.m_pCurrent = &oClip;
    m_oTower.m_pNode = &oNode;
    m_oTower.m_pBody = &oBody;
    // The shown index equals the wanted one, so the steps below advance the running clip instead
    // of changing it.
    m_oTower.m_u8AnimIndex = m_oTower.m_u8ShownAnimIndex = T::AnimStruck;
    m_oTower.m_uEnemyFlags = T::FlagStruck;
    // (step, node time after, struck bit after)
    const struct
    {
        float m_fStep;
        float m_fTime;
        bool m_bStruck;
    } aCases[] = {{0.25f, 0.25f, true}, {0.5f, 0.75f, true}, {0.3f, 0.75f, false}, {0.3f, 1.05f, false}};
    for (const auto& r : aCases)
    {
        m_oTower.StepAnimation(r.m_fStep);
        EXPECT_FLOAT_EQ(r.m_fTime, oNode.m_fAnimationTime) << r.m_fTime;
        EXPECT_FLOAT_EQ(r.m_fTime, oBody.m_fAnimationTime) << r.m_fTime;
        EXPECT_EQ(r.m_bStruck, (m_oTower.m_uEnemyFlags & T::FlagStruck) != 0) << r.m_fTime;
    }
    // A new index, or a forced change, takes the index's animation (none
    // without dictionaries) and stops the advance.
    m_oTower.m_u8AnimIndex = T::AnimBroken;
    m_oTower.StepAnimation(0.1f);
    EXPECT_EQ(T::AnimBroken, m_oTower.m_u8ShownAnimIndex);
    EXPECT_FLOAT_EQ(1.05f, oNode.m_fAnimationTime);
    // The force bit takes the changing path although the index is the same, which is why the time
    // again stays at 1.05.
    m_oTower.m_uEnemyFlags |= T::FlagForce;
    m_oTower.StepAnimation(0.1f);
    EXPECT_FLOAT_EQ(1.05f, oNode.m_fAnimationTime);
    // The clip and the nodes are locals: the nodes drop the clip and the tower drops the nodes
    // before any of them goes.
    oNode.m_pCurrent = oBody.m_pCurrent = nullptr;
    m_oTower.m_pNode = m_oTower.m_pBody = nullptr;
}

namespace
{
// A tower whose parts are nodes with frames: the node, the body, the arms
// and arm ends, the six pieces and the two rings.
struct KTowerParts
{
    // Pieces 0 to 2 go to the left side and 3 to 5 to the right, and arms 2 and 3 are the arm
    // ends; the tests below rely on these places in the arrays.
    explicit KTowerParts(CKHkMobileTower& a_rTower) : m_rTower(a_rTower)
    {
        a_rTower.m_pNode = &m_oNode;
        a_rTower.m_pBody = &m_oBody;
        a_rTower.m_pLeftArm = &m_aoArms[0];
        a_rTower.m_pRightArm = &m_aoArms[1];
        a_rTower.m_pLeftArmEnd = &m_aoArms[2];
        a_rTower.m_pRightArmEnd = &m_aoArms[3];
        for (std::size_t i = 0; i < 3; ++i)
        {
            a_rTower.m_apLeftPieces[i] = &m_aoPieces[i];
            a_rTower.m_apRightPieces[i] = &m_aoPieces[3 + i];
        }
        a_rTower.m_pLeftRing = &m_aoRings[0];
        a_rTower.m_pRightRing = &m_aoRings[1];
    }
    // The tower belongs to the fixture and outlives this object, so its pointers are cleared here.
    // The passenger is cleared too, although the constructor does not set it, so a test may add
    // one and leave it.
    ~KTowerParts()
    {
        m_rTower.m_pNode = m_rTower.m_pBody = nullptr;
        m_rTower.m_pLeftArm = m_rTower.m_pRightArm = m_rTower.m_pLeftArmEnd = m_rTower.m_pRightArmEnd = nullptr;
        m_rTower.m_apLeftPieces = m_rTower.m_apRightPieces = {};
        m_rTower.m_pLeftRing = m_rTower.m_pRightRing = nullptr;
        m_rTower.m_pPassenger = nullptr;
    }
    // The rings are left out on purpose of the checks: they stay hidden when the other parts are
    // shown, so a loop over the parts could not treat them alike.
    std::vector<CSGLeaf*> Parts()
    {
        std::vector<CSGLeaf*> v = {&m_oNode, &m_oBody};
        for (CSGLeaf& r : m_aoArms)
            v.push_back(&r);
        for (CSGLeaf& r : m_aoPieces)
            v.push_back(&r);
        return v;
    }
    // Declared ahead of the nodes, so the engine is started before they are built and ends after
    // they are gone.
    GfxStartedEngine m_oEngine;
    CKHkMobileTower& m_rTower;
    CSGLeaf m_oNode;
    CSGBranch m_oBody;
    CSGLeaf m_aoArms[4];
    CSGLeaf m_aoPieces[6];
    CSGLeaf m_aoRings[2];
};

bool TowerHidden(const CSGLeaf& a_rLeaf)
{
    return (a_rLeaf.m_uFlags & CSGLeaf::FlagHidden) != 0;
}
} // namespace

TEST_F(KMobileTowerTest, StartingHidesTheTowerARespawnShowsItAndTheRingsStayHidden)
{
    KTowerParts o(m_oTower);
    m_oTower.ReadBackNode();
    for (CSGLeaf* p : o.Parts())
        EXPECT_TRUE(TowerHidden(*p));
    m_oTower.Restart();
    for (CSGLeaf* p : o.Parts())
        EXPECT_FALSE(TowerHidden(*p));
    EXPECT_TRUE(TowerHidden(o.m_aoRings[0]));
    EXPECT_TRUE(TowerHidden(o.m_aoRings[1]));
    // Shown again, the rings stay hidden.
    KMecaShowNode(&o.m_aoRings[0], true);
    m_oTower.SetHidden(false);
    EXPECT_TRUE(TowerHidden(o.m_aoRings[0]));
    // Taken out of play, everything is hidden.
    m_oTower.Deactivate();
    for (CSGLeaf* p : o.Parts())
        EXPECT_TRUE(TowerHidden(*p));
}

TEST_F(KMobileTowerTest, TheSecondAndThirdPiecesOfEachSideAreTurnedAThirdOfATurnEachWay)
{
    KTowerParts o(m_oTower);
    // A position away from the origin makes a turn about the origin visible: it would move the
    // piece, while a turn in place keeps its z at 3.
    for (CSGLeaf& r : o.m_aoPieces)
        SetNodePosition(&r, 1.0f, 2.0f, 3.0f);
    m_oTower.AttachNodes();
    // (piece, expected up row): about x, -120 and +120 degrees.
    const float c = -0.5f;
    const float s = 0.8660254f;
    for (std::size_t uSide = 0; uSide < 2; ++uSide)
    {
        const GfxMatrix* p0 = KMecaNodeMatrix(&o.m_aoPieces[3 * uSide]);
        const GfxMatrix* p1 = KMecaNodeMatrix(&o.m_aoPieces[3 * uSide + 1]);
        const GfxMatrix* p2 = KMecaNodeMatrix(&o.m_aoPieces[3 * uSide + 2]);
        ASSERT_TRUE(p0 && p1 && p2);
        EXPECT_FLOAT_EQ(1.0f, p0->m_vUp.y) << uSide;
        EXPECT_NEAR(c, p1->m_vUp.y, 1e-5f) << uSide;
        EXPECT_NEAR(c, p2->m_vUp.y, 1e-5f) << uSide;
        // The two turns go opposite ways.
        EXPECT_NEAR(-p1->m_vUp.z, p2->m_vUp.z, 1e-5f) << uSide;
        EXPECT_NEAR(s, std::fabs(p1->m_vUp.z), 1e-5f) << uSide;
        // Turned in place.
        EXPECT_FLOAT_EQ(3.0f, p2->m_vPos.z) << uSide;
    }
    // The left arm and its end face the other way (180 about z); the right
    // ones do not turn.
    EXPECT_NEAR(-1.0f, KMecaNodeMatrix(&o.m_aoArms[0])->m_vRight.x, 1e-5f);
    EXPECT_NEAR(-1.0f, KMecaNodeMatrix(&o.m_aoArms[2])->m_vRight.x, 1e-5f);
    EXPECT_FLOAT_EQ(1.0f, KMecaNodeMatrix(&o.m_aoArms[1])->m_vRight.x);
}

TEST_F(KMobileTowerTest, TheEffectsAreHeldFromARespawnUntilTheTowerRollsAndTheBodySinksBelowTheNode)
{
    using T = CKHkMobileTower;
    KTowerParts o(m_oTower);
    CParticlesNodeFx aoFx[4];
    for (std::size_t i = 0; i < 4; ++i)
        m_oTower.m_apEffects[i] = &aoFx[i];
    // The arm dust is also the first of the four effects, so the checks on the whole array cover
    // it as well.
    m_oTower.m_pArmDustFx = &aoFx[0];
    m_oTower.Init(0);
    EXPECT_NE(0, aoFx[0].m_uFlags & CParticlesNodeFx::FlagClearPoints);
    EXPECT_EQ(32, m_oTower.m_oGround.m_uProbeInterval);
    // The countdown to the first ground probe starts inside the interval, below its full 32.
    EXPECT_LT(m_oTower.m_oGround.m_uCountdown, 32);
    m_oTower.Restart();
    for (const CParticlesNodeFx& r : aoFx)
        EXPECT_NE(0, r.m_uFlags & T::EffectHold);
    // Rolling again after a hit whose entry ran (bit 5) keeps them held.
    m_oTower.m_uEnemyFlags |= T::FlagHandled;
    m_oTower.OnState0(CKStateTable::PhaseEnter, 0);
    EXPECT_NE(0, aoFx[3].m_uFlags & T::EffectHold);
    // With the bit clear, entering the rolling state counts as a fresh start and releases the four
    // effects that Restart held.
    m_oTower.m_uEnemyFlags &= ~T::FlagHandled;
    m_oTower.OnState0(CKStateTable::PhaseEnter, 0);
    for (const CParticlesNodeFx& r : aoFx)
        EXPECT_EQ(0, r.m_uFlags & T::EffectHold);
    // The body stands at the hook's position, lowered by the sink depth.
    m_oTower.m_v3Position = {4.0f, 2.0f, -1.0f};
    m_oTower.m_fSinkDepth = 1.5f;
    // The node stays at the hook's height of 2.0, and the body alone is lowered, 2.0 - 1.5 = 0.5;
    // x is the same for both.
    m_oTower.SyncNode();
    EXPECT_FLOAT_EQ(2.0f, KMecaNodeMatrix(&o.m_oNode)->m_vPos.y);
    EXPECT_FLOAT_EQ(0.5f, KMecaNodeMatrix(&o.m_oBody)->m_vPos.y);
    EXPECT_FLOAT_EQ(4.0f, KMecaNodeMatrix(&o.m_oBody)->m_vPos.x);
    // The destructor of KTowerParts does not cover the effects, so they are taken off the tower
    // here, before the array goes.
    m_oTower.m_apEffects = {};
    m_oTower.m_pArmDustFx = nullptr;
}

TEST_F(KMobileTowerTest, ARidingPassengerHangsAtTheFirstAttachmentPoint)
{
    KTowerParts o(m_oTower);
    CSGBranch oPoint;
    CSGBranch oElsewhere;
    CSGLeaf oPassengerNode;
    // The passenger starts under another parent, so Restart has to move it and not just add it.
    oElsewhere.AddChild(&oPassengerNode);
    KTowerAttacker oPassenger;
    oPassenger.m_pNode = &oPassengerNode;
    m_oTower.m_pPassenger = &oPassenger;
    m_oTower.m_aAttachPoints[0].m_pNode = &oPoint;
    m_oTower.m_aAttachPoints[0].m_v3Offset = {0.0f, 4.5f, 0.0f};
    m_oCpnt.m_u8TowerFlags = 1;
    m_oTower.Restart();
    EXPECT_EQ(&oPoint, oPassengerNode.m_pParent);
    // The attachment point's offset becomes the node's position under its new parent.
    EXPECT_FLOAT_EQ(4.5f, KMecaNodeMatrix(&oPassengerNode)->m_vPos.y);
    EXPECT_FALSE(TowerHidden(oPassengerNode));
    // oPassengerNode is declared after oPoint and is destroyed first, so it is taken out while
    // both still exist.
    oPoint.RemoveChild(&oPassengerNode);
    m_oTower.m_aAttachPoints[0] = CSAttachPoint{};
}

TEST_F(KMobileTowerTest, TheRingsWidenFromHalfAndFadeOverTheirLastTwoUnits)
{
    KTowerParts o(m_oTower);
    m_oCpnt.m_fRingLength = 4.0f;
    // 10 * 0.1 gives one unit a frame: the placing frame leaves 0.5, and the next three give 1.5,
    // 2.5 and 3.5, all within the length of 4.
    m_oCpnt.m_fRingSpeed = 10.0f;
    KMecaShowNode(&o.m_aoRings[0], false);
    KMecaShowNode(&o.m_aoRings[1], false);
    m_oTower.m_uEnemyFlags |= CKHkMobileTower::FlagRings;
    m_oTower.StepRings(0.1f);
    // The pointer leads to the ring's own matrix, so the loop reads each new scale through it
    // without asking for it again.
    const GfxMatrix* pRing = KMecaNodeMatrix(&o.m_aoRings[0]);
    ASSERT_NE(nullptr, pRing);
    EXPECT_FLOAT_EQ(0.5f, pRing->m_vRight.x);
    EXPECT_FLOAT_EQ(0.5f, pRing->m_vUp.y);
    // (length after the frame: x and z scales; the height stays 0.5)
    for (float fLength : {1.5f, 2.5f, 3.5f})
    {
        m_oTower.StepRings(0.1f);
        EXPECT_FLOAT_EQ(fLength, pRing->m_vRight.x) << fLength;
        EXPECT_FLOAT_EQ(fLength, pRing->m_vAt.z) << fLength;
        EXPECT_FLOAT_EQ(0.5f, pRing->m_vUp.y) << fLength;
    }
}

namespace
{
// The heroes' group of the ring test that only the first ring tested hits
// (the left one: each frame tests the left ring first).
class KFirstRingHeroes : public KRingHeroes
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        if (a_iMessage == CKHkMobileTower::MessageRingTest && a_pParameter)
            static_cast<IKHkTrio::KAreaHit*>(a_pParameter)->m_u8Answer = m_iTests++ == 0 ? 1 : 0;
        return 0;
    }
    int m_iTests = 0;
};
} // namespace

TEST_F(KMobileTowerTest, ARingThatMissesTheHeroKeepsTestingWhileTheOneThatHitStops)
{
    using T = CKHkMobileTower;
    KTowerParts o(m_oTower);
    KMecaTestManager oManager;
    KFirstRingHeroes oHeroes;
    oManager.SetLevelObject(1, &oHeroes);
    oGetLegacyYellowPages()->SetGameManager(&oManager);
    KMecaShowNode(&o.m_aoRings[0], false);
    KMecaShowNode(&o.m_aoRings[1], false);
    m_oCpnt.m_fRingLength = 4.0f;
    m_oCpnt.m_fRingSpeed = 2.0f;
    m_oTower.m_uEnemyFlags |= T::FlagRings;
    int iFrames = 0;
    while ((m_oTower.m_uEnemyFlags & T::FlagRings) && iFrames < 100)
    {
        m_oTower.StepRings(0.1f);
        ++iFrames;
        // Frame 1 merely places the rings, so the test bits tell something from frame 2 on. A set
        // bit means that ring is still testing: the left one is cleared by its hit and the right
        // one stays. The frame that ends the rings is left out.
        if (iFrames > 1 && (m_oTower.m_uEnemyFlags & T::FlagRings))
        {
            EXPECT_EQ(0u, m_oTower.m_uEnemyFlags & T::FlagLeftRingTest) << iFrames;
            EXPECT_NE(0u, m_oTower.m_uEnemyFlags & T::FlagRightRingTest) << iFrames;
        }
    }
    // The placing frame, 18 growing frames (the left ring tested in the
    // first only, the right one in each), the frame that hides them.
    EXPECT_EQ(20, iFrames);
    EXPECT_EQ(1 + 18, oHeroes.m_iTests);
    oGetLegacyYellowPages()->SetGameManager(nullptr);
}

namespace
{
// A squad whose answer to the destroyed tower runs what the case gives.
class KTowerAnsweringSquad : public KFwHook
{
public:
    int OnMessage(int a_iMessage, void*) override
    {
        // The message is noted before the answer runs, so it is on record even when the answer
        // destroys the sender.
        m_vMessages.push_back(a_iMessage);
        // Calling an empty std::function would throw, so a squad without an answer just records.
        if (m_fnAnswer)
            m_fnAnswer();
        return 0;
    }
    std::function<void()> m_fnAnswer;
    std::vector<int> m_vMessages;
};
} // namespace

// A destroyed tower tells its squad; when the squad's answer destroyed the
// tower (or built another one in its storage) nothing of it is written
// after the answer, otherwise it takes its broken pose.
TEST(KMobileTowerSquadTest, TheDestroyedTowerTouchesNothingOfItselfOnceItsSquadsAnswerDestroyedIt)
{
    using T = CKHkMobileTower;
    // The three cases cover the ways the tower can be after its squad answered: still there, gone,
    // or replaced by another at the same address.
    enum class EDoes
    {
        Nothing,
        DestroysTheTower,
        RebuildsTheTower,
    };
    oRestoreLegacyCore();
    KGetEnemyGameLayer() = KEnemyGameLayer{};
    for (EDoes eDoes : {EDoes::Nothing, EDoes::DestroysTheTower, EDoes::RebuildsTheTower})
    {
        CKMobileTowerCpnt oCpnt;
        KTowerAnsweringSquad oSquad;
        // Two layers give the two endings: resetting the unique_ptr frees the memory, while
        // resetting and refilling the optional builds a new tower in the same storage, where the
        // old address looks valid again. The component and the squad are declared first and so
        // outlive the tower.
        auto pHolder = std::make_unique<std::optional<T>>();
        pHolder->emplace();
        T& rTower = **pHolder;
        rTower.m_pCpnt = &oCpnt;
        rTower.Restart();
        rTower.m_pSquad = &oSquad;
        rTower.m_uEnemyFlags |= T::FlagDestroyed;
        // Runs inside OnState1, while the tower's own method is still on the stack. It captures by
        // reference, so it acts on the holder of this pass.
        oSquad.m_fnAnswer = [&] {
            if (eDoes == EDoes::DestroysTheTower)
                pHolder.reset();
            else if (eDoes == EDoes::RebuildsTheTower)
            {
                pHolder->reset();
                pHolder->emplace();
            }
        };
        // The state is returned in all three cases, so the result cannot be taken from the tower
        // after the answer. rTower is not used again after this call.
        EXPECT_EQ(T::StateDestroyed, rTower.OnState1(CKStateTable::PhaseEnter, 0)) << int(eDoes);
        EXPECT_EQ((std::vector<int>{T::MessageDestroyed}), oSquad.m_vMessages) << int(eDoes);
        if (eDoes == EDoes::DestroysTheTower)
        {
            EXPECT_EQ(nullptr, pHolder);
            continue;
        }
        // Fetched from the holder again, since in the rebuilt case this is a different tower from
        // the one rTower was bound to.
        const T& rNow = **pHolder;
        const bool bOld = eDoes == EDoes::Nothing;
        // A rebuilt tower has to look newly made, with the rolling index and the handled bit
        // clear; a write that came after the answer would show up here as the old tower's broken
        // pose.
        EXPECT_EQ(bOld ? T::AnimBroken : T::AnimRolling, rNow.m_u8AnimIndex) << int(eDoes);
        EXPECT_EQ(bOld, (rNow.m_uEnemyFlags & T::FlagHandled) != 0) << int(eDoes);
    }
    KGetEnemyGameLayer() = KEnemyGameLayer{};
}
