/*
 * Checks searches over arrays sorted by an unsigned 32-bit key, along with a sortedness test, a
 * descending qsort comparator and a linear-style lookup of float pairs. Most cases run from tables
 * of keys and expected positions, turned into key and value pairs before the call. The exact
 * search takes the last index, while the other searches take a count, so an empty array is -1 for
 * the first and 0 for the others. Keys handed to the searches must already ascend; equal
 * neighbours are allowed.
 */
#include "Kernel/Containers/oBinarySearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
struct oSSearchPair
{
    std::uint32_t m_uKey;
    std::uint32_t m_uValue;
};

// Gives each key its position as value, since the size is read before the push: keys 2, 5, 11
// become {2,0}, {5,1}, {11,2}. The keys are taken in the given order and not sorted here.
std::vector<oSSearchPair> SearchPairs(std::initializer_list<std::uint32_t> a_oKeys)
{
    std::vector<oSSearchPair> vPairs;
    for (std::uint32_t uKey : a_oKeys)
        vPairs.push_back({uKey, static_cast<std::uint32_t>(vPairs.size())});
    return vPairs;
}

std::uint32_t SearchPairKey(const oSSearchPair& a_rPair)
{
    return a_rPair.m_uKey;
}
} // namespace

TEST(oBinarySearch, ExactSearchFindsAnEqualKeyOrAnswersMinusOne)
{
    struct oSCase
    {
        std::vector<std::uint32_t> m_vKeys;
        std::uint32_t m_uWanted;
        std::int32_t m_iExpected;
    };
    const oSCase aCases[] = {
        {{7}, 7, 0},
        {{7}, 6, -1},
        {{7}, 8, -1},
        {{10, 20, 30}, 10, 0},
        {{10, 20, 30}, 20, 1},
        {{10, 20, 30}, 30, 2},
        {{10, 20, 30}, 25, -1},
        {{10, 20, 30}, 35, -1},
        {{10, 20, 30}, 5, -1},
        // The order is unsigned: 0x80000000 sorts after 2.
        {{1, 2, 0x80000000u}, 0x80000000u, 2},
        {{1, 2, 0x80000000u, 0xFFFFFFFFu}, 0xFFFFFFFFu, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, 8},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 5, 5},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<oSSearchPair> vPairs;
        for (std::uint32_t uKey : rCase.m_vKeys)
            vPairs.push_back({uKey, 0});
        // The search wants the last valid index, not the count: three keys give 2.
        const std::int32_t iLast = static_cast<std::int32_t>(vPairs.size()) - 1;
        // The same search must work on records that begin with their key and, below, on bare keys,
        // so the step between elements has to come from the element type.
        EXPECT_EQ(oBinarySearchInt(rCase.m_uWanted, vPairs.data(), iLast), rCase.m_iExpected) << rCase.m_uWanted;
        EXPECT_EQ(oBinarySearchInt(rCase.m_uWanted, rCase.m_vKeys.data(), iLast), rCase.m_iExpected)
            << rCase.m_uWanted;
    }
}

TEST(oBinarySearch, EqualNeighboursAnswerOneOfThem)
{
    const std::vector<oSSearchPair> vPairs = SearchPairs({1, 4, 4, 4, 9});
    // With duplicates the exact search promises no particular one, so any index from 1 to 3 is
    // right. Callers that need the first must use the lower bound.
    const std::int32_t iFound = oBinarySearchInt(4u, vPairs.data(), 4);
    EXPECT_GE(iFound, 1);
    EXPECT_LE(iFound, 3);
    const std::vector<oSSearchPair> vAll = SearchPairs({3, 3});
    const std::int32_t iBoth = oBinarySearchInt(3u, vAll.data(), 1);
    EXPECT_TRUE(iBoth == 0 || iBoth == 1);
}

TEST(oBinarySearch, EmptyArraysFindNothing)
{
    // A last index of -1 means no elements, so the null array must not be read.
    EXPECT_EQ(oBinarySearchInt(0u, static_cast<const oSSearchPair*>(nullptr), -1), -1);
    std::uint32_t uIndex = 77;
    EXPECT_FALSE(oFindInSortedTable(0u, static_cast<const oSSearchPair*>(nullptr), 0, &uIndex));
    // A miss leaves the caller's index as it was, so the return value has to be checked before the
    // index is used.
    EXPECT_EQ(uIndex, 77u);
    EXPECT_EQ(oLowerBoundBy(5u, static_cast<const oSSearchPair*>(nullptr), 0, SearchPairKey), 0u);
}

TEST(oBinarySearch, FindInSortedTableWritesTheIndexOnlyWhenFound)
{
    const std::vector<oSSearchPair> vPairs = SearchPairs({2, 5, 11});
    std::uint32_t uIndex = 99;
    EXPECT_TRUE(oFindInSortedTable(11u, vPairs.data(), 3, &uIndex));
    EXPECT_EQ(uIndex, 2u);
    uIndex = 99;
    EXPECT_FALSE(oFindInSortedTable(6u, vPairs.data(), 3, &uIndex));
    EXPECT_EQ(uIndex, 99u);
    // The index argument can be left out when only presence matters.
    EXPECT_TRUE(oFindInSortedTable(2u, vPairs.data(), 3));
}

TEST(oBinarySearch, SortednessAllowsEqualNeighboursAndRejectsADescent)
{
    struct oSCase
    {
        std::vector<std::uint32_t> m_vKeys;
        bool m_bSorted;
    };
    const oSCase aCases[] = {
        {{}, true},
        {{5}, true},
        {{1, 1, 1}, true},
        {{1, 2, 2, 3}, true},
        {{1, 3, 2}, false},
        {{2, 1}, false},
        {{1, 0x80000000u}, true},
        {{0x80000000u, 1}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        std::vector<oSSearchPair> vPairs;
        for (std::uint32_t uKey : rCase.m_vKeys)
            vPairs.push_back({uKey, 0});
        EXPECT_EQ(oIsSortedByKey(vPairs.data(), static_cast<std::uint32_t>(vPairs.size())), rCase.m_bSorted)
            << rCase.m_vKeys.size();
    }
}

TEST(oBinarySearch, LowerAndUpperBoundsSurroundEqualKeys)
{
    const std::vector<oSSearchPair> vPairs = SearchPairs({1, 4, 4, 4, 9});
    struct oSCase
    {
        std::uint32_t m_uKey;
        std::uint32_t m_uLower;
        std::uint32_t m_uUpper;
    };
    // The lower bound is the first position whose key is not less than the wanted one, the upper
    // bound the first whose key is greater. For 4 that is 1 and 4, and the difference of 3 is the
    // number of equal keys. An absent key such as 5 gets 4 twice, its insertion position; 10 gets
    // the count.
    const oSCase aCases[] = {{0, 0, 0}, {1, 0, 1}, {4, 1, 4}, {5, 4, 4}, {9, 4, 5}, {10, 5, 5}};
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oLowerBoundBy(rCase.m_uKey, vPairs.data(), 5, SearchPairKey), rCase.m_uLower) << rCase.m_uKey;
        EXPECT_EQ(oUpperBoundBy(rCase.m_uKey, vPairs.data(), 5, SearchPairKey), rCase.m_uUpper) << rCase.m_uKey;
    }
}

TEST(oBinarySearch, PointerEntriesSortLargerKeysFirst)
{
    struct oSKeyed
    {
        std::int32_t m_iKey;
    };
    oSKeyed aObjects[] = {{3}, {-7}, {12}, {3}, {0}};
    oSKeyed* apEntries[] = {&aObjects[0], &aObjects[1], &aObjects[2], &aObjects[3], &aObjects[4]};
    // qsort hands the comparator addresses of array elements. The elements are pointers here, so
    // it receives pointers to pointers and must dereference twice to reach the key.
    std::qsort(apEntries, 5, sizeof(apEntries[0]), &oCompareByKeyDescending<oSKeyed, &oSKeyed::m_iKey>);
    const std::int32_t aiExpected[] = {12, 3, 3, 0, -7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(apEntries[i]->m_iKey, aiExpected[i]) << i;
    // After sorting, entries 1 and 2 are the two different objects with key 3. They compare as
    // equal, so their order between each other is not fixed.
    EXPECT_EQ((oCompareByKeyDescending<oSKeyed, &oSKeyed::m_iKey>(&apEntries[1], &apEntries[2])), 0);
}

TEST(oBinarySearch, FloatPairsAreFoundByExactEquality)
{
    struct oSPair
    {
        float m_fX;
        float m_fY;
    };
    // Comparison follows float equality, not the bit pattern: -0.0 matches 0.0, and NaN matches
    // nothing, not even the stored NaN. There is no tolerance, so 2.0000002 misses 2.0, and X and
    // Y may not be swapped.
    const oSPair aPairs[] = {{1.0f, 2.0f}, {0.0f, -3.5f}, {NAN, 1.0f}};
    EXPECT_TRUE(oContainsFloatPair(aPairs, 3, 1.0f, 2.0f));
    EXPECT_TRUE(oContainsFloatPair(aPairs, 3, -0.0f, -3.5f));
    EXPECT_FALSE(oContainsFloatPair(aPairs, 3, 2.0f, 1.0f));
    EXPECT_FALSE(oContainsFloatPair(aPairs, 3, 1.0f, 2.0000002f));
    EXPECT_FALSE(oContainsFloatPair(aPairs, 3, NAN, 1.0f));
    EXPECT_FALSE(oContainsFloatPair(aPairs, 0, 1.0f, 2.0f));
}
