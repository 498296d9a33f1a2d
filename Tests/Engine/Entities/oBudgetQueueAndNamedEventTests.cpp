/*
 * Runs a budget queue and a scene context's named events through small fixed scenarios and
 * compares compact strings or logs with the expected result. The queue tests advance frame by
 * frame with Run, consuming entries between runs, so each expectation depends on the runs before
 * it. The event test lets a listener send and unregister from inside its own callback, which pins
 * down the delivery order.
 */
#include "Engine/Entities/oCBudgetQueue.h"
#include "Engine/Entities/oCEntitySceneContext.h"

#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The ready entries, first to last, as their indices in a_apEntries.
std::string oReady(oCBudgetQueueEntry* const* a_apEntries, int a_iCount)
{
    std::string s;
    // Digits count from 1, so a1 and a2 ready gives "12", whatever their order in the queue.
    for (int i = 0; i < a_iCount; ++i)
        if (a_apEntries[i]->IsReady())
            s += std::to_string(i + 1);
    return s;
}

// Joins the entries' ages in array order, not queue order; ages must stay below 10 for one digit
// to stand for one entry.
std::string oOrder(const oCBudgetQueue& a_rQueue, oCBudgetQueueEntry* const* a_apEntries, int a_iCount)
{
    std::string s;
    (void)a_rQueue;
    for (int i = 0; i < a_iCount; ++i)
        s += std::to_string(a_apEntries[i]->GetAge());
    return s;
}
} // namespace

TEST(oCBudgetQueue, ServesTheFirstEntriesUpToTheBudgetAndRequeuesThoseThatUsedTheirTurn)
{
    oCBudgetQueue oQueue;
    oQueue.SetBudget(2);
    oQueue.SetMaxAge(3);
    oCBudgetQueueEntry a1, a2, a3, a4;
    oCBudgetQueueEntry* apEntries[4] = {&a1, &a2, &a3, &a4};
    for (oCBudgetQueueEntry* p : apEntries)
        oQueue.Add(p);
    oQueue.Run();
    EXPECT_EQ(oReady(apEntries, 4), "12");
    oQueue.Run();
    // Two runs have aged the two served entries to 2, while the waiting ones stay at 0.
    EXPECT_EQ(oOrder(oQueue, apEntries, 4), "2200");
    EXPECT_FALSE(a3.TryConsume());
    EXPECT_TRUE(a1.TryConsume());
    EXPECT_EQ(oQueue.GetServedThisFrame(), 1u);
    oQueue.Run();
    // Entry 1 went behind entry 4; 2 and 3 are served.
    EXPECT_EQ(oQueue.GetFirst(), &a2);
    EXPECT_FALSE(a1.IsReady());
    EXPECT_EQ(oReady(apEntries, 4), "23");
    EXPECT_EQ(oQueue.GetServedThisFrame(), 0u);
    // Older than the maximum age (3): requeued too.
    oQueue.Run();
    // The age was 3 when this run began, which is not above the maximum, so a2 kept its place and
    // aged to 4.
    EXPECT_EQ(a2.GetAge(), 4u);
    oQueue.Run();
    // Now 4 exceeds 3: a2 goes to the back with its age reset, leaving the order 3, 4, 1, 2.
    EXPECT_EQ(a2.GetAge(), 0u);
    EXPECT_EQ(oQueue.GetFirst(), &a3);
    EXPECT_EQ(oReady(apEntries, 4), "34");
    // A budget of 0 serves all; an entry destroyed leaves its queue.
    {
        oCBudgetQueueEntry oGone;
        oQueue.Add(&oGone);
        EXPECT_EQ(oQueue.GetCount(), 5u);
    }
    EXPECT_EQ(oQueue.GetCount(), 4u);
    oQueue.Clear();
    EXPECT_FALSE(a1.IsLinked());
}

TEST(oCBudgetQueue, ASingleEntryIsNeverRequeuedAndOnlyAges)
{
    oCBudgetQueue oQueue;
    oQueue.SetMaxAge(1);
    oCBudgetQueueEntry oEntry;
    oQueue.Add(&oEntry);
    for (int i = 0; i < 5; ++i)
    {
        oQueue.Run();
        EXPECT_TRUE(oEntry.TryConsume());
    }
    // With nobody else waiting, neither the consumed turns nor an age above the maximum of 1
    // resets the count.
    EXPECT_EQ(oEntry.GetAge(), 5u);
    EXPECT_TRUE(oEntry.IsDone());
    oQueue.Remove(&oEntry);
}

TEST(oCEntitySceneContext, NamedEventsSentByListenersFollowTheCurrentOneToEveryListener)
{
    oIGameScene oScene;
    oCEntitySceneContext oContext;
    oScene.AddContext(&oContext);
    EXPECT_EQ(oContext.GetBudgetQueue().GetBudget(), 16u);
    EXPECT_EQ(oContext.GetBudgetQueue().GetMaxAge(), 3u);
    struct oSListener
    {
        const char* m_pName;
        std::vector<std::string>* m_pLog;
        oCEntitySceneContext* m_pContext;
        static void Hear(void* a_p, const oCGameNamedEvent& a_rEvent)
        {
            oSListener* p = static_cast<oSListener*>(a_p);
            p->m_pLog->push_back(std::string(p->m_pName) + ":" + a_rEvent.GetName().GetText());
            // Sent while "first" is still being delivered; the log expects "b:first" before
            // "a:second", so the new event must wait rather than nest.
            if (a_rEvent.GetName() == oSStringRef("first") && p->m_pName[0] == 'a')
                p->m_pContext->SendNamedEvent(oCString("second"));
            // Removal during delivery must not make b miss "second"; a is then absent for "third".
            if (a_rEvent.GetName() == oSStringRef("second") && p->m_pName[0] == 'a')
                p->m_pContext->RemoveNamedEventListener(p, &Hear);
        }
    };
    std::vector<std::string> vsLog;
    oSListener oA{"a", &vsLog, &oContext}, oB{"b", &vsLog, &oContext};
    oContext.AddNamedEventListener(&oA, &oSListener::Hear);
    oContext.AddNamedEventListener(&oB, &oSListener::Hear);
    oContext.SendNamedEvent(oCString("first"));
    oContext.SendNamedEvent(oCString("third"));
    EXPECT_EQ(vsLog, (std::vector<std::string>{"a:first", "b:first", "a:second", "b:second", "b:third"}));
    oScene.RemoveContext(&oContext);
}
