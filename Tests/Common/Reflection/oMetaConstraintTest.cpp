/*
 * Runs minimum, maximum and clamp constraints over sample floats, unsigned integers and small
 * vectors, and compares the resulting values and description texts. A value goes through oApplied,
 * which lets the constraint change a local copy in place and hands that copy back. Descriptions go
 * through oDescribed, which starts the text with a prefix so that appending can be told from
 * overwriting. The tests share no state, as each builds its own constraints.
 */
#include "TestMetaMembers.h"

#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMaxMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oCVariant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The value is taken by copy and the variant points at that copy, so Apply writes into a_tValue
// and the caller's argument stays as it was. Apply has to answer true even when it changes
// nothing, which also covers values already in bounds and NaN.
template<class T>
T oApplied(oIMetaConstraint& a_rConstraint, T a_tValue)
{
    oCVariant oValue(&a_tValue, nullptr);
    EXPECT_TRUE(a_rConstraint.Apply(oValue));
    return a_tValue;
}

std::string oDescribed(const oIMetaConstraint& a_rConstraint, const char* a_szPrefix = "")
{
    oCTString<char> sText(a_szPrefix);
    a_rConstraint.Describe(sText);
    return oTestText(sText);
}
} // namespace

TEST(oMetaConstraint, FloatMinimumAndMaximumBringValuesIntoBounds)
{
    oCTMinMetaConstraint<float> oMin(0.0f);
    oCTMaxMetaConstraint<float> oMax(10.0f);
    const struct
    {
        // Each input runs through both constraints separately, not in a chain: -2 becomes 0 under
        // the minimum but stays -2 under the maximum, and 12 stays 12 under the minimum but
        // becomes 10 under the maximum.
        float m_fIn, m_fMin, m_fMax;
    } aCases[] = {{-2.0f, 0.0f, -2.0f}, {3.0f, 3.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {12.0f, 12.0f, 10.0f}};
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(oApplied(oMin, rCase.m_fIn), rCase.m_fMin) << rCase.m_fIn;
        EXPECT_EQ(oApplied(oMax, rCase.m_fIn), rCase.m_fMax) << rCase.m_fIn;
    }
    // Comparisons with NaN are false, so neither bound replaces it. The result is tested with
    // isnan because NaN is not equal to itself and EXPECT_EQ would fail.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(oApplied(oMin, fNaN)));
    EXPECT_TRUE(std::isnan(oApplied(oMax, fNaN)));
}

TEST(oMetaConstraint, FloatClampKeepsTheRangeAndLetsNaNThrough)
{
    oCTClampMetaConstraint<float> oClamp(0.0f, 1.0f);
    const float aIn[] = {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f, 7.0f};
    const float aOut[] = {0.0f, 0.0f, 0.0f, 0.3f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < std::size(aIn); ++i)
        EXPECT_EQ(oApplied(oClamp, aIn[i]), aOut[i]) << aIn[i];
    EXPECT_TRUE(std::isnan(oApplied(oClamp, std::numeric_limits<float>::quiet_NaN())));
}

TEST(oMetaConstraint, UnsignedClampIncludingCrossedBounds)
{
    oCTClampMetaConstraint<unsigned int> oClamp(2u, 5u);
    const unsigned int aIn[] = {0u, 2u, 3u, 5u, 9u};
    const unsigned int aOut[] = {2u, 2u, 3u, 5u, 5u};
    for (std::size_t i = 0; i < std::size(aIn); ++i)
        EXPECT_EQ(oApplied(oClamp, aIn[i]), aOut[i]) << aIn[i];
    // With the bounds crossed, the lower one is tested first and at most one replacement is made.
    // 3 is below 5 and becomes 5, which is not then cut to 2; 6 is not below 5 but is above 2, so
    // it becomes 2.
    oCTClampMetaConstraint<unsigned int> oCrossed(5u, 2u);
    EXPECT_EQ(oApplied(oCrossed, 3u), 5u);
    EXPECT_EQ(oApplied(oCrossed, 6u), 2u);
}

TEST(oMetaConstraint, UnsignedBoundsCompareUnsigned)
{
    oCTMinMetaConstraint<unsigned int> oMin(1u);
    EXPECT_EQ(oApplied(oMin, 0u), 1u);
    EXPECT_EQ(oApplied(oMin, 4u), 4u);
    // Read as signed, 0x80000000 is negative and would be raised to 1. It has to pass through
    // unchanged.
    EXPECT_EQ(oApplied(oMin, 0x80000000u), 0x80000000u);
    oCTMaxMetaConstraint<unsigned int> oMax(8u);
    // Read as signed this is -1, which would slip under the maximum of 8.
    EXPECT_EQ(oApplied(oMax, 0xFFFFFFFFu), 8u);
}

TEST(oMetaConstraint, VectorMinimumReplacesOnlyWhenEveryComponentIsBelow)
{
    oCTMinMetaConstraint<oCVec3> oMin(oCVec3(0.0f, 0.0f, 0.0f));
    const oCVec3 oAllBelow = oApplied(oMin, oCVec3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(oAllBelow.m_fX, 0.0f);
    EXPECT_EQ(oAllBelow.m_fZ, 0.0f);
    // The vector is replaced as a whole or not at all. Y is 5 and not below 0, so X and Z keep
    // their -1 although both lie under the bound; a minimum taken per component would give (0, 5,
    // 0).
    const oCVec3 oSomeBelow = oApplied(oMin, oCVec3(-1.0f, 5.0f, -1.0f));
    EXPECT_EQ(oSomeBelow.m_fX, -1.0f);
    EXPECT_EQ(oSomeBelow.m_fY, 5.0f);

    oCTMinMetaConstraint<oCUInt2> oPairMin(oCUInt2(1u, 1u));
    const oCUInt2 oBoth = oApplied(oPairMin, oCUInt2(0u, 0u));
    EXPECT_EQ(oBoth.m_uX, 1u);
    EXPECT_EQ(oBoth.m_uY, 1u);
    // The same rule for integer pairs: 3 is not below 1, so the 0 beside it stays.
    const oCUInt2 oOne = oApplied(oPairMin, oCUInt2(0u, 3u));
    EXPECT_EQ(oOne.m_uX, 0u);
    EXPECT_EQ(oOne.m_uY, 3u);
}

TEST(oMetaConstraint, DescriptionsAppendToTheCallersText)
{
    EXPECT_EQ(oDescribed(oCTMinMetaConstraint<float>(0.0f)), "minimum 0");
    EXPECT_EQ(oDescribed(oCTMinMetaConstraint<float>(0.25f), "Radius: "), "Radius: minimum 0.25");
    EXPECT_EQ(oDescribed(oCTMaxMetaConstraint<float>(0.5f)), "maximum 0.5");
    // 4000000000 does not fit a signed 32-bit integer, so a signed conversion would print a
    // negative number here.
    EXPECT_EQ(oDescribed(oCTMaxMetaConstraint<unsigned int>(4000000000u)), "maximum 4000000000");
    EXPECT_EQ(oDescribed(oCTClampMetaConstraint<unsigned int>(1u, 8u)), "clamp to range [1..8]");
    EXPECT_EQ(oDescribed(oCTClampMetaConstraint<float>(0.0f, 1.5f)), "clamp to range [0..1.5]");
    // The separator depends on the vector type: bars for oCVec3, a comma for oCUInt2.
    EXPECT_EQ(oDescribed(oCTMinMetaConstraint<oCVec3>(oCVec3(0.0f, 0.0f, 0.0f))), "minimum [0|0|0]");
    EXPECT_EQ(oDescribed(oCTMinMetaConstraint<oCUInt2>(oCUInt2(1u, 1u))), "minimum [1,1]");
}

TEST(oMetaConstraint, EveryConstraintAccepts)
{
    // Accepts does not test the value against the bounds: -100 is accepted by a minimum of 0, and
    // a null pointer is accepted too. Bounds take effect through Apply.
    float fValue = -100.0f;
    EXPECT_TRUE(oCTMinMetaConstraint<float>(0.0f).Accepts(&fValue));
    EXPECT_TRUE(oCTClampMetaConstraint<unsigned int>(0u, 1u).Accepts(nullptr));
}
