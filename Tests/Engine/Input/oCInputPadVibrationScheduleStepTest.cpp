#include "Engine/Input/oCInputPadVibrationScheduleStep.h"

#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Kernel/Math/oCVec2.h"

#include <gtest/gtest.h>

namespace
{
// A vibration whose curve is y = 0.5 at every x but the last key, -1 at
// x = 0.75, back to 0.25 at 1; duration 2 s.
oSInputPadVibration VibrationTestCurve(float a_fGain)
{
    oSInputPadVibration oVibration;
    const oCVec2 av2Points[4] = {oCVec2(0.0f, 0.5f), oCVec2(0.5f, 0.5f), oCVec2(0.75f, -1.0f), oCVec2(1.0f, 0.25f)};
    oVibration.m_oCurve.SetFromPoints(av2Points, 4);
    oVibration.m_fDuration = 2.0f;
    oVibration.m_fGain = a_fGain;
    return oVibration;
}
} // namespace

TEST(oCInputPadVibrationScheduleStep, GainTimesTheCurveClampedIntoBothMotors)
{
    oSInputPadSet::Get().ReleaseAll();
    struct oSCase
    {
        float m_fGain;
        float m_fTime;
        float m_fExpected;
    };
    const oSCase aCases[] = {
        {1.0f, 0.5f, 0.5f},  {2.0f, 0.5f, 1.0f},  {3.0f, 0.5f, 1.0f}, {1.0f, 1.5f, 0.0f}, // negative
        {1.0f, 9.0f, 0.25f}, // past the duration: the last point
        {-1.0f, 0.5f, 0.0f},
    };
    oSScheduler oScheduler;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fGain * 100.0f + rCase.m_fTime);
        const oSInputPadVibration oVibration = VibrationTestCurve(rCase.m_fGain);
        oCInputPadVibrationScheduleStep oStep(&oVibration, rCase.m_fTime, 10);
        oScheduler.AddStep(&oStep);
        EXPECT_TRUE(oScheduler.Run(oSTime{0.016f, 1.0f}));
        // No pad connected: the shared neutral state takes the value.
        EXPECT_FLOAT_EQ(oGetSharedNeutralPadState().GetMotor(0), rCase.m_fExpected);
        EXPECT_FLOAT_EQ(oGetSharedNeutralPadState().GetMotor(1), rCase.m_fExpected);
        oScheduler.RemoveStep(&oStep);
        EXPECT_FLOAT_EQ(oGetSharedNeutralPadState().GetMotor(0), 0.0f) << "removing the step stops the motors";
        EXPECT_FLOAT_EQ(oGetSharedNeutralPadState().GetMotor(1), 0.0f);
    }
}
