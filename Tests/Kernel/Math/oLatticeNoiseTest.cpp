#include "Kernel/Math/oLatticeNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(oLatticeNoise, KnownLatticeValues)
{
    struct oSCase
    {
        const char* m_pszWhat;
        float m_fValue;
        float m_fExpected;
    };
    const oSCase aCases[] = {
        {"v(-1)", oLatticeHashValue(-1), 0.9001263f},
        {"v(0)", oLatticeHashValue(0), -0.2817910f},
        {"v(1)", oLatticeHashValue(1), -0.2263730f},
        {"N(0)", oLatticeNoise(0), 0.5051488f},
        {"N(1)", oLatticeNoise(1), -0.3613476f},
        {"N(-1)", oLatticeNoise(-1), 0.0560381f},
        {"smooth(0)", oSmoothNoise(0.0f), 0.5051488f},
        {"smooth(1)", oSmoothNoise(1.0f), -0.3613476f},
        // Truncation toward zero: -0.25 lies in the cell of 0 with a weight
        // from -0.25, so between N(0) and N(1), not N(-1) and N(0).
        {"smooth(-0.25)", oSmoothNoise(-0.25f), 0.3782533f},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pszWhat);
        EXPECT_NEAR(r.m_fValue, r.m_fExpected, 1e-6f);
    }
}

TEST(oLatticeNoise, SmoothNoiseIsContinuousBoundedAndHitsTheLatticeAtIntegers)
{
    EXPECT_NE(oSmoothNoise(-0.999f), oSmoothNoise(-1.0f));
    for (std::int32_t n : {-1000, -7, -1, 0, 1, 2, 13, 50, 131, 99999})
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(oSmoothNoise(static_cast<float>(n)), oLatticeNoise(n));
    }
    // Continuous for x >= 0 (below 0 the truncation toward zero mirrors the
    // weight, so the value jumps at the negative integers, as stored data
    // expects).
    float fPrevious = oSmoothNoise(0.0f);
    for (int i = 1; i <= 4000; ++i)
    {
        const float f = oSmoothNoise(i * 0.01f);
        ASSERT_GT(f, -2.5f);
        ASSERT_LE(f, 2.5f);
        // The lattice values differ by at most 5 and the cosine's slope is
        // at most pi/2 per cell.
        ASSERT_LT(std::fabs(f - fPrevious), 5.0f * 1.5708f * 0.01f + 1e-4f) << i;
        fPrevious = f;
    }
}

TEST(oLatticeNoise, CoordinatesBeyondTheIndexRangeWrapAndNonFiniteReadsAsZero)
{
    // Floats this large are whole numbers: the lattice is periodic with
    // period 2^32, so they read as their remainder (a plain cast would give
    // the same index, the lowest one, for all of them).
    EXPECT_EQ(oSmoothNoise(4294967808.0f), oLatticeNoise(512));
    EXPECT_EQ(oSmoothNoise(3.0e9f), oLatticeNoise(static_cast<std::int32_t>(3000000000ll - 4294967296ll)));
    EXPECT_EQ(oSmoothNoise(-3.0e9f), oLatticeNoise(1294967296));
    EXPECT_EQ(oSmoothNoise(-2147483648.0f), oLatticeNoise(std::numeric_limits<std::int32_t>::min()));
    EXPECT_EQ(oSmoothNoise(2147483648.0f), oLatticeNoise(std::numeric_limits<std::int32_t>::min()));
    for (const float fLarge : {1.5e10f, -7.25e12f, 1e30f})
    {
        SCOPED_TRACE(fLarge);
        const double dRemainder = std::fmod(static_cast<double>(fLarge), 4294967296.0);
        EXPECT_EQ(oSmoothNoise(fLarge), oLatticeNoise(static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                            static_cast<std::int64_t>(dRemainder)))));
    }
    EXPECT_EQ(oSmoothNoise(std::numeric_limits<float>::infinity()), oLatticeNoise(0));
    EXPECT_EQ(oSmoothNoise(-std::numeric_limits<float>::infinity()), oLatticeNoise(0));
    EXPECT_EQ(oSmoothNoise(std::numeric_limits<float>::quiet_NaN()), oLatticeNoise(0));
}
