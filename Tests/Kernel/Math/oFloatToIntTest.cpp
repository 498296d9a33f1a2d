/*
 * Checks that float to integer conversions, and the integer rectangle operations, stop at the ends
 * of the integer range instead of wrapping. The truncating conversions cut toward zero, NaN gives
 * 0, and negative values become 0 in the unsigned form. Rectangles hold a position and a size, so
 * a far edge can exceed the range even when all four stored values fit.
 */
#include "Kernel/Math/oFloatToInt.h"

#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oCInt2.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oScalarHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Values from files and from arithmetic may lie outside the integer range:
// the conversions saturate (NaN gives 0) instead of being undefined.
TEST(oFloatToInt, ConversionsSaturate)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // 3e9 tells the two forms apart: it is too large for the signed type but fits the unsigned
    // one.
    const struct
    {
        float m_f;
        int32_t m_iSigned;
        uint32_t m_uUnsigned;
    } aCases[] = {
        {2.9f, 2, 2},
        {-2.9f, -2, 0},
        {3e9f, INT32_MAX, 3000000000u},
        {-3e9f, INT32_MIN, 0},
        {5e9f, INT32_MAX, UINT32_MAX},
        {-2147483648.0f, INT32_MIN, 0},
        {fInf, INT32_MAX, UINT32_MAX},
        {-fInf, INT32_MIN, 0},
        {fNaN, 0, 0},
    };
    for (const auto& oCase : aCases)
    {
        EXPECT_EQ(oTruncateToInt32(oCase.m_f), oCase.m_iSigned) << oCase.m_f;
        EXPECT_EQ(oTruncateToUInt32(oCase.m_f), oCase.m_uUnsigned) << oCase.m_f;
    }
    EXPECT_EQ(oRoundHalfDown(3e9f), INT32_MAX);
    EXPECT_EQ(oRoundHalfDown(-3e9f), INT32_MIN);
    EXPECT_EQ(oRoundHalfDown(2.6f), 3);
    EXPECT_EQ(oCInt2::FromVec2(oCVec2(1e20f, -1e20f)), oCInt2(INT32_MAX, INT32_MIN));
    EXPECT_EQ(oCUInt2::FromVec2(oCVec2(1e20f, -5.0f)), oCUInt2(UINT32_MAX, 0));
}

TEST(oFloatToInt, IntegerRectanglesOfLargeStoredValuesSaturate)
{
    // The right edge, INT32_MAX - 10 + INT32_MAX, does not fit in 32 bits, nor does the union's
    // width from INT32_MIN to INT32_MAX.
    const oCIntRect rFar(INT32_MAX - 10, INT32_MAX - 10, INT32_MAX, INT32_MAX);
    const oCIntRect rNear(INT32_MIN, INT32_MIN, 100, 100);
    const oCIntRect rUnion = oCIntRect::Union(rFar, rNear);
    EXPECT_EQ(rUnion, oCIntRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));

    oCIntRect rOut(7, 7, 7, 7);
    // rFar's right edge counts as INT32_MAX, so starting from INT32_MAX - 5 a width of 5 is left.
    EXPECT_TRUE(oCIntRect::Intersect(rFar, oCIntRect(INT32_MAX - 5, 0, 5, INT32_MAX), rOut));
    EXPECT_EQ(rOut, oCIntRect(INT32_MAX - 5, INT32_MAX - 10, 5, 10));

    const oCIntRect rLerp = oCIntRect::Lerp(oCIntRect(0, 0, 0, 0), rFar, 2.0f);
    EXPECT_EQ(rLerp, oCIntRect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX));
    EXPECT_EQ(oCIntRect::FromFloatRect(oCFloatRect(1e10f, -1e10f, 1.5f, std::numeric_limits<float>::quiet_NaN())), oCIntRect(INT32_MAX, INT32_MIN, 1, 0));

    // Deflating moves the position by 10 and cuts the size by 20: 40 becomes 20, while INT32_MAX
    // and INT32_MIN cannot move further and stay.
    oCIntRect rDeflated(INT32_MAX, 0, INT32_MIN, 40);
    rDeflated.Deflate10();
    EXPECT_EQ(rDeflated, oCIntRect(INT32_MAX, 10, INT32_MIN, 20));
}
