/*
 * Checks two kinds of step that call bound member functions: one holds a single callback and runs
 * inside a scheduler, the other holds a list of callbacks. Listeners write their tags into a
 * vector owned by the test, so the order and number of calls are compared as one list. The list
 * step is mostly run directly; the last test reaches it through the global frame scheduler, where
 * the hook's start has to come before any use and its stop after.
 */
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/Scheduling/oCSignalScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// A listener that logs its tag and the time it got, then runs its action.
struct oSSignalTestListener
{
    oSSignalTestListener(std::vector<int>* a_pLog, int a_iTag) : m_pLog(a_pLog), m_iTag(a_iTag) {}

    void OnFrame(const oSTime& a_rTime)
    {
        m_pLog->push_back(m_iTag);
        m_fLastTotal = a_rTime.m_fTotal;
        // Calling an empty std::function throws, so listeners without an action skip it.
        if (m_fnAction)
            m_fnAction();
    }

    std::vector<int>* m_pLog = nullptr;
    int m_iTag = 0;
    // Starts at a value the test time does not have, so reading 3.5f here proves that a call
    // passed the time on.
    float m_fLastTotal = -1.0f;
    std::function<void()> m_fnAction;
};

const oSTime g_oSignalTestTime{0.02f, 3.5f};
} // namespace

TEST(oCCallScheduleStep, CallsItsBoundMemberWithTheFrameTime)
{
    std::vector<int> viLog;
    oSSignalTestListener oListener{&viLog, 7};
    oCCallScheduleStep oStep;
    EXPECT_EQ(oStep.m_iPriority, 0);
    // Set before AddStep, which places a step by the priority it has at that moment.
    oStep.SetPriority(12000);
    oStep.Bind<&oSSignalTestListener::OnFrame>(&oListener);
    oSScheduler oScheduler;
    oScheduler.AddStep(&oStep);
    EXPECT_TRUE(oScheduler.Run(g_oSignalTestTime));
    EXPECT_TRUE(oScheduler.Run(g_oSignalTestTime));
    EXPECT_EQ(viLog, (std::vector<int>{7, 7}));
    EXPECT_EQ(oListener.m_fLastTotal, 3.5f);
    EXPECT_TRUE(oStep.IsLinked()); // never finishes by itself
    oScheduler.RemoveStep(&oStep);
}

TEST(oCSignalScheduleStep, CallsEveryCallbackInOrderAtPriority300)
{
    std::vector<int> viLog;
    oSSignalTestListener aListeners[3] = {{&viLog, 1}, {&viLog, 2}, {&viLog, 3}};
    oCSignalScheduleStep oStep;
    EXPECT_EQ(oStep.m_iPriority, 300);
    EXPECT_EQ(oStep.m_uId, 0u);
    for (oSSignalTestListener& rListener : aListeners)
        oStep.Add<&oSSignalTestListener::OnFrame>(&rListener);
    oStep.Run(g_oSignalTestTime);
    EXPECT_EQ(viLog, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(aListeners[2].m_fLastTotal, 3.5f);

    // Removal finds the first equal entry and keeps the others' order; an
    // absent entry changes nothing.
    oStep.Remove<&oSSignalTestListener::OnFrame>(&aListeners[1]);
    // Has the same member function as the held entries but is another object, so removal has to
    // compare the object too. With listener 2 gone and this one ignored, the next run logs 1, 3.
    oSSignalTestListener oAbsent{&viLog, 9};
    oStep.Remove<&oSSignalTestListener::OnFrame>(&oAbsent);
    viLog.clear();
    oStep.Run(g_oSignalTestTime);
    EXPECT_EQ(viLog, (std::vector<int>{1, 3}));
}

TEST(oCSignalScheduleStep, ChangesDuringARunMakeNoOtherCallbackMissItsCall)
{
    // Listeners 1..4; listener 2 acts during the first run.
    struct Case
    {
        const char* m_pName;
        std::vector<int> m_viRemovedBy2; // tags listener 2 removes
        bool m_bAdd5;                    // listener 2 adds listener 5
        std::vector<int> m_viFirstRun;
        std::vector<int> m_viSecondRun;
        bool m_bReadd = false;   // listener 2 adds the ones it removed again (rebuilt in place)
        bool m_bDestroy = false; // listener 2 destroys the step
    };
    // For "itself and the next one", listener 2 takes out 2 and 3 during its call, and 4 must
    // still be called: 1, 2, 4, then 1, 4. A position that simply moved on in the shortened list
    // would pass over 4. Listener 5, added during the run, first appears in the second one.
    const Case aCases[] = {
        {"itself", {2}, false, {1, 2, 3, 4}, {1, 3, 4}},
        {"an earlier one", {1}, false, {1, 2, 3, 4}, {2, 3, 4}},
        {"the next one", {3}, false, {1, 2, 4}, {1, 2, 4}},
        {"a later one", {4}, false, {1, 2, 3}, {1, 2, 3}},
        {"itself and the next one", {2, 3}, false, {1, 2, 4}, {1, 4}},
        {"every one", {1, 2, 3, 4}, false, {1, 2}, {}},
        {"adds one", {}, true, {1, 2, 3, 4}, {1, 2, 3, 4, 5}},
        {"adds one and removes itself", {2}, true, {1, 2, 3, 4}, {1, 3, 4, 5}},
        // Removed and added again: a new entry, which waits for the next run.
        {"the next one rebuilt in place", {3}, false, {1, 2, 4}, {1, 2, 4, 3}, true},
        {"itself rebuilt in place", {2}, false, {1, 2, 3, 4}, {1, 3, 4, 2}, true},
        {"destroys the step", {}, false, {1, 2}, {}, false, true},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<int> viLog;
        oSSignalTestListener aListeners[5] = {{&viLog, 1}, {&viLog, 2}, {&viLog, 3}, {&viLog, 4}, {&viLog, 5}};
        // On the heap, so that a listener can destroy the step while its Run is still on the
        // stack.
        auto pStep = std::make_unique<oCSignalScheduleStep>();
        for (int i = 0; i < 4; ++i)
            pStep->Add<&oSSignalTestListener::OnFrame>(&aListeners[i]);
        bool bDone = false;
        aListeners[1].m_fnAction = [&]
        {
            // Listener 2 is called again in the second run; without this flag it would repeat its
            // changes there and spoil the second list.
            if (bDone)
                return;
            bDone = true;
            // Tags count from 1, so tag 3 is aListeners[2].
            for (int iTag : rCase.m_viRemovedBy2)
                pStep->Remove<&oSSignalTestListener::OnFrame>(&aListeners[iTag - 1]);
            // Comes after the removals, so an entry added again goes to the end: 1, 2, 3, 4
            // without 3 and then with it gives 1, 2, 4, 3.
            if (rCase.m_bReadd)
                for (int iTag : rCase.m_viRemovedBy2)
                    pStep->Add<&oSSignalTestListener::OnFrame>(&aListeners[iTag - 1]);
            if (rCase.m_bAdd5)
                pStep->Add<&oSSignalTestListener::OnFrame>(&aListeners[4]);
            // The listeners and this lambda belong to the test, so the call can return normally;
            // Run must then stop without reading the step again, which leaves 1, 2 in the log.
            if (rCase.m_bDestroy)
                pStep.reset();
        };
        pStep->Run(g_oSignalTestTime);
        EXPECT_EQ(viLog, rCase.m_viFirstRun);
        // No second run is possible once the step is destroyed, so that case's empty second list
        // is not compared.
        if (!pStep)
            continue;
        viLog.clear();
        pStep->Run(g_oSignalTestTime);
        EXPECT_EQ(viLog, rCase.m_viSecondRun);
    }
}

TEST(oCSignalScheduleStep, HookAddsTheGlobalStepToTheFrameSchedulerAndFreesItOnStop)
{
    // The hook must not be started yet, or the count taken below would already include the step.
    ASSERT_EQ(oGetFrameSignalStep(), nullptr);
    oSScheduler& rFrame = **oGetFrameScheduler();
    const uint32_t uStepsBefore = rFrame.GetStepCount();

    oFrameSignalStepHook(true);
    oCSignalScheduleStep* pStep = oGetFrameSignalStep();
    ASSERT_NE(pStep, nullptr);
    EXPECT_EQ(pStep->GetScheduler(), &rFrame);
    EXPECT_EQ(rFrame.FindStep(300, 0), pStep);

    std::vector<int> viLog;
    oSSignalTestListener oListener{&viLog, 1};
    // Not removed again by the test: the stop below frees the step, entries included, while the
    // listener still exists.
    pStep->Add<&oSSignalTestListener::OnFrame>(&oListener);
    EXPECT_TRUE(rFrame.Run(g_oSignalTestTime));
    EXPECT_EQ(viLog, (std::vector<int>{1}));

    oFrameSignalStepHook(false);
    EXPECT_EQ(oGetFrameSignalStep(), nullptr);
    // The count being back at its old value shows that the stop also took the step out of the
    // scheduler.
    EXPECT_EQ(rFrame.GetStepCount(), uStepsBefore);
    oFrameSignalStepHook(false); // a second stop does nothing
}
