#include "Kernel/Containers/oCTReentrantList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum class oEAct
{
    None,
    RemoveSelf,
    RemoveNext,
    RemovePrevious,
    Add,             // adds actor + 10
    RemoveSelfReadd, // removes itself, then adds itself again
    DestroyList,
    Clear,
    Stop,            // the visitor returns false
    NestedWalk,      // walks again; in that walk entry 3 removes entry 4
    NestedDestroy,   // walks again; in that walk entry 3 destroys the list
};

// Walks a list of 1..4 where one entry acts on the list when visited, and
// records visits ("(" and ")" around a nested walk).
struct oSWalkFixture
{
    std::unique_ptr<oCTReentrantList<int>> m_pList = std::make_unique<oCTReentrantList<int>>();
    std::string m_oVisits;
    int m_iActor = 0;
    oEAct m_eAct = oEAct::None;
    int m_iDepth = 0;

    oSWalkFixture()
    {
        for (int i = 1; i <= 4; ++i)
            m_pList->Add(i);
    }

    bool Visit(int a_iEntry)
    {
        m_oVisits += std::to_string(a_iEntry);
        if (m_iDepth > 0)
        {
            if (a_iEntry == 3 && m_eAct == oEAct::NestedWalk)
                m_pList->Remove(4);
            if (a_iEntry == 3 && m_eAct == oEAct::NestedDestroy)
            {
                m_pList.reset();
                return true;
            }
            return true;
        }
        if (a_iEntry != m_iActor)
            return true;
        oCTReentrantList<int>& rList = *m_pList;
        switch (m_eAct)
        {
        case oEAct::None: break;
        case oEAct::RemoveSelf: rList.Remove(a_iEntry); break;
        case oEAct::RemoveNext: rList.Remove(a_iEntry + 1); break;
        case oEAct::RemovePrevious: rList.Remove(a_iEntry - 1); break;
        case oEAct::Add: rList.Add(a_iEntry + 10); break;
        case oEAct::RemoveSelfReadd:
            rList.Remove(a_iEntry);
            rList.Add(a_iEntry);
            break;
        case oEAct::DestroyList: m_pList.reset(); break;
        case oEAct::Clear: rList.Clear(); break;
        case oEAct::Stop: return false;
        case oEAct::NestedWalk:
        case oEAct::NestedDestroy:
            ++m_iDepth;
            m_oVisits += "(";
            const bool bListAlive = rList.ForEach([this](int a_i) { return Visit(a_i); });
            --m_iDepth;
            // The walk's answer and the list's fate agree.
            EXPECT_EQ(bListAlive, m_pList != nullptr);
            // Only when the list survived: nothing below may touch it otherwise.
            if (!bListAlive)
                return true;
            m_oVisits += ")";
            break;
        }
        return true;
    }

    bool Walk() { return m_pList->ForEach([this](int a_i) { return Visit(a_i); }); }

    std::string Contents() const
    {
        if (!m_pList)
            return "destroyed";
        std::string oText;
        EXPECT_TRUE(m_pList->ForEach([&oText](int a_i) { oText += std::to_string(a_i) + " "; }));
        return oText;
    }
};
} // namespace

// What a visitor does to the list it is called from, and what the walk and
// the list afterwards must show: removed entries not yet reached are skipped,
// added ones wait for the next walk, a destroyed list ends the walk and
// makes the walk return false (a stopped one still returns true).
TEST(oCTReentrantList, VisitorChangingTheListKeepsTheWalkOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iActor;
        oEAct m_eAct;
        const char* m_pVisits;
        const char* m_pAfter;
        std::uint32_t m_uSizeAfter;
        bool m_bOutlived = true;
    };
    const oSCase aCases[] = {
        {"nothing", 2, oEAct::None, "1234", "1 2 3 4 ", 4},
        {"remove self", 2, oEAct::RemoveSelf, "1234", "1 3 4 ", 3},
        {"remove self (last)", 4, oEAct::RemoveSelf, "1234", "1 2 3 ", 3},
        {"remove next", 2, oEAct::RemoveNext, "124", "1 2 4 ", 3},
        {"remove next (last)", 3, oEAct::RemoveNext, "123", "1 2 3 ", 3},
        {"remove previous", 2, oEAct::RemovePrevious, "1234", "2 3 4 ", 3},
        {"add", 2, oEAct::Add, "1234", "1 2 3 4 12 ", 5},
        {"add at the last entry", 4, oEAct::Add, "1234", "1 2 3 4 14 ", 5},
        {"remove self and add it again", 2, oEAct::RemoveSelfReadd, "1234", "1 3 4 2 ", 4},
        {"destroy the list", 2, oEAct::DestroyList, "12", "destroyed", 0, false},
        {"clear", 2, oEAct::Clear, "12", "", 0},
        {"stop early", 2, oEAct::Stop, "12", "1 2 3 4 ", 4},
        {"nested walk removes an entry of the outer walk", 2, oEAct::NestedWalk, "12(123)3", "1 2 3 ", 3},
        {"nested walk destroys the list", 2, oEAct::NestedDestroy, "12(123", "destroyed", 0, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oSWalkFixture oF;
        oF.m_iActor = rCase.m_iActor;
        oF.m_eAct = rCase.m_eAct;
        EXPECT_EQ(oF.Walk(), rCase.m_bOutlived) << rCase.m_pName;
        EXPECT_EQ(oF.m_oVisits, rCase.m_pVisits) << rCase.m_pName;
        EXPECT_EQ(oF.Contents(), rCase.m_pAfter) << rCase.m_pName;
        if (oF.m_pList)
        {
            EXPECT_EQ(oF.m_pList->Size(), rCase.m_uSizeAfter) << rCase.m_pName;
            EXPECT_FALSE(oF.m_pList->IsWalking()) << rCase.m_pName;
        }
    }
}

// Size, Contains and Remove see entries added during a walk before the walk
// ends; an added entry removed again is never visited.
TEST(oCTReentrantList, EntriesAddedDuringWalkAreCountedAndRemovable)
{
    oCTReentrantList<int> oList;
    oList.Add(1);
    oList.Add(2);
    std::vector<int> aVisits;
    EXPECT_TRUE(oList.ForEach([&](int a_i) {
        aVisits.push_back(a_i);
        if (a_i != 1)
            return;
        oList.Add(7);
        oList.Add(8);
        EXPECT_EQ(oList.Size(), 4u);
        EXPECT_TRUE(oList.Contains(7));
        EXPECT_TRUE(oList.Remove(7));
        EXPECT_FALSE(oList.Contains(7));
        EXPECT_TRUE(oList.Remove(1));
        EXPECT_FALSE(oList.Contains(1));
        EXPECT_FALSE(oList.Remove(1));
        EXPECT_EQ(oList.Size(), 2u);
    }));
    EXPECT_EQ(aVisits, (std::vector<int>{1, 2}));
    aVisits.clear();
    EXPECT_TRUE(oList.ForEach([&](int a_i) { aVisits.push_back(a_i); }));
    EXPECT_EQ(aVisits, (std::vector<int>{2, 8}));
}

// Remove takes the first equal live entry: a duplicate removed during a walk
// leaves its twin to be visited.
TEST(oCTReentrantList, RemoveTakesFirstLiveEqualEntry)
{
    oCTReentrantList<int> oList;
    for (int i : {5, 6, 5})
        oList.Add(i);
    std::vector<int> aVisits;
    EXPECT_TRUE(oList.ForEach([&](int a_i) {
        aVisits.push_back(a_i);
        if (a_i == 6)
            oList.Remove(5); // the first 5 was already visited; the second stays
    }));
    EXPECT_EQ(aVisits, (std::vector<int>{5, 6, 5}));
    EXPECT_EQ(oList.Size(), 2u);
    aVisits.clear();
    EXPECT_TRUE(oList.ForEach([&](int a_i) { aVisits.push_back(a_i); }));
    EXPECT_EQ(aVisits, (std::vector<int>{6, 5}));
}

// A std::function that removes itself keeps running on its own captures:
// the entry is destroyed after the walk, not during its own call (ASan sees
// the difference).
TEST(oCTReentrantList, CallbackRemovingItselfRunsToItsEnd)
{
    struct oSHolder
    {
        oCTReentrantList<std::shared_ptr<std::function<void()>>> m_oList;
    };
    oSHolder oHolder;
    std::string oSeen;
    auto pSelf = std::make_shared<std::function<void()>>();
    const std::string oCaptured(64, 'x'); // beyond the small buffer: lives on the heap
    *pSelf = [&oHolder, &oSeen, oCaptured, pWeak = std::weak_ptr<std::function<void()>>(pSelf)]() {
        oHolder.m_oList.Remove(pWeak.lock());
        oSeen = oCaptured;
    };
    oHolder.m_oList.Add(pSelf);
    pSelf.reset();
    EXPECT_TRUE(oHolder.m_oList.ForEach([](const std::shared_ptr<std::function<void()>>& a_rpCall) { (*a_rpCall)(); }));
    EXPECT_EQ(oSeen, oCaptured);
    EXPECT_TRUE(oHolder.m_oList.IsEmpty());
}

// A copy holds the live entries and runs no walk; the original's running walk
// is not disturbed by it.
TEST(oCTReentrantList, CopyDuringWalkTakesLiveEntries)
{
    oCTReentrantList<int> oList;
    for (int i = 1; i <= 3; ++i)
        oList.Add(i);
    oCTReentrantList<int> oCopy;
    EXPECT_TRUE(oList.ForEach([&](int a_i) {
        if (a_i == 1)
        {
            oList.Remove(2);
            oList.Add(9);
            oCopy = oList;
        }
    }));
    EXPECT_FALSE(oCopy.IsWalking());
    std::vector<int> aCopy;
    EXPECT_TRUE(oCopy.ForEach([&](int a_i) { aCopy.push_back(a_i); }));
    EXPECT_EQ(aCopy, (std::vector<int>{1, 3, 9}));
    EXPECT_EQ(oList.Size(), 3u);
}

// A visitor returning nothing that destroys the list ends the walk as a
// bool-returning one does.
TEST(oCTReentrantList, VoidVisitorDestroyingTheListEndsTheWalk)
{
    auto pList = std::make_unique<oCTReentrantList<int>>();
    for (int i = 1; i <= 3; ++i)
        pList->Add(i);
    std::vector<int> aVisits;
    oCTReentrantList<int>& rList = *pList;
    EXPECT_FALSE(rList.ForEach([&](int a_i) {
        aVisits.push_back(a_i);
        if (a_i == 2)
            pList.reset();
    }));
    EXPECT_EQ(aVisits, (std::vector<int>{1, 2}));
}
