/*
 * Checks an intrusive doubly linked list whose links live inside the elements, so linking
 * allocates nothing and the list does not own what it holds. Each element records its next and
 * previous neighbour and the head it belongs to, and a numbered node base lets one element be in
 * several lists. The end of a list is a marker value, distinct from the null that an unlinked
 * element carries. The tests run an operation, compare the walking order, and then check the links
 * and count of the head. Elements are locals, and most tests clear the list before they go out of
 * scope.
 */
#include "Kernel/Containers/oCTNodeList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Has one node base for each list number, so membership in list 0 and in list 1 uses separate
// links.
struct oSItem : public oCTNodeListNode<oSItem, 0>, public oCTNodeListNode<oSItem, 1>
{
    explicit oSItem(int a_iValue = 0) : m_iValue(a_iValue) {}
    int m_iValue;
};

using oCItemList = oCTNodeList<oSItem, 0>;

std::vector<int> Forward(const oCItemList& a_rList)
{
    std::vector<int> aValues;
    for (oSItem* pItem : a_rList)
        aValues.push_back(pItem->m_iValue);
    return aValues;
}

// Walks both ways and checks every invariant of a head.
void ExpectConsistent(const oCItemList& a_rList)
{
    // An empty head has the end marker as first and null as last, the same state as a new one.
    if (a_rList.m_uCount == 0)
    {
        EXPECT_EQ(a_rList.m_pFirst, oListEnd<oSItem>());
        EXPECT_EQ(a_rList.m_pLast, nullptr);
        return;
    }
    uint32_t uForward = 0;
    oSItem* pPrevious = nullptr;
    // One pass forward covers both directions, because each previous link is compared with the
    // element just left. The walk ends at the marker, not at null.
    for (oSItem* pAt = a_rList.m_pFirst; pAt != oListEnd<oSItem>(); pAt = oListNodeOf<0>(pAt).m_pNext)
    {
        EXPECT_EQ(oListNodeOf<0>(pAt).m_pPrevious, pPrevious);
        EXPECT_EQ(oListNodeOf<0>(pAt).m_pList, &a_rList);
        pPrevious = pAt;
        ++uForward;
    }
    // The element reached last must be the one the head names, and the number of steps must equal
    // the stored count.
    EXPECT_EQ(pPrevious, a_rList.m_pLast);
    EXPECT_EQ(uForward, a_rList.m_uCount);
}

// An unlinked element has null in all three fields. A null next therefore means "in no list",
// while the last element of a list has the end marker there.
void ExpectUnlinked(oSItem& a_rItem)
{
    const oCTNodeListNode<oSItem, 0>& rNode = oListNodeOf<0>(&a_rItem);
    EXPECT_EQ(rNode.m_pNext, nullptr);
    EXPECT_EQ(rNode.m_pPrevious, nullptr);
    EXPECT_EQ(rNode.m_pList, nullptr);
}
} // namespace

TEST(oCTNodeList, NewHeadIsEmptyAndWalksNothing)
{
    oCItemList oList;
    EXPECT_EQ(oList.m_uCount, 0u);
    EXPECT_EQ(oList.m_pFirst, oListEnd<oSItem>());
    EXPECT_EQ(oList.m_pLast, nullptr);
    EXPECT_TRUE(Forward(oList).empty());
}

TEST(oCTNodeList, InsertBeforeEndOnEmptyHeadMakesSoleElement)
{
    oCItemList oList;
    oSItem oA(1);
    // Inserting before the end marker means appending. On an empty list the new element becomes
    // both first and last, and its next link becomes the marker.
    oInsertListNodeBefore(oList, &oA, oListEnd<oSItem>());
    EXPECT_EQ(oList.m_pFirst, &oA);
    EXPECT_EQ(oList.m_pLast, &oA);
    EXPECT_EQ(oListNodeOf<0>(&oA).m_pNext, oListEnd<oSItem>());
    EXPECT_EQ(oListNodeOf<0>(&oA).m_pPrevious, nullptr);
    ExpectConsistent(oList);
}

TEST(oCTNodeList, InsertBeforePositionsLandInPlace)
{
    struct oSCase
    {
        int m_iPosition; // index of the position element, -1 for the end marker
        std::vector<int> m_aExpected;
    };
    const oSCase aCases[] = {
        {0, {9, 1, 2, 3}},
        {1, {1, 9, 2, 3}},
        {2, {1, 2, 9, 3}},
        {-1, {1, 2, 3, 9}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCItemList oList;
        oSItem aItems[3] = {oSItem(1), oSItem(2), oSItem(3)};
        for (oSItem& rItem : aItems)
            oPushListNodeBack(oList, &rItem);
        oSItem oNew(9);
        // Position 1 puts 9 before the element with value 2, giving 1, 9, 2, 3; -1 selects the end
        // marker and so appends.
        oInsertListNodeBefore(oList, &oNew, rCase.m_iPosition < 0 ? oListEnd<oSItem>() : &aItems[rCase.m_iPosition]);
        EXPECT_EQ(Forward(oList), rCase.m_aExpected) << "position " << rCase.m_iPosition;
        ExpectConsistent(oList);
        // Unlinks the elements while they and the head are still alive; both are locals of this
        // loop pass.
        oClearListNodes(oList);
    }
}

TEST(oCTNodeList, InsertAtEndHolderAppendsAndHolderTakesElement)
{
    oCItemList oList;
    oSItem oA(1), oB(2);
    oPushListNodeBack(oList, &oA);
    oSItem* pHolder = oListEnd<oSItem>();
    // The third argument is a variable that the call updates: it held the end marker and
    // afterwards points to the inserted element.
    oInsertListNodeAt(oList, &oB, pHolder);
    EXPECT_EQ(pHolder, &oB);
    EXPECT_EQ(oList.m_pLast, &oB);
    EXPECT_EQ(Forward(oList), (std::vector<int>{1, 2}));
    oClearListNodes(oList);
}

TEST(oCTNodeList, PushFrontAndBackOrder)
{
    oCItemList oList;
    oSItem oA(1), oB(2), oC(3);
    oPushListNodeBack(oList, &oA);
    oPushListNodeFront(oList, &oB);
    oPushListNodeBack(oList, &oC);
    // The list grows from 1 to 2, 1 and then to 2, 1, 3.
    EXPECT_EQ(Forward(oList), (std::vector<int>{2, 1, 3}));
    ExpectConsistent(oList);
    oClearListNodes(oList);
}

TEST(oCTNodeList, ClearUnlinksEveryElementWithoutDestroying)
{
    oCItemList oList;
    oSItem aItems[3] = {oSItem(1), oSItem(2), oSItem(3)};
    for (oSItem& rItem : aItems)
        oPushListNodeBack(oList, &rItem);
    oClearListNodes(oList);
    ExpectConsistent(oList);
    for (oSItem& rItem : aItems)
    {
        ExpectUnlinked(rItem);
        // The values were 1 to 3 and a default element has 0, so this shows that clearing touched
        // only the links.
        EXPECT_NE(rItem.m_iValue, 0);
    }
}

TEST(oCTNodeList, UnlinkOnlyElementRestoresEmptyHead)
{
    oCItemList oList;
    oSItem oA(1);
    oPushListNodeBack(oList, &oA);
    oUnlinkListNode(oList, &oA);
    ExpectConsistent(oList);
    ExpectUnlinked(oA);
}

TEST(oCTNodeList, UnlinkEndsRepairNeighbours)
{
    oCItemList oList;
    oSItem oA(1), oB(2), oC(3);
    for (oSItem* p : {&oA, &oB, &oC})
        oPushListNodeBack(oList, p);
    // Removing the last element must move the head's last pointer back and give the new last
    // element the end marker as next.
    oUnlinkListNode(oList, &oC);
    EXPECT_EQ(oList.m_pLast, &oB);
    EXPECT_EQ(oListNodeOf<0>(&oB).m_pNext, oListEnd<oSItem>());
    // Removing the first element is the mirror case: the head moves on and the new first element
    // gets a null previous link.
    oUnlinkListNode(oList, &oA);
    EXPECT_EQ(oList.m_pFirst, &oB);
    EXPECT_EQ(oListNodeOf<0>(&oB).m_pPrevious, nullptr);
    ExpectConsistent(oList);
    oClearListNodes(oList);
}

TEST(oCTNodeList, PopBackEmptiesSingleAndTerminatesLonger)
{
    oCItemList oList;
    oSItem oA(1), oB(2);
    oPushListNodeBack(oList, &oA);
    EXPECT_EQ(oPopListNodeBack(oList), &oA);
    ExpectConsistent(oList);
    ExpectUnlinked(oA);

    // An element that was popped is fully unlinked and can be added again.
    oPushListNodeBack(oList, &oA);
    oPushListNodeBack(oList, &oB);
    EXPECT_EQ(oPopListNodeBack(oList), &oB);
    // The element left behind must end in the marker; a link to the popped one would lead a walk
    // out of the list.
    EXPECT_EQ(oListNodeOf<0>(&oA).m_pNext, oListEnd<oSItem>());
    EXPECT_EQ(oPopListNodeFront(oList), &oA);
    ExpectConsistent(oList);
}

TEST(oCTNodeList, SpliceEmptySourceChangesNothing)
{
    oCItemList oDest, oSource;
    oSItem oA(1);
    oPushListNodeBack(oDest, &oA);
    // With nothing to move, the destination must keep its last pointer and must not pick up the
    // end marker of the empty source as an element.
    oSpliceListNodes(oDest, oSource);
    EXPECT_EQ(Forward(oDest), (std::vector<int>{1}));
    ExpectConsistent(oDest);
    ExpectConsistent(oSource);
    oClearListNodes(oDest);
}

TEST(oCTNodeList, SpliceMovesElementsBehindDestination)
{
    // An empty destination has to take over the first pointer of the source, while a filled one
    // has to join its last element to it, so both cases are run.
    for (bool bDestEmpty : {true, false})
    {
        oCItemList oDest, oSource;
        oSItem oA(1), oB(2), oC(3);
        if (!bDestEmpty)
            oPushListNodeBack(oDest, &oA);
        oPushListNodeBack(oSource, &oB);
        oPushListNodeBack(oSource, &oC);
        oSpliceListNodes(oDest, oSource);
        EXPECT_EQ(Forward(oDest), bDestEmpty ? (std::vector<int>{2, 3}) : (std::vector<int>{1, 2, 3}));
        ExpectConsistent(oDest); // also checks every list field points at oDest
        // The source must be left as an empty head, since its former elements now belong to the
        // destination.
        ExpectConsistent(oSource);
        oClearListNodes(oDest);
    }
}

TEST(oCTNodeList, ElementRunsThroughTwoListsIndependently)
{
    oCItemList oList0;
    oCTNodeList<oSItem, 1> oList1;
    oSItem oA(1), oB(2);
    oPushListNodeBack(oList0, &oA);
    oPushListNodeBack(oList0, &oB);
    // The number 1 has to be given here; the calls without it work on the links of list 0.
    oPushListNodeFront<1>(oList1, &oA);
    oPushListNodeFront<1>(oList1, &oB);
    EXPECT_EQ(Forward(oList0), (std::vector<int>{1, 2}));
    EXPECT_EQ(oList1.m_pFirst, &oB);
    // The same element is first in list 0 and last in list 1, so using the wrong links would show
    // in the order of list 0.
    oUnlinkListNode<1>(oList1, &oA);
    EXPECT_EQ(Forward(oList0), (std::vector<int>{1, 2}));
    EXPECT_EQ(oList1.m_uCount, 1u);
    oClearListNodes<1>(oList1);
    oClearListNodes(oList0);
}
