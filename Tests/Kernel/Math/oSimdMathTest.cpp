/*
 * Checks four-lane math against three references: the single-lane forms bit for bit, the C library
 * within a tolerance, and a scalar rerun of the random generator. ForEachQuad feeds sample lists
 * through the vector functions four values at a time and hands the lambda the matching inputs. The
 * random generator is process-wide state, so each test that draws from it seeds it first.
 */
#include "Kernel/Math/oSimdMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Raw bits tell +0 from -0 and let identical NaNs compare equal, which float comparison cannot do.
uint32_t Bits(float a_f)
{
    uint32_t u;
    std::memcpy(&u, &a_f, 4);
    return u;
}

// Distance in units of the last place between two finite floats.
int64_t Ulps(float a_fA, float a_fB)
{
    // Negative floats order backwards as integers, so they are mirrored below zero: both zeros map
    // to 0 and the smallest negative denormal to -1. Adjacent floats then differ by 1 even across
    // zero, and 64 bits keep the subtraction from overflowing.
    auto Key = [](float f) {
        const int64_t i = int32_t(Bits(f));
        return i < 0 ? int64_t(INT32_MIN) - i : i;
    };
    return std::llabs(Key(a_fA) - Key(a_fB));
}

// Both ends are included because the divisor is the count minus one, so a_iCount must be at least
// 2.
std::vector<float> Samples(float a_fLo, float a_fHi, int a_iCount)
{
    std::vector<float> v;
    for (int i = 0; i < a_iCount; ++i)
        v.push_back(a_fLo + (a_fHi - a_fLo) * float(i) / float(a_iCount - 1));
    return v;
}

// Scalar model of one lane. All four state words start from the same seed, each step shifts them
// down by one, and the newest word is the output; zero steps return the seed.
uint32_t XorShiftLane(uint32_t a_uSeed, int a_iSteps)
{
    uint32_t x = a_uSeed, y = a_uSeed, z = a_uSeed, w = a_uSeed;
    for (int i = 0; i < a_iSteps; ++i)
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
    }
    return w;
}

// A tail of fewer than four values is skipped. The pointer is valid only for the four inputs of
// the current call.
template<typename F>
void ForEachQuad(const std::vector<float>& a_vIn, F a_Fn)
{
    for (size_t i = 0; i + 3 < a_vIn.size(); i += 4)
        a_Fn(oSimdSet(a_vIn[i], a_vIn[i + 1], a_vIn[i + 2], a_vIn[i + 3]), &a_vIn[i]);
}
} // namespace

TEST(oSimdMath, FourLaneFormsMatchTheLaneForms)
{
    std::vector<float> vX = Samples(-100.0f, 100.0f, 4001);
    vX.insert(vX.end(), {-88.5f, 88.37f, 88.3762626f, -88.3762626f});
    // Negative samples make the logarithm NaN, so the lanes are compared as bits. A failing ASSERT
    // leaves only the lambda, and the walk goes on with the next quad.
    ForEachQuad(vX, [](oSimd4f v, const float* p) {
        const oSimd4f vExp = oSimdExp(v), vSin = oSimdSin(v), vCos = oSimdCos(v);
        const oSimd4f vLog = oSimdLog(v);
        oSimd4f vS, vC;
        oSimdSinCos(v, vS, vC);
        for (int i = 0; i < 4; ++i)
        {
            float fS, fC;
            oSimdLane::SinCos(p[i], fS, fC);
            ASSERT_EQ(Bits(oSimdLaneOf(vExp, i)), Bits(oSimdLane::Exp(p[i]))) << p[i];
            ASSERT_EQ(Bits(oSimdLaneOf(vLog, i)), Bits(oSimdLane::Log(p[i]))) << p[i];
            ASSERT_EQ(Bits(oSimdLaneOf(vSin, i)), Bits(fS)) << p[i];
            ASSERT_EQ(Bits(oSimdLaneOf(vCos, i)), Bits(fC)) << p[i];
            ASSERT_EQ(Bits(oSimdLaneOf(vS, i)), Bits(fS)) << p[i];
            ASSERT_EQ(Bits(oSimdLaneOf(vC, i)), Bits(fC)) << p[i];
        }
    });
}

TEST(oSimdMath, ExpAgreesWithLibraryWithinCephesAccuracy)
{
    // Between -87 and 88 the library result is a finite, normal float, so a distance in last
    // places is meaningful.
    ForEachQuad(Samples(-87.0f, 88.0f, 8000), [](oSimd4f v, const float* p) {
        const oSimd4f r = oSimdExp(v);
        for (int i = 0; i < 4; ++i)
            ASSERT_LE(Ulps(oSimdLaneOf(r, i), std::exp(p[i])), 3) << p[i];
    });
    const oSimd4f r = oSimdExp(oSimdSet(0.0f, 1.0f, -1.0f, 2.0f));
    EXPECT_EQ(oSimdLaneOf(r, 0), 1.0f);
    EXPECT_LE(Ulps(oSimdLaneOf(r, 1), 2.7182817f), 1);
}

TEST(oSimdMath, ExpSaturatesOutsideItsRangeAndKeepsNaN)
{
    const oSimd4f r = oSimdExp(oSimdSet(100.0f, -100.0f, NAN, 88.3762626647949f));
    EXPECT_EQ(oSimdLaneOf(r, 0), INFINITY);
    EXPECT_EQ(oSimdLaneOf(r, 1), 0.0f);
    EXPECT_TRUE(std::isnan(oSimdLaneOf(r, 2)));
    // The top of the range is finite, not an overflowed power of two.
    EXPECT_TRUE(std::isfinite(oSimdLaneOf(r, 3)));
    // The result is near 2.4e38, where an absolute tolerance would say nothing, so the ratio is
    // checked.
    EXPECT_NEAR(oSimdLaneOf(r, 3) / std::exp(88.3762626647949f), 1.0f, 1e-5f);
}

TEST(oSimdMath, LogAgreesWithLibraryWithinCephesAccuracy)
{
    std::vector<float> vX = Samples(1e-6f, 10.0f, 4000);
    const std::vector<float> vWide = Samples(10.0f, 1e30f, 400);
    vX.insert(vX.end(), vWide.begin(), vWide.end());
    ForEachQuad(vX, [](oSimd4f v, const float* p) {
        const oSimd4f r = oSimdLog(v);
        for (int i = 0; i < 4; ++i)
        {
            const float fRef = std::log(p[i]);
            // Near x = 1 the logarithm approaches zero and the last place shrinks with it, so an
            // absolute bound replaces the count of last places.
            if (std::fabs(fRef) < 1e-3f)
                ASSERT_NEAR(oSimdLaneOf(r, i), fRef, 1e-7f) << p[i];
            else
                ASSERT_LE(Ulps(oSimdLaneOf(r, i), fRef), 3) << p[i];
        }
    });
}

TEST(oSimdMath, LogOfNonPositiveLaneIsNaNAndLeavesOthers)
{
    const oSimd4f r = oSimdLog(oSimdSet(0.0f, 1.0f, -2.0f, 2.0f));
    // Zero gives the same all-ones NaN as a negative input, not minus infinity; the exact pattern
    // is checked, not just NaN.
    EXPECT_EQ(Bits(oSimdLaneOf(r, 0)), 0xFFFFFFFFu);
    EXPECT_EQ(oSimdLaneOf(r, 1), 0.0f);
    EXPECT_EQ(Bits(oSimdLaneOf(r, 2)), 0xFFFFFFFFu);
    EXPECT_NEAR(oSimdLaneOf(r, 3), 0.6931472f, 1e-7f);
    const oSimd4f q = oSimdLog(oSimdSet(INFINITY, NAN, 1e-40f, 1.0f));
    EXPECT_EQ(oSimdLaneOf(q, 0), INFINITY);
    EXPECT_TRUE(std::isnan(oSimdLaneOf(q, 1)));
    // The denormal input is raised to the smallest normal float, so the result is about -87.34 and
    // not the true logarithm of 1e-40.
    EXPECT_NEAR(oSimdLaneOf(q, 2), std::log(1.17549435e-38f), 1e-4f);
}

TEST(oSimdMath, SinCosAgreeWithLibraryAndHaveTheirSymmetry)
{
    ForEachQuad(Samples(-1000.0f, 1000.0f, 40000), [](oSimd4f v, const float* p) {
        oSimd4f vS, vC;
        oSimdSinCos(v, vS, vC);
        // The symmetry must hold exactly, not just within the tolerance used against the library.
        const oSimd4f vNeg = oSimdSet(-p[0], -p[1], -p[2], -p[3]);
        const oSimd4f vSN = oSimdSin(vNeg), vCN = oSimdCos(vNeg);
        for (int i = 0; i < 4; ++i)
        {
            // The reference is computed in double so that its own rounding does not use up the
            // tolerance.
            ASSERT_NEAR(oSimdLaneOf(vS, i), std::sin(double(p[i])), 2e-7) << p[i];
            ASSERT_NEAR(oSimdLaneOf(vC, i), std::cos(double(p[i])), 2e-7) << p[i];
            ASSERT_EQ(oSimdLaneOf(vSN, i), -oSimdLaneOf(vS, i)) << p[i];
            ASSERT_EQ(oSimdLaneOf(vCN, i), oSimdLaneOf(vC, i)) << p[i];
        }
    });
}

TEST(oSimdMath, InitialRandomStateFollowsXorShiftPerLane)
{
    const uint32_t auInit[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    // The generator is process-wide: restore the initial state first.
    oSimdSeedRandom(oSimdSetU(auInit[0], auInit[1], auInit[2], auInit[3]));
    const oSimd4u v1 = oSimdRandomBits();
    const oSimd4u v2 = oSimdRandomBits();
    for (int i = 0; i < 4; ++i)
    {
        // Each lane advances from its own seed alone; the lanes never mix.
        EXPECT_EQ(oSimdLaneOf(v1, i), XorShiftLane(auInit[i], 1));
        EXPECT_EQ(oSimdLaneOf(v2, i), XorShiftLane(auInit[i], 2));
    }
}

TEST(oSimdMath, SeededSequenceRepeats)
{
    const oSimd4u vSeed = oSimdSetU(1, 2, 3, 0xDEADBEEFu);
    oSimdSeedRandom(vSeed);
    std::vector<uint32_t> vFirst;
    // Every inner pass draws a new vector and keeps only lane k, so one sequence takes 40 draws.
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 4; ++k)
            vFirst.push_back(oSimdLaneOf(oSimdRandomBits(), k));
    oSimdSeedRandom(vSeed);
    std::vector<uint32_t> vSecond;
    for (int i = 0; i < 10; ++i)
        for (int k = 0; k < 4; ++k)
            vSecond.push_back(oSimdLaneOf(oSimdRandomBits(), k));
    EXPECT_EQ(vFirst, vSecond);
}

TEST(oSimdMath, RandomFloatsStayInTheirRanges)
{
    oSimdSeedRandom(oSimdSetU(5, 6, 7, 8));
    for (int n = 0; n < 2000; ++n)
    {
        const oSimd4f v01 = oSimdRandom01();
        const oSimd4f vScale = oSimdRandomScale(oSimdSet(2, -2, 0, 10));
        const oSimd4f vLerp = oSimdRandomLerp(oSimdSet(1, 5, -3, 0), oSimdSet(2, 4, -3, 1));
        const oSimd4f vDir = oSimdRandomDirection();
        for (int i = 0; i < 4; ++i)
        {
            ASSERT_GE(oSimdLaneOf(v01, i), 0.0f);
            ASSERT_LT(oSimdLaneOf(v01, i), 1.0f);
        }
        // The scale includes zero but not the limit: 2 gives [0, 2), and -2 gives values from 0
        // down toward -2.
        ASSERT_GE(oSimdLaneOf(vScale, 0), 0.0f);
        ASSERT_LT(oSimdLaneOf(vScale, 0), 2.0f);
        ASSERT_LE(oSimdLaneOf(vScale, 1), 0.0f);
        ASSERT_EQ(oSimdLaneOf(vScale, 2), 0.0f);
        ASSERT_GE(oSimdLaneOf(vLerp, 0), 1.0f);
        ASSERT_LT(oSimdLaneOf(vLerp, 0), 2.0f);
        // With the ends reversed the start is still the included one: 5 can occur, 4 cannot.
        ASSERT_LE(oSimdLaneOf(vLerp, 1), 5.0f);
        ASSERT_GT(oSimdLaneOf(vLerp, 1), 4.0f);
        ASSERT_EQ(oSimdLaneOf(vLerp, 2), -3.0f);
        // Only the first three lanes form the unit vector; the fourth is not part of the length
        // and is checked on its own.
        const float x = oSimdLaneOf(vDir, 0), y = oSimdLaneOf(vDir, 1), z = oSimdLaneOf(vDir, 2);
        ASSERT_NEAR(x * x + y * y + z * z, 1.0f, 1e-5f);
        ASSERT_GT(oSimdLaneOf(vDir, 3), -1.0f);
        ASSERT_LE(oSimdLaneOf(vDir, 3), 1.0f);
    }
}

TEST(oSimdMath, Random01TakesTheLowMantissaBits)
{
    oSimdSeedRandom(oSimdSetU(11, 22, 33, 44));
    const oSimd4u vBits = oSimdRandomBits();
    // Seeding again replays the same draw, so the floats below come from the bits in vBits.
    oSimdSeedRandom(oSimdSetU(11, 22, 33, 44));
    const oSimd4f v = oSimdRandom01();
    for (int i = 0; i < 4; ++i)
    {
        // The low 23 bits under the exponent of 1.0 give a float in [1, 2), and subtracting 1
        // moves it to [0, 1). Low bits 0x400000, for example, give 1.5 - 1 = 0.5.
        const uint32_t u = (oSimdLaneOf(vBits, i) & 0x7FFFFFu) | 0x3F800000u;
        float f;
        std::memcpy(&f, &u, 4);
        EXPECT_EQ(oSimdLaneOf(v, i), f - 1.0f);
    }
}

TEST(oSimdMath, MaskFromBools)
{
    // Any nonzero byte counts as true: 2 yields the same full mask as 1.
    const uint8_t au8[4] = {1, 0, 2, 0};
    const oSimd4u v = oSimdMaskFromBools(au8);
    EXPECT_EQ(oSimdLaneOf(v, 0), 0xFFFFFFFFu);
    EXPECT_EQ(oSimdLaneOf(v, 1), 0u);
    EXPECT_EQ(oSimdLaneOf(v, 2), 0xFFFFFFFFu);
    EXPECT_EQ(oSimdLaneOf(v, 3), 0u);
}
