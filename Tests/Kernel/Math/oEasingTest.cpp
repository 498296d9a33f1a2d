/*
 * Checks the easing curves behind oApplyEasing, its clamped form, the stand-alone remap helpers
 * and the ranges built on the curves. Loops run over the kind numbers below Count, with the name
 * table supplying failure messages and picking out the InOut kinds. The expected values follow the
 * curves' formulas, including the places where a curve does not end at exactly 1, leaves the range
 * 0 to 1, or jumps between pieces.
 */
#include "Kernel/Math/oEasing.h"
#include "Kernel/Math/oSEasedRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Also makes values beyond the named kinds, such as 31 and -3, for the fallback test.
oSEase::EType Kind(int a_i)
{
    return oSEase::EType(a_i);
}

std::string NameOf(int a_i)
{
    const oSStringRef* p = oGetEaseName(a_i);
    return p ? std::string(p->GetText(), p->Length()) : std::string("?");
}

// rfind with position 0 can match only at the start. Selection is by name, so a kind whose name
// loses the InOut prefix drops out of the half-way test without a failure.
bool IsInOut(int a_i)
{
    return NameOf(a_i).rfind("InOut", 0) == 0;
}
} // namespace

TEST(oEasing, NamesFollowTheKindOrder)
{
    EXPECT_EQ(NameOf(oSEase::InSine), "InSine");
    EXPECT_EQ(NameOf(oSEase::InOutQuart), "InOutQuart");
    EXPECT_EQ(NameOf(oSEase::OutBack), "OutBack");
    EXPECT_EQ(NameOf(oSEase::InOutBounce), "InOutBounce");
    EXPECT_EQ(NameOf(oSEase::Linear), "Linear");
    EXPECT_EQ(oSEase::Linear, 30);
    EXPECT_EQ(oGetEaseName(31), nullptr);
    EXPECT_EQ(oGetEaseName(-1), nullptr);
    EXPECT_TRUE(oGetEaseName(5)->IsShared());
}

TEST(oEasing, EveryKindStartsAtZeroAndEndsAtOne)
{
    for (int i = 0; i < oSEase::Count; ++i)
    {
        EXPECT_NEAR(oApplyEasing(Kind(i), 0.0f), 0.0f, 1e-6f) << NameOf(i);
        // The exponential curves stop short of 1: OutExpo ends at 1 - 2^-8 = 0.99609375 and
        // InOutExpo at 1 - 2^-9 = 0.998046875.
        float fEnd = 1.0f;
        if (i == oSEase::OutExpo)
            fEnd = 0.99609375f;
        else if (i == oSEase::InOutExpo)
            fEnd = 0.998046875f;
        EXPECT_NEAR(oApplyEasing(Kind(i), 1.0f), fEnd, 1e-6f) << NameOf(i);
    }
}

TEST(oEasing, InOutKindsPassThroughHalfAtHalf)
{
    for (int i = 0; i < oSEase::Count; ++i)
    {
        if (IsInOut(i))
        {
            EXPECT_NEAR(oApplyEasing(Kind(i), 0.5f), 0.5f, 1e-6f) << NameOf(i);
        }
    }
}

TEST(oEasing, WorkedValues)
{
    // Worked by formula: InExpo at 0.5 is (2^4 - 1) / 255, OutExpo is 1 - 2^-4 = 0.9375, and
    // InOutQuint at 0.75 is 1 - 16 * 0.25^5 = 0.984375. InSine is sin(pi/4) and OutSine is 1 -
    // cos(pi/4), so here InSine is the one that rises fast first.
    struct
    {
        oSEase::EType e;
        float t, expected;
    } aCases[] = {
        {oSEase::InSine, 0.5f, 0.70710678f},  {oSEase::OutSine, 0.5f, 0.29289322f},
        {oSEase::OutQuint, 0.5f, 0.96875f},   {oSEase::InOutQuint, 0.75f, 0.984375f},
        {oSEase::InBack, 0.25f, -0.0641366f}, {oSEase::InQuad, 0.5f, 0.25f},
        {oSEase::OutQuad, 0.5f, 0.75f},       {oSEase::InOutQuad, 0.25f, 0.125f},
        {oSEase::InOutCubic, 0.75f, 0.9375f}, {oSEase::InCirc, 0.75f, 0.5f},
        {oSEase::OutCirc, 0.25f, 0.5f},       {oSEase::InExpo, 0.5f, 15.0f / 255.0f},
        {oSEase::OutExpo, 0.5f, 0.9375f},     {oSEase::InOutElastic, 0.5f, 0.5f},
        {oSEase::Linear, 0.3f, 0.3f},
    };
    for (const auto& c : aCases)
        EXPECT_NEAR(oApplyEasing(c.e, c.t), c.expected, 1e-5f) << NameOf(c.e) << " at " << c.t;
}

TEST(oEasing, ElasticInOutPiecesDoNotJoinExactly)
{
    // The three pieces meet with small jumps at 0.45 and 0.55.
    EXPECT_NEAR(oEaseInOutElastic(0.4499999f), 0.051f, 0.002f);
    // The tolerance 0.002 is smaller than the jump of about 0.008, so the two sides are told
    // apart: 0.45 belongs to the middle piece and 0.55 to the last.
    EXPECT_NEAR(oEaseInOutElastic(0.45f), 0.059f, 0.002f);
    EXPECT_NEAR(oEaseInOutElastic(0.5499999f), 0.941f, 0.002f);
    EXPECT_NEAR(oEaseInOutElastic(0.55f), 0.949f, 0.002f);
}

TEST(oEasing, ClampedFormStaysInUnitRange)
{
    EXPECT_LT(oApplyEasing(oSEase::InBack, 0.25f), 0.0f);
    EXPECT_EQ(oApplyEasingClamped(oSEase::InBack, 0.25f), 0.0f);
    float fMax = 0.0f;
    for (int i = 0; i <= 100; ++i)
        fMax = std::fmax(fMax, oApplyEasing(oSEase::OutElastic, i * 0.01f));
    EXPECT_GT(fMax, 1.0f);
    for (int k = 0; k < oSEase::Count; ++k)
        for (int i = 0; i <= 100; ++i)
        {
            const float f = oApplyEasingClamped(Kind(k), i * 0.01f);
            // ASSERT leaves the test at the first value out of range, which avoids up to 101
            // messages per kind.
            ASSERT_GE(f, 0.0f) << NameOf(k);
            ASSERT_LE(f, 1.0f) << NameOf(k);
        }
}

TEST(oEasing, NamedFunctionsMatchTheDispatch)
{
    EXPECT_EQ(oEaseOutBounce(0.3f), oApplyEasing(oSEase::OutBounce, 0.3f));
    EXPECT_EQ(oEaseInOutCirc(0.7f), oApplyEasing(oSEase::InOutCirc, 0.7f));
    EXPECT_EQ(oEaseInElastic(0.6f), oApplyEasing(oSEase::InElastic, 0.6f));
}

TEST(oEasing, LinearAndUnknownKindsReturnT)
{
    EXPECT_EQ(oApplyEasing(oSEase::Linear, -2.5f), -2.5f);
    EXPECT_EQ(oApplyEasing(oSEase::Linear, 7.0f), 7.0f);
    EXPECT_EQ(oApplyEasing(Kind(31), 0.4f), 0.4f);
    EXPECT_EQ(oApplyEasing(Kind(-3), 0.4f), 0.4f);
}

TEST(oEasing, HelperCurves)
{
    EXPECT_EQ(oStepSelect(3, 9, 0.5f), 3);
    EXPECT_EQ(oStepSelect(3, 9, 0.51f), 9);
    EXPECT_FLOAT_EQ(oDampedApproach(0.0f, 10.0f, 1.0f), 5.0f);
    EXPECT_EQ(oEaseCosine01(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(oEaseCosine01(0.5f), 0.5f);
    EXPECT_EQ(oEaseCosine01(1.0f), 1.0f);
}

TEST(oEasing, RemapCosineCarriesRangeAlongSCurve)
{
    EXPECT_FLOAT_EQ(oRemapCosine(2.0f, 2.0f, 4.0f, 10.0f, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(oRemapCosine(4.0f, 2.0f, 4.0f, 10.0f, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(oRemapCosine(3.0f, 2.0f, 4.0f, 10.0f, 20.0f), 15.0f);
    // Beyond either end the result holds the end value instead of turning back.
    EXPECT_FLOAT_EQ(oRemapCosine(5.0f, 2.0f, 4.0f, 10.0f, 20.0f), 20.0f);
    // 6 lies two range widths past the start, where an unlimited cosine would have come back round
    // to 10.
    EXPECT_FLOAT_EQ(oRemapCosine(6.0f, 2.0f, 4.0f, 10.0f, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(oRemapCosine(0.0f, 2.0f, 4.0f, 10.0f, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(oRemapCosine(2.0f, 2.0f, 2.0f, 10.0f, 20.0f), 10.0f); // empty range, no NaN
}

TEST(oEasing, RemapSineOutStaysWithinItsRange)
{
    EXPECT_FLOAT_EQ(oRemapSineOut(0.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_NEAR(oRemapSineOut(5.0f, 0.0f, 10.0f), 7.0710678f, 1e-5f);
    EXPECT_FLOAT_EQ(oRemapSineOut(10.0f, 0.0f, 10.0f), 10.0f);
    // 25 is 2.5 times the end, an angle of 225 degrees, whose sine without the limit would give
    // -7.07.
    EXPECT_FLOAT_EQ(oRemapSineOut(25.0f, 0.0f, 10.0f), 10.0f);
    EXPECT_FLOAT_EQ(oRemapSineOut(-5.0f, 0.0f, 10.0f), 0.0f);
}

TEST(oSEasedRange, DefaultsAndEvaluate)
{
    const oSEasedRange oDefault;
    EXPECT_EQ(oDefault.m_eKind, oSEase::Linear);
    EXPECT_EQ(oDefault.m_fFrom, 0.0f);
    EXPECT_EQ(oDefault.m_fTo, 0.0f);
    const oSEasedRange oRange{oSEase::OutQuad, 10.0f, 20.0f};
    // OutQuad(0.5) = 0.75, so the result is 10 + 0.75 * (20 - 10) = 17.5.
    EXPECT_FLOAT_EQ(oRange.Evaluate(0.5f), 17.5f);
    oSEasedRange2 oRange2;
    oRange2.m_oX = oRange;
    // The two axes share t but not the kind or the range. From may exceed To: 1 + 0.5 * (-1 - 1) =
    // 0.
    oRange2.m_oY = {oSEase::Linear, 1.0f, -1.0f};
    const oCVec2 v2 = oRange2.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(v2.m_fX, 17.5f);
    EXPECT_FLOAT_EQ(v2.m_fY, 0.0f);
}
