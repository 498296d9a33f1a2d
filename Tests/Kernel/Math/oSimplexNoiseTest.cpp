#include "Kernel/Math/oSimplexNoise.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(oSimplexNoise, OriginIsZero)
{
    EXPECT_EQ(oSimplexNoise3(0.0f, 0.0f, 0.0f), 0.0f);
}

TEST(oSimplexNoise, IsPureAndNotConstant)
{
    EXPECT_EQ(oSimplexNoise3(1.3f, -2.7f, 0.4f), oSimplexNoise3(1.3f, -2.7f, 0.4f));
    float fMin = 1.0f, fMax = -1.0f;
    for (int i = 0; i < 200; ++i)
    {
        const float f = oSimplexNoise3(i * 0.173f, i * 0.311f, i * -0.057f);
        fMin = std::fmin(fMin, f);
        fMax = std::fmax(fMax, f);
    }
    EXPECT_LT(fMin, -0.3f);
    EXPECT_GT(fMax, 0.3f);
}

TEST(oSimplexNoise, StaysWithinUnitRangeEverywhere)
{
    uint32_t uState = 99;
    auto Next = [&] {
        uState = uState * 1664525u + 1013904223u;
        return float(int32_t(uState >> 8) - (1 << 23)) / 8192.0f; // about -1024..1024
    };
    for (int i = 0; i < 20000; ++i)
    {
        const float f = oSimplexNoise3(Next(), Next(), Next());
        ASSERT_TRUE(std::isfinite(f));
        ASSERT_LE(std::fabs(f), 1.05f);
    }
}

TEST(oSimplexNoise, ContinuousAcrossCellBoundariesAndNegativeCoordinates)
{
    // Walk lines that cross integer lattice planes and simplex faces, on both
    // sides of zero and past the 256 wrap of the table; neighbouring samples
    // must stay close.
    const float fStep = 1e-3f;
    struct
    {
        float x, y, z, dx, dy, dz;
    } aLines[] = {
        {-3.0f, 0.25f, 0.5f, 1, 0, 0},
        {0.1f, -2.5f, 0.7f, 0, 1, 0},
        {0.3f, 0.6f, -2.0f, 0, 0, 1},
        {-1.0f, -1.0f, -1.0f, 1, 1, 1},
        {253.5f, 254.2f, -258.1f, 1, 0.5f, -0.25f},
    };
    for (const auto& l : aLines)
    {
        float fPrev = oSimplexNoise3(l.x, l.y, l.z);
        for (int i = 1; i <= 5000; ++i)
        {
            const float t = i * fStep;
            const float f = oSimplexNoise3(l.x + l.dx * t, l.y + l.dy * t, l.z + l.dz * t);
            ASSERT_LT(std::fabs(f - fPrev), 0.05f) << "at step " << i << " of line from " << l.x;
            fPrev = f;
        }
    }
}

TEST(oSimplexNoise, NegativeHalfLiesInLowerCell)
{
    // Floor, not truncation: a field sampled on each side of -0.5 along a
    // line matches its neighbour, and values at -x differ from x.
    EXPECT_NE(oSimplexNoise3(-0.5f, 0.2f, 0.1f), oSimplexNoise3(0.5f, 0.2f, 0.1f));
    EXPECT_NEAR(oSimplexNoise3(-0.5f, 0.2f, 0.1f), oSimplexNoise3(-0.5001f, 0.2f, 0.1f), 0.01f);
}

TEST(oSimplexNoise, HugeCoordinatesDoNotFault)
{
    EXPECT_TRUE(std::isfinite(oSimplexNoise3(3.0e9f, -3.0e9f, 1.0e30f)));
    EXPECT_TRUE(std::isfinite(oSimplexNoise3(-1.0e38f, 0.0f, 0.0f)));
}
