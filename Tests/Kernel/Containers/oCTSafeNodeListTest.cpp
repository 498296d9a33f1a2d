/*
 * Walks an intrusive list with two registered iterators while elements are removed under them.
 * Removing the element an iterator stands on moves that iterator to the follower, so the Next
 * after it must not skip one. The elements outlive the list and the iterators, because the list
 * links the array slots themselves.
 */
#include "Kernel/Containers/oCTSafeNodeList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct oSSafeElement : public oCTSafeNode<oSSafeElement>
{
    int m_iValue = 0;
};
} // namespace

TEST(oCTSafeNodeList, RemovingDuringAWalkMovesTheIteratorToTheFollower)
{
    oSSafeElement a[5];
    oCTSafeNodeList<oSSafeElement> oList;
    for (int i = 4; i >= 0; --i)
    {
        a[i].m_iValue = i;
        oList.PushFront(&a[i]);
    }
    std::vector<int> vSeen;
    {
        oCTSafeIterator<oSSafeElement> it(oList);
        oCTSafeIterator<oSSafeElement> oOther(oList); // stands on 0 throughout
        while (oSSafeElement* p = it.Get())
        {
            vSeen.push_back(p->m_iValue);
            if (p->m_iValue == 1)
                oList.Remove(p); // the element in hand
            if (p->m_iValue == 2)
                oList.Remove(&a[3]); // the next one
            it.Next();
        }
        EXPECT_EQ(oOther.Get(), &a[0]);
        // Elements 1 and 3 are already gone, so the follower of 0 is now 2.
        oList.Remove(&a[0]);
        EXPECT_EQ(oOther.Get(), &a[2]);
    }
    EXPECT_EQ(vSeen, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(oList.GetCount(), 2u);
    EXPECT_TRUE(oList.Holds(&a[4]));
    EXPECT_FALSE(oList.Holds(&a[3]));
    // Both iterators unregistered: removing now touches none.
    oList.Remove(&a[2]);
    EXPECT_EQ(oList.GetFirst(), &a[4]);
}
