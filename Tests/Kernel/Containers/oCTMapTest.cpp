/*
 * Checks a map kept as a linked list of entries in key order, with nodes taken from pools chosen
 * by node size. Adding sorts by key and places an equal key after those present, whereas appending
 * keeps the caller's order. Finding and removing work on the first match in either case. The pool
 * is attached at the first insertion, and cleared nodes go back to it for reuse. Pools are shared
 * between maps, so the tests compare free counts before and after instead of expecting fixed
 * totals.
 */
#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Text/oCTString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using IntNode = oCTMap<int, int>::Node;

// Lists the entries in walking order, so a comparison checks both content and order.
template <class K, class V>
std::vector<std::pair<K, V>> Entries(const oCTMap<K, V>& a_rMap)
{
    std::vector<std::pair<K, V>> aEntries;
    for (const auto& rEntry : a_rMap)
        aEntries.emplace_back(rEntry.m_Key, rEntry.m_Value);
    return aEntries;
}
} // namespace

TEST(oCTMap, NewMapIsEmptyWithoutPool)
{
    oCTMap<int, int> oMap;
    EXPECT_EQ(oMap.GetCount(), 0u);
    // An empty list has the end marker as its first element but null as its last; the two must not
    // be confused.
    EXPECT_EQ(oMap.GetList().m_pFirst, oListEnd<IntNode>());
    EXPECT_EQ(oMap.GetList().m_pLast, nullptr);
    EXPECT_EQ(oMap.GetAllocator().m_pPool, nullptr);
    EXPECT_EQ(oMap.GetAllocator().m_uNodeSize, sizeof(oCTMap<int, int>::Node));
}

TEST(oCTMap, FirstInsertFindsPoolOfItsNodeSize)
{
    oCTMap<int, int> oMap;
    oMap.Add(1, 10);
    const oSNodePool* pPool = oMap.GetAllocator().m_pPool;
    ASSERT_NE(pPool, nullptr);
    EXPECT_EQ(pPool->m_uNodeSize, sizeof(oCTMap<int, int>::Node));
    // The pool may already hold chunks from other maps with this node size, so only a minimum is
    // checked.
    EXPECT_GE(pPool->m_uChunkCount, 1u);
    oCTMap<unsigned, unsigned> oSameSize;
    oSameSize.Add(1, 1);
    // The two maps differ in type, but their nodes are equally large, so they draw from the same
    // pool.
    EXPECT_EQ(oSameSize.GetAllocator().m_pPool, pPool);
}

TEST(oCTMap, EqualKeysKeepInsertionOrder)
{
    oCTMap<int, std::string::size_type> oMap;
    int iOrder = 0;
    for (int iKey : {5, 1, 5, 3})
        oMap.Add(iKey, iOrder++);
    // The values record the order of insertion: the first 5 was number 0 and the second number 2,
    // and they keep that order behind 1 and 3.
    EXPECT_EQ(Entries(oMap), (std::vector<std::pair<int, std::string::size_type>>{{1, 1}, {3, 3}, {5, 0}, {5, 2}}));
}

TEST(oCTMap, KeysOrderByTheirOwnSignedness)
{
    oCTMap<int, int> oSigned;
    for (int iKey : {3, -7, 0, -1})
        oSigned.Add(iKey, 0);
    std::vector<int> aSigned;
    for (const auto& rEntry : oSigned)
        aSigned.push_back(rEntry.m_Key);
    EXPECT_EQ(aSigned, (std::vector<int>{-7, -1, 0, 3}));

    oCTMap<uint32_t, int> oUnsigned;
    // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would come before 0.
    for (uint32_t uKey : {0x80000000u, 5u, 0xFFFFFFFFu, 0u})
        oUnsigned.Add(uKey, 0);
    std::vector<uint32_t> aUnsigned;
    for (const auto& rEntry : oUnsigned)
        aUnsigned.push_back(rEntry.m_Key);
    EXPECT_EQ(aUnsigned, (std::vector<uint32_t>{0u, 5u, 0x80000000u, 0xFFFFFFFFu}));
}

TEST(oCTMap, FindGivesFirstMatchOrNull)
{
    oCTMap<int, int> oMap;
    EXPECT_EQ(oMap.Find(4), nullptr);
    EXPECT_FALSE(oMap.Contains(4));
    oMap.Add(4, 40);
    oMap.Add(4, 41);
    oMap.Add(2, 20);
    ASSERT_NE(oMap.Find(4), nullptr);
    EXPECT_EQ(*oMap.Find(4), 40);
    EXPECT_TRUE(oMap.Contains(2));
    EXPECT_EQ(oMap.Find(3), nullptr);
}

TEST(oCTMap, RemoveEntryRelinksNeighbours)
{
    oCTMap<int, int> oMap;
    for (int i = 1; i <= 4; ++i)
        oMap.Add(i, i * 10);
    // Takes out the front entry, then one between two others, then the last, so each kind of
    // relinking is met and only 2 remains.
    oMap.RemoveEntry(oMap.FindEntry(1));
    oMap.RemoveEntry(oMap.FindEntry(3));
    oMap.RemoveEntry(oMap.FindEntry(4));
    EXPECT_EQ(Entries(oMap), (std::vector<std::pair<int, int>>{{2, 20}}));
    EXPECT_EQ(oMap.GetList().m_pFirst, oMap.GetList().m_pLast);
    EXPECT_TRUE(oMap.Remove(2));
    EXPECT_FALSE(oMap.Remove(2));
    EXPECT_EQ(oMap.GetList().m_pFirst, oListEnd<IntNode>());
}

TEST(oCTMap, ClearedNodesAreReusedLastFreedFirst)
{
    oCTMap<int, int> oMap;
    // Clearing must also work before the first insertion, when the map has no pool yet.
    oMap.Clear();
    EXPECT_EQ(oMap.GetCount(), 0u);
    oMap.Add(1, 1);
    oMap.Add(2, 2);
    void* pLastFreed = oMap.GetList().m_pLast; // Clear frees front first
    const uint32_t uFreeBefore = oMap.GetAllocator().m_pPool->m_uFreeCount;
    oMap.Clear();
    EXPECT_EQ(oMap.GetAllocator().m_pPool->m_uFreeCount, uFreeBefore + 2);
    oMap.Add(7, 7);
    // The free nodes form a stack: the last entry was freed last, so the next insertion gets its
    // memory back.
    EXPECT_EQ(static_cast<void*>(oMap.GetList().m_pFirst), pLastFreed);
}

TEST(oCTMap, CopyKeepsOrderAndOwnsCopies)
{
    oCTMap<int, oCString> oMap;
    oMap.Add(3, "three");
    oMap.Add(1, "one");
    oMap.Add(2, "two");
    oCTMap<int, oCString> oCopy(oMap);
    // Changes the original after copying; the copy must still read "one", which shows that its
    // text is separate.
    oMap.Find(1)->Append("!");
    std::vector<std::string> aTexts;
    for (const auto& rEntry : oCopy)
        aTexts.push_back(std::to_string(rEntry.m_Key) + rEntry.m_Value.GetText());
    EXPECT_EQ(aTexts, (std::vector<std::string>{"1one", "2two", "3three"}));
    EXPECT_STREQ(oMap.Find(1)->GetText(), "one!");
}

TEST(oCTMap, StringKeysMatchByText)
{
    oCTMap<oCString, int> oMap;
    char acBuffer[] = "alpha";
    oMap.Add(oCString(acBuffer), 1); // an owned copy
    oMap.Add("beta", 2);
    ASSERT_NE(oMap.Find("alpha"), nullptr);
    EXPECT_EQ(*oMap.Find("alpha"), 1);
    EXPECT_EQ(*oMap.Find(oCString("beta")), 2);
    // A key matches only as a whole text: neither a shorter nor a longer text finds "alpha".
    EXPECT_EQ(oMap.Find("alph"), nullptr);
    EXPECT_EQ(oMap.Find("alphas"), nullptr);
    oMap.ClearStringKeys();
    EXPECT_TRUE(oMap.IsEmpty());
}

TEST(oCTMap, PolymorphicMapDeletesThroughBase)
{
    struct oSDerived : public oCTMap<int, oCString>
    {
    };
    // Deleting through the base pointer needs a virtual destructor in the map. The text is long so
    // that the entry holds memory that must be released too.
    oCTMap<int, oCString>* pMap = new oSDerived;
    pMap->Add(1, "owned text that is long enough to need its own buffer");
    delete pMap; // ASan reports a leak or a mismatch if the entries are not released
}

TEST(oCTMap, AppendKeepsTheGivenOrderAndStaysSearchable)
{
    oCTMap<int, int> oMap;
    int iOrder = 0;
    // Append leaves the value to the caller, who sets it through the returned entry, and does no
    // sorting, so the walk gives 5, 1, 5, 3.
    for (int iKey : {5, 1, 5, 3})
        oMap.Append(iKey)->m_Value = iOrder++;
    EXPECT_EQ(Entries(oMap), (std::vector<std::pair<int, int>>{{5, 0}, {1, 1}, {5, 2}, {3, 3}}));
    ASSERT_NE(oMap.Find(5), nullptr);
    EXPECT_EQ(*oMap.Find(5), 0);
    // Key 1 stands behind a 5, so a search that stopped at the first larger key would miss it.
    EXPECT_TRUE(oMap.Remove(1));
    EXPECT_EQ(Entries(oMap), (std::vector<std::pair<int, int>>{{5, 0}, {5, 2}, {3, 3}}));
}
