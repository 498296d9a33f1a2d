/*
 * Checks a heading that turns toward a target angle, or by a stick, under limits on speed and
 * acceleration, and checks how its settings are stored. A steering object is built on a settings
 * object, so each motion test fills the settings first, gives a target or stick value, then steps
 * in frames of 1/60 s and reads heading and speed. The storage test saves settings to text in
 * memory, reads them back, and edits that text to stand for older versions.
 */
#include "Engine/Entities/oCSteeringAngle.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
constexpr float Frame = 1.0f / 60.0f;

// A failed save is only recorded as a test failure: the text written so far is still returned, so
// callers compare or print it.
std::string SteeringSaveText(oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    EXPECT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

// The header has to be read before the object, and a header that fails skips the object. The
// result is returned rather than expected here, so the caller can stop and print the text.
bool SteeringLoadText(const std::string& a_rs, oISerializable& a_rObject)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_rs.c_str(), std::uint32_t(a_rs.size()), false, true));
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rObject, "Object");
}
} // namespace

// The range holds -pi but not pi, so pi itself comes back as -pi. An input of 4 loses one turn and
// gives about -2.28; three turns plus 1 gives 1; infinities and NaN give 0.
TEST(oCSteeringAngle, WrapsIntoHalfOpenRangeAndStaysBoundedOnHugeOrNonFiniteAngles)
{
    struct oSCase
    {
        float m_fIn;
        float m_fOut;
    } const aCases[] = {
        {0.0f, 0.0f},
        {oSteeringPi, -oSteeringPi},
        {-oSteeringPi, -oSteeringPi},
        {4.0f, 4.0f - oSteeringTwoPi},
        {-4.0f, -4.0f + oSteeringTwoPi},
        {3.0f * oSteeringTwoPi + 1.0f, 1.0f},
        {INFINITY, 0.0f},
        {-INFINITY, 0.0f},
        {NAN, 0.0f},
    };
    for (const oSCase& r : aCases)
        EXPECT_NEAR(oWrapSteeringAngle(r.m_fIn), r.m_fOut, 1e-4f) << r.m_fIn;
    // Far beyond 64 turns the remainder is taken: the answer is in range.
    for (float f : {1e30f, -1e30f, 12345678.0f, 3.0e38f})
    {
        // Only the range is checked: neighbouring floats near 1e30 lie far more than a turn apart,
        // so no particular angle is meaningful.
        const float fWrapped = oWrapSteeringAngle(f);
        EXPECT_GE(fWrapped, -oSteeringPi) << f;
        EXPECT_LT(fWrapped, oSteeringPi) << f;
    }
}

// From 3 to -3 the short way is up through pi, 2 pi - 6 or about 0.283 rad, instead of 6 rad down.
// That is why the first step must raise the heading and give a positive speed.
TEST(oCSteeringAngle, TurnsTheShortWayThroughPiAndWraps)
{
    oCSteeringAngleSettings oSettings;
    oCSteeringAngle oAngle(&oSettings);
    oAngle.Reset(3.0f);
    oAngle.SetTarget(-3.0f);
    const float fFirst = oAngle.Update(Frame);
    EXPECT_GT(fFirst, 3.0f);
    EXPECT_GT(oAngle.GetSpeed(), 0.0f);
    // The first heading past pi is just above -pi; then it reaches -3.
    float fHeading = fFirst;
    // Counts the update already made. The limit of 600 ends the loop if the heading never wraps,
    // and the assertion after it then fails.
    int iSteps = 1;
    while (fHeading > 0.0f && iSteps < 600)
    {
        fHeading = oAngle.Update(Frame);
        ++iSteps;
    }
    ASSERT_LT(fHeading, 0.0f);
    // The wanted speed here is at most twice the 0.283 rad difference, about 0.57 rad/s, so one
    // frame moves less than 0.01 rad and the first wrapped heading lies close to -pi.
    EXPECT_NEAR(fHeading, -oSteeringPi, 0.02f);
    // Braking within pi/2 of the target, it settles there.
    for (int i = 0; i < 600; ++i)
        oAngle.Update(Frame);
    EXPECT_NEAR(oAngle.GetHeading(), -3.0f, 1e-4f);
}

TEST(oCSteeringAngle, ClampsOntoTheTargetOnlyWhenTheStepWouldPassIt)
{
    // 0.1 rad away; with the defaults the first step is far too short.
    {
        oCSteeringAngleSettings oSettings;
        oCSteeringAngle oAngle(&oSettings);
        oAngle.SetTarget(0.1f);
        const float f = oAngle.Update(Frame);
        EXPECT_GT(f, 0.0f);
        EXPECT_LT(f, 0.01f);
        // Wanted 0.2 rad/s (pi x 0.1 / (pi/2)); the ratio's 10 rad/s2 gives 1/6.
        EXPECT_NEAR(oAngle.GetSpeed(), 10.0f * Frame, 1e-5f);
    }
    // A fast turn whose step (100/60 rad) passes the target.
    struct oSCase
    {
        bool m_bClamp;
        float m_fHeading;
    } const aCases[] = {{true, 0.1f}, {false, 100.0f * Frame}};
    for (const oSCase& r : aCases)
    {
        oCSteeringAngleSettings oSettings;
        oSettings.m_fMaxSpeed = 100.0f;
        oSettings.m_fMaxAcc = 10000.0f;
        oSettings.m_fSteeringRatio = 100.0f;
        // With no braking range the full 100 rad/s is wanted even at 0.1 rad. The acceleration of
        // 10000 could add about 167 rad/s in one frame, so the speed gets there in the first
        // update and stops at the wanted value.
        oSettings.m_fBrakeDist = 0.0f;
        oSettings.m_bClampToTarget = r.m_bClamp;
        oCSteeringAngle oAngle(&oSettings);
        oAngle.SetTarget(0.1f);
        EXPECT_FLOAT_EQ(oAngle.Update(Frame), r.m_fHeading) << r.m_bClamp;
        // The speed is kept either way.
        EXPECT_FLOAT_EQ(oAngle.GetSpeed(), 100.0f) << r.m_bClamp;
    }
}

// Inside the brake angle the wanted speed shrinks in proportion: 2 x 0.5 / 1 = 1, and -0.25 gives
// -0.5. A difference of 2 lies beyond it and gets the full 2.
TEST(oCSteeringAngle, ABrakeAngleOfZeroWantsTheFullSpeedForAnyDifference)
{
    struct oSCase
    {
        float m_fBrake;
        float m_fTarget;
        float m_fSpeed;
    } const aCases[] = {
        // Ratio 100 and acceleration 10000 reach the wanted speed at once.
        {0.0f, 0.001f, 2.0f},
        {0.0f, -0.001f, -2.0f},
        {1.0f, 0.5f, 1.0f},
        {1.0f, -0.25f, -0.5f},
        {1.0f, 2.0f, 2.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCSteeringAngleSettings oSettings;
        oSettings.m_fMaxSpeed = 2.0f;
        oSettings.m_fMaxAcc = 10000.0f;
        oSettings.m_fSteeringRatio = 100.0f;
        oSettings.m_fBrakeDist = r.m_fBrake;
        oSettings.m_bClampToTarget = false;
        oCSteeringAngle oAngle(&oSettings);
        oAngle.SetTarget(r.m_fTarget);
        oAngle.Update(Frame);
        EXPECT_FLOAT_EQ(oAngle.GetSpeed(), r.m_fSpeed) << r.m_fBrake << " " << r.m_fTarget;
    }
}

TEST(oCSteeringAngle, AccelerationIsBoundedAndTheStickDrivesTheSpeed)
{
    oCSteeringAngleSettings oSettings;
    oSettings.m_fMaxSpeed = 4.0f;
    oSettings.m_fMaxAcc = 6.0f;
    oSettings.m_fSteeringRatio = 10.0f;
    oCSteeringAngle oAngle(&oSettings);
    // Ratio 10 x (4 x 0.5 - 0) = 20, held at 6: 0.1 rad/s after 1/60 s.
    oAngle.UpdateFromInput(0.5f, Frame);
    EXPECT_FLOAT_EQ(oAngle.GetSpeed(), 6.0f * Frame);
    // The heading moves by the speed already updated in this frame: 0.1 rad/s over 1/60 s.
    EXPECT_FLOAT_EQ(oAngle.GetHeading(), 6.0f * Frame * Frame);
    for (int i = 0; i < 600; ++i)
        oAngle.UpdateFromInput(1.0f, Frame);
    EXPECT_FLOAT_EQ(oAngle.GetSpeed(), 4.0f);
    // Ten seconds at nearly 4 rad/s is about six turns, so this holds only if stick steering wraps
    // the heading too.
    EXPECT_GE(oAngle.GetHeading(), -oSteeringPi);
    EXPECT_LT(oAngle.GetHeading(), oSteeringPi);
    // A stick beyond its range is held at the maximum speed.
    for (int i = 0; i < 600; ++i)
        oAngle.UpdateFromInput(-5.0f, Frame);
    EXPECT_FLOAT_EQ(oAngle.GetSpeed(), -4.0f);
    // Reset: heading and target, speed 0; the quaternion turns about y.
    oAngle.Reset(oSteeringPi + 1.0f);
    EXPECT_NEAR(oAngle.GetHeading(), 1.0f - oSteeringPi, 1e-5f);
    EXPECT_EQ(oAngle.GetTarget(), oAngle.GetHeading());
    EXPECT_EQ(oAngle.GetSpeed(), 0.0f);
    const oCQuaternion q = oHeadingToQuaternion(1.0f);
    EXPECT_FLOAT_EQ(q.m_fY, std::sin(0.5f));
    EXPECT_FLOAT_EQ(q.m_fW, std::cos(0.5f));
    EXPECT_EQ(q.m_fX, 0.0f);
    EXPECT_EQ(q.m_fZ, 0.0f);
}

TEST(oCSteeringAngleSettings, SavesEveryMemberAndReadsOlderVersionsWithTheirFixUps)
{
    oCSteeringAngleSettings oSettings;
    oSettings.m_fMaxSpeed = 2.0f;
    oSettings.m_fMaxAcc = 30.0f;
    oSettings.m_fBrakeDist = 0.5f;
    oSettings.m_fSteeringRatio = 80.0f;
    oSettings.m_bClampToTarget = false;
    const std::string sText = SteeringSaveText(oSettings);
    oCSteeringAngleSettings oRead;
    ASSERT_TRUE(SteeringLoadText(sText, oRead)) << sText;
    EXPECT_EQ(oRead.m_fMaxSpeed, 2.0f);
    EXPECT_EQ(oRead.m_fMaxAcc, 30.0f);
    EXPECT_EQ(oRead.m_fBrakeDist, 0.5f);
    EXPECT_EQ(oRead.m_fSteeringRatio, 80.0f);
    EXPECT_FALSE(oRead.m_bClampToTarget);
    // Comparing the whole second save also covers anything the member checks above leave out.
    EXPECT_EQ(SteeringSaveText(oRead), sText);

    // The same record stamped 1.0 and 1.1, without the flag.
    const std::string sStamp = "(1.2)";
    const std::size_t uStamp = sText.find(sStamp);
    ASSERT_NE(uStamp, std::string::npos) << sText;
    // Relies on the flag being the last value saved; a member stored after it would be cut in its
    // place.
    const std::size_t uFlag = sText.rfind("(null)=");
    ASSERT_NE(uFlag, std::string::npos) << sText;
    // A 1.0 record gets ratio 50 in place of its stored 80, while 1.1 keeps the 80. Both drop the
    // stored acceleration of 30 for the default.
    struct oSCase
    {
        const char* m_szStamp;
        float m_fRatio;
    } const aCases[] = {{"(1.0)", 50.0f}, {"(1.1)", 80.0f}};
    for (const oSCase& r : aCases)
    {
        // Cuts the flag's whole line with its newline, keeping the text after it.
        std::string sOld = sText.substr(0, uFlag) + sText.substr(sText.find('\n', uFlag) + 1);
        // The position found in the full text still fits, because the cut line comes after the
        // stamp.
        sOld.replace(uStamp, sStamp.size(), r.m_szStamp);
        oCSteeringAngleSettings oOld;
        ASSERT_TRUE(SteeringLoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_fSteeringRatio, r.m_fRatio) << r.m_szStamp;
        EXPECT_EQ(oOld.m_fMaxAcc, oCSteeringAngleSettings::DefaultMaxAcc) << r.m_szStamp;
        EXPECT_TRUE(oOld.m_bClampToTarget) << r.m_szStamp;
        EXPECT_EQ(oOld.m_fMaxSpeed, 2.0f) << r.m_szStamp;
    }
    // Copies take every member.
    oCSteeringAngleSettings oCopy(oSettings);
    EXPECT_EQ(SteeringSaveText(oCopy), sText);
}
