#include "Legacy/Scene/Ui2d/KNode2dFxParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
bool SameColour(GfxRGBA a, GfxRGBA b)
{
    return a.m_uRed == b.m_uRed && a.m_uGreen == b.m_uGreen && a.m_uBlue == b.m_uBlue && a.m_uAlpha == b.m_uAlpha;
}
} // namespace

TEST(KColourFade, AFadeMovesAboutSpeedTimes255UnitsASecondAndCarriesTheFraction)
{
    // Black to opaque black at speed 1 with frames of 0.02 s: 5.1 units a
    // frame, five a step (the table root and the truncated share may take
    // one off) with the fraction carried.
    KColourFade o;
    o.m_oTarget = GfxRGBA{0, 0, 0, 255};
    o.m_fSpeed = 1.0f;
    int iPrevious = 0;
    for (int i = 1; i <= 10; ++i)
    {
        KStepColourFade(o, 0.02f);
        const int iMoved = o.m_oCurrent.m_uAlpha - iPrevious;
        EXPECT_GE(iMoved, 4) << i;
        EXPECT_LE(iMoved, 6) << i;
        iPrevious = o.m_oCurrent.m_uAlpha;
        EXPECT_EQ(0, o.m_oCurrent.m_uRed);
    }
    EXPECT_GE(o.m_oCurrent.m_uAlpha, 45);
    EXPECT_LE(o.m_oCurrent.m_uAlpha, 51);
    EXPECT_GE(o.m_fRemainder, 0.0f);
    EXPECT_LT(o.m_fRemainder, 1.0f);
}

TEST(KColourFade, StepsLandOnTheTargetMoveOnAStraightLineAndStopThere)
{
    struct SCase
    {
        GfxRGBA m_oFrom, m_oTo;
        float m_fSpeed, m_fDt;
        GfxRGBA m_oAfter;
        float m_fRemainder;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const SCase aCases[] = {
        // A step past the distance lands exactly on the target.
        {{10, 20, 30, 40}, {12, 18, 30, 41}, 1.0f, 0.1f, {12, 18, 30, 41}, 0.75f},
        // 51 units along (+255, -255, 0, 0)/|...|: 36 each way (truncated).
        {{0, 255, 7, 9}, {255, 0, 7, 9}, 1.0f, 0.2f, {36, 219, 7, 9}, 0.25f},
        // At the target: nothing, the remainder kept.
        {{1, 2, 3, 4}, {1, 2, 3, 4}, 5.0f, 1.0f, {1, 2, 3, 4}, 0.25f},
        // An owner's NaN speed moves nothing.
        {{0, 0, 0, 0}, {9, 9, 9, 9}, fNaN, 0.02f, {0, 0, 0, 0}, 0.0f},
    };
    for (const SCase& c : aCases)
    {
        KColourFade o;
        o.m_oCurrent = c.m_oFrom;
        o.m_oTarget = c.m_oTo;
        o.m_fSpeed = c.m_fSpeed;
        o.m_fRemainder = 0.25f;
        KStepColourFade(o, c.m_fDt);
        EXPECT_TRUE(SameColour(c.m_oAfter, o.m_oCurrent))
            << int(o.m_oCurrent.m_uRed) << " " << int(o.m_oCurrent.m_uGreen) << " " << int(o.m_oCurrent.m_uBlue) << " "
            << int(o.m_oCurrent.m_uAlpha);
        EXPECT_NEAR(c.m_fRemainder, o.m_fRemainder, 1e-4f);
    }
}
