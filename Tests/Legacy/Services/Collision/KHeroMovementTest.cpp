/*
 * Checks the hero movement functions with hand-worked numbers, first the free functions for
 * angles, vectors, flags and rotations, then the cylinder move against a loaded ground. The move
 * tests need a level whose kluster refers to the ground, and the klusters brought up to date,
 * before the hook's collision queries can find an edge. HeroMoveCylinder reads the previous
 * position from the hook and changes the position and velocity it is given, so the tests set these
 * up again before a move that depends on them.
 */
#include "Legacy/Services/Collision/KCollisionTestHelpers.h"

#include "Legacy/Services/KHeroMovement.h"

#include <cmath>

TEST(KHeroMovement, AnglesWrapByWholeTurns)
{
    struct KCase
    {
        float m_fAngle;
        float m_fSigned;
        float m_fPositive;
    };
    // Both ranges are half open. The signed one runs from -pi up to but not including pi, so pi
    // itself becomes -pi; the positive one runs from 0 up to but not including two pi, so a whole
    // turn becomes 0. Three quarter turns give minus a quarter when signed.
    const KCase aCases[] = {
        {HeroPi, -HeroPi, HeroPi},
        {-HeroPi, -HeroPi, HeroPi},
        {HeroTwoPi, 0.0f, 0.0f},
        {-0.5f, -0.5f, HeroTwoPi - 0.5f},
        {3.0f * HeroHalfPi, -HeroHalfPi, 3.0f * HeroHalfPi},
        {5.0f * HeroTwoPi + 0.25f, 0.25f, 0.25f},
    };
    for (const KCase& rCase : aCases)
    {
        // Five turns plus 0.25 is about 31.67, where neighbouring floats lie about 1.9e-6 apart,
        // so a tighter tolerance could fail on rounding alone.
        EXPECT_NEAR(HeroWrapAngleSigned(rCase.m_fAngle), rCase.m_fSigned, 2e-6f) << rCase.m_fAngle;
        EXPECT_NEAR(HeroWrapAnglePositive(rCase.m_fAngle), rCase.m_fPositive, 2e-6f) << rCase.m_fAngle;
    }
    EXPECT_EQ(HeroWrapAngleSigned(HeroPi), -HeroPi);
    EXPECT_EQ(HeroWrapAnglePositive(HeroTwoPi), 0.0f);
    // Very large angles wrap without looping for long.
    EXPECT_GE(HeroWrapAnglePositive(1e30f), 0.0f);
    EXPECT_LT(HeroWrapAnglePositive(1e30f), HeroTwoPi);
}

TEST(KHeroMovement, VectorsAndHeadingsTurnInTheHorizontalPlane)
{
    KV3d vOut;
    // A quarter turn takes the heading +x to +z, and 2 units along it from (1, 5, 1) give (1, 5,
    // 3). The height comes from the start point, and the 7 in the direction is ignored.
    HeroPlaceAlongHeading({1, 5, 1}, {3, 7, 0}, HeroHalfPi, 2, vOut);
    EXPECT_NEAR(vOut.x, 1.0f, 1e-3f);
    EXPECT_EQ(vOut.y, 5.0f);
    EXPECT_NEAR(vOut.z, 3.0f, 1e-3f);
    // A zero direction has no heading to turn, so the result stays at the start point in x.
    HeroPlaceAlongHeading({1, 5, 1}, {0, 0, 0}, HeroHalfPi, 2, vOut);
    EXPECT_EQ(vOut.x, 1.0f);
    // A speed of 2 reaches x = 4 after a time of 2. The two calls below have no usable time and
    // return false, so the result has to be tested before the point is used.
    ASSERT_TRUE(HeroBallisticPoint({0, 1, 0}, {2, 0, 0}, 4, -2, vOut));
    EXPECT_NEAR(vOut.x, 4.0f, 1e-3f);
    EXPECT_FALSE(HeroBallisticPoint({0, 1, 0}, {2, 0, 0}, 4, 0, vOut));
    EXPECT_FALSE(HeroBallisticPoint({0, 1, 0}, {2, 0, 0}, -1, -2, vOut));
    HeroMidpoint({2, 4, 6}, {0, 0, 0}, vOut);
    EXPECT_EQ(vOut.y, 2.0f);
    EXPECT_EQ(HeroDistance({1, 2, 3}, {1, 2, 3}), 0.0f);
    EXPECT_NEAR(HeroDistance({0, 0, 0}, {3, 4, 0}), 5.0f, 1e-2f);
    KV3d v = {0, 0, 0};
    HeroTurnHeading(v, 1.0f);
    EXPECT_EQ(v.x, 0.0f);
    // Turning also flattens and normalises: (2, 3, 0) loses its height and its length of 2 and
    // comes out as (-1, 0, 0).
    v = {2, 3, 0};
    HeroTurnHeading(v, HeroPi);
    EXPECT_NEAR(v.x, -1.0f, 1e-3f);
    EXPECT_EQ(v.y, 0.0f);
    // The direction runs from the second point to the first: 3 / 5 = 0.6, with the height of 9
    // left out of the length.
    HeroHorizontalDirection({3, 9, 4}, {0, 0, 0}, vOut);
    EXPECT_NEAR(vOut.x, 0.6f, 1e-3f);
    EXPECT_EQ(vOut.y, 0.0f);
    HeroDirection({0, 0, 0}, {0, 0, 0}, vOut);
    EXPECT_EQ(vOut.x, 0.0f);
    // From +x to +z is a quarter turn; from +z to +x three quarters once
    // wrapped, minus a quarter as it stands.
    EXPECT_NEAR(HeroHeadingDifference({1, 0, 0}, {0, 0, 1}), HeroHalfPi, 1e-6f);
    EXPECT_NEAR(HeroHeadingDifference({0, 0, 1}, {1, 0, 0}), 3.0f * HeroHalfPi, 1e-6f);
    EXPECT_NEAR(HeroHeadingDelta({0, 0, 1}, {1, 0, 0}), -HeroHalfPi, 1e-6f);
}

TEST(KHeroMovement, BehindMeansMoreThanAQuarterTurnEitherWay)
{
    const KV3d vForward = {1, 0, 0};
    struct KCase
    {
        float m_fDegrees;
        bool m_bBehind;
    };
    // 10 degrees to either side is ahead (a heading difference wrapped
    // into [0, 2 pi) alone would take -10 degrees for 350 and call it
    // behind).
    const KCase aCases[] = {{10, false}, {-10, false}, {80, false}, {100, true}, {-100, true}, {180, true}};
    for (const KCase& rCase : aCases)
    {
        const float a = rCase.m_fDegrees * 0.017453292f;
        // The point lies on a unit circle around the hero, 7 units higher, which must not affect
        // the answer. Exactly 90 degrees is not among the cases, since rounding would decide it.
        EXPECT_EQ(HeroIsBehind(vForward, {1, 0, 1}, {1 + std::cos(a), 7, 1 + std::sin(a)}), rCase.m_bBehind)
            << rCase.m_fDegrees;
    }
}

TEST(KHeroMovement, FlagsAndRotations)
{
    KHeroMoveHook oHook;
    HeroFlagIfAbove(oHook, 0.5f);
    EXPECT_EQ(oHook.m_uFlagAbove, 0);
    HeroFlagIfAbove(oHook, 0.6f);
    EXPECT_EQ(oHook.m_uFlagAbove, 1);
    oHook.m_uClearSource = 1;
    HeroFlagIfClear(oHook);
    EXPECT_EQ(oHook.m_uFlagClear, 0);
    oHook.m_uClearSource = 0;
    HeroFlagIfClear(oHook);
    EXPECT_EQ(oHook.m_uFlagClear, 1);
    HeroSetTargetPosition(oHook, {1, 2, 3});
    EXPECT_EQ(oHook.m_vTarget.z, 3.0f);
    oHook.SetFlag1();
    EXPECT_TRUE(oHook.GetFlag1());
    oHook.m_uState = KHeroMoveHook::StateReattached | 1u;
    HeroReattachNode(oHook);
    // Just the reattached bit is cleared; the other bit of the state has to survive.
    EXPECT_EQ(oHook.m_uState, 1u);

    GfxMatrix oMatrix = {{1, 0, 0}, GfxMatrixOrthonormal, {0, 1, 0}, 0, {0, 0, 1}, 0, {5, 6, 7}, 0};
    // The axis has length 3, so the turn must not depend on its being a unit vector.
    RotateAboutAxisDegrees(oMatrix, 90.0f, {0, 3, 0});
    EXPECT_NEAR(oMatrix.m_vUp.y, 1.0f, 1e-5f);
    // The absolute value leaves the direction of the turn open; the turn back below shows that
    // opposite angles cancel.
    EXPECT_NEAR(std::fabs(oMatrix.m_vRight.z), 1.0f, 1e-5f);
    RotateAboutAxisDegrees(oMatrix, -90.0f, {0, 3, 0});
    EXPECT_NEAR(oMatrix.m_vRight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(oMatrix.m_vAt.z, 1.0f, 1e-5f);
}

class KHeroMoveTest : public KCollisionTest
{
protected:
    void SetUp() override
    {
        KCollisionTest::SetUp();
        ASSERT_EQ(LoadLevel({Class(Ground, {oLegacyGroundData(oLegacyFlatGround(0, 0, 10, 10, 0))}),
                             Class(Kluster, {oLegacyMeshKlusterData(Box(-20, -5, -20, 20, 5, 20), {oLegacyRef(12, 18)}, {}, {})})}),
                  1);
        // Has to follow the load, because it looks up the loaded kluster and hangs it into the
        // level's sector list.
        UseKlusters();
        m_oHook.m_fRadius = 0.5f;
        m_oHook.m_fHeight = 2.0f;
        m_oHook.m_fRestitution = 0.5f;
        m_oHook.m_fTuningSpeed = 0.01f;
        m_oHook.m_pCollision = &m_oQueries;
        // The return value shows which way the normal pointed: 7 for one towards -x, as on the
        // east edge, and 9 otherwise.
        m_oHook.m_pfnSlide = [](KHeroMoveHook&, KV3d&, const KV3d& a_rNormal) { return a_rNormal.x < 0.0f ? 7 : 9; };
    }
    KHeroMoveHook m_oHook;
};

TEST_F(KHeroMoveTest, BlockedHeroesStayAndLoseTheNormalSpeed)
{
    m_oHook.m_vPreviousPosition = {9.4995f, 0, 9.499f};
    KV3d vPosition = {10.4995f, 0, 10.499f};
    KV3d vVelocity = {3, 1, 2};
    // With a radius of 0.5 the edges stop the centre at 9.5, so the hero starts 0.0005 and 0.001
    // away from them, in a corner. The position falls back to the previous one, and the z speed
    // drops to about 0 instead of bouncing to -1 as the restitution of 0.5 would have it.
    EXPECT_EQ(HeroMoveCylinder(m_oHook, vPosition, vVelocity), 0);
    EXPECT_EQ(vPosition.x, 9.4995f);
    EXPECT_EQ(vPosition.z, 9.499f);
    EXPECT_EQ(vVelocity.x, 3.0f);
    EXPECT_EQ(vVelocity.y, 1.0f);
    EXPECT_NEAR(vVelocity.z, 0.0f, 1e-2f);
}

TEST_F(KHeroMoveTest, SlidingAndPushedHeroesKeepPartOfTheirNormalSpeed)
{
    m_oHook.m_vPreviousPosition = {9, 0, 5};
    KV3d vPosition = {10, 0, 5};
    KV3d vVelocity = {2, 0, 0};
    EXPECT_EQ(HeroMoveCylinder(m_oHook, vPosition, vVelocity), 7);
    EXPECT_NEAR(vPosition.x, 9.498f, 1e-3f);
    // The restitution of 0.5 turns the speed of 2 into the edge around: -0.5 x 2 = -1.
    EXPECT_NEAR(vVelocity.x, -1.0f, 1e-2f);
    // Overlapping: the push of 0.302 is cut to 8 x 0.01, the normal speed
    // raised to at least 8.
    m_oHook.m_vPreviousPosition = {9.6f, 0, 5};
    vPosition = {9.8f, 0, 5};
    vVelocity = {1, 0, 0};
    // The previous position of 9.6 is already past the limit of 9.5. The full push would be 9.8 -
    // 9.498 = 0.302, and restitution alone would give a speed of just -0.5.
    EXPECT_EQ(HeroMoveCylinder(m_oHook, vPosition, vVelocity), 7);
    EXPECT_NEAR(vPosition.x, 9.8f - 0.08f, 1e-5f);
    EXPECT_NEAR(vVelocity.x, -8.0f, 2e-2f);
    // A free move changes nothing.
    m_oHook.m_vPreviousPosition = {5, 0, 5};
    vPosition = {6, 0, 5};
    // A blocked move returns 0 as well, so the return value alone does not tell a free move from a
    // blocked one; the position does.
    EXPECT_EQ(HeroMoveCylinder(m_oHook, vPosition, vVelocity), 0);
    EXPECT_EQ(vPosition.x, 6.0f);
}
