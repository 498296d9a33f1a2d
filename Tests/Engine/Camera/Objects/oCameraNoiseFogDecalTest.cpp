// The noise, fog and decal camera modifiers on a camera record.

#include "Kernel/Math/oLatticeNoise.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/Modifiers/oCDecalCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCFogCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"
#include "Engine/Camera/oCCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oCameraNoiseFogDecalTest
{
// Applies the noise, fog and decal modifiers to hand-built camera records and compares the fields
// they write. The records carry a distance that does not match eye and target, and in some tests a
// view matrix in use, so the checks can see a modifier refresh both. Expected offsets call the
// lattice noise functions themselves, which pins phases, axes and scaling rather than noise
// values. Modifiers run directly through Apply, except in the fog order test, where a parent's
// Update walks two children.
void ExpectVec3(const oCVec3& a_rA, const oCVec3& a_rB, const char* a_pszWhat, float a_fTolerance = 1e-5f)
{
    SCOPED_TRACE(a_pszWhat);
    EXPECT_NEAR(a_rA.m_fX, a_rB.m_fX, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fY, a_rB.m_fY, a_fTolerance);
    EXPECT_NEAR(a_rA.m_fZ, a_rB.m_fZ, a_fTolerance);
}

// Eye at the origin looking along +X, up +Y, a stale cached distance.
oCCamera LookingAlongX()
{
    oCCamera o;
    o.m_v3Position = oCVec3(0.0f, 0.0f, 0.0f);
    o.m_v3Target = oCVec3(5.0f, 0.0f, 0.0f);
    o.m_v3Up = oCVec3(0.0f, 1.0f, 0.0f);
    // The real distance from eye to target is 5, so reading 5 afterwards shows that the modifier
    // recomputed it.
    o.m_fTargetDistance = 123.0f;
    return o;
}

// The same with an explicit view matrix in use: a write must mark it stale.
oCCamera LookingAlongXWithMatrix()
{
    oCCamera o = LookingAlongX();
    o.m_bUseViewMatrix = true;
    o.m_m4View.SetIdentity();
    return o;
}

oSTime At(float a_fTotal)
{
    oSTime o;
    o.m_fDelta = 0.016f;
    o.m_fTotal = a_fTotal;
    return o;
}

oCNoiseCameraModifier Busy()
{
    oCNoiseCameraModifier o;
    o.m_v3MoveAmount = oCVec3(0.3f, 0.2f, 0.1f);
    o.m_v3MoveFrequency = oCVec3(1.5f, 2.5f, 0.7f);
    o.m_v3RollAmount = oCVec3(0.05f, 0.04f, 0.03f);
    o.m_v3RollFrequency = oCVec3(3.0f, 1.1f, 0.9f);
    return o;
}

TEST(oCNoiseCameraModifier, QuietNoiseChangesNothingButTheDistanceAndTheMatrix)
{
    // The amounts keep their defaults, which this test needs to be zero: frequencies alone must
    // not move anything.
    oCNoiseCameraModifier oNoise;
    oNoise.m_v3MoveFrequency = oCVec3(1.0f, 2.0f, 3.0f);
    oNoise.m_v3RollFrequency = oCVec3(4.0f, 5.0f, 6.0f);
    oCCamera o = LookingAlongXWithMatrix();
    oNoise.Apply(At(2.3f), o, 1.0f);
    ExpectVec3(o.m_v3Position, oCVec3(0.0f, 0.0f, 0.0f), "eye");
    ExpectVec3(o.m_v3Target, oCVec3(5.0f, 0.0f, 0.0f), "target");
    ExpectVec3(o.m_v3Up, oCVec3(0.0f, 1.0f, 0.0f), "up");
    EXPECT_FLOAT_EQ(o.m_fTargetDistance, 5.0f);
    EXPECT_FALSE(o.m_bUseViewMatrix);
}

TEST(oCNoiseCameraModifier, ChannelsFollowTheLatticeNoiseAlongTheCameraAxes)
{
    // Frequency 0 freezes a channel at the noise of its phase, whatever the
    // time. Looking along +X with up +Y: right is +Z, backward is -X.
    struct oSCase
    {
        const char* m_pszWhat;
        oCVec3 m_v3Move;
        oCVec3 m_v3Offset;
    };
    // Each row opens one channel with amount 2, so the offset is 2 × the noise at that channel's
    // phase, along a single axis.
    const oSCase aCases[] = {
        {"move x (phase 50)", oCVec3(2.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 2.0f * oLatticeNoise(50))},
        {"move y (phase 0)", oCVec3(0.0f, 2.0f, 0.0f), oCVec3(0.0f, 2.0f * oLatticeNoise(0), 0.0f)},
        {"move z (phase 10)", oCVec3(0.0f, 0.0f, 2.0f), oCVec3(-2.0f * oLatticeNoise(10), 0.0f, 0.0f)},
    };
    for (const oSCase& r : aCases)
        for (float fTime : {0.0f, 7.5f, 1000.0f})
        {
            SCOPED_TRACE(r.m_pszWhat);
            SCOPED_TRACE(fTime);
            oCNoiseCameraModifier oNoise;
            oNoise.m_v3MoveAmount = r.m_v3Move;
            oCCamera o = LookingAlongX();
            oNoise.Apply(At(fTime), o, 1.0f);
            ExpectVec3(o.m_v3Position, r.m_v3Offset, "eye");
            // The target takes the same offset as the eye, so a move shifts the camera without
            // turning it.
            ExpectVec3(o.m_v3Target, oCVec3(5.0f, 0.0f, 0.0f) + r.m_v3Offset, "target");
        }
    // A moving channel reads the noise at frequency × time + phase.
    oCNoiseCameraModifier oNoise;
    oNoise.m_v3MoveAmount = oCVec3(0.0f, 1.0f, 0.0f);
    oNoise.m_v3MoveFrequency = oCVec3(0.0f, 0.5f, 0.0f);
    oCCamera o = LookingAlongX();
    oNoise.Apply(At(1.25f), o, 1.0f);
    // 0.5 × 1.25 + phase 0 = 0.625, between lattice points 0 and 1, so this also covers the
    // interpolation that the frozen channels never reach.
    EXPECT_FLOAT_EQ(o.m_v3Position.m_fY, oSmoothNoise(0.625f));
}

TEST(oCNoiseCameraModifier, RollZTurnsTheViewAboutWorldZAndRollsTheUpByTheSameAngle)
{
    oCNoiseCameraModifier oNoise;
    oNoise.m_v3RollAmount = oCVec3(0.0f, 0.0f, 0.4f);
    oCCamera o = LookingAlongX();
    oNoise.Apply(At(3.0f), o, 1.0f);
    const float g = 0.4f * oLatticeNoise(131);
    // With an angle near zero the vectors below would also match an unturned camera and prove
    // nothing, so the test stops here.
    ASSERT_GT(std::fabs(g), 0.01f);
    ExpectVec3(o.m_v3Position, oCVec3(0.0f, 0.0f, 0.0f), "eye");
    ExpectVec3(o.m_v3Target, oCVec3(5.0f * std::cos(g), 5.0f * std::sin(g), 0.0f), "target");
    // The up square to the new view, turned by g out of the vertical plane
    // that holds the view.
    ExpectVec3(o.m_v3Up, oCVec3(-std::sin(g) * std::cos(g), std::cos(g) * std::cos(g), std::sin(g)), "up");
    // The expected vector has length 1 for any g: cos²g × (sin²g + cos²g) + sin²g = 1.
    EXPECT_NEAR(o.m_v3Up.Length(), 1.0f, 1e-5f);
}

TEST(oCNoiseCameraModifier, EqualMembersAtEqualTimesMoveAlikeAndWeightScalesEveryChannel)
{
    const oCNoiseCameraModifier oA = Busy();
    oCNoiseCameraModifier oB = Busy();
    oCCamera o1 = LookingAlongX(), o2 = LookingAlongX(), o3 = LookingAlongX();
    // oA is const, so Apply runs on a temporary copy. The tolerance of 0 below demands exact
    // equality between the copy and oB.
    oCNoiseCameraModifier(oA).Apply(At(4.2f), o1, 1.0f);
    oB.Apply(At(4.2f), o2, 1.0f);
    ExpectVec3(o1.m_v3Position, o2.m_v3Position, "eye", 0.0f);
    ExpectVec3(o1.m_v3Target, o2.m_v3Target, "target", 0.0f);
    ExpectVec3(o1.m_v3Up, o2.m_v3Up, "up", 0.0f);
    oB.Apply(At(4.3f), o3, 1.0f);
    EXPECT_NE(o1.m_v3Position.m_fZ, o3.m_v3Position.m_fZ);
    // Weight 0.5 equals halved amplitudes at weight 1.
    oCNoiseCameraModifier oHalf = Busy();
    oHalf.m_v3MoveAmount = oHalf.m_v3MoveAmount * 0.5f;
    oHalf.m_v3RollAmount = oHalf.m_v3RollAmount * 0.5f;
    oCCamera oWeighted = LookingAlongX(), oHalved = LookingAlongX();
    // oB has already run at 4.2 and 4.3 while oHalf is fresh, so a match also shows that earlier
    // calls do not influence later ones.
    oB.Apply(At(4.2f), oWeighted, 0.5f);
    oHalf.Apply(At(4.2f), oHalved, 1.0f);
    ExpectVec3(oWeighted.m_v3Position, oHalved.m_v3Position, "eye");
    ExpectVec3(oWeighted.m_v3Target, oHalved.m_v3Target, "target");
    ExpectVec3(oWeighted.m_v3Up, oHalved.m_v3Up, "up");
}

TEST(oCFogCameraModifier, EnabledFlagAlwaysBlendOnlyWhenOn)
{
    struct oSCase
    {
        const char* m_pszWhat;
        bool m_bEnabled;
        float m_fWeight;
        float m_fNear, m_fFar, m_fRed;
        bool m_bRecordEnabled;
    };
    // The record starts at near 200, far 400, white, off; the modifier
    // holds near 10, far 50, red 0.
    const oSCase aCases[] = {
        {"off at a small weight", false, 0.01f, 200.0f, 400.0f, 1.0f, false},
        {"on at weight 1 copies", true, 1.0f, 10.0f, 50.0f, 0.0f, true},
        {"on at weight 0.5 blends", true, 0.5f, 105.0f, 225.0f, 0.5f, true},
    };
    // At weight 0.5 near becomes 200 + (10 - 200) × 0.5 = 105, far 400 + (50 - 400) × 0.5 = 225
    // and red 0.5.
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oCFogCameraModifier oFog;
        oFog.m_fFogNear = 10.0f;
        oFog.m_fFogFar = 50.0f;
        oFog.m_cFogColor = oCColor(0.0f, 1.0f, 1.0f, 1.0f);
        oFog.m_bFogEnabled = r.m_bEnabled;
        oCCamera o;
        // Switched on beforehand so that the first row can see the modifier turn fog off, which
        // must happen even at weight 0.01.
        o.m_oFog.m_bEnabled = true;
        oFog.Apply(At(0.0f), o, r.m_fWeight);
        EXPECT_EQ(o.m_oFog.m_bEnabled, r.m_bRecordEnabled);
        EXPECT_FLOAT_EQ(o.m_oFog.m_fNear, r.m_fNear);
        EXPECT_FLOAT_EQ(o.m_oFog.m_fFar, r.m_fFar);
        EXPECT_FLOAT_EQ(o.m_oFog.m_cColor.m_fR, r.m_fRed);
        EXPECT_FLOAT_EQ(o.m_oFog.m_cColor.m_fG, 1.0f);
    }
}

TEST(oCFogCameraModifier, TheLaterModifierOfTheWalkDecides)
{
    oCCameraModifier oRoot;
    oCFogCameraModifier oFirst, oSecond;
    oFirst.m_fFogNear = 20.0f;
    oFirst.m_fFogFar = 40.0f;
    oSecond.m_fFogNear = 60.0f;
    oSecond.m_fFogFar = 80.0f;
    oSecond.m_fWeight = 0.5f;
    // Child order matters. The first copies 20 and 40, then the second moves halfway to 60 and 80,
    // giving 40 and 60. Reversed, the result would be 20 and 40.
    oRoot.AddChild(&oFirst);
    oRoot.AddChild(&oSecond);
    oCCamera o;
    oRoot.Update(At(1.0f), o, 1.0f);
    EXPECT_TRUE(o.m_oFog.m_bEnabled);
    // The second blends from what the first left.
    EXPECT_FLOAT_EQ(o.m_oFog.m_fNear, 40.0f);
    EXPECT_FLOAT_EQ(o.m_oFog.m_fFar, 60.0f);
    oSecond.m_bFogEnabled = false;
    oCCamera o2;
    oRoot.Update(At(1.0f), o2, 1.0f);
    EXPECT_FALSE(o2.m_oFog.m_bEnabled);
    // A switched-off modifier clears the flag but leaves the distances, so near is still the first
    // child's 20.
    EXPECT_FLOAT_EQ(o2.m_oFog.m_fNear, 20.0f);
}

TEST(oCDecalCameraModifier, ShiftsTheWholeCameraByTheWeightedOffset)
{
    oCDecalCameraModifier oDecal;
    oDecal.m_v3Offset = oCVec3(0.0f, 2.0f, 0.0f);
    oCCamera o = LookingAlongXWithMatrix();
    oDecal.Apply(At(0.0f), o, 0.5f);
    // 2 × weight 0.5 = 1 is added to both eye and target, which keeps the view direction and the
    // true distance of 5.
    ExpectVec3(o.m_v3Position, oCVec3(0.0f, 1.0f, 0.0f), "eye");
    ExpectVec3(o.m_v3Target, oCVec3(5.0f, 1.0f, 0.0f), "target");
    EXPECT_FLOAT_EQ(o.m_fTargetDistance, 5.0f);
    EXPECT_FALSE(o.m_bUseViewMatrix);
}
} // namespace oCameraNoiseFogDecalTest
