/*
 * Checks the legacy math helpers in four groups: table-based roots with the vector functions built
 * on them, movers that step a point or a colour toward a target, removal from a pointer array, and
 * arrays that grow by granules. Approximate results are compared with the standard library within
 * a relative tolerance, while landings, counts and capacities are compared exactly. The mover and
 * array cases keep their object between steps, so the order of the calls matters.
 */
#include "Legacy/Core/KMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

TEST(KMath, TableRootsAgainstSqrtf)
{
    // Zero is exact for both roots, and the inverse root of zero is 0 here, not infinity.
    EXPECT_EQ(0.0f, TableSqrt(0.0f));
    EXPECT_EQ(0.0f, TableInvSqrt(0.0f));
    for (float fValue : {1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 3.0f, 9.0f, 10.0f, 123.456f, 65536.0f, 3e9f})
    {
        // The tolerance scales with the result: for 65536 the root is 256 and may be off by
        // 0.0625.
        EXPECT_NEAR(std::sqrt(fValue), TableSqrt(fValue), std::sqrt(fValue) / 4096.0f) << fValue;
        EXPECT_NEAR(1.0f / std::sqrt(fValue), TableInvSqrt(fValue), 1.0f / std::sqrt(fValue) / 4096.0f) << fValue;
    }
}

TEST(KMath, VectorHelpers)
{
    KV3d vZero;
    // A zero vector reports length 0 and stays zero instead of turning into NaN.
    EXPECT_EQ(0.0f, V3dNormalize(vZero));
    EXPECT_EQ(0.0f, vZero.x);
    KV3d v{3.0f, 0.0f, 4.0f};
    EXPECT_NEAR(5.0f, V3dNormalize(v), 5.0f / 4096.0f);
    EXPECT_NEAR(0.6f, v.x, 0.6f / 2048.0f);
    EXPECT_EQ(0.0f, v.y);
    EXPECT_NEAR(0.8f, v.z, 0.8f / 2048.0f);
    EXPECT_NEAR(5.0f, V3dDistance({1, 2, 3}, {4, 2, 7}), 5.0f / 4096.0f);
    KV3d a{1, 2, 3};
    V3dSub(a, {0.5f, 1, 1});
    EXPECT_EQ(0.5f, a.x);
    EXPECT_EQ(2.0f, a.z);
    KV3d vSum;
    V3dAdd(vSum, a, {1, 1, 1});
    EXPECT_EQ(2.0f, vSum.y);
    // Divides by the factor: x is 0.5 + 1 = 1.5 and becomes 0.75.
    V3dScaleInv(vSum, 2.0f);
    EXPECT_EQ(0.75f, vSum.x);
}

TEST(KMath, MoversApproachTheirTargets)
{
    KPointMover oPoint;
    oPoint.m_vTarget = {0.9f, 0.0f, 0.0f};
    oPoint.m_fSpeed = 2.0f;
    EXPECT_EQ(0.9f, MovePointTowards(oPoint, 0.5f).x); // the step passes the target: it lands on it
    oPoint.m_vTarget = {0.0f, 3.0f, 4.0f};
    oPoint.m_fSpeed = 1.0f;
    const KV3d& rMoved = MovePointTowards(oPoint, 1.0f);
    // The step has length 1 along (-0.9, 3, 4), whose length is the root of 25.81, about 5.08. So
    // x drops by 0.9 / 5.08 to about 0.723.
    EXPECT_NEAR(0.9f - 0.9f / std::sqrt(0.81f + 25.0f), rMoved.x, 1e-3f);
    EXPECT_NEAR(3.0f / std::sqrt(25.81f), rMoved.y, 1e-3f);

    CKColourFader oColor;
    EXPECT_EQ(0xFFFFFFFFu, oColor.m_uCurrent);
    oColor.m_uTarget = 0xFF000000u;
    oColor.m_fSpeed = 0.1f;
    // Each call is worth 255 * 0.1 * 0.01 = 0.255 of a colour step. Three calls make 0.765, less
    // than a whole step, so the colour must not change yet. The fourth makes 1.02: the whole step
    // is spent and 0.02 is carried over.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0xFFFFFFFFu, MoveColorTowards(oColor, 0.01f)) << i;
    MoveColorTowards(oColor, 0.01f);
    EXPECT_NEAR(0.02f, oColor.m_fRemainder, 1e-4f);
    // Three channels 255 apart: a step of 255 * sqrt(3) reaches the target.
    oColor.m_fSpeed = 1.0f;
    oColor.m_fRemainder = 0.0f;
    const std::uint32_t uHalf = MoveColorTowards(oColor, 1.0f);
    EXPECT_EQ(0xFF6C6C6Cu, uHalf); // each channel by int(-255 / sqrt(3))
    // 108 is left per channel, a distance of about 187, so a second step of 255 lands exactly on
    // the target.
    EXPECT_EQ(0xFF000000u, MoveColorTowards(oColor, 1.0f));
    SetCurrentColor(oColor, 0x00000001u);
    EXPECT_EQ(0x00000001u, oColor.m_uCurrent);
    oColor.m_fSpeed = 1e30f;
    // Speed times time overflows a float here, and the colour must still land on the target.
    EXPECT_EQ(0xFF000000u, MoveColorTowards(oColor, 1e30f));
    // A speed that is not a number (read from a file) moves nothing.
    SetCurrentColor(oColor, 0x00000001u);
    oColor.m_fSpeed = std::numeric_limits<float>::quiet_NaN();
    oColor.m_fRemainder = 0.5f;
    // The carried 0.5 is dropped as well, so it cannot leak into a later step.
    EXPECT_EQ(0x00000001u, MoveColorTowards(oColor, 0.02f));
    EXPECT_EQ(0.0f, oColor.m_fRemainder);
}

TEST(KMath, RemoveSwapPointer)
{
    int a = 0, b = 0, c = 0, d = 0;
    void* aItems[] = {&a, &b, &c};
    KPointerArray oArray{aItems, 3};
    // When nothing is found, the second value is the unchanged count.
    EXPECT_EQ(std::make_pair(false, 3), RemoveSwapPointer(oArray, &d));
    EXPECT_EQ(std::make_pair(true, 2), RemoveSwapPointer(oArray, &c)); // the last: nothing moves
    EXPECT_EQ(&b, aItems[1]);
    // The last pointer fills the gap, so b moves to slot 0. The returned index is the slot that
    // was vacated, which now holds a different item.
    EXPECT_EQ(std::make_pair(true, 0), RemoveSwapPointer(oArray, &a));
    EXPECT_EQ(&b, aItems[0]);
    EXPECT_EQ(1, oArray.m_iCount);
    EXPECT_EQ(std::make_pair(true, 0), RemoveSwapPointer(oArray, &b));
    EXPECT_EQ(std::make_pair(false, 0), RemoveSwapPointer(oArray, &b));
}

TEST(KMath, GranuleArraysGrowByGranules)
{
    // A new block holds (count / granule + 1) * granule elements, so a count on a granule boundary
    // gets one granule more: 16 gives 32 and 15 gives 16. A second Resize that fits keeps the
    // capacity, as 8 then 3 stays at 12, while 1 then 40 grows from 16 to 48.
    const struct
    {
        std::uint32_t m_uElementSize, m_uGranule;
        std::uint32_t m_uResize;
        std::uint32_t m_uCapacity; // after Resize on a new array, then a second Resize
        std::uint32_t m_uSecond, m_uSecondCapacity;
    } aCases[] = {
        {4, 16, 16, 32, 16, 32},  {4, 16, 15, 16, 16, 16}, {12, 4, 8, 12, 3, 12},
        {1, 16, 0, 16, 17, 32},   {12, 16, 1, 16, 40, 48},
    };
    for (const auto& rCase : aCases)
    {
        KGranuleArray oArray(rCase.m_uElementSize, rCase.m_uGranule);
        EXPECT_EQ(rCase.m_uGranule, oArray.GetCapacity());
        EXPECT_EQ(nullptr, oArray.GetItems());
        ASSERT_TRUE(oArray.Resize(rCase.m_uResize));
        EXPECT_EQ(rCase.m_uCapacity, oArray.GetCapacity()) << rCase.m_uResize;
        EXPECT_EQ(rCase.m_uResize, oArray.GetCount());
        ASSERT_TRUE(oArray.Resize(rCase.m_uSecond));
        EXPECT_EQ(rCase.m_uSecondCapacity, oArray.GetCapacity()) << rCase.m_uSecond;
        EXPECT_EQ(rCase.m_uSecond, oArray.GetCount());
    }

    // A block of capacity 16 takes 16 elements without moving.
    KGranuleArray oKeep(4, 16);
    ASSERT_TRUE(oKeep.Allocate(0));
    // A second Allocate is refused while a block exists.
    EXPECT_FALSE(oKeep.Allocate(4));
    void* pBlock = oKeep.GetItems();
    ASSERT_TRUE(oKeep.Resize(16));
    EXPECT_EQ(pBlock, oKeep.GetItems());
    EXPECT_EQ(16u, oKeep.GetCapacity());
    *static_cast<std::uint32_t*>(oKeep.ElementAt(15)) = 7;
    ASSERT_TRUE(oKeep.Resize(17));
    EXPECT_EQ(32u, oKeep.GetCapacity());
    EXPECT_EQ(7u, *static_cast<std::uint32_t*>(oKeep.ElementAt(15))); // content kept
    // After Free the block is made again, even though the capacity is kept.
    oKeep.Free();
    EXPECT_EQ(0u, oKeep.GetCount());
    EXPECT_EQ(32u, oKeep.GetCapacity());
    ASSERT_TRUE(oKeep.Resize(3));
    EXPECT_NE(nullptr, oKeep.GetItems());
    EXPECT_EQ(16u, oKeep.GetCapacity());

    KGranuleArray oSized(12, 4);
    ASSERT_TRUE(oSized.Allocate(7));
    // Allocate takes the size as given, without rounding 7 up to the granule of 4, and leaves the
    // count at 0.
    EXPECT_EQ(7u, oSized.GetCapacity());
    EXPECT_EQ(0u, oSized.GetCount());
}

TEST(KMath, ResizeNearTheThirtyTwoBitLimitFails)
{
    KGranuleArray oArray(1, 16);
    ASSERT_TRUE(oArray.Resize(5));
    const std::uint32_t uMax = std::numeric_limits<std::uint32_t>::max();
    // Rounding 0xFFFFFFFC up to the next multiple of 16 gives 2^32, which is 0 in 32 bits. The
    // call must fail rather than make a tiny block for a huge count.
    EXPECT_FALSE(oArray.Resize(uMax - 3));
    EXPECT_FALSE(oArray.Resize(uMax));
    EXPECT_EQ(16u, oArray.GetCapacity()); // nothing changed
    EXPECT_EQ(5u, oArray.GetCount());
}
