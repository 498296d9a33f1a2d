/*
 * Keeps a binary tree balanced by recolouring and rotating nodes that the caller has already
 * placed; it compares no keys and allocates nothing. Insert and Erase first change the links and
 * the first and last pointers, then run a fix-up that climbs towards the root. The tree object
 * stands in for missing children and for the root's parent, so colours can be read through it
 * without null checks.
 */
#include "Kernel/Containers/oSRbTree.h"

#include <cassert>

oSRbTree::oSRbTree()
{
    m_u8IsSentinel = 1;
    m_u8Colour = Black;
    m_pLeft = m_pRight = m_pParent = this;
    m_pFirst = m_pLast = m_pRoot = this;
}

oSRbNode* oSRbTree::Leftmost(oSRbNode* a_pNode) const
{
    while (!IsSentinel(a_pNode->m_pLeft))
        a_pNode = a_pNode->m_pLeft;
    return a_pNode;
}

oSRbNode* oSRbTree::Rightmost(oSRbNode* a_pNode) const
{
    while (!IsSentinel(a_pNode->m_pRight))
        a_pNode = a_pNode->m_pRight;
    return a_pNode;
}

oSRbNode* oSRbTree::Next(oSRbNode* a_pNode) const
{
    // With no right subtree, the successor is the nearest ancestor reached from its left side;
    // climbing past the root gives the sentinel.
    if (!IsSentinel(a_pNode->m_pRight))
        return Leftmost(a_pNode->m_pRight);
    oSRbNode* pParent = a_pNode->m_pParent;
    while (!IsSentinel(pParent) && a_pNode == pParent->m_pRight)
    {
        a_pNode = pParent;
        pParent = pParent->m_pParent;
    }
    return pParent;
}

oSRbNode* oSRbTree::Previous(oSRbNode* a_pNode) const
{
    if (!IsSentinel(a_pNode->m_pLeft))
        return Rightmost(a_pNode->m_pLeft);
    oSRbNode* pParent = a_pNode->m_pParent;
    while (!IsSentinel(pParent) && a_pNode == pParent->m_pLeft)
    {
        a_pNode = pParent;
        pParent = pParent->m_pParent;
    }
    return pParent;
}

std::uint32_t oSRbTree::CountNodes(const oSRbNode* a_pNode) const
{
    // Walks the subtree in order without recursion.
    if (IsSentinel(a_pNode))
        return 0;
    oSRbNode* pNode = const_cast<oSRbNode*>(a_pNode);
    // The first node after the subtree, or the sentinel when the subtree holds the last node. With
    // root 2 over 1 and 3, counting under 1 stops at 2 and gives 1.
    const oSRbNode* pStop = Next(Rightmost(pNode));
    std::uint32_t uCount = 0;
    for (oSRbNode* p = Leftmost(pNode); p != pStop; p = Next(p))
        ++uCount;
    return uCount;
}

void oSRbTree::Replace(oSRbNode* a_pOld, oSRbNode* a_pNew)
{
    oSRbNode* pParent = a_pOld->m_pParent;
    if (IsSentinel(pParent))
        m_pRoot = a_pNew;
    else if (pParent->m_pLeft == a_pOld)
        pParent->m_pLeft = a_pNew;
    else
        pParent->m_pRight = a_pNew;
    // The sentinel is shared by all missing links, so its parent link is left alone; Erase passes
    // the parent to the fix-up separately.
    if (!IsSentinel(a_pNew))
        a_pNew->m_pParent = pParent;
}

namespace
{
// The child on one side; the fix-ups below are written once for the side
// they work on and mirrored by swapping sides.
oSRbNode*& oRbChild(oSRbNode* a_pNode, bool a_bRight)
{
    return a_bRight ? a_pNode->m_pRight : a_pNode->m_pLeft;
}
} // namespace

void oSRbTree::Rotate(oSRbNode* a_pNode, bool a_bToLeft)
{
    // Rotating to the left lifts the right child; to the right, the left one.
    oSRbNode* pPivot = oRbChild(a_pNode, a_bToLeft);
    // The pivot's inner subtree sorts between the two nodes, so it can change parents without
    // breaking the order: rotating 1 left under 3, whose left child is 2, leaves 3 on top, 1 to
    // its left and 2 as 1's right child.
    oRbChild(a_pNode, a_bToLeft) = oRbChild(pPivot, !a_bToLeft);
    if (!IsSentinel(oRbChild(pPivot, !a_bToLeft)))
        oRbChild(pPivot, !a_bToLeft)->m_pParent = a_pNode;
    // Has to come before the links below, because it finds the old parent through a_pNode's parent
    // link.
    Replace(a_pNode, pPivot);
    oRbChild(pPivot, !a_bToLeft) = a_pNode;
    a_pNode->m_pParent = pPivot;
}

void oSRbTree::RotateLeft(oSRbNode* a_pNode)
{
    Rotate(a_pNode, true);
}

void oSRbTree::RotateRight(oSRbNode* a_pNode)
{
    Rotate(a_pNode, false);
}

void oSRbTree::Insert(oSRbNode* a_pNode, oSRbNode* a_pParent, bool a_bLeft)
{
    a_pNode->m_u8IsSentinel = 0;
    // A red node leaves the number of black nodes on each path unchanged, so only a red parent can
    // need repair.
    a_pNode->m_u8Colour = Red;
    a_pNode->m_pLeft = a_pNode->m_pRight = Sentinel();
    if (IsEmpty())
    {
        a_pNode->m_pParent = Sentinel();
        m_pRoot = m_pFirst = m_pLast = a_pNode;
    }
    else
    {
        a_pNode->m_pParent = a_pParent;
        if (a_bLeft)
        {
            assert(IsSentinel(a_pParent->m_pLeft));
            a_pParent->m_pLeft = a_pNode;
            if (a_pParent == m_pFirst)
                m_pFirst = a_pNode;
        }
        else
        {
            assert(IsSentinel(a_pParent->m_pRight));
            a_pParent->m_pRight = a_pNode;
            if (a_pParent == m_pLast)
                m_pLast = a_pNode;
        }
    }
    FixAfterInsert(a_pNode);
}

void oSRbTree::FixAfterInsert(oSRbNode* a_pNode)
{
    // The sentinel is black, so the loop ends at the root's parent.
    while (a_pNode->m_pParent->m_u8Colour == Red)
    {
        oSRbNode* pParent = a_pNode->m_pParent;
        // A red parent is never the root, which is black on entry, so the grandparent is a real
        // node.
        oSRbNode* pGrand = pParent->m_pParent;
        // bOuter: the side of the grandparent away from the parent.
        const bool bOuter = pParent == pGrand->m_pLeft;
        oSRbNode* pUncle = oRbChild(pGrand, bOuter);
        // With a red uncle, the grandparent's black moves down to both its children; path counts
        // hold, and a possible red pair moves two levels up.
        if (pUncle->m_u8Colour == Red)
        {
            pParent->m_u8Colour = Black;
            pUncle->m_u8Colour = Black;
            pGrand->m_u8Colour = Red;
            a_pNode = pGrand;
            continue;
        }
        // An inner node is first turned outwards, as rotating the grandparent alone would keep the
        // red pair. For 3 over 1 over 2, 1 rotates left, then 3 rotates right: 2 ends on top,
        // black, with red children 1 and 3.
        if (a_pNode == oRbChild(pParent, bOuter))
        {
            a_pNode = pParent;
            Rotate(a_pNode, bOuter);
        }
        a_pNode->m_pParent->m_u8Colour = Black;
        pGrand->m_u8Colour = Red;
        Rotate(pGrand, !bOuter);
    }
    // The climb may have reddened the root; blackening it adds one to every path alike.
    m_pRoot->m_u8Colour = Black;
}

void oSRbTree::Erase(oSRbNode* a_pNode)
{
    // Both ends move while the links are still intact; erasing the only node sets both to the
    // sentinel.
    if (a_pNode == m_pFirst)
        m_pFirst = Next(a_pNode);
    if (a_pNode == m_pLast)
        m_pLast = Previous(a_pNode);

    std::uint8_t u8RemovedColour = a_pNode->m_u8Colour;
    oSRbNode* pChild;       // takes the place of the removed position
    oSRbNode* pChildParent; // its parent afterwards (the child may be the sentinel)
    if (IsSentinel(a_pNode->m_pLeft) || IsSentinel(a_pNode->m_pRight))
    {
        pChild = IsSentinel(a_pNode->m_pLeft) ? a_pNode->m_pRight : a_pNode->m_pLeft;
        pChildParent = a_pNode->m_pParent;
        Replace(a_pNode, pChild);
    }
    else
    {
        // The successor leaves its place and takes the node's, with the
        // node's colour; the colour that leaves the tree is its own.
        oSRbNode* pSuccessor = Leftmost(a_pNode->m_pRight);
        u8RemovedColour = pSuccessor->m_u8Colour;
        pChild = pSuccessor->m_pRight;
        if (pSuccessor->m_pParent == a_pNode)
        {
            // The successor is the node's own right child and keeps its right subtree, so the gap
            // lies directly below it.
            pChildParent = pSuccessor;
        }
        else
        {
            pChildParent = pSuccessor->m_pParent;
            Replace(pSuccessor, pChild);
            pSuccessor->m_pRight = a_pNode->m_pRight;
            pSuccessor->m_pRight->m_pParent = pSuccessor;
        }
        Replace(a_pNode, pSuccessor);
        pSuccessor->m_pLeft = a_pNode->m_pLeft;
        pSuccessor->m_pLeft->m_pParent = pSuccessor;
        pSuccessor->m_u8Colour = a_pNode->m_u8Colour;
    }
    // Removing a red node changes no black count, so only a black one needs repair.
    if (u8RemovedColour == Black)
        FixAfterErase(pChild, pChildParent);
}

void oSRbTree::FixAfterErase(oSRbNode* a_pNode, oSRbNode* a_pParent)
{
    // a_pNode carries an extra black; a_pParent is tracked apart because the
    // node may be the sentinel, whose parent link means nothing.
    while (a_pNode != m_pRoot && a_pNode->m_u8Colour == Black)
    {
        // bFar: the sibling's side.
        const bool bFar = a_pNode == a_pParent->m_pLeft;
        oSRbNode* pSibling = oRbChild(a_pParent, bFar);
        // A red sibling is rotated above the parent, which gives the node a black sibling, as the
        // cases below require.
        if (pSibling->m_u8Colour == Red)
        {
            pSibling->m_u8Colour = Black;
            a_pParent->m_u8Colour = Red;
            Rotate(a_pParent, bFar);
            pSibling = oRbChild(a_pParent, bFar);
        }
        // With no red child to borrow from, the sibling turns red and the shortage passes to the
        // parent; a red parent ends the loop and is blackened last.
        if (pSibling->m_pLeft->m_u8Colour == Black && pSibling->m_pRight->m_u8Colour == Black)
        {
            pSibling->m_u8Colour = Red;
            a_pNode = a_pParent;
            a_pParent = a_pNode->m_pParent;
            continue;
        }
        // Only the near child is red here, so it is rotated into the sibling's place to put a red
        // node on the far side.
        if (oRbChild(pSibling, bFar)->m_u8Colour == Black)
        {
            oRbChild(pSibling, !bFar)->m_u8Colour = Black;
            pSibling->m_u8Colour = Red;
            Rotate(pSibling, !bFar);
            pSibling = oRbChild(a_pParent, bFar);
        }
        // The sibling takes over the parent's place and colour, the parent comes down black to
        // fill the shortage, and the far child turns black to replace the sibling on its side.
        pSibling->m_u8Colour = a_pParent->m_u8Colour;
        a_pParent->m_u8Colour = Black;
        oRbChild(pSibling, bFar)->m_u8Colour = Black;
        Rotate(a_pParent, bFar);
        // Nothing above is short of a black any more, so this ends the loop.
        a_pNode = m_pRoot;
    }
    a_pNode->m_u8Colour = Black;
}
