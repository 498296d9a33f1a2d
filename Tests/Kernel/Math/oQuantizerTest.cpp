/*
 * Tests the mapping between floats and integer codes, the ranges it is set up from, and the packed
 * normal and rotation formats. A range grows over points and initializes one quantizer per axis;
 * Quantize then clamps and rounds, and Dequantize goes back. Saved forms hold only the defining
 * values, so the step is computed again after a load.
 */
#include "Kernel/Math/oSLinearQuantizer.h"
#include "Kernel/Math/oSPackedNormalFormat.h"
#include "Kernel/Math/oSPackedRotationFormat.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(oSLinearQuantizer, UnitRangeWithAllSixteenBitLevels)
{
    oSLinearQuantizer q;
    q.Init(-1.0f, 1.0f, 65535);
    EXPECT_EQ(q.Quantize(-1.0f), 0u);
    EXPECT_EQ(q.Quantize(1.0f), 65534u);
    // An odd number of levels puts a code exactly on the centre: 65534 / 2 = 32767.
    EXPECT_EQ(q.Quantize(0.0f), 32767u);
    EXPECT_EQ(q.Quantize(1.5f), 65534u);
    EXPECT_EQ(q.Quantize(NAN), 0u);
    EXPECT_EQ(q.GetLevelCount(), 65535u);
    // The inverse step is the last code divided by the width, 65534 / 2.
    EXPECT_FLOAT_EQ(q.m_fInvStep, 32767.0f);
    EXPECT_LE(q.Error(0.123456f), q.MaxError(65535) + 1e-6f);
}

TEST(oSLinearQuantizer, ZeroWidthRangeHasNoStep)
{
    oSLinearQuantizer q;
    q.Init(2.0f, 2.0f, 100);
    EXPECT_EQ(q.GetStep(), 0.0f);
    EXPECT_EQ(q.Quantize(1.0f), 0u);
    EXPECT_EQ(q.Quantize(2.0f), 0u);
    // With no width there is no slope to round with: a value above the maximum gets the last code,
    // anything else here gets 0.
    EXPECT_EQ(q.Quantize(2.5f), 99u);
    EXPECT_EQ(q.Dequantize(57), 2.0f);
    oSLinearQuantizer one;
    // One level leaves only code 0, so there is no step even though the range has a width.
    one.Init(0.0f, 1.0f, 1);
    EXPECT_EQ(one.GetStep(), 0.0f);
    EXPECT_EQ(one.Quantize(0.5f), 0u);
}

TEST(oSLinearQuantizer, LevelsForErrorAndCellSize)
{
    oSLinearQuantizer q;
    q.Init(0.0f, 10.0f, 2);
    // An error of 0.5 allows a step of 1.0, so the width 10 needs 10 steps and 11 levels. An error
    // of zero asks for the largest count instead of dividing by zero.
    EXPECT_EQ(q.LevelsForError(0.5f), 11u);
    EXPECT_EQ(q.LevelsForError(0.0f), 0xFFFFFFFFu);
    oSAxisRange2 r;
    r.Grow(0.0f, 0.0f);
    r.Grow(10.0f, 4.0f);
    oSLinearQuantizer2 q2;
    q2.InitForCellSize(r, 0.5f);
    EXPECT_EQ(q2.m_oX.GetLevelCount(), 11u);
    // The y axis spans 4 and takes the same step of 1.0, which gives 5 levels.
    EXPECT_EQ(q2.m_oY.GetLevelCount(), 5u);
}

TEST(oSLinearQuantizer, SavedFormRecomputesStepAndChecksVersion)
{
    oSLinearQuantizer q;
    q.Init(-4.0f, 4.0f, 9);
    oCTapeSerializer oTape;
    ASSERT_TRUE(q.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 4u);
    // The last code is stored, not the level count: 9 levels are saved as 8.
    EXPECT_EQ(oTape.m_vTape[3].m_dValue, 8.0);
    oTape.StartReading();
    oSLinearQuantizer r;
    ASSERT_TRUE(r.Serialize(oTape));
    EXPECT_FLOAT_EQ(r.GetStep(), 1.0f);
    EXPECT_EQ(r.Quantize(0.4f), 4u);
    // Changes the version byte in place; anything but the expected 0 here makes the load fail.
    oTape.m_vTape[0].m_dValue = 1;
    oTape.StartReading();
    EXPECT_FALSE(r.Serialize(oTape));

    oSAxisRange2 oRange;
    oRange.FromMinMax(oCVec2(0, 0), oCVec2(1, 2));
    oSLinearQuantizer2 q2;
    q2.Init(oRange, 3);
    oCTapeSerializer oTape2;
    ASSERT_TRUE(q2.Serialize(oTape2));
    // Two quantizers of four items each, and one further item for the pair.
    EXPECT_EQ(oTape2.m_vTape.size(), 9u);
}

TEST(oSAxisRange, EmptyRangesAndGrowth)
{
    oSAxisRange3 r;
    // An empty range has its minimum at the largest float and its maximum at the lowest, so the
    // first point grown into it sets both.
    EXPECT_EQ(r.m_fXMin, 3.4028235e38f);
    EXPECT_EQ(r.m_fZMax, -3.4028235e38f);
    const float af[] = {1, 2, 3, -1, 5, 0};
    r.Grow(af, 2);
    EXPECT_EQ(r.m_fXMin, -1.0f);
    EXPECT_EQ(r.m_fYMax, 5.0f);
    EXPECT_EQ(r.m_fZMin, 0.0f);
    oSLinearQuantizer3 q;
    q.Init(r, 5);
    EXPECT_FLOAT_EQ(q.m_oX.GetStep(), 0.5f);
    r.SetEmpty();
    EXPECT_EQ(r.m_fYMin, 3.4028235e38f);
}

TEST(oSPackedNormalFormat, ChoosesAxesAndTable)
{
    oSPackedNormalFormat f;
    f.ChooseAxes(0.1f, 0.9f, 0.5f);
    // The largest component, here y = 0.9, becomes the axis that is rebuilt; the other two are
    // stored in index order.
    EXPECT_EQ(f.m_iA, 0);
    EXPECT_EQ(f.m_iB, 2);
    EXPECT_EQ(f.m_iC, 1);
    // Equal axes and an axis index above 2 are refused. For 2 and 0 the remaining axis is 1.
    EXPECT_FALSE(f.Init(1, 1));
    EXPECT_FALSE(f.Init(3, 0));
    EXPECT_TRUE(f.Init(2, 0));
    EXPECT_EQ(f.m_iC, 1);
}

TEST(oSPackedNormalFormat, PacksDownAxisAndRoundTrips)
{
    oSPackedNormalFormat f;
    ASSERT_TRUE(f.Init(0, 1));
    uint16_t w0 = 0, w1 = 0;
    f.Pack(oCVec3(0, 0, -1), w0, w1);
    EXPECT_EQ(w0, 32767);
    // The second word has 15 bits for its component, centred at 16383, and uses the top bit for
    // the sign of the rebuilt component, negative here.
    EXPECT_EQ(w1, 16383 | 0x8000);
    const oCVec3 v = f.Unpack(uint32_t(w0) | uint32_t(w1) << 16);
    EXPECT_NEAR(v.m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(v.m_fZ, -1.0f, 1e-4f);
    const oCVec3 av3[] = {{0.3f, -0.5f, 0.81f}, {-0.9f, 0.1f, -0.2f}, {0.0f, 1.0f, 0.0f}};
    for (const auto& src : av3)
    {
        // The rebuilt component follows from a unit length, so inputs must be normalized first.
        const oCVec3 n = src * (1.0f / src.Length());
        f.Pack(n, w0, w1);
        const oCVec3 r = f.Unpack(w0, w1);
        EXPECT_NEAR(r.m_fX, n.m_fX, 2e-3f);
        EXPECT_NEAR(r.m_fY, n.m_fY, 2e-3f);
        EXPECT_NEAR(r.m_fZ, n.m_fZ, 2e-3f);
    }
    // a^2 + b^2 above 1 gives c = 0 before normalising.
    const oCVec3 e = f.Unpack(65534, 32766);
    EXPECT_NEAR(e.m_fZ, 0.0f, 1e-6f);
    EXPECT_NEAR(e.Length(), 1.0f, 1e-5f);
}

TEST(oSPackedNormalFormat, LoadRefusesBadAxes)
{
    oSPackedNormalFormat f;
    oCTapeSerializer oTape;
    oTape.m_vTape = {oCTapeSerializer::MakeUInt8(0), oCTapeSerializer::MakeUInt8(2), oCTapeSerializer::MakeUInt8(2)};
    oTape.StartReading();
    EXPECT_FALSE(f.Serialize(oTape));
    // The refused load has not changed the axes, which are still those of a new format.
    EXPECT_EQ(f.m_iC, 2);
    oTape.m_vTape[2].m_dValue = 1;
    oTape.StartReading();
    ASSERT_TRUE(f.Serialize(oTape));
    EXPECT_EQ(f.m_iC, 0);
}

TEST(oSPackedRotationFormat, RoundTripsRotationsIncludingNegativeW)
{
    const oSPackedRotationFormat f;
    const oCQuaternion aq[] = {{0.0f, 0.7071068f, 0.0f, 0.7071068f},
                               {0.5f, 0.5f, 0.5f, 0.5f},
                               {0.1f, -0.3f, 0.2f, -0.9273618f}};
    for (const auto& q : aq)
    {
        uint16_t au16[4];
        f.Pack(q, au16);
        const oCQuaternion r = f.Unpack(au16);
        // Same rotation: q and -q agree.
        const float fDot = std::fabs(q.m_fX * r.m_fX + q.m_fY * r.m_fY + q.m_fZ * r.m_fZ + q.m_fW * r.m_fW);
        // For unit quaternions a dot product of size 1 means the same rotation. The third input
        // has a negative w, which is why the sign must be ignored.
        EXPECT_NEAR(fDot, 1.0f, 1e-3f);
    }
}
