#include "Kernel/Containers/oCTPooledList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A value that logs its destruction.
struct oSLoggedValue
{
    oSLoggedValue(char a_cName, std::string* a_psLog) : m_cName(a_cName), m_psLog(a_psLog) {}
    ~oSLoggedValue() { *m_psLog += m_cName; }
    char m_cName;
    std::string* m_psLog;
};

std::string Order(const oCTPooledList<oSLoggedValue>& a_rList)
{
    std::string sOrder;
    for (const oSLoggedValue* p = a_rList.GetFirst(); p; p = a_rList.GetNext(p))
        sOrder += p->m_cName;
    return sOrder;
}

// The head and links agree: counted forwards, backwards and by the count,
// every node names the list, the first has no previous, the last ends.
void ExpectWhole(const oCTPooledList<oSLoggedValue>& a_rList)
{
    const auto& rNodes = a_rList.GetNodes();
    using oSNode = oCTPooledList<oSLoggedValue>::oSNode;
    if (rNodes.GetCount() == 0)
    {
        EXPECT_EQ(rNodes.GetFirst(), oListEnd<oSNode>());
        EXPECT_EQ(rNodes.GetLast(), nullptr);
        return;
    }
    std::uint32_t uForward = 0;
    const oSNode* pPrevious = nullptr;
    for (const oSNode* p = rNodes.GetFirst(); p != oListEnd<oSNode>(); p = p->GetNext(), ++uForward)
    {
        ASSERT_LE(uForward, rNodes.GetCount());
        EXPECT_EQ(p->GetPrevious(), pPrevious);
        EXPECT_EQ(p->GetList(), &rNodes);
        pPrevious = p;
    }
    EXPECT_EQ(uForward, rNodes.GetCount());
    EXPECT_EQ(rNodes.GetLast(), pPrevious);
}
} // namespace

// Values go to the front; removing one (first, middle, last, only) destroys
// that value alone and leaves a whole list; its node is handed out again.
TEST(oCTPooledList, RemovingAValueDestroysItAloneAndKeepsTheListWhole)
{
    struct oSCase
    {
        const char* m_pszValues; // in insertion order
        char m_cRemoved;
        const char* m_pszLeft; // in list order
    };
    const oSCase aCases[] = {{"abc", 'c', "ba"}, {"abc", 'b', "ca"}, {"abc", 'a', "cb"}, {"a", 'a', ""}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pszValues) + " - " + rCase.m_cRemoved);
        std::string sLog;
        {
            oCTPooledList<oSLoggedValue> oList;
            oSLoggedValue* pRemoved = nullptr;
            for (const char* p = rCase.m_pszValues; *p; ++p)
            {
                oSLoggedValue* pValue = oList.InsertFront(*p, &sLog);
                EXPECT_EQ(oList.GetFirst(), pValue);
                if (*p == rCase.m_cRemoved)
                    pRemoved = pValue;
            }
            ASSERT_NE(pRemoved, nullptr);
            EXPECT_TRUE(oList.Remove(pRemoved));
            EXPECT_EQ(sLog, std::string(1, rCase.m_cRemoved));
            EXPECT_EQ(Order(oList), rCase.m_pszLeft);
            ExpectWhole(oList);
            EXPECT_EQ(oList.InsertFront('z', &sLog), pRemoved);
            sLog.clear();
        }
        // The list's end destroys the rest, front first.
        EXPECT_EQ(sLog, std::string("z") + rCase.m_pszLeft);
    }
}

// A value the list does not hold, or null, is refused and both lists stay
// as they were.
TEST(oCTPooledList, AValueOfAnotherListIsRefused)
{
    std::string sLog;
    oCTPooledList<oSLoggedValue> oOne, oOther;
    oOne.InsertFront('a', &sLog);
    oOne.InsertFront('b', &sLog);
    oSLoggedValue* pForeign = oOther.InsertFront('x', &sLog);
    oOther.InsertFront('y', &sLog);
    oOther.InsertFront('z', &sLog);
    EXPECT_FALSE(oOne.Remove(pForeign));
    EXPECT_FALSE(oOne.Remove(nullptr));
    EXPECT_EQ(sLog, "");
    EXPECT_EQ(oOne.GetCount(), 2u);
    EXPECT_EQ(Order(oOne), "ba");
    EXPECT_EQ(oOther.GetCount(), 3u);
    EXPECT_EQ(Order(oOther), "zyx");
    ExpectWhole(oOne);
    ExpectWhole(oOther);
}

// Clearing destroys every value front first and leaves the empty head; the
// list is usable again.
TEST(oCTPooledList, ClearingDestroysEveryValueAndLeavesAnEmptyHead)
{
    std::string sLog;
    oCTPooledList<oSLoggedValue> oList;
    for (char c : std::string("abcd"))
        oList.InsertFront(c, &sLog);
    oList.Clear();
    EXPECT_EQ(sLog, "dcba");
    EXPECT_EQ(oList.GetCount(), 0u);
    EXPECT_EQ(oList.GetFirst(), nullptr);
    ExpectWhole(oList);
    oList.Clear();
    EXPECT_EQ(sLog, "dcba");
    oList.InsertFront('e', &sLog);
    EXPECT_EQ(Order(oList), "e");
    ExpectWhole(oList);
}
