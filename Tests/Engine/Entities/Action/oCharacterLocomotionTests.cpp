#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace oLocomotionTest
{
constexpr float Frame = 1.0f / 60.0f;

// A character with a stick (a Vec3 constant "Stick") and its speeds.
struct oSCharacter : oSComputeEntity
{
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
        EXPECT_TRUE(Named<oCEntityCpntConstantValue>("Stick")->PushValue(oCEntityValueUnion(a_fX, 0.0f, a_fZ)));
    }

    oCEntityCpntCharacterLocomotionSettings* m_pSettings = nullptr;
    oCEntityCpntCharacterLocomotion* m_pMove = nullptr;
    oSRecorder m_oRate, m_oRatio, m_oAngle;
};
} // namespace oLocomotionTest

using namespace oLocomotionTest;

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
    for (int i = 1; i < 60; ++i)
        o.Frame(Frame);
    EXPECT_NEAR(pMove->GetMoveSpeed(), 3.0f, 1e-4f);
    for (int i = 0; i < 30; ++i)
        o.Frame(Frame);
    EXPECT_EQ(pMove->GetMoveSpeed(), 3.0f);
    // Ratio (speed - 1) / 2; the animation speed is 5 between both.
    EXPECT_FLOAT_EQ(o.m_oRatio.Last().AsFloat(), 1.0f);
    EXPECT_FLOAT_EQ(o.m_oRate.Last().AsFloat(), 3.0f / 5.0f);
    EXPECT_NEAR(o.m_oRatio.Floats()[0], 1.0f / 60.0f, 1e-5f);
    // The entity moves by the move vector and faces it.
    EXPECT_GT(o.m_pEntity->GetPosition().m_fZ, 2.0f);
    EXPECT_NEAR(o.m_pEntity->GetOrientation().m_fW, 1.0f, 1e-6f);
}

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
        oSCharacter o(r.m_fMin, r.m_fMax, 0.0f, r.m_fSlow, r.m_fFast);
        oCEntityCpntCharacterLocomotion* pMove = o.Start();
        o.Stick(0.0f, 1.0f);
        o.Frame(Frame);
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
    while (pMove->IsMoving() && iFrames < 100)
    {
        EXPECT_GT(pMove->GetMoveSpeed(), 1.0f - 1e-5f);
        o.Frame(Frame);
        ++iFrames;
    }
    EXPECT_TRUE(pMove->IsIdle());
    EXPECT_NEAR(float(iFrames), 21.0f, 1.5f);
    // Leaving the moving state publishes rate 1, then ratio 0.
    EXPECT_EQ(o.m_oRate.Last().AsFloat(), 1.0f);
    EXPECT_EQ(o.m_oRatio.Last().AsFloat(), 0.0f);
    EXPECT_EQ(pMove->GetMoveVector(), oCVec3());
    // A stick at the stop threshold but above the minimum keeps moving.
    pMove->AddMove(oCVec3(0.0f, 0.0f, 2.0f));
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
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Look")->PushValue(oCEntityValueUnion(0.0f, 0.0f, 1.0f)));
    o.Stick(1.0f, 0.0f);
    for (int i = 0; i < 120; ++i)
        o.Frame(Frame);
    ASSERT_TRUE(pMove->IsMoving());
    EXPECT_NEAR(o.m_oAngle.Last().AsFloat(), oSteeringPi * 0.5f, 1e-4f);
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), 0.0f, 1e-4f);
    // Without the look-at the facing follows the movement.
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Look")->PushValue(oCEntityValueUnion(0.0f, 0.0f, 0.0f)));
    o.m_pSettings->m_bStrafe = false;
    // Braking within pi/2, the facing closes in on it.
    for (int i = 0; i < 360; ++i)
        o.Frame(Frame);
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), oSteeringPi * 0.5f, 1e-3f);
    EXPECT_EQ(o.m_oAngle.Last().AsFloat(), 0.0f);
    const oCQuaternion& q = o.m_pEntity->GetOrientation();
    EXPECT_NEAR(q.m_fY, std::sin(pMove->GetSteeringAngle().GetHeading() * 0.5f), 1e-6f);
}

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
    EXPECT_EQ(pMove->GetSteeringAngle().GetTarget(), pMove->GetSteeringAngle().GetHeading());
    EXPECT_EQ(pMove->GetMoveSpeed(), 0.0f);
    const float fHalf = std::sqrt(0.5f);
    pMove->ResetHeading(oCQuaternion(fHalf, 0.0f, 0.0f, fHalf));
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), oSteeringPi * 0.5f, 1e-5f);
}

TEST(oCEntityCpntCharacterLocomotion, BudgetedTurnsTakeTheirTurnAndRequeue)
{
    oSCharacter o(1.0f, 1.0f, 0.0f);
    o.m_pSettings->m_bSliceVerticalRaycast = true;
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    const oCBudgetQueueEntry& rEntry = pMove->GetTurnEntry();
    ASSERT_TRUE(rEntry.IsLinked());
    EXPECT_EQ(rEntry.GetQueue(), &o.m_oContext.GetBudgetQueue());
    // Not ready: unforced does nothing, forced requeues.
    pMove->EndTurn(false);
    EXPECT_FALSE(rEntry.IsDone());
    o.Frame(Frame);
    ASSERT_TRUE(rEntry.IsReady());
    pMove->EndTurn(false);
    EXPECT_FALSE(rEntry.IsReady());
    EXPECT_EQ(rEntry.GetAge(), 0u);
    EXPECT_EQ(o.m_oContext.GetBudgetQueue().GetServedThisFrame(), 1u);
    o.Frame(Frame);
    o.Frame(Frame);
    EXPECT_EQ(rEntry.GetAge(), 2u);
    pMove->EndTurn(true);
    EXPECT_EQ(rEntry.GetAge(), 0u);
    pMove->RequestDeactivate();
    EXPECT_FALSE(rEntry.IsLinked());
    EXPECT_EQ(o.m_oContext.GetBudgetQueue().GetCount(), 0u);
}

TEST(oCEntityCpntCharacterLocomotion, ThresholdsDecideBetweenIdleAndMoving)
{
    // From idle: a stick of length 0.5 straight ahead starts (0.5 >= 0.5),
    // 0.49 does not.
    for (const float fStick : {0.5f, 0.49f})
    {
        oSCharacter o(1.0f, 1.0f, 0.0f);
        oCEntityCpntCharacterLocomotion* pMove = o.Start();
        o.Stick(0.0f, fStick);
        o.Frame(Frame);
        EXPECT_EQ(pMove->IsMoving(), fStick >= 0.5f) << fStick;
    }
    // Moving at the minimum speed: a forward input of -0.6 stops, -0.4
    // keeps moving at the minimum.
    for (const float fStick : {-0.6f, -0.4f})
    {
        oSCharacter o(1.0f, 1.0f, 0.0f);
        oCEntityCpntCharacterLocomotion* pMove = o.Start();
        o.Stick(0.0f, 1.0f);
        o.Frame(Frame);
        o.Frame(Frame);
        ASSERT_TRUE(pMove->IsMoving());
        o.Stick(0.0f, fStick);
        o.Frame(Frame);
        EXPECT_EQ(pMove->IsIdle(), fStick < -0.5f) << fStick;
        EXPECT_EQ(pMove->GetMoveSpeed(), fStick < -0.5f ? 0.0f : 1.0f) << fStick;
    }
    // A minimum above the maximum holds the speed at the minimum.
    oSCharacter o(3.0f, 1.0f, 10.0f);
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    o.Stick(0.0f, 1.0f);
    for (int i = 0; i < 10; ++i)
        o.Frame(Frame);
    ASSERT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 3.0f);
}

TEST(oCEntityCpntCharacterLocomotion, HeadingsAlongTheSideAxisAndLookAtTargets)
{
    // A stick along +x or -x (z = 0) gives a heading of exactly +/-pi/2.
    for (const float fSide : {1.0f, -1.0f})
    {
        oSCharacter o(1.0f, 1.0f, 0.0f);
        oCEntityCpntCharacterLocomotion* pMove = o.Start();
        o.Stick(fSide, 0.0f);
        o.Frame(Frame);
        ASSERT_TRUE(pMove->IsMoving());
        EXPECT_EQ(pMove->GetSteeringAngle().GetTarget(), fSide * oSteeringPi * 0.5f);
    }
    // A look-at straight up is a target of yaw pi/2; a zero look-at clears
    // the target even while the look-at is read.
    oSCharacter o(1.0f, 1.0f, 0.0f);
    o.AddConstant("Look", oCEntityValueUnion(0.0f, 1.0f, 0.0f));
    o.m_pSettings->m_oLookAtValuePicker =
        SourcePicker("Look", oEntityValueOutputIdOf(oEType::Vec3), oCEntityValueUnion(0.0f, 1.0f, 0.0f));
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    o.Frame(Frame);
    EXPECT_TRUE(pMove->HasTarget());
    EXPECT_EQ(pMove->GetSteeringAngle().GetTarget(), oSteeringPi * 0.5f);
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Look")->PushValue(oCEntityValueUnion(0.0f, 0.0f, 0.0f)));
    o.Frame(Frame);
    EXPECT_FALSE(pMove->HasTarget());
}

TEST(oCEntityCpntCharacterLocomotion, ImpulsesAndTeleportsReachTheStates)
{
    oSCharacter o(1.0f, 3.0f, 6.0f);
    oCEntityCpntCharacterLocomotion* pMove = o.Start();
    // An impulse while idle: moving at the minimum speed, the impulse as
    // the move vector; the next update takes its heading from it.
    o.m_pEntity->ApplyImpulse(oCVec3(2.0f, 0.0f, 0.0f), oCVec3());
    ASSERT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 1.0f);
    EXPECT_EQ(pMove->GetMoveVector(), oCVec3(2.0f, 0.0f, 0.0f));
    o.Frame(Frame);
    EXPECT_NEAR(pMove->GetMoveVector().m_fX, 1.0f, 1e-6f);
    EXPECT_NEAR(pMove->GetMoveVector().m_fZ, 0.0f, 1e-6f);
    // Up to the maximum, then a teleport: still moving, speed 0, heading
    // from the new orientation; the next update clamps back to the minimum.
    o.Stick(1.0f, 0.0f);
    for (int i = 0; i < 30; ++i)
        o.Frame(Frame);
    ASSERT_EQ(pMove->GetMoveSpeed(), 3.0f);
    EXPECT_TRUE(o.m_pEntity->Teleport(oCVec3(5.0f, 0.0f, 5.0f), oHeadingToQuaternion(1.0f)));
    EXPECT_TRUE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveSpeed(), 0.0f);
    EXPECT_NEAR(pMove->GetSteeringAngle().GetHeading(), 1.0f, 1e-5f);
    EXPECT_EQ(pMove->GetSteeringAngle().GetSpeed(), 0.0f);
    o.Frame(Frame);
    EXPECT_EQ(pMove->GetMoveSpeed(), 1.0f);
    // Deactivated while moving: rate 1, blend 0, no move vector, and the
    // entity's impulses and teleports no longer reach it.
    pMove->RequestDeactivate();
    EXPECT_EQ(o.m_oRate.Last().AsFloat(), 1.0f);
    EXPECT_EQ(o.m_oRatio.Last().AsFloat(), 0.0f);
    EXPECT_EQ(pMove->GetMoveVector(), oCVec3());
    EXPECT_FALSE(pMove->IsMoving() || pMove->IsIdle());
    o.m_pEntity->ApplyImpulse(oCVec3(2.0f, 0.0f, 0.0f), oCVec3());
    EXPECT_TRUE(o.m_pEntity->Teleport(oCVec3(), oCQuaternion()));
    EXPECT_FALSE(pMove->IsMoving());
    EXPECT_EQ(pMove->GetMoveVector(), oCVec3());
    EXPECT_EQ(o.m_pEntity->m_oImpulseListeners.Count(), 0u);
}

TEST(oCEntityCpntCharacterLocomotion, PublishesItsSpeedsAndDividesTheRateByTheGraphicScale)
{
    oSCharacter o(2.0f, 2.0f, 0.0f, 4.0f, 8.0f);
    o.AddConstant("Min", oCEntityValueUnion(2.0f));
    o.m_pSettings->m_oMinMoveSpeed = SourcePicker("Min", oEntityValueOutputIdOf(oEType::Float), oCEntityValueUnion(2.0f));
    auto* pGraphic = o.Add<oCEntityCpnt3dGraphicObjectSettings>("Gfx");
    pGraphic->m_fUniformScale = 2.0f;
    o.m_pSettings->m_oGraphicObject.SetSelectionText(oCString("Gfx"));
    o.Spawn();
    auto* pMove = o.Named<oCEntityCpntCharacterLocomotion>("Move");
    ASSERT_EQ(pMove->GetGraphicObject(), o.Named<oCEntityCpnt3dGraphicObject>("Gfx"));
    oSRecorder oMin, oMax;
    oMin.Listen(pMove->m_oMinSpeedOutput);
    oMax.Listen(pMove->m_oMaxSpeedOutput);
    o.m_oRate.Listen(pMove->m_oAnimRateOutput);
    o.m_oRatio.Listen(pMove->m_oSpeedRatioOutput);
    pMove->RequestActivate();
    EXPECT_EQ(oMin.Floats(), std::vector<float>{2.0f});
    EXPECT_EQ(oMax.Floats(), std::vector<float>{2.0f});
    // Equal speeds: blend 1, the slow animation speed, the graphic scale:
    // 2 / 4 / 2.
    o.Stick(0.0f, 1.0f);
    o.Frame(Frame);
    o.Frame(Frame);
    EXPECT_EQ(o.m_oRatio.Last().AsFloat(), 1.0f);
    EXPECT_FLOAT_EQ(o.m_oRate.Last().AsFloat(), 0.25f);
    // A change of the minimum is re-sent; none after deactivation.
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Min")->PushValue(oCEntityValueUnion(1.5f)));
    EXPECT_EQ(oMin.Floats(), (std::vector<float>{2.0f, 1.5f}));
    EXPECT_EQ(oMax.Floats(), std::vector<float>{2.0f});
    pMove->RequestDeactivate();
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Min")->PushValue(oCEntityValueUnion(1.0f)));
    EXPECT_EQ(oMin.Floats(), (std::vector<float>{2.0f, 1.5f}));
}

namespace oLocomotionTest
{
// The stored text of a locomotion in the layout of version a_uVersion, made
// from a saved current one: the old plain speeds (1.5, 2.5, 3.5, 4.5 up to
// 8; slow 6 from 6 and fast 7 up to 9) and six obsolete pickers (up to 3)
// put in, the fields of later versions left out.
std::string LocomotionText(const std::string& a_rsCurrent, std::uint32_t a_uVersion)
{
    using namespace oEntityFlowTestKit;
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(a_rsCurrent, sHead);
    EXPECT_EQ(vs.size(), StoredBaseFields + 18);
    const auto Field = [&](std::size_t a_u) { return vs[StoredBaseFields + a_u]; };
    const std::string sFloat = Field(4).substr(0, Field(4).find('=') + 1);
    const auto Float = [&](const char* a_p) { return sFloat + a_p + "\n"; };
    const std::uint32_t V = a_uVersion;
    std::string s = StoredJoin(vs, 0, StoredBaseFields);
    if (V <= 8)
        s += Float("1.5") + Float("2.5") + Float("3.5") + Float("4.5");
    if (V >= 1)
        s += Field(0);
    if (V >= 2)
        s += Field(1);
    if (V >= 3)
        s += Field(2);
    if (V >= 7)
        s += Field(3);
    s += Field(4) + Field(5) + Field(6);
    if (V <= 9)
        s += (V >= 6 ? Float("6") : std::string()) + Float("7");
    if (V >= 10)
        s += Field(7) + Field(8);
    if (V <= 3)
    {
        const std::string sPicker = Field(9).substr(Field(9).find("=C"));
        s += "// typeof(_oCArray)\nu|Array.Length=6\n";
        for (int i = 0; i < 6; ++i)
            s += "Array[" + std::to_string(i) + "]" + sPicker + "// \n//\n";
    }
    if (V >= 5)
        s += Field(9) + Field(10) + Field(11);
    s += Field(12);
    if (V >= 8)
        s += Field(13);
    if (V >= 9)
        s += Field(14) + Field(15) + Field(16) + Field(17);
    return StoredWithVersion(sHead, oCEntityCpntCharacterLocomotionSettings::ClassId, 10, V) + s + "}\n";
}
} // namespace oLocomotionTest

// Every stored version loads, from text and binary alike, and writes back
// in the current layout; KORVEL_MOTION_SEEDS names a folder for the
// fuzzer's seeds.
TEST(oCEntityCpntCharacterLocomotionSettings, LoadsEveryStoredVersion)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntCharacterLocomotionSettings oSaved;
    oCString sLabel;
    oSaved.GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Character Locomotion");
    EXPECT_EQ(oSaved.GetSortPriority(), 300);
    oSaved.m_bStrafe = true;
    oSaved.m_bOrientWithSpeed = false;
    oSaved.m_fStaticToMoveSteering = 0.25f;
    oSaved.m_fMoveToStaticSteering = -0.75f;
    oSaved.m_oTurnSettings.m_fMaxSpeed = 2.0f;
    oSaved.m_oSteeringValuePicker.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, 1.0f));
    oSaved.m_oSlowMoveAnimSpeed.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_oFastMoveAnimSpeed.m_oDefaultValue.SetFloat(9.0f);
    oSaved.m_oMinMoveSpeed.m_oDefaultValue.SetFloat(2.0f);
    oSaved.m_oMoveTurningSpeed.m_oDefaultValue.SetFloat(8.0f);
    oSaved.m_oUseLookAtValuePicker.m_oDefaultValue.SetBool(false);
    Pick(oSaved.m_oGraphicObject, "Gfx");
    Pick(oSaved.m_oLinkToMoveState, "Walk");
    oSaved.m_bSliceVerticalRaycast = true;
    const std::string sText = SaveText(oSaved);
    const char* pSeeds = std::getenv("KORVEL_MOTION_SEEDS");
    for (std::uint32_t V = 0; V <= 10; ++V)
    {
        const std::string sOld = LocomotionText(sText, V);
        oCEntityCpntCharacterLocomotionSettings oBack;
        ASSERT_TRUE(LoadText(sOld, oBack)) << V << "\n" << sOld;
        const auto Speed = [](const oCEntityCpntValuePicker& a_r) { return a_r.m_oDefaultValue.AsFloat(); };
        // The speeds: the plain floats up to 8, the pickers from 9.
        EXPECT_EQ(Speed(oBack.m_oMinMoveSpeed), V <= 8 ? 1.5f : 2.0f) << V;
        EXPECT_EQ(Speed(oBack.m_oMaxMoveSpeed), V <= 8 ? 2.5f : 1.0f) << V;
        EXPECT_EQ(Speed(oBack.m_oMoveTurningSpeed), V <= 8 ? 3.5f : 8.0f) << V;
        EXPECT_EQ(Speed(oBack.m_oMoveAcceleration), V <= 8 ? 4.5f : 1.0f) << V;
        EXPECT_EQ(Speed(oBack.m_oSlowMoveAnimSpeed), V <= 5 ? 5.0f : V <= 9 ? 6.0f : 3.0f) << V;
        EXPECT_EQ(Speed(oBack.m_oFastMoveAnimSpeed), V <= 9 ? 7.0f : 9.0f) << V;
        EXPECT_EQ(oBack.m_oSteeringValuePicker.m_oDefaultValue.AsVec3().m_fZ, V >= 1 ? 1.0f : 0.0f) << V;
        EXPECT_EQ(oBack.m_bStrafe, V >= 3) << V;
        EXPECT_EQ(oBack.m_bOrientWithSpeed, V < 7) << V;
        EXPECT_EQ(oBack.m_fStaticToMoveSteering, 0.25f) << V;
        EXPECT_EQ(oBack.m_fMoveToStaticSteering, -0.75f) << V;
        EXPECT_EQ(oBack.m_oTurnSettings.m_fMaxSpeed, 2.0f) << V;
        EXPECT_EQ(oBack.m_oGraphicObject.GetEffectiveName().GetHash(),
                  V >= 5 ? oCHashId(oSStringRef("Gfx")).GetHash() : oCHashId().GetHash())
            << V;
        EXPECT_TRUE(oBack.m_bSliceVerticalRaycast) << V;
        EXPECT_EQ(oBack.m_oUseLookAtValuePicker.m_oDefaultValue.AsBool(), V < 8) << V;
        // Written back in the current layout, it reads the same.
        const std::string sBack = SaveText(oBack);
        oCEntityCpntCharacterLocomotionSettings oAgain;
        ASSERT_TRUE(LoadText(sBack, oAgain)) << V;
        EXPECT_EQ(SaveText(oAgain), sBack) << V;
        if (pSeeds != nullptr)
        {
            const std::string sName = std::string(pSeeds) + "/locomotion-1." + std::to_string(V);
            std::ofstream oTextSeed(sName + "-text", std::ios::binary);
            oTextSeed.put(char(0x00));
            oTextSeed << sOld;
            const std::vector<uint8_t> vBinary = oTextAsBinary(sOld, &oBack);
            std::ofstream oBinarySeed(sName + "-binary", std::ios::binary);
            oBinarySeed.put(char(0x80));
            oBinarySeed.write(reinterpret_cast<const char*>(vBinary.data()), std::streamsize(vBinary.size()));
        }
    }
    EXPECT_EQ(LocomotionText(sText, 10), sText);
    // A file cut short fails; the former class name loads as this class.
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    oCEntityCpntCharacterLocomotionSettings oCut;
    EXPECT_FALSE(LoadText(sHead + StoredJoin(vs, 0, vs.size() - 1) + "}\n", oCut));
    const std::string sRenamed = Replaced(sText, "oCEntityCpntCharacterLocomotionSettings[",
                                          std::string(oCEntityCpntCharacterLocomotionSettings::OldClassName) + "[");
    oCEntityCpntCharacterLocomotionSettings oRenamed;
    ASSERT_TRUE(LoadText(sRenamed, oRenamed));
    EXPECT_EQ(SaveText(oRenamed), sText);
}
