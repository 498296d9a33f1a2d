// The game's cylinder and sphere emitters and the scale-ignore effector:
// where particles start, how fast they leave, what their draws are, their
// stored forms and how the effector keeps sizes free of the effect's scale.

#include "Engine/Vfx/Particles/oCQ13dParticleEffectorScaleIgnoreParticlesParticles.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterCylinder.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterSphere.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Vfx/oCParticleTank.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
// The draws the emitters make, replayed from the same state.
struct oSDraws
{
    explicit oSDraws(std::uint32_t a_uState) : m_uState(a_uState) {}
    float Unit()
    {
        // The state wraps at 32 bits, and bits 16 to 30 give a value from 0 to 32767, so both 0
        // and 1 can come out. From state 0 the next state is 2531011, whose upper part is 38, and
        // the draw is 38 / 32767, about 0.00116.
        m_uState = m_uState * 214013u + 2531011u;
        return float((m_uState >> 16) & 0x7FFFu) / 32767.0f;
    }
    // Uses one draw and covers -1 to 1 with both ends. It can't give exactly 0, since 32767 is odd
    // and no draw is exactly one half; the lengths that the cylinder test divides by are therefore
    // above zero.
    float Signed() { return 2.0f * Unit() - 1.0f; }
    std::uint32_t m_uState;
};

// Emits a_uCount particles with a private state starting at a_uSeed.
template<class Emitter, class Settings>
void EmitMany(Settings& a_rSettings, oCParticleTank& a_rTank, std::uint32_t a_uCount, std::uint32_t a_uSeed,
              const oCMatrix4& a_m4Emission = oCMatrix4())
{
    Emitter oEmitter;
    oEmitter.ApplySettings(&a_rSettings);
    std::uint32_t uState = a_uSeed;
    // The emitter gets the address, not the value, so uState has to live through the whole loop
    // and the sequence runs on from one particle to the next.
    oEmitter.SetRandomState(&uState);
    oSParticleEmission oEmission{&a_rTank, a_m4Emission};
    // Emit returns the particle's index, so the tank must hold no live particles at the start. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        ASSERT_EQ(oEmitter.Emit(oEmission), i);
}

// The distance of a point from the line through the origin along a_v3Axis.
float DistanceFromAxis(const oCVec3& a_v3Point, const oCVec3& a_v3Axis)
{
    // The axis may have any length but zero, which would divide by zero.
    const oCVec3 v3Axis = a_v3Axis * (1.0f / a_v3Axis.Length());
    // Takes away the part along the axis and leaves the part across it. For the point (3, 4, 0)
    // and the axis (0, 2, 0), the part along is (0, 4, 0), what remains is (3, 0, 0) and the
    // distance is 3.
    const oCVec3 v3Across = a_v3Point - v3Axis * oCVec3::Dot(a_v3Point, v3Axis);
    return v3Across.Length();
}

// Changes the first match only. Text that isn't found fails the test, so an edit to a stored form
// can't silently do nothing.
std::string Replace(std::string a_s, const std::string& a_sFrom, const std::string& a_sTo)
{
    const std::size_t uAt = a_s.find(a_sFrom);
    EXPECT_NE(uAt, std::string::npos) << a_sFrom << " in " << a_s;
    // EXPECT doesn't stop the function, and std::string::replace throws when given npos as a
    // position.
    if (uAt != std::string::npos)
        a_s.replace(uAt, a_sFrom.size(), a_sTo);
    return a_s;
}
} // namespace

TEST(oCQ13dParticleEmitterCylinder, ParticlesStartOnTheWallOrAcrossTheDiameterAlongTheAxis)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fRadius;
        bool m_bOnSurface;
        oCVec3 m_v3Axis;
    };
    const oSCase aCases[] = {
        {"radius 0: at the emitter", 0.0f, true, oCVec3(0, 1, 0)},
        {"no axis: at the emitter", 2.0f, true, oCVec3(0, 0, 0)},
        {"on surface: on the wall", 2.0f, true, oCVec3(0, 1, 0)},
        {"on surface, slanted axis", 1.5f, true, oCVec3(1, 1, 0)},
        {"inside: anywhere on the diameter", 2.0f, false, oCVec3(0, 0, 1)},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCQ13dParticleEmitterCylinderSettings oSettings;
        oSettings.m_fRadius = rCase.m_fRadius;
        oSettings.m_fHeight = 3.0f;
        oSettings.m_bOnSurface = rCase.m_bOnSurface;
        oSettings.m_v3Axis = rCase.m_v3Axis;
        oCParticleTank oTank;
        // The seed is fixed, so the checks on how the 400 points spread give the same answer on
        // each run.
        EmitMany<oCQ13dParticleEmitterCylinder>(oSettings, oTank, 400, 77);
        ASSERT_EQ(oTank.m_uRecordCount, 400u);
        bool bNegativeSide = false;
        bool bNearAxis = false;
        for (std::uint32_t i = 0; i < oTank.m_uRecordCount; ++i)
        {
            const oCVec3& v3 = oTank.m_voParticles[i].m_v3Position;
            // Both cases put the particle exactly at the origin, as the emission matrix is the
            // default one. They leave the loop here because a zero axis can't be normalised below.
            if (rCase.m_fRadius <= 0.0f || rCase.m_v3Axis.SquaredLength() == 0.0f)
            {
                EXPECT_EQ(v3.SquaredLength(), 0.0f);
                continue;
            }
            const oCVec3 v3Axis = rCase.m_v3Axis * (1.0f / rCase.m_v3Axis.Length());
            const float fAlong = oCVec3::Dot(v3, v3Axis);
            // The height of 3 is centred on the emitter, so a point lies at most 1.5 to either
            // side along the axis.
            EXPECT_LE(std::fabs(fAlong), 1.5f + 1e-4f);
            const float fAcross = DistanceFromAxis(v3, rCase.m_v3Axis);
            if (rCase.m_bOnSurface)
                EXPECT_NEAR(fAcross, rCase.m_fRadius, 1e-4f);
            else
                EXPECT_LE(fAcross, rCase.m_fRadius + 1e-4f);
            bNearAxis = bNearAxis || fAcross < 0.5f;
            // Shows that the points reach the far side of the axis and don't fill only one half.
            bNegativeSide = bNegativeSide || v3.m_fX < -0.5f;
        }
        if (rCase.m_fRadius > 0.0f && rCase.m_v3Axis.SquaredLength() > 0.0f)
        {
            EXPECT_TRUE(bNegativeSide);
            // Wall points lie 1.5 or 2 from the axis, so none comes within 0.5. Inside a radius of
            // 2, a signed radial draw between -0.25 and 0.25 does, which is about a quarter of the
            // 400 points.
            EXPECT_EQ(bNearAxis, !rCase.m_bOnSurface);
        }
    }
}

TEST(oCQ13dParticleEmitterCylinder, AnEmissionDrawsInItsOrderAndPushesOutwardAcrossTheAxis)
{
    oCQ13dParticleEmitterCylinderSettings oSettings;
    oSettings.m_fRadius = 2.0f;
    oSettings.m_fHeight = 4.0f;
    // Off the surface, the emission makes one more draw for the distance from the axis; fRadial
    // below stands for it.
    oSettings.m_bOnSurface = false;
    oSettings.m_v3Axis = oCVec3(0, 1, 0);
    oSettings.m_v3Speed = oCVec3(0, 5, 0);
    // The zero on y makes the vertical speed exact, while x and z each spread by 1 to both sides.
    oSettings.m_v3SpeedBias = oCVec3(1, 0, 1);
    oSettings.m_fToExternSpeed = 3.0f;
    oSettings.m_oLifeTime.Set(2.0f, 4.0f);
    // The emission matrix moves by (10, 0, 0) and turns 90 degrees about y.
    oCMatrix4 m4Emission;
    m4Emission.SetRow(0, oCVec3(0, 0, -1));
    m4Emission.SetRow(2, oCVec3(1, 0, 0));
    m4Emission.SetRow(3, oCVec3(10, 0, 0));
    oCParticleTank oTank;
    EmitMany<oCQ13dParticleEmitterCylinder>(oSettings, oTank, 1, 1234, m4Emission);
    const oSParticle& rParticle = oTank.m_voParticles[0];

    oSDraws oDraws(1234);
    // One statement for each draw, since C++ doesn't fix the order in which operands or arguments
    // are evaluated. The order is part of what is tested: y comes before x, and the bias goes z,
    // y, x.
    const float fY = oDraws.Signed();
    const float fX = oDraws.Signed();
    const float fRadial = oDraws.Signed();
    const float fHeight = oDraws.Unit() - 0.5f;
    const float fBiasZ = oDraws.Unit();
    // The draw is used up even though the bias on y is 0. Leaving it out would shift each later
    // value by one.
    oDraws.Unit(); // y: no bias
    const float fBiasX = oDraws.Unit();
    oDraws.Unit(); // size
    const float fLife = 2.0f + 2.0f * oDraws.Unit();
    for (int i = 0; i < 3; ++i) // rotation speed, the particle's own value, angle
        oDraws.Unit();
    oDraws.Unit(); // dropped
    const float fOutY = oDraws.Signed();
    const float fOutX = oDraws.Signed();
    // Life is the ninth draw. An exact match shows that position, bias and size used eight draws
    // before it, no more and no fewer.
    EXPECT_EQ(rParticle.m_fLife, fLife);

    const oCQuaternion qAxis = oSettings.GetAxisRotation();
    const float fLength = std::sqrt(fX * fX + fY * fY);
    // The two draws give only a direction, which is brought to length 1 and then scaled by the
    // radius of 2 and the radial draw. The height lies on local z, from -2 to 2, and the axis
    // rotation turns it onto the emitter's y.
    const oCVec3 v3Local(fX / fLength * 2.0f * fRadial, fY / fLength * 2.0f * fRadial, fHeight * 4.0f);
    const oCVec3 v3Expected = m4Emission.TransformPoint(qAxis.Rotate(v3Local));
    EXPECT_NEAR(rParticle.m_v3Position.m_fX, v3Expected.m_fX, 1e-5f);
    EXPECT_NEAR(rParticle.m_v3Position.m_fY, v3Expected.m_fY, 1e-5f);
    EXPECT_NEAR(rParticle.m_v3Position.m_fZ, v3Expected.m_fZ, 1e-5f);
    // The height runs along the emitter's y, before the matrix.
    EXPECT_NEAR(rParticle.m_v3Position.m_fY, fHeight * 4.0f, 1e-5f);

    // The speed keeps y exactly and x, z within the bias; the push lies
    // across the axis (no y) with the to-extern length.
    const float fOutLength = std::sqrt(fOutX * fOutX + fOutY * fOutY);
    // Turned but not moved: the matrix's shift by 10 belongs to positions and must not enter a
    // speed.
    const oCVec3 v3Push = m4Emission.RotateVector(qAxis.Rotate(oCVec3(fOutX, fOutY, 0.0f) * (3.0f / fOutLength)));
    EXPECT_NEAR(v3Push.m_fY, 0.0f, 1e-5f);
    EXPECT_NEAR(v3Push.Length(), 3.0f, 1e-4f);
    // The base speed and its bias are expected as they stand, without the emission matrix; only
    // the push is turned by it. A bias of 1 maps a draw of 0 to -1 and a draw of 1 to +1.
    const oCVec3 v3Speed(-1.0f + 2.0f * fBiasX, 5.0f, -1.0f + 2.0f * fBiasZ);
    EXPECT_NEAR(rParticle.m_v3Speed.m_fX, v3Speed.m_fX + v3Push.m_fX, 1e-5f);
    EXPECT_NEAR(rParticle.m_v3Speed.m_fY, 5.0f, 1e-5f);
    EXPECT_NEAR(rParticle.m_v3Speed.m_fZ, v3Speed.m_fZ + v3Push.m_fZ, 1e-5f);
}

TEST(oCQ13dParticleEmitterSphere, ParticlesStartOnOrInsideTheSphereAndTheBiasStaysInItsRange)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fRadius;
        bool m_bOnSurface;
    };
    const oSCase aCases[] = {{"radius 0", 0.0f, true}, {"on surface", 2.5f, true}, {"inside", 2.5f, false}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCQ13dParticleEmitterSphereSettings oSettings;
        oSettings.m_fRadius = rCase.m_fRadius;
        oSettings.m_bOnSurface = rCase.m_bOnSurface;
        oSettings.m_v3Speed = oCVec3(0, 5, 0);
        oSettings.m_v3SpeedBias = oCVec3(1, 0, 1);
        oCParticleTank oTank;
        oCMatrix4 m4Emission;
        m4Emission.SetRow(3, oCVec3(1, 2, 3));
        EmitMany<oCQ13dParticleEmitterSphere>(oSettings, oTank, 300, 5, m4Emission);
        bool bInside = false;
        bool bVaried = false;
        for (std::uint32_t i = 0; i < oTank.m_uRecordCount; ++i)
        {
            const oSParticle& r = oTank.m_voParticles[i];
            // Measured from the emission matrix's position, so the check also shows that the
            // offset is added to it.
            const float fDistance = (r.m_v3Position - oCVec3(1, 2, 3)).Length();
            if (rCase.m_fRadius <= 0.0f)
                EXPECT_EQ(fDistance, 0.0f);
            else if (rCase.m_bOnSurface)
                EXPECT_NEAR(fDistance, rCase.m_fRadius, 1e-4f);
            else
                EXPECT_LE(fDistance, rCase.m_fRadius + 1e-4f);
            // Half the radius is 1.25. Surface points at 2.5 can't come that near, while some of
            // the 300 inside points must.
            bInside = bInside || fDistance < rCase.m_fRadius * 0.5f;
            EXPECT_EQ(r.m_v3Speed.m_fY, 5.0f);
            EXPECT_LE(std::fabs(r.m_v3Speed.m_fX), 1.0f);
            EXPECT_LE(std::fabs(r.m_v3Speed.m_fZ), 1.0f);
            // Compares with the first particle, so one differing speed is enough. It also stays
            // false if the tank is empty, which makes the check after the loop fail.
            bVaried = bVaried || r.m_v3Speed.m_fX != oTank.m_voParticles[0].m_v3Speed.m_fX;
        }
        EXPECT_TRUE(bVaried);
        if (rCase.m_fRadius > 0.0f)
        {
            EXPECT_EQ(bInside, !rCase.m_bOnSurface);
        }
    }
}

TEST(oCQ13dParticleEmitterSphere, ARadiusOfZeroDrawsNothingForTheOffset)
{
    // Radius 0: the first draws go to the velocity bias.
    oCQ13dParticleEmitterSphereSettings oSettings;
    oSettings.m_fRadius = 0.0f;
    oSettings.m_v3SpeedBias = oCVec3(1, 1, 1);
    oCParticleTank oTank;
    EmitMany<oCQ13dParticleEmitterSphere>(oSettings, oTank, 1, 99);
    oSDraws oDraws(99);
    // These are the first three draws from the seed, taken in the order z, y, x. Had the emitter
    // drawn an offset first, all three speeds would be different, hence the exact comparison.
    const float fZ = -1.0f + 2.0f * oDraws.Unit();
    const float fY = -1.0f + 2.0f * oDraws.Unit();
    const float fX = -1.0f + 2.0f * oDraws.Unit();
    EXPECT_EQ(oTank.m_voParticles[0].m_v3Speed.m_fX, fX);
    EXPECT_EQ(oTank.m_voParticles[0].m_v3Speed.m_fY, fY);
    EXPECT_EQ(oTank.m_voParticles[0].m_v3Speed.m_fZ, fZ);

    oCQ13dParticleEmitterCylinderSettings oCylinder;
    oCylinder.m_fRadius = 0.0f;
    oCylinder.m_v3SpeedBias = oCVec3(1, 1, 1);
    oCParticleTank oCylinderTank;
    EmitMany<oCQ13dParticleEmitterCylinder>(oCylinder, oCylinderTank, 1, 99);
    // The cylinder with the same seed reaches the same y bias, the second draw, so its radius of 0
    // skips the direction, radial and height draws as well.
    EXPECT_EQ(oCylinderTank.m_voParticles[0].m_v3Speed.m_fY, fY);
    EXPECT_EQ(oCylinderTank.m_voParticles[0].m_v3Position.SquaredLength(), 0.0f);
}

namespace
{
// A tank whose only slot was used and freed: its old fields are junk that
// a new particle must not keep.
void LeaveAUsedSlot(oCParticleTank& a_rTank)
{
    const std::uint32_t uIndex = a_rTank.AddParticle();
    oSParticle& r = a_rTank.GetParticle(uIndex);
    // Each value differs from what the checks on new particles expect, so a field that isn't reset
    // shows up.
    r.m_v2Param = oCVec2(5.0f, 5.0f);
    r.m_v2UvOffset = oCVec2(2.0f, 2.0f);
    r.m_fSubImage = 3.0f;
    r.m_v3AxisY = oCVec3(9.0f, 9.0f, 9.0f);
    r.m_v3AxisZ = oCVec3(9.0f, 9.0f, 9.0f);
    // Brings the live count back to zero, which EmitMany needs for its first index to be 0, while
    // the slot keeps its old contents.
    a_rTank.KillParticle(uIndex);
}

template<class Emitter, class Settings>
void ExpectTheCommonAddAndSetUp(Settings& a_rSettings)
{
    // Equal ends leave no spread. The checks then expect 3 by 1 and not 6 by 2, which comes to
    // half the size times the lengths of the Z and Y rows.
    a_rSettings.m_oSize.Set(2.0f, 2.0f);
    a_rSettings.m_oColor.m_eInputMethod = oIValueCompute::PickBetweenTwoConstant;
    // Pure red and pure blue share no channel, so a full red or a full blue tells which constant
    // was picked. Both must turn up among the 64 particles.
    a_rSettings.m_oColor.m_cFirst = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    a_rSettings.m_oColor.m_cSecond = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    // Axes of lengths 2, 1 and 3: the size takes the Z and Y rows.
    oCMatrix4 m4;
    m4.SetRow(0, oCVec3(2.0f, 0.0f, 0.0f));
    m4.SetRow(1, oCVec3(0.0f, 1.0f, 0.0f));
    m4.SetRow(2, oCVec3(0.0f, 0.0f, 3.0f));
    oCParticleTank oTank;
    LeaveAUsedSlot(oTank);
    EmitMany<Emitter>(a_rSettings, oTank, 64, 31, m4);
    bool bFirst = false;
    bool bSecond = false;
    for (std::uint32_t i = 0; i < oTank.GetLiveCount(); ++i)
    {
        const oSParticle& r = oTank.GetParticle(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.m_uId, i + 2); // the freed slot had id 1
        EXPECT_EQ(r.m_v2Size.m_fX, 3.0f);
        EXPECT_EQ(r.m_v2Size.m_fY, 1.0f);
        EXPECT_EQ(r.m_v2Param.m_fX, 0.0f);
        EXPECT_EQ(r.m_v2UvOffset.m_fY, 0.0f);
        // A new particle starts with FLT_MAX here, not with the 3 left in the used slot.
        EXPECT_EQ(r.m_fSubImage, FLT_MAX);
        EXPECT_EQ(r.m_v3AxisY.m_fY, 1.0f);
        EXPECT_EQ(r.m_v3AxisY.m_fX, 0.0f);
        // The axes are taken from the emission matrix with their lengths: the Z row stays 3 long
        // and isn't normalised.
        EXPECT_EQ(r.m_v3AxisZ.m_fZ, 3.0f);
        bFirst = bFirst || r.m_oColor.m_fR == 1.0f;
        bSecond = bSecond || r.m_oColor.m_fB == 1.0f;
    }
    EXPECT_TRUE(bFirst);
    EXPECT_TRUE(bSecond);

    // The tank's cap holds: the add past it is refused.
    oTank.Clear();
    // Stops one short of the cap, so that exactly one place is left. The first Emit below takes it
    // and returns the last index, and the second gets NoParticle and leaves the count as it was.
    for (std::uint32_t u = 0; u + 1 < oCParticleTank::MaxParticles; ++u)
        oTank.AddParticle();
    // No random state is set here, as only indices and counts are compared.
    Emitter oEmitter;
    oEmitter.ApplySettings(&a_rSettings);
    oSParticleEmission oEmission{&oTank, m4};
    EXPECT_EQ(oEmitter.Emit(oEmission), oCParticleTank::MaxParticles - 1);
    EXPECT_EQ(oEmitter.Emit(oEmission), oI3dParticleEmitter::NoParticle);
    EXPECT_EQ(oTank.GetLiveCount(), oCParticleTank::MaxParticles);
}
} // namespace

TEST(oCQ13dParticleEmitters, ParticlesComeFromTheTanksAddAndTheCommonSetUp)
{
    {
        SCOPED_TRACE("cylinder");
        oCQ13dParticleEmitterCylinderSettings oSettings;
        ExpectTheCommonAddAndSetUp<oCQ13dParticleEmitterCylinder>(oSettings);
    }
    {
        SCOPED_TRACE("sphere");
        oCQ13dParticleEmitterSphereSettings oSettings;
        ExpectTheCommonAddAndSetUp<oCQ13dParticleEmitterSphere>(oSettings);
    }
}

TEST(oCQ13dParticleEmitters, StoredFormsRoundTripAndOlderVersionsKeepTheirDefaults)
{
    oCQ13dParticleEmitterCylinderSettings oCylinder;
    // The numbers tell the fields apart in the text, and each is exact in binary, so plain
    // equality holds after the trip through text.
    oCylinder.m_v3Speed = oCVec3(1, 2, 3);
    oCylinder.m_fRadius = 4.0f;
    oCylinder.m_fHeight = 5.0f;
    oCylinder.m_bOnSurface = true;
    oCylinder.m_v3Axis = oCVec3(0, 0, 1);
    oCylinder.m_v3SpeedBias = oCVec3(0.5f, 0.25f, 0.125f);
    oCylinder.m_fToExternSpeed = 7.0f;
    oCylinder.m_uBurst = 12;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oCylinder, sText));
    oCQ13dParticleEmitterCylinderSettings oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(oRead.m_v3Axis.m_fZ, 1.0f);
    EXPECT_EQ(oRead.m_v3SpeedBias.m_fY, 0.25f);
    EXPECT_EQ(oRead.m_fToExternSpeed, 7.0f);
    EXPECT_EQ(oRead.m_uBurst, 12u);
    EXPECT_TRUE(oRead.m_bOnSurface);

    // A 1.0 cylinder stops after the on-surface flag.
    std::string s = Replace(sText.GetText(), "(1.3)", "(1.0)");
    // These seven lines are the axis (0, 0, 1), the speed bias (0.5, 0.25, 0.125) and the
    // to-extern speed 7, in stored order. They must follow the values set above, or Replace won't
    // find them.
    const std::string sTail = "f|(null)=0\nf|(null)=0\nf|(null)=1\nf|(null)=0.5\nf|(null)=0.25\nf|(null)=0.125\nf|(null)=7\n";
    s = Replace(s, sTail, "");
    oCQ13dParticleEmitterCylinderSettings oOld;
    ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oOld)) << s;
    EXPECT_EQ(oOld.m_fHeight, 5.0f);
    // The default axis is y. The saved cylinder had z, so a 1 here can't come from the text.
    EXPECT_EQ(oOld.m_v3Axis.m_fY, 1.0f);
    EXPECT_EQ(oOld.m_v3SpeedBias.SquaredLength(), 0.0f);
    EXPECT_EQ(oOld.m_fToExternSpeed, 0.0f);

    oCQ13dParticleEmitterSphereSettings oSphere;
    oSphere.m_v3Speed = oCVec3(6, 7, 8);
    oSphere.m_fRadius = 9.0f;
    oSphere.m_bOnSurface = false;
    oSphere.m_v3SpeedBias = oCVec3(1, 1, 1);
    ASSERT_TRUE(SaveToText(&oSphere, sText));
    // A 1.0 sphere has three dropped floats before the speed and no bias.
    s = Replace(sText.GetText(), "(1.2)", "(1.0)");
    // The three extra floats go in front of the speed's x. A reader that didn't drop them would
    // take -1 as the speed and fail the check for 6.
    s = Replace(s, "f|(null)=6\n", "f|(null)=-1\nf|(null)=-2\nf|(null)=-3\nf|(null)=6\n");
    // The match starts at the on-surface flag, so that the three ones removed are those of the
    // bias right after it; the flag's own line is put back.
    s = Replace(s, "b|(null)=0\nf|(null)=1\nf|(null)=1\nf|(null)=1\n", "b|(null)=0\n");
    oCQ13dParticleEmitterSphereSettings oOldSphere;
    ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oOldSphere)) << s;
    EXPECT_EQ(oOldSphere.m_v3Speed.m_fX, 6.0f);
    EXPECT_EQ(oOldSphere.m_fRadius, 9.0f);
    EXPECT_FALSE(oOldSphere.m_bOnSurface);
    EXPECT_EQ(oOldSphere.m_v3SpeedBias.SquaredLength(), 0.0f);
}

TEST(oCQ13dParticleEmitters, BoundsAreTheRadiusCubeAroundThePosition)
{
    oCQ13dParticleEmitterCylinderSettings oCylinder;
    oCylinder.m_fRadius = 2.0f;
    // Far larger than the radius, to show that the height has no part in the bounds: on y the box
    // runs from 1 - 2 = -1 to 1 + 2 = 3.
    oCylinder.m_fHeight = 50.0f;
    oCQ13dParticleEmitterCylinder oRuntime;
    oRuntime.ApplySettings(&oCylinder);
    oCMatrix4 m4;
    m4.SetRow(3, oCVec3(1, 1, 1));
    const oCBox3 oBox = oRuntime.GetBounds(m4);
    EXPECT_EQ(oBox.m_v3Min.m_fY, -1.0f);
    EXPECT_EQ(oBox.m_v3Max.m_fY, 3.0f);
    // The settings' own bounds leave the matrix out: x ends at 2, where the runtime emitter's box
    // would end at 3.
    EXPECT_EQ(oCylinder.GetBounds(m4).m_v3Max.m_fX, 2.0f);
    // Matches the "(1.3)" in the stored text, with the 1 in the low half and the 3 in the high
    // half.
    EXPECT_EQ(oCQ13dParticleEmitterCylinderSettings::GetStaticMetaClass()->GetVersion(), 0x00030001u);
}

TEST(oCQ13dParticleEffectorScaleIgnoreParticlesParticles, SizesLoseTheEffectsScaleOnceAnUpdate)
{
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Axes;
        float m_fFactor;
    };
    // The factors are 1 / 2, 1 and 1 / 0.5 = 2, so the axis of 0.25 has no effect on the third. In
    // the last case 1e-8 counts as no axis at all; dividing by it would blow the size up a hundred
    // million times.
    const oSCase aCases[] = {{"scaled by 2 on one axis: halved", oCVec3(2, 1, 1), 0.5f},
                             {"unscaled: kept", oCVec3(1, 1, 1), 1.0f},
                             {"a flattened axis is left out", oCVec3(0, 0.5f, 0.25f), 2.0f},
                             {"no axis: kept", oCVec3(0, 1e-8f, 0), 1.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings oSettings;
        oCQ13dParticleEffectorScaleIgnoreParticlesParticles oEffector;
        oEffector.ApplySettings(&oSettings);
        oSParticle aParticles[2];
        aParticles[0].m_fLife = 1.0f;
        aParticles[0].m_v2Size = oCVec2(3.0f, 4.0f);
        aParticles[1].m_fLife = 0.0f; // dead
        // The storage refers to the array itself, so the results are read back from aParticles.
        oSParticleStorage oStorage{aParticles, 2};
        oSParticleUpdateContext oContext;
        oContext.m_m4World.SetRow(0, oCVec3(rCase.m_v3Axes.m_fX, 0, 0));
        oContext.m_m4World.SetRow(1, oCVec3(0, rCase.m_v3Axes.m_fY, 0));
        oContext.m_m4World.SetRow(2, oCVec3(0, 0, rCase.m_v3Axes.m_fZ));
        // Two updates, the factors reset before each as the effect does:
        // the drawn size is the same both times.
        for (int iUpdate = 0; iUpdate < 2; ++iUpdate)
        {
            for (oSParticle& r : aParticles)
                r.m_v2SizeFactor = oCVec2(1.0f, 1.0f);
            // Only the factor may change. An effector that scaled m_v2Size would turn 3 into 1.5
            // on the first update and 0.75 on the second, and the second pass would fail.
            oEffector.Apply(oStorage, oContext);
            EXPECT_FLOAT_EQ(aParticles[0].m_v2Size.m_fX * aParticles[0].m_v2SizeFactor.m_fX, 3.0f * rCase.m_fFactor);
            EXPECT_FLOAT_EQ(aParticles[0].m_v2Size.m_fY * aParticles[0].m_v2SizeFactor.m_fY, 4.0f * rCase.m_fFactor);
            // A dead particle is passed over: its factor stays 1 even where the live one gets 0.5
            // or 2.
            EXPECT_EQ(aParticles[1].m_v2SizeFactor.m_fX, 1.0f);
            EXPECT_TRUE(std::isfinite(aParticles[0].m_v2SizeFactor.m_fX));
        }
    }
}
