/*
 * Drives the steering of CSEnemyMove in steps of 0.1 s and checks what one or two steps leave
 * behind. Steer reads a table of floats through a pointer, then updates the caller's position,
 * heading and velocity and its own mode and speed. Its kind argument picks the gait: 1 runs, 2
 * uses the alternate speed and 3 keeps the speeds already set. An optional detour record carries
 * the obstacle vector in and the waypoint out, and keeps its state between calls. The last test
 * covers the static direction helpers, which need no tuning.
 */
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float MoveTestPi = 3.14159265f;

// A kind whose every speed is reached in one step of 0.1 s.
struct KMoveTuning
{
    // Accelerations of 100 allow a change of 10 in one 0.1 s step, more than the highest speed of
    // 5, so a walker starting at rest moves at full speed in its first step.
    KMoveTuning()
    {
        float* t = m_afTuning;
        t[CSEnemyMove::StraightSpeedScale] = 4.0f;
        t[CSEnemyMove::MovingSpeedScale] = 2.0f;
        t[CSEnemyMove::AltSpeed] = 3.0f;
        t[CSEnemyMove::RunSpeed] = 5.0f;
        t[CSEnemyMove::WalkSpeed] = 2.0f;
        t[CSEnemyMove::AltAcceleration] = 100.0f;
        t[CSEnemyMove::RunAcceleration] = 100.0f;
        t[CSEnemyMove::WalkAcceleration] = 100.0f;
        t[CSEnemyMove::StopDistance] = 0.1f;
        t[CSEnemyMove::RunDistance] = 0.6f;
        t[CSEnemyMove::StraightAngle] = 0.3f;
        t[CSEnemyMove::SlowDownDistance] = 2.0f;
        t[CSEnemyMove::DetourDistance] = 5.0f;
        t[CSEnemyMove::AvoidWeight] = 2.0f;
        t[CSEnemyMove::PushWeight] = 1.0f;
        t[CSEnemyMove::TargetWeight] = 1.0f;
        // The mover points into this object's own array, so tests may change an entry between
        // steps and the next one sees it. A copied KMoveTuning would still point at the array of
        // the source object, so build each one in place.
        m_oMove.m_pTuning = m_afTuning;
    }
    // Entries the constructor leaves out stay 0, among them the walk and alternate turn speeds; a
    // test that needs turning must set them itself.
    float m_afTuning[20] = {};
    CSEnemyMove m_oMove;
};

// Heading 0 lies along +z and a quarter turn along +x, the same sense as the yaw given to Steer.
// The point stays in the ground plane.
KV3d MoveTestAt(float a_fHeading, float a_fDistance)
{
    return {std::sin(a_fHeading) * a_fDistance, 0.0f, std::cos(a_fHeading) * a_fDistance};
}
} // namespace

TEST(CSEnemyMoveTest, TheLocomotionModeFollowsTheSectorOfTheWantedHeading)
{
    struct SCase
    {
        float m_fHeading;
        float m_fTarget;
        std::uint32_t m_uMode;
    };
    // The sector depends on the target heading minus the current one, wrapped to a full turn: from
    // 1.5 pi to 0 is -1.5 pi, which wraps to 0.5 pi and gives side A. A difference of 0.1 is
    // within the straight angle of 0.3, while 0.5 on either side is only forward.
    const SCase aCases[] = {
        {0.0f, 0.1f, CSEnemyMove::ModeStraight},
        {0.0f, 0.5f, CSEnemyMove::ModeForward},
        {0.0f, 0.5f * MoveTestPi, CSEnemyMove::ModeSideA},
        {0.0f, MoveTestPi, CSEnemyMove::ModeBackward},
        {0.0f, 1.5f * MoveTestPi, CSEnemyMove::ModeSideB},
        {1.5f * MoveTestPi, 0.0f, CSEnemyMove::ModeSideA},
        {1.5f * MoveTestPi, MoveTestPi, CSEnemyMove::ModeSideB},
        {0.5f, 0.0f, CSEnemyMove::ModeForward},
    };
    for (const SCase& r : aCases)
    {
        KMoveTuning o;
        KV3d vPosition{}, vVelocity{};
        float fYaw = r.m_fHeading;
        // The alternate kind steers; with no turn the heading stays put.
        o.m_oMove.Steer(vPosition, fYaw, MoveTestAt(r.m_fTarget, 10.0f), {}, 0.1f, vVelocity, 2);
        EXPECT_EQ(r.m_uMode, o.m_oMove.m_u32Mode) << r.m_fHeading << " " << r.m_fTarget;
        // Straight ahead at the kind's speed, else at the walk speed toward the target.
        const float fSpeed = r.m_uMode == CSEnemyMove::ModeStraight ? 3.0f : 2.0f;
        EXPECT_NEAR(fSpeed, o.m_oMove.m_fSpeed, 1e-5f);
        const float fScale = r.m_uMode == CSEnemyMove::ModeStraight ? 4.0f : 2.0f;
        // The factor is the speed over the scale of its mode: 3 / 4 = 0.75 straight ahead, 2 / 2 =
        // 1 in the other sectors.
        EXPECT_NEAR(fSpeed / fScale, o.m_oMove.m_fSpeedFactor, 1e-5f);
        EXPECT_NEAR(0.1f * fSpeed, std::sqrt(vPosition.x * vPosition.x + vPosition.z * vPosition.z), 1e-5f);
    }
}

TEST(CSEnemyMoveTest, ATargetWithinTheSlowDownDistancePullsLessSoTheWalkerWalksInsteadOfRunning)
{
    struct SCase
    {
        float m_fDistance;
        float m_fSpeed;
    };
    // The pull is the distance over 2: 0.5 at 1 (at most the run distance
    // 0.6: walk), 0.75 at 1.5 (run), and 1 from 2 on.
    const SCase aCases[] = {{1.0f, 2.0f}, {1.5f, 5.0f}, {8.0f, 5.0f}};
    for (const SCase& r : aCases)
    {
        KMoveTuning o;
        KV3d vPosition{}, vVelocity{};
        float fYaw = 0.0f;
        // The target lies dead ahead at yaw 0, so the gait depends on the distance alone.
        o.m_oMove.Steer(vPosition, fYaw, {0.0f, 0.0f, r.m_fDistance}, {0.0f, 0.0f, 1.0f}, 0.1f, vVelocity, 1);
        EXPECT_NEAR(r.m_fSpeed, o.m_oMove.m_fSpeed, 1e-5f) << r.m_fDistance;
        EXPECT_NEAR(0.1f * r.m_fSpeed, vPosition.z, 1e-5f) << r.m_fDistance;
    }
}

TEST(CSEnemyMoveTest, AWalkerOnItsTargetTurnsInPlaceToFaceAndStaysStill)
{
    KMoveTuning o;
    o.m_afTuning[CSEnemyMove::WalkTurnSpeed] = 1.0f;
    KV3d vPosition = {3.0f, 1.0f, 4.0f}, vVelocity = {1.0f, 0.0f, 0.0f};
    float fYaw = 0.0f;
    // Its own position as target gives a distance of 0, inside the stop distance, so only the
    // facing +x (yaw 0.5 pi) is left to act on. One step turns 1.0 x 0.1 = 0.1.
    o.m_oMove.Steer(vPosition, fYaw, vPosition, {1.0f, 0.0f, 0.0f}, 0.1f, vVelocity, 0);
    EXPECT_EQ(CSEnemyMove::ModeFacing, o.m_oMove.m_u32Mode);
    EXPECT_NEAR(0.1f, fYaw, 1e-6f);
    EXPECT_EQ(0.0f, o.m_oMove.m_fSpeed);
    EXPECT_EQ(0.0f, vVelocity.x);
    EXPECT_EQ(3.0f, vPosition.x);
    // A standing walker reports a factor of 1, not its speed of 0 over a scale.
    EXPECT_EQ(1.0f, o.m_oMove.m_fSpeedFactor);
    // The last step lands on the facing and the walker idles.
    o.m_afTuning[CSEnemyMove::WalkTurnSpeed] = 100.0f;
    o.m_oMove.Steer(vPosition, fYaw, vPosition, {1.0f, 0.0f, 0.0f}, 0.1f, vVelocity, 0);
    EXPECT_NEAR(0.5f * MoveTestPi, fYaw, 1e-6f);
    EXPECT_EQ(CSEnemyMove::ModeIdle, o.m_oMove.m_u32Mode);
}

TEST(CSEnemyMoveTest, TheObstacleVectorWeighsTwoWhateverTheTuningSays)
{
    for (float fRecorded : {2.0f, 0.2f, 0.0f})
    {
        KMoveTuning o;
        o.m_afTuning[CSEnemyMove::AvoidWeight] = fRecorded;
        CSEnemyDetour oDetour;
        oDetour.m_v3Avoid = {0.6f, 0.0f, 0.0f};
        KV3d vPosition{}, vVelocity{};
        // Facing +x already, along the obstacle vector, puts the walker in the straight sector,
        // and 3 x 0.1 gives the 0.3 checked below.
        float fYaw = 0.5f * MoveTestPi;
        // 2 x 0.6 = 1.2, clamped to 1: the walker steers along it at the
        // alternate speed (weighed 0.2 or 0 it would stand).
        o.m_oMove.Steer(vPosition, fYaw, vPosition, {}, 0.1f, vVelocity, 2, &oDetour);
        EXPECT_EQ(CSEnemyMove::ModeStraight, o.m_oMove.m_u32Mode) << fRecorded;
        EXPECT_NEAR(0.3f, vPosition.x, 1e-5f) << fRecorded;
        // Too near the target to detour.
        EXPECT_EQ(0, oDetour.m_u8Detouring);
    }
}

TEST(CSEnemyMoveTest, ABlockedWalkerFarFromItsTargetDetoursAlongTheObstacleVector)
{
    KMoveTuning o;
    // A weak target pull of 0.1 keeps the summed vector short, about 0.108 against the limit of
    // 0.2, which counts as blocked.
    o.m_afTuning[CSEnemyMove::TargetWeight] = 0.1f;
    CSEnemyDetour oDetour;
    oDetour.m_v3Avoid = {-0.02f, 0.0f, 0.0f};
    KV3d vPosition{}, vVelocity{};
    float fYaw = 0.0f;
    // s = |(-0.04, 0, 0.1)| < 2 x stop, the target 10 away, beyond 5.
    o.m_oMove.Steer(vPosition, fYaw, {0.0f, 0.0f, 10.0f}, {}, 0.1f, vVelocity, 1, &oDetour);
    EXPECT_EQ(1, oDetour.m_u8Detouring);
    // The waypoint lies the detour distance of 5 from the walker, along the direction of the
    // obstacle vector whatever its length.
    EXPECT_NEAR(-5.0f, oDetour.m_v3Waypoint.x, 1e-5f);
    // Set by hand so that the clearing after the next step can be seen.
    oDetour.m_u8Pending = 1;
    oDetour.m_v3Avoid = {};
    // Near the waypoint the detour ends; with nothing in the way the
    // pending byte clears.
    vPosition = {-4.95f, 0.0f, 0.0f};
    o.m_oMove.Steer(vPosition, fYaw, {0.0f, 0.0f, 10.0f}, {}, 0.1f, vVelocity, 1, &oDetour);
    EXPECT_EQ(0, oDetour.m_u8Detouring);
    EXPECT_EQ(0, oDetour.m_u8Pending);
}

TEST(CSEnemyMoveTest, ZeroDirectionsKeepTheHeadingAndKindThreeSteersAtItsCurrentSpeeds)
{
    // Nothing to steer by and nothing to face: the heading stays (a
    // normalised zero direction would make it NaN or turn it).
    for (int iKind : {0, 1, 2, 3})
    {
        KMoveTuning o;
        o.m_afTuning[CSEnemyMove::WalkTurnSpeed] = 100.0f;
        o.m_afTuning[CSEnemyMove::AltTurnSpeed] = 100.0f;
        KV3d vPosition{}, vVelocity{};
        float fYaw = 1.0f;
        o.m_oMove.Steer(vPosition, fYaw, vPosition, {}, 0.1f, vVelocity, iKind);
        // Exact equality also catches a NaN heading, which equals nothing.
        EXPECT_EQ(1.0f, fYaw) << iKind;
        EXPECT_EQ(0.0f, vPosition.x) << iKind;
    }
    // Kind 3 keeps the target speed and acceleration it had and steers.
    KMoveTuning o;
    // 4 differs from the tuned speeds 2, 3 and 5, so the 0.4 moved can only come from the value
    // set here.
    o.m_oMove.m_fTargetSpeed = 4.0f;
    o.m_oMove.m_fAcceleration = 100.0f;
    KV3d vPosition{}, vVelocity{};
    float fYaw = 0.0f;
    o.m_oMove.Steer(vPosition, fYaw, {0.0f, 0.0f, 10.0f}, {}, 0.1f, vVelocity, 3);
    EXPECT_EQ(CSEnemyMove::ModeStraight, o.m_oMove.m_u32Mode);
    EXPECT_NEAR(0.4f, vPosition.z, 1e-5f);
    EXPECT_NEAR(4.0f, vVelocity.z, 1e-5f);
}

TEST(CSEnemyMoveTest, DirectionOperationsTurnFramesAndHeadingsTheSquadsWay)
{
    GfxMatrix oMatrix{};
    // The type flags start set so that the check below can tell that writing a new frame clears
    // them.
    oMatrix.m_uFlags = GfxMatrixIdentity | GfxMatrixOrthonormal;
    CSEnemyMove::FrameFromDirection(oMatrix, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(0.0f, oMatrix.m_vRight.x, 1e-6f);
    EXPECT_NEAR(-1.0f, oMatrix.m_vRight.z, 1e-6f);
    EXPECT_NEAR(1.0f, oMatrix.m_vUp.y, 1e-6f);
    EXPECT_EQ(0u, oMatrix.m_uFlags & GfxMatrixTypeMask);
    // Straight up: the world X and Z axes.
    CSEnemyMove::FrameFromDirection(oMatrix, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(1.0f, oMatrix.m_vRight.x);
    EXPECT_EQ(1.0f, oMatrix.m_vUp.z);

    struct SRotate
    {
        KV3d m_vFrom;
        KV3d m_vWanted;
        float m_fMax;
        bool m_bReached;
        KV3d m_vAfter;
    };
    const float h = std::sqrt(0.5f);
    // The first row starts about 0.82 from the wanted direction, within its limit of 1, and ends
    // on it at unit length though neither input is. The next two are a quarter turn away with half
    // of that allowed, one to each side.
    const SRotate aRotations[] = {
        {{0.0f, 0.5f, 2.0f}, {1.0f, 0.0f, 1.0f}, 1.0f, true, {h, 0.0f, h}},
        {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, 0.25f * MoveTestPi, false, {h, 0.0f, h}},
        {{0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, 0.25f * MoveTestPi, false, {-h, 0.0f, h}},
        // Opposite: no axis, unchanged.
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, 0.1f, false, {0.0f, 0.0f, 1.0f}},
    };
    for (const SRotate& r : aRotations)
    {
        KV3d v = r.m_vFrom;
        EXPECT_EQ(r.m_bReached, CSEnemyMove::RotateToward(v, r.m_vWanted, r.m_fMax));
        EXPECT_NEAR(r.m_vAfter.x, v.x, 1e-5f);
        EXPECT_NEAR(r.m_vAfter.y, v.y, 1e-5f);
        EXPECT_NEAR(r.m_vAfter.z, v.z, 1e-5f);
    }
    // These headings start at +x and grow toward -z, a quarter turn behind the yaw used by Steer:
    // +z is yaw 0 but heading 1.5 pi, not -0.5 pi. The length of 2 does not matter.
    EXPECT_NEAR(0.0f, CSEnemyMove::HeadingOfDirection({2.0f, 0.0f, 0.0f}), 1e-6f);
    EXPECT_NEAR(0.5f * MoveTestPi, CSEnemyMove::HeadingOfDirection({0.0f, 0.0f, -1.0f}), 1e-6f);
    EXPECT_NEAR(1.5f * MoveTestPi, CSEnemyMove::HeadingOfDirection({0.0f, 0.0f, 1.0f}), 1e-6f);
    EXPECT_NEAR(MoveTestPi, CSEnemyMove::HeadingOfDirection({-1.0f, 0.0f, 0.0f}), 1e-6f);
}
