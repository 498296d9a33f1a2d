/*
 * Checks the intrusive free-block chain, whose blocks are linked through their own memory and
 * closed either by the End() marker or by null. Each test links stack blocks with Chain, hands
 * them to an oSFreeChain through m_pFirst and reads the result back with Tags. The end value given
 * to Tags must be the one that closes the chain, because the walk stops at nothing else.
 */
#include "Kernel/Containers/oSFreeChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SBlock
{
    // Must stay the first member: NextOf gets an untyped pointer, so the link has to sit at the
    // block's start.
    void* m_pNext;
    int m_iTag;
};

// Links the blocks in order, ending with a_pEnd, and returns the first.
void* Chain(std::vector<SBlock*> a_vBlocks, void* a_pEnd)
{
    for (std::size_t i = 0; i < a_vBlocks.size(); ++i)
        a_vBlocks[i]->m_pNext = i + 1 < a_vBlocks.size() ? a_vBlocks[i + 1] : a_pEnd;
    return a_vBlocks.empty() ? a_pEnd : a_vBlocks[0];
}

std::vector<int> Tags(void* a_pFirst, void* a_pEnd)
{
    std::vector<int> v;
    for (void* p = a_pFirst; p != a_pEnd; p = oSFreeChain::NextOf(p))
        v.push_back(static_cast<SBlock*>(p)->m_iTag);
    return v;
}
} // namespace

TEST(oSFreeChain, AppendingPutsThisChainAfterTheOtherAndEmptiesTheHolder)
{
    SBlock a{nullptr, 1}, b{nullptr, 2}, c{nullptr, 3}, d{nullptr, 4};
    void* pOther = Chain({&a, &b}, oSFreeChain::End());
    oSFreeChain oChain;
    oChain.m_pFirst = Chain({&c, &d}, oSFreeChain::End());
    oChain.AppendAfterChainOf(pOther);
    EXPECT_EQ(oChain.m_pFirst, oSFreeChain::End());
    EXPECT_EQ(Tags(pOther, oSFreeChain::End()), (std::vector<int>{1, 2, 3, 4}));
    // An empty chain changes nothing.
    oChain.AppendAfterChainOf(pOther);
    EXPECT_EQ(Tags(pOther, oSFreeChain::End()), (std::vector<int>{1, 2, 3, 4}));
}

TEST(oSFreeChain, MovingToTheFrontHandsTheWholeChainOver)
{
    SBlock a{nullptr, 1}, b{nullptr, 2}, c{nullptr, 3};
    oSFreeChain oChain;
    oChain.m_pFirst = Chain({&a, &b}, oSFreeChain::End());
    oSFreeChain oOther;
    oOther.m_pFirst = Chain({&c}, oSFreeChain::End());
    oChain.MoveToFrontOf(oOther);
    EXPECT_EQ(oChain.m_pFirst, oSFreeChain::End());
    EXPECT_EQ(Tags(oOther.m_pFirst, oSFreeChain::End()), (std::vector<int>{1, 2, 3}));
    oSFreeChain oEmpty;
    oOther.MoveToFrontOf(oEmpty);
    EXPECT_EQ(Tags(oEmpty.m_pFirst, oSFreeChain::End()), (std::vector<int>{1, 2, 3}));
    // oChain was emptied by the first move, so this one must leave the target's 1, 2, 3 alone.
    oChain.MoveToFrontOf(oEmpty);
    EXPECT_EQ(Tags(oEmpty.m_pFirst, oSFreeChain::End()), (std::vector<int>{1, 2, 3}));
}

TEST(oSFreeChain, TakingTheLastBlockOfANullEndedChainMarksIt)
{
    SBlock a{nullptr, 1}, b{nullptr, 2}, c{nullptr, 3};
    oSFreeChain oChain;
    oChain.m_pFirst = Chain({&a, &b, &c}, nullptr);
    EXPECT_EQ(oChain.TakeLast(), &c);
    // The removed block gets the End() marker, while the remaining chain 1, 2 is still closed by
    // null.
    EXPECT_EQ(c.m_pNext, oSFreeChain::End());
    EXPECT_EQ(Tags(oChain.m_pFirst, nullptr), (std::vector<int>{1, 2}));
    EXPECT_EQ(oChain.TakeLast(), &b);
    EXPECT_EQ(oChain.TakeLast(), &a);
    EXPECT_EQ(oChain.m_pFirst, nullptr);
    EXPECT_EQ(a.m_pNext, oSFreeChain::End());
    EXPECT_EQ(oChain.TakeLast(), nullptr);
}
