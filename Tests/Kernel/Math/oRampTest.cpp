/*
 * Covers piecewise linear ramps over float, colour and two-component values. Changing the keys or
 * the range makes the ramp select an evaluation routine from its key count, whether its values are
 * all equal, and whether a range is set; Evaluate then runs that routine. Tests therefore compare
 * the selected function pointer as well as the results. Loading replaces the keys, sorts them and
 * selects again, also after a failure, so that a routine is not left expecting keys that are gone.
 * EvaluateMany must match Evaluate bit for bit.
 */
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oCVec2Ramp.h"
#include "Kernel/Math/oRandom.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Adds the pairs one by one through SetKey, so they may come in any order and a repeated x
// replaces the earlier value. The evaluator is already chosen for the finished key set when the
// ramp is returned.
oCFloatRamp MakeRamp(std::initializer_list<std::pair<float, float>> a_Keys)
{
    oCFloatRamp oRamp;
    for (const auto& k : a_Keys)
        oRamp.SetKey(k.first, k.second);
    return oRamp;
}
} // namespace

TEST(oRamp, EmptyRampsGiveTheirEmptyValue)
{
    EXPECT_EQ(oCFloatRamp().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(oCColorRamp().Evaluate(-1.0f), oCColor(1, 1, 1, 1));
    EXPECT_TRUE(oCVec2Ramp().Evaluate(0.5f) == oCVec2(0, 0));
    const oCFloatRamp oRamp;
    // Without SetRange the range is the whole span of finite floats, which counts as no range set.
    EXPECT_EQ(oRamp.GetXMin(), -FLT_MAX);
    EXPECT_EQ(oRamp.GetXMax(), FLT_MAX);
    EXPECT_TRUE(oRamp.GetEvaluator() == &oCTRamp<float>::EvaluateEmpty);
}

TEST(oRamp, SingleOrFlatRampIsConstantEverywhere)
{
    oCFloatRamp oRamp = MakeRamp({{0.5f, 7.0f}});
    EXPECT_EQ(oRamp.Evaluate(-100.0f), 7.0f);
    EXPECT_EQ(oRamp.Evaluate(100.0f), 7.0f);
    oRamp = MakeRamp({{0, 3}, {1, 3}, {2, 3}, {5, 3}});
    // Four keys would normally take the many-keys routine; equal values win over the key count.
    EXPECT_TRUE(oRamp.GetEvaluator() == &oCTRamp<float>::EvaluateConstant);
    EXPECT_EQ(oRamp.Evaluate(4.0f), 3.0f);
}

TEST(oRamp, EvaluatorTableByKeyCountAndRange)
{
    struct
    {
        std::initializer_list<std::pair<float, float>> keys;
        bool bRange;
        oCTRamp<float>::Evaluator expected;
    } aCases[] = {
        {{{0, 0}, {1, 10}}, false, &oCTRamp<float>::EvaluateTwoKeys},
        {{{0, 0}, {1, 10}}, true, &oCTRamp<float>::EvaluateTwoKeysInRange},
        {{{0, 0}, {0.5f, 5}, {1, 10}}, false, &oCTRamp<float>::EvaluateThreeKeys},
        {{{0, 0}, {0.5f, 5}, {1, 10}}, true, &oCTRamp<float>::EvaluateThreeKeysInRange},
        {{{0, 0}, {0.25f, 1}, {0.5f, 5}, {1, 10}}, false, &oCTRamp<float>::EvaluateManyKeys},
        {{{0, 0}, {0.25f, 1}, {0.5f, 5}, {1, 10}}, true, &oCTRamp<float>::EvaluateManyKeysInRange},
    };
    for (const auto& c : aCases)
    {
        oCFloatRamp oRamp = MakeRamp(c.keys);
        if (c.bRange)
            oRamp.SetRange(0.0f, 1.0f);
        EXPECT_TRUE(oRamp.GetEvaluator() == c.expected) << c.keys.size() << " keys, range " << c.bRange;
    }
}

TEST(oRamp, ClampedTwoKeysAndInRangeExtension)
{
    oCFloatRamp oRamp = MakeRamp({{0, 0}, {1, 10}});
    EXPECT_EQ(oRamp.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(oRamp.Evaluate(0.25f), 2.5f);
    EXPECT_EQ(oRamp.Evaluate(2.0f), 10.0f);
    oRamp.SetRange(0.0f, 1.0f);
    // The in-range form does not clamp: the slope of 10 simply continues, so x = 2 gives 20 where
    // the clamped form gave 10.
    EXPECT_FLOAT_EQ(oRamp.Evaluate(2.0f), 20.0f);
}

TEST(oRamp, AllFormsAgreeInsideTheKeys)
{
    // Three keys and five keys, to reach both the three-key and the many-key routines. They share
    // the end points and the middle key, so the checks after the loop hold for both sets.
    const std::initializer_list<std::pair<float, float>> aSets[] = {
        {{0, 0}, {0.5f, 8}, {1, 2}},
        {{0, 0}, {0.2f, 4}, {0.5f, 8}, {0.9f, -1}, {1, 2}},
    };
    for (const auto& keys : aSets)
    {
        const oCFloatRamp oClamped = MakeRamp(keys);
        oCFloatRamp oInRange = MakeRamp(keys);
        oInRange.SetRange(0.0f, 1.0f);
        for (int i = 0; i <= 100; ++i)
        {
            const float x = i * 0.01f;
            // Inside the keys the choice of routine must not be visible. Only rounding may differ,
            // as the two forms need not compute in the same order.
            ASSERT_NEAR(oClamped.Evaluate(x), oInRange.Evaluate(x), 1e-5f) << x;
        }
        EXPECT_EQ(oClamped.Evaluate(0.5f), 8.0f);
        EXPECT_EQ(oInRange.Evaluate(0.5f), 8.0f);
        EXPECT_EQ(oClamped.Evaluate(-5.0f), 0.0f);
        EXPECT_EQ(oClamped.Evaluate(5.0f), 2.0f);
    }
    const oCFloatRamp oThree = MakeRamp({{0, 0}, {0.5f, 8}, {1, 2}});
    // Halfway between the keys (0.5, 8) and (1, 2), so the result is (8 + 2) / 2 = 5.
    EXPECT_FLOAT_EQ(oThree.Evaluate(0.75f), 5.0f);
}

TEST(oRamp, InRangeManyKeysHoldsLastValueAboveTheKeys)
{
    oCFloatRamp oRamp = MakeRamp({{0, 0}, {0.25f, 1}, {0.5f, 5}, {1, 10}});
    oRamp.SetRange(0.0f, 1.0f);
    // The many-keys form differs from the two-key form here: above the last key it keeps the value
    // 10 and does not extend the segment.
    EXPECT_EQ(oRamp.Evaluate(3.0f), 10.0f);
    // The first segment rises by 1 over 0.25, a slope of 4, so x = -0.25 gives -1.
    EXPECT_FLOAT_EQ(oRamp.Evaluate(-0.25f), -1.0f); // first segment extended
}

TEST(oRamp, SetKeyReplacesOrInsertsInOrder)
{
    // Given out of order so that insertion at the front, at the end and between keys all occur.
    oCFloatRamp oRamp = MakeRamp({{1, 1}, {0, 0}, {0.5f, 5}, {0.75f, 7}, {0.25f, 2}});
    ASSERT_EQ(oRamp.GetKeyCount(), 5u);
    for (uint32_t i = 1; i < oRamp.GetKeyCount(); ++i)
        EXPECT_LT(oRamp.GetKey(i - 1).m_fX, oRamp.GetKey(i).m_fX);
    // The x already exists, so the value is overwritten and the count stays at five. Two keys at
    // one x would leave a segment of zero width.
    oRamp.SetKey(0.5f, 9.0f);
    EXPECT_EQ(oRamp.GetKeyCount(), 5u);
    EXPECT_EQ(oRamp.FindKey(0.5f)->m_Value, 9.0f);
    EXPECT_TRUE(oRamp.HasKey(0.25f));
    EXPECT_FALSE(oRamp.HasKey(0.3f));
    EXPECT_EQ(oRamp.GetMaxValue(), 9.0f);
    // With no keys the search for the maximum returns its starting value, the lowest finite float.
    EXPECT_EQ(oCFloatRamp().GetMaxValue(), -FLT_MAX);
}

TEST(oRamp, RemoveAndClearReselectTheEvaluator)
{
    oCFloatRamp oRamp = MakeRamp({{0, 4}});
    oRamp.RemoveKey(1.0f); // absent: nothing removed
    EXPECT_EQ(oRamp.GetKeyCount(), 1u);
    oRamp.RemoveKey(0.0f);
    // Removing the last key must bring back the empty routine; the constant one needs a key to
    // read its value from.
    EXPECT_EQ(oRamp.Evaluate(0.0f), 0.0f);
    oRamp = MakeRamp({{0, 0}, {1, 10}});
    oRamp.SetRange(0.0f, 1.0f);
    oRamp.Clear();
    EXPECT_EQ(oRamp.GetKeyCount(), 0u);
    // Clear drops the keys but keeps the range, so the upper limit is still 1.
    EXPECT_EQ(oRamp.GetXMax(), 1.0f);
    oRamp.SetKey(0.0f, 0.0f);
    oRamp.SetKey(1.0f, 10.0f);
    EXPECT_FLOAT_EQ(oRamp.Evaluate(2.0f), 20.0f); // the kept range selects the in-range form
}

TEST(oRamp, FindKeyNearPicksTheNearerKeyWithinTolerance)
{
    // Keys at 0 and 1 with a tolerance of 0.1: the cases lie near either key, midway between them,
    // and just inside or outside the tolerance beyond both ends.
    const oCFloatRamp oRamp = MakeRamp({{0, 0}, {1, 1}});
    struct
    {
        float x;
        bool bFound;
        float fKey;
    } aCases[] = {{0.05f, true, 0.0f}, {0.5f, false, 0}, {0.95f, true, 1.0f}, {1.08f, true, 1.0f},
                  {1.2f, false, 0},    {-0.05f, true, 0}, {-0.2f, false, 0}};
    for (const auto& c : aCases)
    {
        // Starts at a value that is no key, so a search that reports success without storing the
        // key is noticed.
        float fKey = -7.0f;
        EXPECT_EQ(oRamp.FindKeyNear(c.x, 0.1f, &fKey), c.bFound) << c.x;
        if (c.bFound)
        {
            EXPECT_EQ(fKey, c.fKey) << c.x;
        }
    }
    const oCFloatRamp oOne = MakeRamp({{2, 0}});
    // A single key has no neighbour to compare with, so it is tested by its distance alone. The
    // output pointer may be left out.
    EXPECT_TRUE(oOne.FindKeyNear(2.1f, 0.1f));
    EXPECT_FALSE(oOne.FindKeyNear(2.2f, 0.1f));
    EXPECT_FALSE(oCFloatRamp().FindKeyNear(0.0f, 1.0f));
}

TEST(oRamp, ColourAndVec2RampsInterpolatePerComponent)
{
    oCColorRamp oColors;
    oColors.SetKey(0.0f, oCColor(0, 0, 0, 0));
    oColors.SetKey(1.0f, oCColor(1, 0.5f, 0, 1));
    const oCColor c = oColors.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(c.m_fR, 0.5f);
    EXPECT_FLOAT_EQ(c.m_fG, 0.25f);
    EXPECT_FLOAT_EQ(c.m_fA, 0.5f);
    oCVec2Ramp oVecs;
    oVecs.SetKey(0.0f, oCVec2(0, 4));
    oVecs.SetKey(2.0f, oCVec2(2, -4));
    EXPECT_TRUE(oVecs.Evaluate(1.0f) == oCVec2(1, 0));
    // The maximum is taken per component: 2 comes from the second key and 4 from the first, so the
    // result is not the value of any one key.
    EXPECT_TRUE(oVecs.GetMaxValue() == oCVec2(2, 4));
}

TEST(oRamp, EvaluateRandomNeverSamplesOne)
{
    // Each value equals its x, so the result shows directly which x was drawn.
    oCFloatRamp oRamp = MakeRamp({{0, 0}, {1, 1}});
    // A fixed seed makes the 3000 draws the same on each run.
    oSRand(5);
    for (int i = 0; i < 3000; ++i)
    {
        const float f = oRamp.EvaluateRandom();
        ASSERT_GE(f, 0.0f);
        // The drawn x stops at 0.999; the small addition allows for rounding in the interpolation.
        ASSERT_LE(f, 0.999f + 1e-6f);
    }
}

TEST(oRamp, CopyKeepsIndependentKeys)
{
    oCFloatRamp oRamp = MakeRamp({{0, 0}, {1, 10}});
    oCFloatRamp oCopy = oRamp;
    oRamp.SetKey(1.0f, 20.0f);
    // The original now gives 20 at x = 1. The copy still gives 10, so it owns its keys, and its
    // routine works on them rather than on those of the original.
    EXPECT_EQ(oCopy.Evaluate(1.0f), 10.0f);
    EXPECT_TRUE(oCopy.GetEvaluator() == &oCTRamp<float>::EvaluateTwoKeys);
}

TEST(oRamp, CurrentFormRoundTrips)
{
    oCColorRamp oRamp;
    oRamp.SetRange(0.0f, 1.0f);
    oRamp.SetKey(0.0f, oCColor(1, 0, 0, 1));
    oRamp.SetKey(1.0f, oCColor(0, 0, 1, 0.5f));
    oCTapeSerializer oTape;
    ASSERT_TRUE(oRamp.Serialize(oTape));
    // word, x min, x max, count, then x and four channels per key
    ASSERT_EQ(oTape.m_vTape.size(), 4u + 2u * 5u);
    // The fourth item is the number of keys, stored under the key that vectors use for their
    // length.
    EXPECT_EQ(oTape.m_vTape[3].m_sKey, "Vector.Length");
    oTape.StartReading();
    oCColorRamp oLoaded;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.GetKeyCount(), 2u);
    EXPECT_EQ(oLoaded.GetXMax(), 1.0f);
    // The routine is not on the tape. It has to be derived from the loaded count and range, and
    // here both are needed to arrive at this one.
    EXPECT_TRUE(oLoaded.GetEvaluator() == &oCTRamp<oCColor>::EvaluateTwoKeysInRange);
    EXPECT_FLOAT_EQ(oLoaded.Evaluate(0.5f).m_fA, 0.75f);
}

// The kernel alone has no reader of the former map form (the file layer
// installs one): the form is refused and the ramp kept.
TEST(oRamp, FormerMapFormWithoutReaderIsRefusedAndRampUnchanged)
{
    oCFloatRamp oRamp = MakeRamp({{0, 1}, {1, 2}});
    oCTapeSerializer oTape;
    // The stream version selects the former form. No items are needed on the tape, as the load is
    // refused for lack of a reader.
    oTape.m_oVersion = {1, 11};
    oTape.StartReading();
    EXPECT_FALSE(oRamp.Serialize(oTape));
    EXPECT_EQ(oRamp.GetKeyCount(), 2u);
    EXPECT_FLOAT_EQ(oRamp.Evaluate(0.5f), 1.5f);
}

TEST(oRamp, FailedLoadReselectsEvaluatorForRemainingKeys)
{
    // A three-key ramp whose reload fails after the count: the keys are gone
    // (the vector was emptied and resized) only partly read.
    oCFloatRamp oRamp = MakeRamp({{0, 0}, {0.5f, 1}, {1, 2}});
    oCTapeSerializer oTape;
    // A leading word, the range and a count of zero: a complete ramp without keys. It loads
    // successfully and leaves the old three keys gone.
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(0), oCTapeSerializer::MakeFloat(0), oCTapeSerializer::MakeFloat(1),
                     oCTapeSerializer::MakeUInt32(0)};
    oTape.StartReading();
    ASSERT_TRUE(oRamp.Serialize(oTape));
    EXPECT_EQ(oRamp.GetKeyCount(), 0u);
    EXPECT_EQ(oRamp.Evaluate(0.7f), 0.0f);

    oRamp = MakeRamp({{0, 0}, {0.5f, 1}, {1, 2}});
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(0), oCTapeSerializer::MakeFloat(0), oCTapeSerializer::MakeFloat(1),
                     oCTapeSerializer::MakeUInt32(1)}; // one key announced, none stored
    oTape.StartReading();
    // The count is accepted, then the first key cannot be read. The ramp may hold the resized,
    // unfilled key or none, so the next check only sets an upper bound.
    EXPECT_FALSE(oRamp.Serialize(oTape));
    EXPECT_LE(oRamp.GetKeyCount(), 1u);
    (void)oRamp.Evaluate(0.7f); // must not read past the keys (ASan)
    // The three-key routine reads three keys, and at most one is left after the failed load.
    EXPECT_TRUE(oRamp.GetEvaluator() != &oCTRamp<float>::EvaluateThreeKeys);
}

TEST(oRamp, LoadedKeysOutOfOrderAreSorted)
{
    oCTapeSerializer oTape;
    // The range is stored at the float limits, meaning none is set. Two keys follow as x and value
    // pairs, (1, 10) before (0, 0).
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(0), oCTapeSerializer::MakeFloat(-FLT_MAX),
                     oCTapeSerializer::MakeFloat(FLT_MAX), oCTapeSerializer::MakeUInt32(2),
                     oCTapeSerializer::MakeFloat(1),       oCTapeSerializer::MakeFloat(10),
                     oCTapeSerializer::MakeFloat(0),       oCTapeSerializer::MakeFloat(0)};
    oTape.StartReading();
    oCFloatRamp oRamp;
    ASSERT_TRUE(oRamp.Serialize(oTape));
    EXPECT_EQ(oRamp.GetKey(0).m_fX, 0.0f);
    // The evaluators rely on ascending x. Once the keys are sorted, 0.25 of the way from 0 to 10
    // gives 2.5.
    EXPECT_FLOAT_EQ(oRamp.Evaluate(0.25f), 2.5f);
}

TEST(oRamp, KeysThatAreNotANumberGoLastAndReadBackInTheSameOrder)
{
    // Every ordering comparison with NaN is false, so sorting by a plain less-than would have no
    // consistent order to work with.
    const float fNan = std::nanf("");
    oCTapeSerializer oTape;
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(0), oCTapeSerializer::MakeFloat(-FLT_MAX),
                     oCTapeSerializer::MakeFloat(FLT_MAX), oCTapeSerializer::MakeUInt32(5),
                     oCTapeSerializer::MakeFloat(3),       oCTapeSerializer::MakeFloat(30),
                     oCTapeSerializer::MakeFloat(fNan),    oCTapeSerializer::MakeFloat(100),
                     oCTapeSerializer::MakeFloat(1),       oCTapeSerializer::MakeFloat(10),
                     oCTapeSerializer::MakeFloat(fNan),    oCTapeSerializer::MakeFloat(200),
                     oCTapeSerializer::MakeFloat(2),       oCTapeSerializer::MakeFloat(20)};
    oTape.StartReading();
    oCFloatRamp oRamp;
    ASSERT_TRUE(oRamp.Serialize(oTape));
    ASSERT_EQ(oRamp.GetKeyCount(), 5u);
    // The numbered keys 1, 2, 3 come first. The two NaN keys follow in the order in which they
    // were stored, 100 before 200, so the sort must not swap them.
    const float afValues[] = {10, 20, 30, 100, 200};
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(oRamp.GetKey(i).m_Value, afValues[i]) << i;
    // Written and read again: the same order.
    oCTapeSerializer oAgain;
    ASSERT_TRUE(oRamp.Serialize(oAgain));
    oAgain.StartReading();
    oCFloatRamp oBack;
    ASSERT_TRUE(oBack.Serialize(oAgain));
    ASSERT_EQ(oBack.GetKeyCount(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(oBack.GetKey(i).m_Value, afValues[i]) << i;
}

TEST(oRamp, KeyCountAboveLimitFailsTheLoad)
{
    oCTapeSerializer oTape;
    oTape.m_vTape = {oCTapeSerializer::MakeUInt32(0), oCTapeSerializer::MakeFloat(0), oCTapeSerializer::MakeFloat(1),
                     oCTapeSerializer::MakeUInt32(1000001)};
    oTape.StartReading();
    oCFloatRamp oRamp = MakeRamp({{0, 1}});
    EXPECT_FALSE(oRamp.Serialize(oTape));
    // The failed load does not restore the old key: the ramp is empty and gives 0, where the key
    // at 0 gave 1.
    EXPECT_EQ(oRamp.Evaluate(0.0f), 0.0f);
}

TEST(oRamp, FindFloatKeyIndexIsLastKeyNotAbove)
{
    // The search is written for any key type with an m_fX member, so a bare struct is enough.
    struct oSK
    {
        float m_fX;
    };
    const oSK aKeys[] = {{0}, {1}, {1}, {2}, {5}};
    // The third argument is the index of the last key, not the count: 4 for five keys.
    EXPECT_EQ(oFindFloatKeyIndex(0.0f, aKeys, 4), 0u);
    // Two keys share x = 1, and the later one, index 2, is returned.
    EXPECT_EQ(oFindFloatKeyIndex(1.0f, aKeys, 4), 2u);
    EXPECT_EQ(oFindFloatKeyIndex(4.0f, aKeys, 4), 3u);
    // Beyond all keys the search ends at the last index instead of running past it.
    EXPECT_EQ(oFindFloatKeyIndex(9.0f, aKeys, 4), 4u);
    EXPECT_EQ(oFindFloatKeyIndex(9.0f, aKeys, 0), 0u);
}

TEST(oRamp, EvaluateManyWritesEvaluatesValueIntoEveryRecordForEachRoutine)
{
    struct oSCase
    {
        std::initializer_list<float> m_Keys; // x of each key
        bool m_bRange;
        oCTRamp<oCColor>::Evaluator m_pfnExpected;
    };
    // One row for each routine of the ramp, empty and constant included. The assertion on the
    // selected routine makes sure a row really reaches the one it names.
    const oSCase aCases[] = {
        {{}, false, &oCTRamp<oCColor>::EvaluateEmpty},
        {{0.5f}, false, &oCTRamp<oCColor>::EvaluateConstant},
        {{0.0f, 1.0f}, false, &oCTRamp<oCColor>::EvaluateTwoKeys},
        {{0.0f, 1.0f}, true, &oCTRamp<oCColor>::EvaluateTwoKeysInRange},
        {{0.0f, 0.4f, 1.0f}, false, &oCTRamp<oCColor>::EvaluateThreeKeys},
        {{0.0f, 0.4f, 1.0f}, true, &oCTRamp<oCColor>::EvaluateThreeKeysInRange},
        {{0.0f, 0.2f, 0.7f, 1.0f}, false, &oCTRamp<oCColor>::EvaluateManyKeys},
        {{0.0f, 0.2f, 0.7f, 1.0f}, true, &oCTRamp<oCColor>::EvaluateManyKeysInRange},
    };
    // Besides ordinary positions this has values below and above the keys, both zeros, NaN and
    // infinity, where two implementations of the same formula are most likely to part. The loop
    // adds 41 steps from 0 to 1.
    std::vector<float> vfX = {-1.0f, -0.0f, 0.0f, 0.4f, 1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity()};
    for (int i = 0; i <= 40; ++i)
        vfX.push_back(float(i) * 0.025f);
    // Records with a field after the colour that must stay as it was.
    struct oSRecord
    {
        oCColor m_oColour{-7.0f, -7.0f, -7.0f, -7.0f};
        float m_fAfter = -9.0f;
    };
    for (const oSCase& rCase : aCases)
    {
        oCColorRamp oRamp;
        float fValue = 0.25f;
        for (float fX : rCase.m_Keys)
        {
            // The four channels run differently and change from key to key, so swapped channels
            // show and no ramp with several keys falls into the constant routine.
            oRamp.SetKey(fX, oCColor(fValue, 1.0f - fValue, fValue * 3.0f, -fValue));
            fValue += 0.5f;
        }
        if (rCase.m_bRange)
            oRamp.SetRange(0.0f, 1.0f);
        ASSERT_TRUE(oRamp.GetEvaluator() == rCase.m_pfnExpected) << rCase.m_Keys.size() << " keys";
        // One record more than there are inputs; it must keep its initial value.
        std::vector<oSRecord> vRecords(vfX.size() + 1);
        // The last argument is the distance in bytes from one output to the next. The size of the
        // whole record makes the colours land inside the records and skip the field after them.
        oRamp.EvaluateMany(vfX.data(), std::uint32_t(vfX.size()), &vRecords[0].m_oColour, sizeof(oSRecord));
        for (std::size_t i = 0; i < vfX.size(); ++i)
        {
            const oCColor oExpected = oRamp.Evaluate(vfX[i]);
            // Compares bytes, because a NaN result is unequal to itself under == and the two zeros
            // would count as equal.
            EXPECT_EQ(std::memcmp(&vRecords[i].m_oColour, &oExpected, sizeof(oCColor)), 0)
                << rCase.m_Keys.size() << " keys, range " << rCase.m_bRange << ", x " << vfX[i];
            EXPECT_EQ(vRecords[i].m_fAfter, -9.0f);
        }
        EXPECT_EQ(vRecords.back().m_oColour, oCColor(-7.0f, -7.0f, -7.0f, -7.0f)) << "written past the count";
    }

    // A float ramp into a packed array, and no value at all.
    const oCFloatRamp oFloats = MakeRamp({{0, 0}, {0.5f, 8}, {1, 2}});
    // Here the distance is the size of one float, so the outputs lie side by side.
    std::vector<float> vfOut(vfX.size(), -1.0f);
    oFloats.EvaluateMany(vfX.data(), std::uint32_t(vfX.size()), vfOut.data(), sizeof(float));
    for (std::size_t i = 0; i < vfX.size(); ++i)
    {
        const float fExpected = oFloats.Evaluate(vfX[i]);
        EXPECT_EQ(std::memcmp(&vfOut[i], &fExpected, sizeof(float)), 0) << vfX[i];
    }
    // With a count of zero the output pointer is not used and may be null.
    oFloats.EvaluateMany(vfX.data(), 0, nullptr, sizeof(float));
}
