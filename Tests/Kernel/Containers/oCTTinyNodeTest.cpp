/*
 * Checks an intrusive list whose state is a bare head pointer plus links inside the elements. The
 * number given as template argument picks which of an element's two nodes an operation works on,
 * so one element can stand in two lists independently. Push and remove take the head by name and
 * may change it, while the walk hands each element to a callable.
 */
#include "Kernel/Containers/oCTTinyNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An element of two lists at once; its name is its position in the list of
// each case.
struct oSTinyElement : oCTTinyNode<oSTinyElement, 0>, oCTTinyNode<oSTinyElement, 1>
{
    char m_cName = '?';
};

// Joins the names in walk order, so an expected string checks both membership and order; a null
// head gives "".
template <int N>
std::string oTinyNames(oSTinyElement* a_pHead)
{
    std::string sNames;
    oForEachTinyNode<N>(a_pHead, [&](oSTinyElement* a_pElement) { sNames += a_pElement->m_cName; });
    return sNames;
}

template <int N>
bool oTinyLinked(const oSTinyElement& a_rElement)
{
    // The element has two node bases, each with its own IsTinyLinked, so an unqualified call would
    // be ambiguous; the cast selects list N.
    return static_cast<const oCTTinyNode<oSTinyElement, N>&>(a_rElement).IsTinyLinked();
}
} // namespace

TEST(oCTTinyNode, RemovingRelinksTheNeighboursAndUnlinksOnlyTheElementRemoved)
{
    struct oSCase
    {
        const char* m_pList; // pushed back to front, so the list reads as written
        int m_iRemove;       // index into the elements; -1 an element of no list
        bool m_bRemoved;
        const char* m_pAfter;
    };
    const oSCase aCases[] = {
        {"abc", 0, true, "bc"}, {"abc", 1, true, "ac"}, {"abc", 2, true, "ab"},
        {"a", 0, true, ""},     {"abc", -1, false, "abc"}, {"", -1, false, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pList) + " remove " + std::to_string(rCase.m_iRemove));
        // The lists hold at most three elements, so slot 3 stays outside them and serves as the
        // stranger for index -1. The vector is not resized afterwards, which keeps the linked
        // addresses valid.
        std::vector<oSTinyElement> vElements(4);
        oSTinyElement* pHead = nullptr;
        const std::string sList = rCase.m_pList;
        // The test happens before the decrement, so an unsigned index runs from size - 1 down to
        // 0, and an empty string skips the loop.
        for (std::size_t i = sList.size(); i-- > 0;)
        {
            vElements[i].m_cName = sList[i];
            oPushTinyNodeFront<0>(pHead, &vElements[i]);
        }
        oSTinyElement& rRemoved = rCase.m_iRemove < 0 ? vElements[3] : vElements[rCase.m_iRemove];
        EXPECT_EQ(oRemoveTinyNode<0>(pHead, &rRemoved), rCase.m_bRemoved);
        EXPECT_EQ(oTinyNames<0>(pHead), rCase.m_pAfter);
        EXPECT_FALSE(oTinyLinked<0>(rRemoved));
        // The last element must also count as linked although nothing follows it, so being linked
        // cannot be judged by a null next pointer.
        for (std::size_t i = 0; i < sList.size(); ++i)
            EXPECT_EQ(oTinyLinked<0>(vElements[i]), &vElements[i] != &rRemoved) << i;
        // A removal a second time finds nothing and changes nothing.
        EXPECT_FALSE(oRemoveTinyNode<0>(pHead, &rRemoved));
        EXPECT_EQ(oTinyNames<0>(pHead), rCase.m_pAfter);
        // Clearing has to reset each element's links too, not just the head, or the elements would
        // still report themselves as linked.
        oClearTinyList<0>(pHead);
        EXPECT_EQ(pHead, nullptr);
        for (const oSTinyElement& rElement : vElements)
            EXPECT_FALSE(oTinyLinked<0>(rElement));
    }
}

TEST(oCTTinyNode, TheListsOfOneElementAreApartAndCopiesStartOutsideEveryList)
{
    oSTinyElement aElements[3];
    aElements[0].m_cName = 'a';
    aElements[1].m_cName = 'b';
    aElements[2].m_cName = 'c';
    oSTinyElement* pFirst = nullptr;
    oSTinyElement* pSecond = nullptr;
    for (oSTinyElement& rElement : aElements)
        oPushTinyNodeFront<0>(pFirst, &rElement);
    oPushTinyNodeFront<1>(pSecond, &aElements[0]);
    oPushTinyNodeFront<1>(pSecond, &aElements[2]);
    EXPECT_EQ(oTinyNames<0>(pFirst), "cba");
    EXPECT_EQ(oTinyNames<1>(pSecond), "ca");
    EXPECT_FALSE(oTinyLinked<1>(aElements[1]));

    // Element 'c' heads both lists; taking it out of list 1 must leave its list 0 links alone.
    ASSERT_TRUE(oRemoveTinyNode<1>(pSecond, &aElements[2]));
    EXPECT_EQ(oTinyNames<0>(pFirst), "cba");
    EXPECT_EQ(oTinyNames<1>(pSecond), "a");
    EXPECT_TRUE(oTinyLinked<0>(aElements[2]));

    // A copy is in no list; assigning over a linked element keeps its links.
    oSTinyElement oCopy(aElements[1]);
    EXPECT_FALSE(oTinyLinked<0>(oCopy));
    EXPECT_FALSE(oTinyLinked<1>(oCopy));
    aElements[0] = oCopy;
    // Element 0 takes the name 'b' from the copy but keeps its place at the end, so "cba" becomes
    // "cbb".
    EXPECT_EQ(oTinyNames<0>(pFirst), "cbb");
    EXPECT_EQ(oTinyNames<1>(pSecond), "b");
    using oCFirstNode = oCTTinyNode<oSTinyElement, 0>;
    EXPECT_EQ(static_cast<oCFirstNode&>(aElements[0]).GetTinyNext(), nullptr);
}

TEST(oCTTinyNode, AVisitMayUnlinkTheElementInHand)
{
    oSTinyElement aElements[3];
    oSTinyElement* pHead = nullptr;
    for (int i = 2; i >= 0; --i)
    {
        aElements[i].m_cName = static_cast<char>('a' + i);
        oPushTinyNodeFront<0>(pHead, &aElements[i]);
    }
    std::string sVisited;
    oForEachTinyNode<0>(pHead,
                        [&](oSTinyElement* a_pElement)
                        {
                            sVisited += a_pElement->m_cName;
                            // The element is unlinked while the walk is on it, so the walk must
                            // have its follower before the call. 'c' stays, which shows that the
                            // head ends on the survivor.
                            if (a_pElement->m_cName != 'c')
                                EXPECT_TRUE(oRemoveTinyNode<0>(pHead, a_pElement));
                        });
    EXPECT_EQ(sVisited, "abc");
    EXPECT_EQ(oTinyNames<0>(pHead), "c");
}
