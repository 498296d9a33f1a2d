/*
 * Checks a scheduler that runs its steps from the highest priority to the lowest, mainly when the
 * list changes while a pass stands on a step. The test step logs its tag and takes callbacks for
 * its run, its removal, its finished question and its destructor, so a case can remove, rebuild or
 * destroy steps, or the scheduler, at that very point. Most cases compare the log of the pass with
 * the change and then that of a second one, which shows the list left behind. Steps the scheduler
 * has not freed belong to the test, which unlinks them before destroying them.
 */
#include "Engine/Scheduling/oSScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A step that logs its tag when it runs and then does what the case asks.
class oCSchedTestStep : public oIScheduleStep
{
public:
    oCSchedTestStep(std::vector<int>* a_pLog, int a_iTag, int32_t a_iPriority, int* a_piDestroyed = nullptr)
        : oIScheduleStep(a_iPriority), m_pLog(a_pLog), m_iTag(a_iTag), m_piDestroyed(a_piDestroyed)
    {
    }
    // The counter belongs to the test, so it can still be read once the step is gone. The callback
    // comes last and may change the list or destroy the scheduler while this step is being freed.
    ~oCSchedTestStep() override
    {
        if (m_piDestroyed)
            ++*m_piDestroyed;
        if (m_fnOnDestroyed)
            m_fnOnDestroyed();
    }
    // Logs before the action, as some actions destroy this step. For the same reason nothing may
    // follow the action here: no member can be read after it.
    void Run(const oSTime&) override
    {
        m_pLog->push_back(m_iTag);
        if (m_fnAction)
            m_fnAction();
    }
    void OnAdded() override { m_bListSeenOnAdd = GetList() != nullptr; }
    void OnRemoved() override
    {
        ++m_iRemovedCalls;
        m_bListSeenOnRemove = GetList() != nullptr;
        // Emptied before the call, so the callback fires once even if the step is added and
        // removed again, and it runs from a temporary instead of from the member.
        if (m_fnOnRemoved)
            std::exchange(m_fnOnRemoved, nullptr)();
    }
    bool IsFinished() override
    {
        // Called at the first IsFinished only; taken out first, as the call
        // may destroy the step.
        if (m_fnIsFinished)
            return std::exchange(m_fnIsFinished, nullptr)();
        return m_bFinished;
    }

    std::vector<int>* m_pLog;
    int m_iTag;
    int* m_piDestroyed;
    std::function<void()> m_fnAction;
    std::function<void()> m_fnOnRemoved;   // called at the first OnRemoved only
    std::function<void()> m_fnOnDestroyed;
    std::function<bool()> m_fnIsFinished;  // its answer is IsFinished's
    bool m_bFinished = false;
    // Both flags start as true, the value the hook test does not expect, so a hook that is never
    // called fails the check.
    bool m_bListSeenOnAdd = true;
    bool m_bListSeenOnRemove = true;
    int m_iRemovedCalls = 0;
};

const oSTime g_oSchedTestTime{0.016f, 1.0f};
} // namespace

TEST(oSScheduler, EmptyRunLeavesNoCurrentStep)
{
    oSScheduler oScheduler;
    EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
    EXPECT_EQ(oScheduler.m_pCurrent, nullptr);
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oSScheduler, HigherPriorityFirstEqualPrioritiesInInsertionOrder)
{
    struct Case
    {
        std::vector<int32_t> m_viPriorities; // tag = position + 1
        std::vector<int> m_viExpected;
    };
    // With 5, 10, 5, 10 the two tens are tags 2 and 4 and the two fives tags 1 and 3, each pair in
    // the order added: 2, 4, 1, 3. The last row holds both ends of the range, where comparing by
    // subtraction would overflow and sort wrongly.
    const Case aCases[] = {
        {{5, 10, 5, 10}, {2, 4, 1, 3}},
        {{-3, 0, 7}, {3, 2, 1}},
        {{1, 1, 1}, {1, 2, 3}},
        {{INT32_MIN, INT32_MAX, INT32_MIN + 1}, {2, 3, 1}},
    };
    for (const Case& rCase : aCases)
    {
        std::vector<int> viLog;
        std::vector<oCSchedTestStep> voSteps;
        // Room for all the steps up front, so the vector never copies them to new storage. They
        // are added to the scheduler only after the last one is built, since the list refers to
        // them by address.
        voSteps.reserve(rCase.m_viPriorities.size());
        oSScheduler oScheduler;
        for (size_t i = 0; i < rCase.m_viPriorities.size(); ++i)
            voSteps.emplace_back(&viLog, int(i + 1), rCase.m_viPriorities[i]);
        for (oCSchedTestStep& rStep : voSteps)
            oScheduler.AddStep(&rStep);
        EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
        EXPECT_EQ(viLog, rCase.m_viExpected);
        for (oCSchedTestStep& rStep : voSteps)
            oScheduler.RemoveStep(&rStep);
    }
}

TEST(oSScheduler, ChangesDuringARun)
{
    // Steps A (tag 1, priority 10), B (2, 5), C (3, 0); the action runs in B.
    enum class EAction
    {
        RemoveNext,          // B removes C
        RemovePrevious,      // B removes A
        AddLower,            // B adds D (tag 4) at priority -1
        AddEqual,            // B adds D at priority 5
        AddHigher,           // B adds D at priority 20
        FinishKeep,          // B reports finished, not auto-delete
        FinishAutoDelete,    // B reports finished, auto-delete
        RemoveCurrentKeep,   // B calls RemoveCurrentStep(false)
        RemoveCurrentDelete, // B calls RemoveCurrentStep(true), not auto-delete
    };
    struct Case
    {
        EAction m_eAction;
        std::vector<int> m_viFirstPass;
        std::vector<int> m_viSecondPass;
        bool m_bBHeld;      // B still in the scheduler after the first pass
        int m_iBDestroyed;  // times B was destroyed
    };
    // D at priority 5 goes behind B, which has the same priority, so the running pass still meets
    // it: 1, 2, 4, 3. D at 20 goes in front of A, a place the pass has left behind, so it first
    // runs in the second pass: 4, 1, 2, 3. Both delete cases free B, one through its own
    // auto-delete flag and one through the argument to RemoveCurrentStep.
    const Case aCases[] = {
        {EAction::RemoveNext, {1, 2}, {1, 2}, true, 0},
        {EAction::RemovePrevious, {1, 2, 3}, {2, 3}, true, 0},
        {EAction::AddLower, {1, 2, 3, 4}, {1, 2, 3, 4}, true, 0},
        {EAction::AddEqual, {1, 2, 4, 3}, {1, 2, 4, 3}, true, 0},
        {EAction::AddHigher, {1, 2, 3}, {4, 1, 2, 3}, true, 0},
        {EAction::FinishKeep, {1, 2, 3}, {1, 3}, false, 0},
        {EAction::FinishAutoDelete, {1, 2, 3}, {1, 3}, false, 1},
        {EAction::RemoveCurrentKeep, {1, 2, 3}, {1, 3}, false, 0},
        {EAction::RemoveCurrentDelete, {1, 2, 3}, {1, 3}, false, 1},
    };
    for (const Case& rCase : aCases)
    {
        SCOPED_TRACE(int(rCase.m_eAction));
        std::vector<int> viLog;
        int iBDestroyed = 0;
        oSScheduler oScheduler;
        oCSchedTestStep oA(&viLog, 1, 10), oC(&viLog, 3, 0), oD(&viLog, 4, 0);
        // Allocated because the scheduler itself may free it in two of the cases; the other steps
        // stay locals and are never marked for deletion.
        oCSchedTestStep* pB = oNewScheduleStep<oCSchedTestStep>(&viLog, 2, 5, &iBDestroyed);
        oScheduler.AddStep(&oA);
        oScheduler.AddStep(pB);
        oScheduler.AddStep(&oC);
        bool bDone = false; // the action happens in the first pass only
        pB->m_fnAction = [&, pB]
        {
            if (bDone)
                return;
            bDone = true;
            switch (rCase.m_eAction)
            {
            case EAction::RemoveNext: oScheduler.RemoveStep(&oC); break;
            case EAction::RemovePrevious: oScheduler.RemoveStep(&oA); break;
            // The priority is set before AddStep in these three cases, as it decides where D is
            // placed in the list.
            case EAction::AddLower: oD.SetPriority(-1); oScheduler.AddStep(&oD); break;
            case EAction::AddEqual: oD.SetPriority(5); oScheduler.AddStep(&oD); break;
            case EAction::AddHigher: oD.SetPriority(20); oScheduler.AddStep(&oD); break;
            case EAction::FinishKeep: pB->m_bFinished = true; break;
            // Both values change while B is running, so the scheduler has to read them after Run
            // returns and not before.
            case EAction::FinishAutoDelete: pB->m_bFinished = true; pB->SetAutoDelete(true); break;
            case EAction::RemoveCurrentKeep:
                // The scheduler has to point at B during its Run, since RemoveCurrentStep names no
                // step and goes by this pointer.
                EXPECT_EQ(oScheduler.m_pCurrent, pB);
                oScheduler.RemoveCurrentStep(false);
                break;
            case EAction::RemoveCurrentDelete: oScheduler.RemoveCurrentStep(true); break;
            }
        };
        EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
        EXPECT_EQ(viLog, rCase.m_viFirstPass);
        EXPECT_EQ(iBDestroyed, rCase.m_iBDestroyed);
        EXPECT_EQ(oScheduler.m_pCurrent, nullptr);
        // A request left standing would take out, or even free, a step that never asked for it in
        // the next pass.
        EXPECT_FALSE(oScheduler.m_bRemoveCurrent);
        EXPECT_FALSE(oScheduler.m_bDeleteCurrent);
        // B may be read only if it was not destroyed; the count kept outside it decides.
        if (rCase.m_iBDestroyed == 0)
        {
            EXPECT_EQ(pB->IsLinked(), rCase.m_bBHeld);
            EXPECT_EQ(pB->m_iRemovedCalls, rCase.m_bBHeld ? 0 : 1);
            EXPECT_FALSE(pB->m_bRunning);
        }
        viLog.clear();
        // Otherwise B would report finished again as soon as it is added back.
        if (!rCase.m_bBHeld && rCase.m_iBDestroyed == 0)
            pB->m_bFinished = false;
        EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
        EXPECT_EQ(viLog, rCase.m_viSecondPass);

        // A finished step that was not freed is still its owner's, and may
        // come back.
        if (!rCase.m_bBHeld && rCase.m_iBDestroyed == 0)
        {
            oScheduler.AddStep(pB);
            viLog.clear();
            EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
            EXPECT_EQ(std::count(viLog.begin(), viLog.end(), 2), 1);
        }
        // A freed B is skipped by comparing addresses, without reading it. D is linked only in the
        // cases that added it, hence the IsLinked check.
        for (oCSchedTestStep* pStep : {&oA, pB, &oC, &oD})
        {
            if (rCase.m_iBDestroyed != 0 && pStep == pB)
                continue;
            if (pStep->IsLinked())
                oScheduler.RemoveStep(pStep);
        }
        if (rCase.m_iBDestroyed == 0)
            oDeleteScheduleStep(pB);
    }
}

TEST(oSScheduler, AddedAndRemovedHooksSeeTheStepDetached)
{
    std::vector<int> viLog;
    oSScheduler oScheduler;
    oCSchedTestStep oStep(&viLog, 1, 0);
    oScheduler.AddStep(&oStep);
    // OnAdded comes before the step is linked and OnRemoved after it is unlinked, so neither sees
    // a list. The scheduler is set by the time AddStep returns and cleared again by RemoveStep.
    EXPECT_FALSE(oStep.m_bListSeenOnAdd);
    EXPECT_EQ(oStep.GetScheduler(), &oScheduler);
    oScheduler.RemoveStep(&oStep);
    EXPECT_FALSE(oStep.m_bListSeenOnRemove);
    EXPECT_EQ(oStep.m_iRemovedCalls, 1);
    EXPECT_EQ(oStep.GetScheduler(), nullptr);
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oSScheduler, FindStepNeedsBothKeysFindStepByIdTheFirstInRunOrder)
{
    std::vector<int> viLog;
    oSScheduler oScheduler;
    oCSchedTestStep oLow(&viLog, 1, 3), oHigh(&viLog, 2, 8), oOther(&viLog, 3, 8);
    // Two steps share identifier 77 and two share priority 8, so a lookup that compared only one
    // of the keys would give a wrong step.
    oLow.m_uId = 77;
    oHigh.m_uId = 77;
    oOther.m_uId = 5;
    for (oCSchedTestStep* pStep : {&oLow, &oHigh, &oOther})
        oScheduler.AddStep(pStep);
    EXPECT_EQ(oScheduler.FindStep(3, 77), &oLow);
    EXPECT_EQ(oScheduler.FindStep(8, 77), &oHigh);
    // Priority 8 exists without identifier 78, and identifier 77 exists without priority 4; half a
    // match must find nothing.
    EXPECT_EQ(oScheduler.FindStep(8, 78), nullptr);
    EXPECT_EQ(oScheduler.FindStep(4, 77), nullptr);
    // oLow was added first, so getting oHigh shows that the search goes in run order, 8 before 3,
    // and not in the order of adding.
    EXPECT_EQ(oScheduler.FindStepById(77), &oHigh);
    EXPECT_EQ(oScheduler.FindStepById(5), &oOther);
    EXPECT_EQ(oScheduler.FindStepById(6), nullptr);
    for (oCSchedTestStep* pStep : {&oLow, &oHigh, &oOther})
        oScheduler.RemoveStep(pStep);
}

TEST(oSScheduler, NestedSchedulersKeepTheirOwnCurrentStep)
{
    std::vector<int> viLog;
    oSScheduler oOuter, oInner;
    oCSchedTestStep oOuterStep(&viLog, 1, 0), oInnerStep(&viLog, 2, 0);
    // Both schedulers stand on a step at this moment; the request has to reach only the inner
    // one's.
    oInnerStep.m_fnAction = [&] { oInner.RemoveCurrentStep(false); };
    oOuterStep.m_fnAction = [&]
    {
        EXPECT_TRUE(oInner.Run(g_oSchedTestTime));
        // The inner pass ends by clearing its own current step; the outer pass must still stand on
        // its step, or it would lose its place.
        EXPECT_EQ(oOuter.m_pCurrent, &oOuterStep);
    };
    oOuter.AddStep(&oOuterStep);
    oInner.AddStep(&oInnerStep);
    EXPECT_TRUE(oOuter.Run(g_oSchedTestTime));
    EXPECT_EQ(viLog, (std::vector<int>{1, 2}));
    EXPECT_TRUE(oOuterStep.IsLinked());
    EXPECT_FALSE(oInnerStep.IsLinked());
    oOuter.RemoveStep(&oOuterStep);
}

TEST(oSScheduler, FrameSchedulerPointerDesignatesOneGlobalScheduler)
{
    oSScheduler** ppCurrent = oGetFrameScheduler();
    ASSERT_NE(ppCurrent, nullptr);
    ASSERT_NE(*ppCurrent, nullptr);
    EXPECT_EQ(ppCurrent, oGetFrameScheduler());
    // Callers may point it elsewhere and back.
    oSScheduler* pGlobal = *ppCurrent;
    // A local, so the shared pointer has to be set back before the test ends; later users would
    // otherwise follow it to a destroyed scheduler.
    oSScheduler oOther;
    *ppCurrent = &oOther;
    EXPECT_EQ(*oGetFrameScheduler(), &oOther);
    *ppCurrent = pGlobal;
}

// A step that destroys its scheduler (its owner going) ends the run, and the
// run says so; the steps after it do not run. A step that only leaves or
// removes another does not end the run.
TEST(oSScheduler, RunSaysWhetherTheSchedulerOutlivedItsSteps)
{
    enum class oEAct
    {
        Nothing,
        RemoveNext,
        LeaveAndDelete,
        DestroyScheduler,
        LeaveAndDestroyOnRemoved,
        FinishAndDestroyOnRemoved,
        LeaveAndDestroyInDestructor,
        FinishAndDestroyInDestructor,
    };
    struct oSCase
    {
        oEAct m_eAct;
        bool m_bAlive;
        std::vector<int> m_viRan;
    };
    // When A destroys the scheduler, or its removal does, only 1 is logged. In the destructor
    // cases the step with tag 2 does it as it is freed, so the log ends at 1, 2 and C does not
    // run.
    const oSCase aCases[] = {
        {oEAct::Nothing, true, {1, 2, 3}},
        {oEAct::RemoveNext, true, {1, 3}},
        {oEAct::LeaveAndDelete, true, {1, 2, 3}},
        {oEAct::DestroyScheduler, false, {1}},
        {oEAct::LeaveAndDestroyOnRemoved, false, {1}},
        {oEAct::FinishAndDestroyOnRemoved, false, {1}},
        {oEAct::LeaveAndDestroyInDestructor, false, {1, 2}},
        {oEAct::FinishAndDestroyInDestructor, false, {1, 2}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(int(rCase.m_eAct));
        std::vector<int> viLog;
        // Held by a unique_ptr so that a callback can destroy it during Run; reset leaves the
        // pointer null, which later tells whether the scheduler is still there.
        auto pScheduler = std::make_unique<oSScheduler>();
        oCSchedTestStep oA(&viLog, 1, 3), oB(&viLog, 2, 2), oC(&viLog, 3, 1);
        for (oCSchedTestStep* p : {&oA, &oB, &oC})
            pScheduler->AddStep(p);
        oA.m_fnAction = [&] {
            switch (rCase.m_eAct)
            {
            case oEAct::Nothing: break;
            case oEAct::RemoveNext: pScheduler->RemoveStep(&oB); break;
            case oEAct::LeaveAndDelete: break;
            case oEAct::DestroyScheduler: pScheduler.reset(); break;
            case oEAct::LeaveAndDestroyOnRemoved:
                // Only set here; it fires once the scheduler takes A out after its Run, so the
                // scheduler is destroyed in the middle of its own removal work.
                oA.m_fnOnRemoved = [&] { pScheduler.reset(); };
                pScheduler->RemoveCurrentStep(false);
                break;
            case oEAct::FinishAndDestroyOnRemoved:
                oA.m_fnOnRemoved = [&] { pScheduler.reset(); };
                oA.m_bFinished = true;
                break;
            default: break;
            }
        };
        oCSchedTestStep* pLeaving = nullptr;
        if (rCase.m_eAct == oEAct::LeaveAndDelete || rCase.m_eAct == oEAct::LeaveAndDestroyInDestructor ||
            rCase.m_eAct == oEAct::FinishAndDestroyInDestructor)
        {
            // Takes the place of oB with the same tag and priority, so the expected logs read as
            // if B itself had left. The scheduler frees it in all three cases, so the test does
            // not delete it.
            pLeaving = oNewScheduleStep<oCSchedTestStep>(&viLog, 2, 2);
            pScheduler->RemoveStep(&oB);
            pScheduler->AddStep(pLeaving);
            if (rCase.m_eAct == oEAct::FinishAndDestroyInDestructor)
            {
                // Finished and auto-delete together make the scheduler free the step after its
                // first Run, without any call to RemoveCurrentStep.
                pLeaving->SetAutoDelete(true);
                pLeaving->m_bFinished = true;
            }
            else
                pLeaving->m_fnAction = [&] { pScheduler->RemoveCurrentStep(true); };
            // LeaveAndDelete only frees the step and keeps the scheduler; the other two cases
            // destroy the scheduler from the step's destructor.
            if (rCase.m_eAct != oEAct::LeaveAndDelete)
                pLeaving->m_fnOnDestroyed = [&] { pScheduler.reset(); };
        }
        EXPECT_EQ(pScheduler->Run(g_oSchedTestTime), rCase.m_bAlive);
        EXPECT_EQ(viLog, rCase.m_viRan);
        EXPECT_EQ(pScheduler != nullptr, rCase.m_bAlive);
        // The steps were declared after the scheduler and are destroyed before it, so those still
        // linked must leave first. Comparing GetScheduler passes over steps that have left
        // already, such as an oB that was replaced.
        if (pScheduler)
            for (oCSchedTestStep* p : {&oA, &oB, &oC})
                if (p->GetScheduler() == pScheduler.get())
                    pScheduler->RemoveStep(p);
    }
}

// Steps A (tag 1, priority 10), B (2, 5), C (3, 0), E (5, -5). B leaves the
// list while the pass stands on it, one of four ways, and from there the
// next step C is removed, a step D (4, -1) added, C rebuilt in its storage as
// another step (6, 0), or C destroyed. The pass goes on with the steps after
// B's place that have not run in it, and touches neither B nor C once gone.
TEST(oSScheduler, APassGoesOnAfterAStepThatLeftWhateverItsLeavingChanged)
{
    enum class oEWay
    {
        OwnerRemovesIt,   // B's owner takes it out during its run
        OwnerDestroysIt,  // ... and destroys it, last thing in its run
        OnRemoved,        // B leaves (RemoveCurrentStep(false)); its OnRemoved changes the list
        Destructor,       // B leaves freed (RemoveCurrentStep(true)); its destructor changes it
    };
    enum class oEChange
    {
        RemoveNext,
        AddLower,
        RebuildNext,
        DestroyNext,
    };
    struct oSChange
    {
        oEChange m_eChange;
        std::vector<int> m_viFirstPass;
        std::vector<int> m_viSecondPass;
    };
    // D at -1 goes between C at 0 and E at -5, so the pass gives 1, 2, 3, 4, 5 and the next,
    // without B, 1, 3, 4, 5. A rebuilt C has the old address but is a new step with tag 6, so the
    // pass must run it as what it now is: 1, 2, 6, 5.
    const oSChange aChanges[] = {
        {oEChange::RemoveNext, {1, 2, 5}, {1, 5}},
        {oEChange::AddLower, {1, 2, 3, 4, 5}, {1, 3, 4, 5}},
        {oEChange::RebuildNext, {1, 2, 6, 5}, {1, 6, 5}},
        {oEChange::DestroyNext, {1, 2, 5}, {1, 5}},
    };
    // Each of the four ways is paired with each of the four changes. The expected logs depend on
    // the change alone: how B left must make no difference.
    for (oEWay eWay : {oEWay::OwnerRemovesIt, oEWay::OwnerDestroysIt, oEWay::OnRemoved, oEWay::Destructor})
        for (const oSChange& rChange : aChanges)
        {
            SCOPED_TRACE(std::to_string(int(eWay)) + " " + std::to_string(int(rChange.m_eChange)));
            std::vector<int> viLog;
            int iBDestroyed = 0;
            int iCDestroyed = 0;
            oSScheduler oScheduler;
            oCSchedTestStep oA(&viLog, 1, 10), oD(&viLog, 4, -1), oE(&viLog, 5, -5);
            // B and C are allocated because some cases free them in the middle of the pass; A, D
            // and E outlive it as locals.
            oCSchedTestStep* pB = oNewScheduleStep<oCSchedTestStep>(&viLog, 2, 5, &iBDestroyed);
            oCSchedTestStep* pC = oNewScheduleStep<oCSchedTestStep>(&viLog, 3, 0, &iCDestroyed);
            for (oCSchedTestStep* p : {&oA, pB, pC, &oE})
                oScheduler.AddStep(p);
            bool bCGone = false;
            // Run at different moments: by the owner during B's Run, or later from B's OnRemoved
            // or destructor, when the scheduler is already taking B out.
            const auto fnChange = [&] {
                switch (rChange.m_eChange)
                {
                case oEChange::RemoveNext: oScheduler.RemoveStep(pC); break;
                case oEChange::AddLower: oScheduler.AddStep(&oD); break;
                case oEChange::RebuildNext:
                    // C leaves the list before it is destroyed, so that no neighbour still links
                    // to the old object.
                    oScheduler.RemoveStep(pC);
                    // Ends the object but keeps its storage, in which the new step is built next;
                    // the allocation stays the same, so oDeleteScheduleStep can still free it at
                    // the end.
                    pC->~oCSchedTestStep();
                    ::new (static_cast<void*>(pC)) oCSchedTestStep(&viLog, 6, 0);
                    oScheduler.AddStep(pC);
                    break;
                case oEChange::DestroyNext:
                    oScheduler.RemoveStep(pC);
                    oDeleteScheduleStep(pC);
                    bCGone = true;
                    break;
                }
            };
            bool bDone = false; // B's action happens in the first pass only
            pB->m_fnAction = [&, pB] {
                // exchange returns the old value: false the first time, so the action goes on, and
                // true from then on.
                if (std::exchange(bDone, true))
                    return;
                switch (eWay)
                {
                case oEWay::OwnerRemovesIt:
                    // B leaves first and the list changes afterwards, so the pass has neither its
                    // current step nor that step's old neighbour to continue from.
                    oScheduler.RemoveStep(pB);
                    fnChange();
                    break;
                case oEWay::OwnerDestroysIt:
                    oScheduler.RemoveStep(pB);
                    fnChange();
                    // Has to be the last thing done, as it destroys the step that holds this very
                    // lambda; no capture may be read after it.
                    oDeleteScheduleStep(pB);
                    break;
                case oEWay::OnRemoved:
                    pB->m_fnOnRemoved = fnChange;
                    oScheduler.RemoveCurrentStep(false);
                    break;
                case oEWay::Destructor:
                    pB->m_fnOnDestroyed = fnChange;
                    oScheduler.RemoveCurrentStep(true);
                    break;
                }
            };
            // The two ways that end with B freed. In the other two the test still owns B, may read
            // it, and has to delete it.
            const bool bBFreed = eWay == oEWay::OwnerDestroysIt || eWay == oEWay::Destructor;
            EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
            EXPECT_EQ(viLog, rChange.m_viFirstPass);
            EXPECT_EQ(oScheduler.m_pCurrent, nullptr);
            EXPECT_FALSE(oScheduler.m_bRemoveCurrent);
            EXPECT_EQ(iBDestroyed, bBFreed ? 1 : 0);
            if (!bBFreed)
            {
                EXPECT_FALSE(pB->IsLinked());
                EXPECT_FALSE(pB->m_bRunning);
                // One OnRemoved call whichever way B left; a second would mean that the scheduler
                // took out a step its owner had already removed.
                EXPECT_EQ(pB->m_iRemovedCalls, 1);
            }
            viLog.clear();
            EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
            EXPECT_EQ(viLog, rChange.m_viSecondPass);

            for (oCSchedTestStep* p : {&oA, &oD, &oE})
                if (p->IsLinked())
                    oScheduler.RemoveStep(p);
            // C still belongs to the test unless it was destroyed. It can be unlinked, after
            // RemoveNext, or linked, so it is removed only if needed and then deleted.
            if (!bCGone)
            {
                if (pC->IsLinked())
                    oScheduler.RemoveStep(pC);
                oDeleteScheduleStep(pC);
            }
            if (!bBFreed)
                oDeleteScheduleStep(pB);
        }
}

// Steps A (tag 1, priority 10), B (2, 5), C (3, 0), E (5, -5). B's first
// IsFinished, answering either way, removes the next step C, adds a step D
// (4, -1), rebuilds C in its storage as another step (6, 0), destroys C,
// has B's owner take it out (and destroy it), has B leave through
// RemoveCurrentStep (kept or freed), or destroys the scheduler. The pass goes on as after a step's Run changed the same, and
// stops (false) once the scheduler is gone.
TEST(oSScheduler, IsFinishedMayChangeTheListOrDestroyTheScheduler)
{
    enum class oEChange
    {
        RemoveNext,
        AddLower,
        RebuildNext,
        DestroyNext,
        RemoveItself,
        DestroyItself,
        LeaveKept,   // RemoveCurrentStep(false)
        LeaveFreed,  // RemoveCurrentStep(true)
        DestroyScheduler,
    };
    struct oSCase
    {
        oEChange m_eChange;
        bool m_bFinished;                 // B's answer
        std::vector<int> m_viFirstPass;
        std::vector<int> m_viSecondPass;  // empty: the scheduler is gone
    };
    // With RemoveNext and the answer false only C goes, so the second pass is 1, 2, 5; with true B
    // goes as well, leaving 1, 5. Where B takes itself out the answer makes no difference: both
    // rows give 1, 3, 5. B logs in its Run before it is asked, so its 2 is in each first list,
    // even when the scheduler is destroyed.
    const oSCase aCases[] = {
        {oEChange::RemoveNext, false, {1, 2, 5}, {1, 2, 5}},
        {oEChange::RemoveNext, true, {1, 2, 5}, {1, 5}},
        {oEChange::AddLower, false, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {oEChange::AddLower, true, {1, 2, 3, 4, 5}, {1, 3, 4, 5}},
        {oEChange::RebuildNext, false, {1, 2, 6, 5}, {1, 2, 6, 5}},
        {oEChange::RebuildNext, true, {1, 2, 6, 5}, {1, 6, 5}},
        {oEChange::DestroyNext, false, {1, 2, 5}, {1, 2, 5}},
        {oEChange::DestroyNext, true, {1, 2, 5}, {1, 5}},
        {oEChange::RemoveItself, false, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::RemoveItself, true, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::DestroyItself, false, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::DestroyItself, true, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::LeaveKept, false, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::LeaveKept, true, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::LeaveFreed, false, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::LeaveFreed, true, {1, 2, 3, 5}, {1, 3, 5}},
        {oEChange::DestroyScheduler, false, {1, 2}, {}},
        {oEChange::DestroyScheduler, true, {1, 2}, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(int(rCase.m_eChange)) + (rCase.m_bFinished ? " finished" : " not finished"));
        std::vector<int> viLog;
        int iBDestroyed = 0;
        auto pScheduler = std::make_unique<oSScheduler>();
        oCSchedTestStep oA(&viLog, 1, 10), oD(&viLog, 4, -1), oE(&viLog, 5, -5);
        oCSchedTestStep* pB = oNewScheduleStep<oCSchedTestStep>(&viLog, 2, 5, &iBDestroyed);
        oCSchedTestStep* pC = oNewScheduleStep<oCSchedTestStep>(&viLog, 3, 0);
        for (oCSchedTestStep* p : {&oA, pB, pC, &oE})
            pScheduler->AddStep(p);
        bool bCGone = false;
        bool bBGone = false;
        // Used for B's first answer only. In the second pass IsFinished falls back to m_bFinished,
        // which is false, so a B that stayed keeps staying.
        pB->m_fnIsFinished = [&, pB] {
            switch (rCase.m_eChange)
            {
            case oEChange::RemoveNext: pScheduler->RemoveStep(pC); break;
            case oEChange::AddLower: pScheduler->AddStep(&oD); break;
            case oEChange::RebuildNext:
                pScheduler->RemoveStep(pC);
                pC->~oCSchedTestStep();
                ::new (static_cast<void*>(pC)) oCSchedTestStep(&viLog, 6, 0);
                pScheduler->AddStep(pC);
                break;
            case oEChange::DestroyNext:
                pScheduler->RemoveStep(pC);
                oDeleteScheduleStep(pC);
                bCGone = true;
                break;
            case oEChange::RemoveItself: pScheduler->RemoveStep(pB); break;
            case oEChange::DestroyItself:
                pScheduler->RemoveStep(pB);
                oDeleteScheduleStep(pB);
                bBGone = true;
                break;
            // Asked for during IsFinished and not during Run, so the scheduler must still treat B
            // as its current step while it waits for the answer.
            case oEChange::LeaveKept: pScheduler->RemoveCurrentStep(false); break;
            case oEChange::LeaveFreed:
                pScheduler->RemoveCurrentStep(true);
                // Keeps the later checks and the cleanup away from B; the destructor count after
                // the pass confirms that it was freed exactly once.
                bBGone = true;
                break;
            case oEChange::DestroyScheduler: pScheduler.reset(); break;
            }
            // Can still be reached after B is destroyed: IsFinished moved this lambda out of the
            // step into a temporary, so its captures live until the answer is returned.
            return rCase.m_bFinished;
        };
        // Only the two rows that destroy the scheduler have an empty second list, so that list
        // also gives the expected result of Run.
        const bool bAlive = !rCase.m_viSecondPass.empty();
        EXPECT_EQ(pScheduler->Run(g_oSchedTestTime), bAlive);
        EXPECT_EQ(viLog, rCase.m_viFirstPass);
        EXPECT_EQ(iBDestroyed, bBGone ? 1 : 0);
        // Holds even when the scheduler is gone: B outlives it here and must not be left marked as
        // running.
        if (!bBGone)
            EXPECT_FALSE(pB->m_bRunning);
        if (bAlive)
        {
            EXPECT_EQ(pScheduler->m_pCurrent, nullptr);
            // B stays linked only if it answered false and did not take itself out. The two freed
            // cases are already excluded by bBGone.
            if (!bBGone)
                EXPECT_EQ(pB->IsLinked(), !rCase.m_bFinished && rCase.m_eChange != oEChange::RemoveItself &&
                                              rCase.m_eChange != oEChange::LeaveKept);
            viLog.clear();
            EXPECT_TRUE(pScheduler->Run(g_oSchedTestTime));
            EXPECT_EQ(viLog, rCase.m_viSecondPass);
            for (oCSchedTestStep* p : {&oA, &oD, &oE})
                if (p->IsLinked())
                    pScheduler->RemoveStep(p);
            if (!bBGone && pB->IsLinked())
                pScheduler->RemoveStep(pB);
            if (!bCGone && pC->IsLinked())
                pScheduler->RemoveStep(pC);
        }
        // Outside the check for a living scheduler, because B and C were allocated by the test and
        // have to be freed whether or not the scheduler outlived the pass.
        if (!bCGone)
            oDeleteScheduleStep(pC);
        if (!bBGone)
            oDeleteScheduleStep(pB);
    }
}

// A step that runs its own scheduler again, from its Run or its IsFinished,
// gets one error line and no nested pass: the nested Run answers true, and
// the pass it stood in goes on (the step may still leave through
// RemoveCurrentStep).
TEST(oSScheduler, ANestedRunOfTheSameSchedulerIsRefused)
{
    for (const bool bFromIsFinished : {false, true})
    {
        SCOPED_TRACE(bFromIsFinished ? "from IsFinished" : "from Run");
        std::vector<int> viLog;
        oSScheduler oScheduler;
        oCSchedTestStep oA(&viLog, 1, 10), oB(&viLog, 2, 5), oC(&viLog, 3, 0);
        for (oCSchedTestStep* p : {&oA, &oB, &oC})
            oScheduler.AddStep(p);
        bool bNestedAnswer = false;
        // Both variants make B leave after the refused call, one by answering true and the other
        // through RemoveCurrentStep, so the same checks fit both.
        if (bFromIsFinished)
            oB.m_fnIsFinished = [&] {
                bNestedAnswer = oScheduler.Run(g_oSchedTestTime);
                return true;
            };
        else
            oB.m_fnAction = [&] {
                // Limits the action to the pass in which the scheduler's run serial is 1, its
                // first one here.
                if (oScheduler.GetRunSerial() != 1u)
                    return;
                bNestedAnswer = oScheduler.Run(g_oSchedTestTime);
                // The refused call must leave the outer pass's current step alone, or the
                // RemoveCurrentStep that follows would have no step to act on.
                EXPECT_EQ(oScheduler.m_pCurrent, &oB);
                oScheduler.RemoveCurrentStep(false);
            };
        // Captures only the first pass and ends before the checks, so their own messages are not
        // swallowed.
        testing::internal::CaptureStderr();
        const bool bAlive = oScheduler.Run(g_oSchedTestTime);
        const std::string sErr = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(bAlive);
        EXPECT_TRUE(bNestedAnswer);
        // Compares the whole output, so a second error line would fail it as much as a missing
        // one.
        EXPECT_EQ(sErr, "Scheduler: a step ran its own scheduler again; the nested pass is refused\n");
        // Each tag appears once: a nested pass that had gone ahead would have logged A again in
        // between.
        EXPECT_EQ(viLog, (std::vector<int>{1, 2, 3}));
        EXPECT_FALSE(oB.IsLinked());
        EXPECT_EQ(oB.m_iRemovedCalls, 1);
        EXPECT_EQ(oScheduler.m_pCurrent, nullptr);
        // The next pass runs as usual.
        viLog.clear();
        EXPECT_TRUE(oScheduler.Run(g_oSchedTestTime));
        EXPECT_EQ(viLog, (std::vector<int>{1, 3}));
        oScheduler.RemoveStep(&oA);
        oScheduler.RemoveStep(&oC);
    }
}
