/*
 * Drives the intrusive red-black tree and verifies its whole structure again as nodes come and go.
 * The tree knows no keys: InsertByKey searches the parent and side and passes them to Insert.
 * CheckTree compares walks from both ends with a sorted key list that the test keeps beside the
 * tree, and CheckSubtree tests colours, links and black heights. The tests own the nodes, which
 * must stay in place while they are linked.
 */
#include "Kernel/Containers/oSRbTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
struct SKeyed : oSRbNode
{
    int m_iKey = 0;
};

int KeyOf(const oSRbNode* a_pNode)
{
    return static_cast<const SKeyed*>(a_pNode)->m_iKey;
}

// Searches the place of a new key (after equal keys) and inserts there.
void InsertByKey(oSRbTree& a_rTree, SKeyed* a_pNode)
{
    // In an empty tree the loop does not run, so Insert gets the sentinel as parent.
    oSRbNode* pParent = a_rTree.Sentinel();
    bool bLeft = true;
    for (oSRbNode* p = a_rTree.m_pRoot; !a_rTree.IsSentinel(p);)
    {
        pParent = p;
        // The strict comparison sends equal keys to the right, behind older ones.
        bLeft = a_pNode->m_iKey < KeyOf(p);
        p = bLeft ? p->m_pLeft : p->m_pRight;
    }
    a_rTree.Insert(a_pNode, pParent, bLeft);
}

// Checks the red-black rules and the links; returns the black height.
int CheckSubtree(const oSRbTree& a_rTree, const oSRbNode* a_pNode, int& a_riHeight)
{
    if (a_rTree.IsSentinel(a_pNode))
    {
        // The sentinel counts as one black node of height 0, so a lone black root returns 2 and
        // has height 1.
        a_riHeight = 0;
        return 1;
    }
    EXPECT_EQ(a_pNode->m_u8IsSentinel, 0);
    for (const oSRbNode* pChild : {a_pNode->m_pLeft, a_pNode->m_pRight})
    {
        if (!a_rTree.IsSentinel(pChild))
        {
            EXPECT_EQ(pChild->m_pParent, a_pNode);
            if (a_pNode->m_u8Colour == oSRbNode::Red)
            {
                EXPECT_EQ(pChild->m_u8Colour, oSRbNode::Black) << "red node with a red child";
            }
        }
    }
    if (!a_rTree.IsSentinel(a_pNode->m_pLeft))
    {
        // Equality is allowed on both sides: insertion puts an equal key to the right, but a
        // rotation can turn the older one into a left child.
        EXPECT_LE(KeyOf(a_pNode->m_pLeft), KeyOf(a_pNode));
    }
    if (!a_rTree.IsSentinel(a_pNode->m_pRight))
    {
        EXPECT_GE(KeyOf(a_pNode->m_pRight), KeyOf(a_pNode));
    }
    int iLeftHeight = 0;
    int iRightHeight = 0;
    const int iLeftBlack = CheckSubtree(a_rTree, a_pNode->m_pLeft, iLeftHeight);
    const int iRightBlack = CheckSubtree(a_rTree, a_pNode->m_pRight, iRightHeight);
    EXPECT_EQ(iLeftBlack, iRightBlack);
    a_riHeight = 1 + std::max(iLeftHeight, iRightHeight);
    return iLeftBlack + (a_pNode->m_u8Colour == oSRbNode::Black ? 1 : 0);
}

// Full check; returns the height of the tree.
int CheckTree(const oSRbTree& a_rTree, const std::vector<int>& a_vSortedKeys)
{
    EXPECT_EQ(a_rTree.m_u8IsSentinel, 1);
    EXPECT_EQ(a_rTree.m_u8Colour, oSRbNode::Black);
    int iHeight = 0;
    if (!a_rTree.IsEmpty())
    {
        EXPECT_EQ(a_rTree.m_pRoot->m_u8Colour, oSRbNode::Black);
        EXPECT_TRUE(a_rTree.IsSentinel(a_rTree.m_pRoot->m_pParent));
    }
    CheckSubtree(a_rTree, a_rTree.m_pRoot, iHeight);
    std::vector<int> vInOrder;
    for (oSRbNode* p = a_rTree.m_pFirst; !a_rTree.IsSentinel(p); p = a_rTree.Next(p))
        vInOrder.push_back(KeyOf(p));
    EXPECT_EQ(vInOrder, a_vSortedKeys);
    std::vector<int> vBackwards;
    for (oSRbNode* p = a_rTree.m_pLast; !a_rTree.IsSentinel(p); p = a_rTree.Previous(p))
        vBackwards.insert(vBackwards.begin(), KeyOf(p));
    EXPECT_EQ(vBackwards, a_vSortedKeys);
    EXPECT_EQ(a_rTree.CountNodes(a_rTree.m_pRoot), a_vSortedKeys.size());
    return iHeight;
}
} // namespace

TEST(oSRbTree, EmptyTreeIsItsOwnSentinel)
{
    oSRbTree oTree;
    EXPECT_TRUE(oTree.IsEmpty());
    EXPECT_TRUE(oTree.IsSentinel(oTree.m_pFirst));
    EXPECT_TRUE(oTree.IsSentinel(oTree.m_pLast));
    EXPECT_EQ(oTree.CountNodes(oTree.m_pRoot), 0u);
}

TEST(oSRbTree, KeysOneToSevenInOrderStayBalancedAndErasingAllEmptiesIt)
{
    oSRbTree oTree;
    SKeyed aNodes[7];
    std::vector<int> vKeys;
    for (int i = 0; i < 7; ++i)
    {
        aNodes[i].m_iKey = i + 1;
        InsertByKey(oTree, &aNodes[i]);
        vKeys.push_back(i + 1);
        CheckTree(oTree, vKeys);
    }
    // With the usual rebalancing the longest path is 2, 4, 6, 7, hence height 4; without rotations
    // it would be 7.
    EXPECT_LE(CheckTree(oTree, vKeys), 4);
    EXPECT_EQ(oTree.m_pFirst, &aNodes[0]);
    EXPECT_EQ(oTree.m_pLast, &aNodes[6]);
    EXPECT_TRUE(oTree.IsSentinel(oTree.Previous(oTree.m_pFirst)));
    EXPECT_TRUE(oTree.IsSentinel(oTree.Next(oTree.m_pLast)));
    for (int i = 0; i < 7; ++i)
    {
        oTree.Erase(&aNodes[i]);
        // The smallest key goes first each time, so m_pFirst has to move on with every erasure.
        vKeys.erase(vKeys.begin());
        CheckTree(oTree, vKeys);
    }
    EXPECT_TRUE(oTree.IsEmpty());
    EXPECT_EQ(oTree.m_pRoot, oTree.Sentinel());
    EXPECT_EQ(oTree.m_pFirst, oTree.Sentinel());
    EXPECT_EQ(oTree.m_pLast, oTree.Sentinel());
}

TEST(oSRbTree, RandomInsertionsAndErasuresKeepTheRules)
{
    std::mt19937 oRandom(7);
    // Sized once and not grown later, since the tree holds pointers to the elements.
    std::vector<SKeyed> vNodes(300);
    std::vector<SKeyed*> vInTree;
    std::vector<int> vKeys;
    oSRbTree oTree;
    for (std::size_t i = 0; i < vNodes.size(); ++i)
    {
        vNodes[i].m_iKey = int(oRandom() % 100);
        InsertByKey(oTree, &vNodes[i]);
        vInTree.push_back(&vNodes[i]);
        vKeys.insert(std::upper_bound(vKeys.begin(), vKeys.end(), vNodes[i].m_iKey), vNodes[i].m_iKey);
        // Every third insertion is followed by one erasure, so 300 - 100 = 200 nodes remain, more
        // than the 100 possible keys; duplicates are certain.
        if (i % 3 == 2)
        {
            const std::size_t uAt = oRandom() % vInTree.size();
            SKeyed* pGone = vInTree[uAt];
            oTree.Erase(pGone);
            vInTree.erase(vInTree.begin() + std::ptrdiff_t(uAt));
            // Removes a single occurrence; which of several equal keys goes does not matter, as
            // only values are compared.
            vKeys.erase(std::find(vKeys.begin(), vKeys.end(), pGone->m_iKey));
        }
        CheckTree(oTree, vKeys);
    }
    // log2(200 + 1) * 2 bounds a red-black tree's height.
    EXPECT_LE(CheckTree(oTree, vKeys), 16);
    while (!vInTree.empty())
    {
        oTree.Erase(vInTree.back());
        vKeys.erase(std::find(vKeys.begin(), vKeys.end(), vInTree.back()->m_iKey));
        vInTree.pop_back();
        CheckTree(oTree, vKeys);
    }
    EXPECT_TRUE(oTree.IsEmpty());
}
