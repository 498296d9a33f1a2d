#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oCVariantKeyTable.h"

#include <gtest/gtest.h>

#include <vector>

// Inserts keep the order of unsigned 64-bit keys, an equal key after the
// ones already there (the caller finds first); Find is exact.
TEST(oCVariantKeyTable, InsertsInKeyOrderAndFindsExactKeys)
{
    oCShaderVariant aVariants[5];
    oCVariantKeyTable oTable;
    EXPECT_EQ(oTable.Find(5), nullptr) << "an empty table";
    const std::uint64_t auKeys[] = {5, 3, 5, 1ull << 63, 0xFFFFFFFFull};
    for (std::uint32_t i = 0; i < 5; ++i)
        oTable.Insert(oSShaderVariantKey(auKeys[i])) = oCTResourcePtr<oCShaderVariant>();
    ASSERT_EQ(oTable.Count(), 5u);
    for (const oSShaderVariantEntry& rEntry : oTable)
        EXPECT_EQ(rEntry.m_pVariant.Get(), nullptr) << "a new entry's value is null";

    oCVariantKeyTable oValued;
    std::vector<const oCShaderVariant*> vExpected;
    for (std::uint32_t i = 0; i < 5; ++i)
        oValued.Insert(oSShaderVariantKey(auKeys[i])).Assign(&aVariants[i]);
    // 3, the first 5, the second 5, 2^32 - 1, 2^63.
    const std::uint32_t auOrder[] = {1, 0, 2, 4, 3};
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(oValued[i].m_oKey.GetValue(), auKeys[auOrder[i]]) << i;
        EXPECT_EQ(oValued[i].m_pVariant.Get(), &aVariants[auOrder[i]]) << i;
    }
    EXPECT_EQ(oValued.Find(4), nullptr);
    EXPECT_EQ(oValued.Find(3), &aVariants[1]);
    EXPECT_EQ(oValued.Find(5), &aVariants[0]);
    EXPECT_EQ(oValued.Find(1ull << 63), &aVariants[3]);
    EXPECT_EQ(oValued.Find((1ull << 63) | 5), nullptr) << "the upper half counts";

    // A variant that goes leaves with its entries; the others stay found.
    EXPECT_TRUE(oValued.Forget(&aVariants[0]));
    EXPECT_FALSE(oValued.Forget(&aVariants[0]));
    EXPECT_EQ(oValued.Count(), 4u);
    EXPECT_EQ(oValued.Find(5), &aVariants[2]);
    EXPECT_EQ(oValued.Find(3), &aVariants[1]);
    const oCTVector<oSShaderVariantEntry> vTaken = oValued.TakeAll();
    EXPECT_EQ(vTaken.Count(), 4u);
    EXPECT_EQ(oValued.Count(), 0u);
    EXPECT_FALSE(oValued.HasStorage());
    EXPECT_EQ(oValued.Find(3), nullptr);
}
