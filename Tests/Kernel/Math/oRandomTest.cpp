/*
 * Checks a linear congruential generator that steps a 32-bit state by s * 214013 + 2531011 and
 * draws a 15-bit value from the bits above the low 16 of the new state. Some routines take the
 * caller's state by reference, while oSRand and oRand share a state kept per thread. Most
 * expectations start from tiny seeds, so a changed constant, shift or step count shows up at once.
 */
#include "Kernel/Math/oRandom.h"

#include <gtest/gtest.h>

#include <thread>

TEST(oRandom, StepFromZeroGivesKnownStateAndDraw)
{
    uint32_t uState = 0;
    EXPECT_EQ(oRandomNext(uState), 2531011u);
    EXPECT_EQ(uState, 2531011u);
    uState = 0;
    // 2531011 / 65536 is 38.6, so the draw is 38.
    EXPECT_EQ(oRandomDraw(uState), 38);
}

TEST(oRandom, EngineRandMatchesTheOriginalRunTimeSequence)
{
    // The original run time's rand from its default seed 1.
    oSRand(1);
    const int32_t aiExpected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int32_t iExpected : aiExpected)
        EXPECT_EQ(oRand(), iExpected);
    oSRand(0);
    EXPECT_EQ(oRand(), 38);
}

TEST(oRandom, EngineRandStateIsPerThread)
{
    oSRand(1);
    int32_t iOther = -1;
    std::thread oThread([&] {
        oSRand(999);
        oRand();
        iOther = oRand();
    });
    oThread.join();
    EXPECT_EQ(oRand(), 41); // untouched by the other thread's seeding
    // The expected value is rebuilt with an explicit state: seed 999, one draw dropped, the second
    // compared, just as the thread did.
    uint32_t uState = 999;
    oRandomDraw(uState);
    EXPECT_EQ(iOther, oRandomDraw(uState));
}

TEST(oRandom, FreshThreadStartsFromSeedOne)
{
    int32_t iFirst = -1;
    std::thread oThread([&] { iFirst = oRand(); });
    oThread.join();
    EXPECT_EQ(iFirst, 41);
}

TEST(oRandom, DrawsStayInTheirRanges)
{
    uint32_t uState = 7;
    for (int i = 0; i < 5000; ++i)
    {
        const float fSigned = oRandomSigned(uState);
        ASSERT_GE(fSigned, -1.0f);
        ASSERT_LE(fSigned, 1.0f);
        const float fSym = oRandomFloatSymmetric(uState, 2.5f);
        ASSERT_GE(fSym, -2.5f);
        ASSERT_LE(fSym, 2.5f);
        const int32_t iRange = oRandomIntRange(uState, -3, 4);
        ASSERT_GE(iRange, -3);
        ASSERT_LE(iRange, 4);
        const int32_t iUpTo = oRandomIntUpTo(uState, 6);
        ASSERT_GE(iUpTo, 0);
        ASSERT_LE(iUpTo, 6);
    }
}

TEST(oRandom, DrawFormulasUseTheFifteenBitValue)
{
    // Each routine advances the state once and uses r of the new state.
    uint32_t uState = 0; // next r is 38
    EXPECT_FLOAT_EQ(oRandomSigned(uState), 38.0f * (1.0f / 32767.0f) * 2.0f - 1.0f);
    uState = 0;
    // Both ends are inclusive, so the span is 14 - 10 + 1 = 5 and the result is 10 + 3 = 13.
    EXPECT_EQ(oRandomIntRange(uState, 10, 14), 10 + 38 % 5);
    uState = 0;
    EXPECT_EQ(oRandomIntUpTo(uState, 9), 38 % 10);
    uState = 0;
    EXPECT_FALSE(oRandomBool(uState)); // 38 is even
    uState = 1;                         // next r is 41
    EXPECT_TRUE(oRandomBool(uState));
    EXPECT_EQ(uState, 1u * 214013u + 2531011u);
}

TEST(oRandom, IntRangeWithEqualEndsReturnsThatEnd)
{
    uint32_t uState = 123;
    // The span is 1 here, and any draw modulo 1 is 0.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(oRandomIntRange(uState, 17, 17), 17);
}

TEST(oRandom, UnitValueCoversBothEnds)
{
    EXPECT_EQ(oRandomUnitFromDraw(0), 0.0f);
    // The top end is reachable, so scaling this value to an index needs care at exactly 1.
    EXPECT_EQ(oRandomUnitFromDraw(oRAND_MAX), 1.0f);
}
