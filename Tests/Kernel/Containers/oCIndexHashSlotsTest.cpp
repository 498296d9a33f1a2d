/*
 * Checks a hash lookup from 64-bit keys to array positions that gets its keys through a callback.
 * The callback is passed to both building and finding, so both must see the same array. One table
 * object is rebuilt over arrays of changing size, and keys of earlier builds must no longer be
 * found.
 */
#include "Kernel/Containers/oCIndexHashSlots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(oCIndexHashSlots, RebuildsOverLargerAndSmallerArraysFindOnlyTheCurrentKeys)
{
    oCIndexHashSlots oSlots;
    std::vector<std::uint64_t> vuKeys;
    // Captures the vector by reference, so the same callback reads each refilled array.
    const auto KeyAt = [&vuKeys](std::uint32_t a_uAt) { return vuKeys[a_uAt]; };
    // Each build reuses the storage of the one before: a smaller table over
    // new keys must not see the old ones, a larger one must grow.
    const struct
    {
        std::uint64_t m_uFirst;
        std::uint32_t m_uCount;
    } aBuilds[] = {{1000, 500}, {5000, 3}, {0, 0}, {7000, 1200}, {1000, 1}};
    std::vector<std::uint64_t> vuEarlier;
    for (const auto& rBuild : aBuilds)
    {
        vuKeys.clear();
        for (std::uint32_t i = 0; i < rBuild.m_uCount; ++i)
            vuKeys.push_back(rBuild.m_uFirst + i * 17);
        oSlots.Build(rBuild.m_uCount, KeyAt);
        for (std::uint32_t i = 0; i < rBuild.m_uCount; ++i)
            EXPECT_EQ(oSlots.Find(vuKeys[i], KeyAt), std::int32_t(i));
        // Skips an old key that the current build contains again, as 1000 does in the last build.
        // The first test also keeps the unsigned subtraction from wrapping.
        for (std::uint64_t uOld : vuEarlier)
            if (uOld < rBuild.m_uFirst || (uOld - rBuild.m_uFirst) % 17 != 0
                || (uOld - rBuild.m_uFirst) / 17 >= rBuild.m_uCount)
                EXPECT_EQ(oSlots.Find(uOld, KeyAt), -1) << uOld;
        vuEarlier.insert(vuEarlier.end(), vuKeys.begin(), vuKeys.end());
    }
    oSlots.Clear();
    // The array still holds 1000, so the miss comes from the cleared slots.
    EXPECT_EQ(oSlots.Find(1000, KeyAt), -1);
}

TEST(oCIndexHashSlots, EqualKeysFindTheLowestPosition)
{
    const std::vector<std::uint64_t> vuKeys = {9, 4, 9, 4, 4, 2};
    const auto KeyAt = [&vuKeys](std::uint32_t a_uAt) { return vuKeys[a_uAt]; };
    oCIndexHashSlots oSlots;
    oSlots.Build(std::uint32_t(vuKeys.size()), KeyAt);
    EXPECT_EQ(oSlots.Find(9, KeyAt), 0);
    EXPECT_EQ(oSlots.Find(4, KeyAt), 1);
    EXPECT_EQ(oSlots.Find(2, KeyAt), 5);
    EXPECT_EQ(oSlots.Find(3, KeyAt), -1);
}
