/*
 * Steps a character locomotion component at a fixed frame time and checks its speed ramp, start
 * and stop, facing, velocity split and budget queue turns. A fixture wires a constant value named
 * "Stick" to the steering input; tests push a vector into it, run frames, and read the component's
 * getters and its recorded outputs. Settings go in before the fixture spawns the entity, and the
 * recorders listen before activation, so the first recorded value is the first one published.
 * Expected values follow from speed, acceleration and the frame time of 1/60 s.
 */
#include "oEntityCpntComputeTestKit.h"

#include "Engine/Entities/oCEntityCpntCharacterLocomotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace oLocomotionTest
{
// In the tests the bare name means this time step, while o.Frame is the entity's method that
// consumes it.
constexpr float Frame = 1.0f / 60.0f;

// A character with a stick (a Vec3 constant "Stick") and its speeds.
struct oSCharacter : oSComputeEntity
{
    // The speeds are written as the pickers' default values, so no source component is needed for
    // them. Both animation speeds default to 5, which keeps the rate's divisor constant for tests
    // that do not vary it.
    oSCharacter(float a_fMin, float a_fMax, float a_fAcc, float a_fSlowAnim = 5.0f, float a_fFastAnim = 5.0f)
    {
        AddConstant("Stick", oCEntityValueUnion(0.0f, 0.0f, 0.0f));
        m_pSettings = Add<oCEntityCpntCharacterLocomotionSettings>("Move");
        m_pSettings->m_oSteeringValuePicker =
            SourcePicker("Stick", oEntityValueOutputIdOf(oEType::Vec3), oCEntityValueUnion(0.0f, 0.0f, 0.0f));
        m_pSettings->m_oMinMoveSpeed.m_oDefaultValue.SetFloat(a_fMin);
        m_pSettings->m_oMaxMoveSpeed.m_oDefaultValue.SetFloat(a_fMax);
        m_pSettings->m_oMoveAcceleration.m_oDefaultValue.SetFloat(a_fAcc);
        m_pSettings->m_oSlowMoveAnimSpeed.m_oDefaultValue.SetFloat(a_fSlowAnim);
        m_pSettings->m_oFastMoveAnimSpeed.m_oDefaultValue.SetFloat(a_fFastAnim);
    }
    // Spawning comes first because the component and its outputs can be looked up only afterwards.
    // Listening comes before activation so that nothing published is missed.
    oCEntityCpntCharacterLocomotion* Start()
    {
        Spawn();
        m_pMove = Named<oCEntityCpntCharacterLocomotion>("Move");
        m_oRate.Listen(m_pMove->m_oAnimRateOutput);
        m_oRatio.Listen(m_pMove->m_oSpeedRatioOutput);
        m_oAngle.Listen(m_pMove->m_oMoveAngleOutput);
        m_pMove->RequestActivate();
        return m_pMove;
    }
    void Stick(float a_fX, float a_fZ)
    {
        Named<oCEntityCpntConstantValue>("Stick")->PushValue(oCEntityValueUnion(a_fX, 0.0f, a_fZ));
    }

    oCEntityCpntCharacterLocomotionSettings* m_pSettings = nullptr;
    oCEntityCpntCharacterLocomotion* m_pMove = nullptr;
    oSRecorder m_oRate, m_oRatio, m_oAngle;
};
} // namespace oLocomotionTest

using namespace oLocomotionTest;

// An acceleration of 2 adds 2/60 = 1/30 per frame. The frame that starts the movement sets the
// minimum of 1 exactly, and the ramp begins with the next one.
TEST(oCEntityCpntCharacterLocomotion, RampsTheSpeedFromTheMinimumToTheMaximumInOneSecond)
{
    oSCharacter o(1.0f, 3.0f, 2.0f);
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    EXPECT_TRUE(pMove->IsIdle());
    EXPECT_TRUE(pMove->IsInPhase(oIEntityCpnt::oEPhase::Step));
    EXPECT_TRUE(o.m_pEntity->GetVelocityModifiers().HasPermanentModifier(&pMove->GetMoveModifier()));
    o.Stick(0.0f, 1.0f);
    o.Frame(Frame);
    ASSERT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(pMove->GetMoveVector().m_fZ, 1.0f);
    o.Frame(Frame);
    EXPECT_NEAR(pMove->GetMoveSpeed(), 1.0f + 1.0f / 30.0f, 1e-5f);
    // These 59 frames and the one before make 60 steps of 1/30, which takes the speed from 1 to 3.
    for (int i = 1; i < 60; ++i)
        o.Frame(Frame);
    EXPECT_NEAR(pMove->GetMoveSpeed(), 3.0f, 1e-4f);
    // Another half second shows the speed held at the maximum; the comparison is exact because a
    // limited value carries no rounding error from the sum.
    for (int i = 0; i < 30; ++i)
        o.Frame(Frame);
    EXPECT_EQ(pMove->GetMoveSpeed(), 3.0f);
    // Ratio (speed - 1) / 2; the animation speed is 5 between both.
    EXPECT_FLOAT_EQ(o.m_oRatio.Last().AsFloat(), 1.0f);
    EXPECT_FLOAT_EQ(o.m_oRate.Last().AsFloat(), 3.0f / 5.0f);
    // The first ratio recorded belongs to the second frame: (1 + 1/30 - 1) / 2 = 1/60. The
    // starting frame publishes none.
    EXPECT_NEAR(o.m_oRatio.Floats()[0], 1.0f / 60.0f, 1e-5f);
    // The entity moves by the move vector and faces it.
    EXPECT_GT(o.m_pEntity->GetPosition().m_fZ, 2.0f);
    EXPECT_NEAR(o.m_pEntity->GetOrientation().m_fW, 1.0f, 1e-6f);
}

// With equal limits of 2 and a slow speed of 4, the rate is 2 / 4 = 0.5 and the fast speed of 8
// plays no part. In the last row the ratio is 0, so the slow speed of 2 divides the speed of 1,
// again 0.5.
TEST(oCEntityCpntCharacterLocomotion, SpeedRatioAndAnimationRateByTheirDivisors)
{
    struct oSCase
    {
        float m_fMin;
        float m_fMax;
        float m_fSlow;
        float m_fFast;
        float m_fRatio;
        float m_fRate;
    } const aCases[] = {
        // Equal minimum and maximum: ratio 1, the slow speed.
        {2.0f, 2.0f, 4.0f, 8.0f, 1.0f, 0.5f},
        // A divisor of 0 publishes a rate of 0.
        {2.0f, 2.0f, 0.0f, 8.0f, 1.0f, 0.0f},
        {1.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 3.0f, 2.0f, 6.0f, 0.0f, 0.5f},
    };
    for (const oSCase& r : aCases)
    {
        // An acceleration of 0 pins the speed to the minimum, so each row's expected values hold
        // whatever the number of frames.
        oSCharacter o(r.m_fMin, r.m_fMax, 0.0f, r.m_fSlow, r.m_fFast);
        oCEntityCpntCharacterLocomotion* pMove = o.Start();
        o.Stick(0.0f, 1.0f);
        o.Frame(Frame);
        // The second frame is needed because the one that starts the movement does not publish a
        // ratio yet.
        o.Frame(Frame);
        ASSERT_TRUE(pMove->IsMoving());
        EXPECT_FLOAT_EQ(o.m_oRatio.Last().AsFloat(), r.m_fRatio) << r.m_fMin << " " << r.m_fSlow;
        EXPECT_FLOAT_EQ(o.m_oRate.Last().AsFloat(), r.m_fRate) << r.m_fMin << " " << r.m_fSlow;
    }
}

TEST(oCEntityCpntCharacterLocomotion, StartsAndStopsByItsThresholds)
{
    oSCharacter o(1.0f, 3.0f, 6.0f);
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    // Below the start threshold it stays idle.
    o.Stick(0.0f, 0.45f);
    for (int i = 0; i < 10; ++i)
        o.Frame(Frame);
    EXPECT_TRUE(pMove->IsIdle());
    EXPECT_EQ(pMove->GetMoveSpeed(), 0.0f);
    o.Stick(0.0f, 1.0f);
    // At 6 per second the 2 units from minimum to maximum take 20 frames, so 40 leave a margin and
    // the speed is exactly 3.
    for (int i = 0; i < 40; ++i)
        o.Frame(Frame);
    ASSERT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 3.0f);
    // Pulled back below the stop threshold: it brakes and stops only at
    // the minimum speed.
    o.Stick(0.0f, -1.0f);
    o.m_oRate.Clear();
    o.m_oRatio.Clear();
    int iFrames = 0;
    // The limit of 100 frames turns a component that never stops into a failed expectation instead
    // of an endless loop.
    while (pMove->IsMoving() && iFrames < 100)
    {
        EXPECT_GT(pMove->GetMoveSpeed(), 1.0f - 1e-5f);
        o.Frame(Frame);
        ++iFrames;
    }
    EXPECT_TRUE(pMove->IsIdle());
    // Braking removes 6/60 = 0.1 per frame, so 3 to 1 takes 20 frames and one more leaves the
    // moving state. The tolerance allows for rounding at the boundary.
    EXPECT_NEAR(float(iFrames), 21.0f, 1.5f);
    // Leaving the moving state publishes rate 1, then ratio 0.
    EXPECT_EQ(o.m_oRate.Last().AsFloat(), 1.0f);
    EXPECT_EQ(o.m_oRatio.Last().AsFloat(), 0.0f);
    EXPECT_EQ(pMove->GetMoveVector(), oCVec3());
    // A stick at the stop threshold but above the minimum keeps moving.
    pMove->AddMove(oCVec3(0.0f, 0.0f, 2.0f));
    // AddMove alone, with no frame run, takes the idle component into movement. The speed starts
    // at the minimum of 1 although the vector keeps its length of 2.
    EXPECT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 1.0f);
    EXPECT_EQ(pMove->GetMoveVector(), oCVec3(0.0f, 0.0f, 2.0f));
    // Deactivation takes the modifier off the entity.
    pMove->RequestDeactivate();
    EXPECT_FALSE(o.m_pEntity->GetVelocityModifiers().HasPermanentModifier(&pMove->GetMoveModifier()));
    EXPECT_FALSE(pMove->IsInPhase(oIEntityCpnt::oEPhase::Step));
}

TEST(oCEntityCpntCharacterLocomotion, TurnsTowardTheStickAndStrafesAgainstTheLookAt)
{
    oSCharacter o(1.0f, 1.0f, 0.0f);
    o.AddConstant("Look", oCEntityValueUnion(0.0f, 0.0f, 0.0f));
    o.m_pSettings->m_bStrafe = true;
    o.m_pSettings->m_oLookAtValuePicker =
        SourcePicker("Look", oEntityValueOutputIdOf(oEType::Vec3), oCEntityValueUnion(0.0f, 0.0f, 0.0f));
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    // Moving along +x while looking along +z: the move angle is pi/2, the
    // facing turns to the look-at (yaw 0), not the movement.
    o.Named<oCEntityCpntConstantValue>("Look")->PushValue(oCEntityValueUnion(0.0f, 0.0f, 1.0f));
    o.Stick(1.0f, 0.0f);
    for (int i = 0; i < 120; ++i)
        o.Frame(Frame);
    ASSERT_TRUE(pMove->IsMoving());
    // Headings are measured from +z toward +x, so the movement is at pi/2, the look-at at 0, and
    // the angle is their difference.
    EXPECT_NEAR(o.m_oAngle.Last().AsFloat(), oSteeringPi * 0.5f, 1e-4f);
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), 0.0f, 1e-4f);
    // Without the look-at the facing follows the movement.
    o.Named<oCEntityCpntConstantValue>("Look")->PushValue(oCEntityValueUnion(0.0f, 0.0f, 0.0f));
    // The flag is changed in the settings of the running component, without a new spawn or
    // activation.
    o.m_pSettings->m_bStrafe = false;
    // Braking within pi/2, the facing closes in on it.
    for (int i = 0; i < 360; ++i)
        o.Frame(Frame);
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), oSteeringPi * 0.5f, 1e-3f);
    EXPECT_EQ(o.m_oAngle.Last().AsFloat(), 0.0f);
    const oCQuaternion& q = o.m_pEntity->GetOrientation();
    EXPECT_NEAR(q.m_fY, std::sin(pMove->GetSteeringAngle().GetHeading() * 0.5f), 1e-6f);
}

// Only the horizontal part counts: (3, 7, 4) gives sqrt(9 + 16) = 5. Once a move is set, its
// direction matters and not its length, so a velocity of 3 along a move of length 2 still reads 3.
// Lateral speed is negative toward +x when moving along +z.
TEST(oCEntityCpntCharacterLocomotion, SplitsAVelocityAlongTheMoveAndResetsItsHeading)
{
    oSCharacter o(1.0f, 1.0f, 0.0f);
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    // No move vector: forward is the horizontal length, lateral 0.
    EXPECT_EQ(pMove->GetForwardSpeed(oCVec3(3.0f, 7.0f, 4.0f)), 5.0f);
    EXPECT_EQ(pMove->GetLateralSpeed(oCVec3(3.0f, 0.0f, 4.0f)), 0.0f);
    pMove->AddMove(oCVec3(0.0f, 0.0f, 2.0f));
    struct oSCase
    {
        oCVec3 m_v3Velocity;
        float m_fForward;
        float m_fLateral;
    } const aCases[] = {
        {oCVec3(0.0f, 0.0f, 3.0f), 3.0f, 0.0f},
        {oCVec3(2.0f, 0.0f, 0.0f), 0.0f, -2.0f},
        {oCVec3(-1.0f, 5.0f, -1.0f), -1.0f, 1.0f},
    };
    for (const oSCase& r : aCases)
    {
        EXPECT_FLOAT_EQ(pMove->GetForwardSpeed(r.m_v3Velocity), r.m_fForward) << r.m_v3Velocity.m_fX;
        EXPECT_FLOAT_EQ(pMove->GetLateralSpeed(r.m_v3Velocity), r.m_fLateral) << r.m_v3Velocity.m_fX;
    }
    // The heading of a quarter turn about y; of a facing straight up or
    // down, +pi/2.
    pMove->ResetHeading(oHeadingToQuaternion(1.0f));
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), 1.0f, 1e-5f);
    // Target and heading are equal after a reset, so no turn is left over, and the speed gained
    // through AddMove is back at 0.
    EXPECT_EQ(pMove->GetSteeringAngle().GetTarget(), pMove->GetSteeringAngle().GetHeading());
    EXPECT_EQ(pMove->GetMoveSpeed(), 0.0f);
    const float fHalf = std::sqrt(0.5f);
    // This quarter turn about x carries +z to -y, which leaves no horizontal direction to take a
    // heading from.
    pMove->ResetHeading(oCQuaternion(fHalf, 0.0f, 0.0f, fHalf));
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), oSteeringPi * 0.5f, 1e-5f);
}

TEST(oCEntityCpntCharacterLocomotion, BudgetedTurnsTakeTheirTurnAndRequeue)
{
    oSCharacter o(1.0f, 1.0f, 0.0f);
    o.m_pSettings->m_bSliceVerticalRaycast = true;
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    // The reference is to the component's own entry and is still read after deactivation, to see
    // that it has left the queue.
    const oCBudgetQueueEntry& rEntry = pMove->GetTurnEntry();
    ASSERT_TRUE(rEntry.IsLinked());
    EXPECT_EQ(rEntry.GetQueue(), &o.m_oContext.GetBudgetQueue());
    // Not ready: unforced does nothing, forced requeues.
    pMove->EndTurn(false);
    EXPECT_FALSE(rEntry.IsDone());
    o.Frame(Frame);
    ASSERT_TRUE(rEntry.IsReady());
    // Once the entry is ready, an unforced end is enough: it gives up the turn, restarts the age
    // at 0 and counts as served in this frame.
    pMove->EndTurn(false);
    EXPECT_FALSE(rEntry.IsReady());
    EXPECT_EQ(rEntry.GetAge(), 0u);
    EXPECT_EQ(o.m_oContext.GetBudgetQueue().GetServedThisFrame(), 1u);
    o.Frame(Frame);
    o.Frame(Frame);
    // The age grows by one for each frame waited, so the forced end that follows has something to
    // reset.
    EXPECT_EQ(rEntry.GetAge(), 2u);
    pMove->EndTurn(true);
    EXPECT_EQ(rEntry.GetAge(), 0u);
    pMove->RequestDeactivate();
    EXPECT_FALSE(rEntry.IsLinked());
    EXPECT_EQ(o.m_oContext.GetBudgetQueue().GetCount(), 0u);
}
