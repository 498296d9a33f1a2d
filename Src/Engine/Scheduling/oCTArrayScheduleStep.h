#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oCCriticalSection.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/Scheduling/oITaskSet.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Scheduling/oSTaskScheduler.h"

#include <cassert>
#include <cstdint>

// One schedule step per kind of work: it holds the objects of class C that
// registered for it and calls TMethod (a member taking const oSTime&; private
// and virtual members work when the instance is named where they are
// reachable) on each of them with the frame time, once per run.
//
// Schedule creates the step on the first object of a (priority, identifier)
// in a scheduler and adds it there; the step leaves and is freed once empty
// (at once by Unschedule when idle, else by the scheduler after its Run).
//
// Serial runs call the objects in array order on the running thread; an
// object added meanwhile runs in the same pass, and removals move the cursor
// so that no object is skipped or run twice. Parallel runs hand the array to
// the main task scheduler as one task set and help run its chunks; objects
// may unschedule themselves from any thread then, and those removals are
// queued under the step's lock and applied after the last chunk. No object
// may be scheduled into a step while it runs in parallel (asserted).
//
// TPrepare, when given, is called on every object on the running thread
// before a parallel run hands the array out, in array order and under the
// serial run's rules (objects it removes or adds are neither skipped nor
// run twice): the place for work on what the objects share, such as the
// scene nodes they hang from, which their calls on the workers then only
// read.
//
// The step runs on its scheduler's thread; only the member calls of a
// parallel run, and their removals, happen on other threads.
template <class C, void (C::*TMethod)(const oSTime&), void (C::*TPrepare)(const oSTime&) = nullptr>
class oCTArrayScheduleStep : public oIScheduleStep
{
public:
    static constexpr int32_t CursorIdle = -1;
    static constexpr int32_t CursorParallel = -2;

    // Runs the member over one chunk of the step's array.
    class _oCTaskSet : public oITaskSet
    {
    public:
        _oCTaskSet(oCTArrayScheduleStep* a_pStep, const oSTime* a_pTime)
            : oITaskSet(a_pStep->m_vpItems.Count()), m_pStep(a_pStep), m_pTime(a_pTime)
        {
        }
        void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t) override
        {
            m_pStep->ExecuteRange(*m_pTime, a_uBegin, a_uEnd);
        }

        oCTArrayScheduleStep* m_pStep;
        const oSTime* m_pTime;
    };

    oCTArrayScheduleStep() { m_bAutoDelete = true; }
    ~oCTArrayScheduleStep() override { SetParallel(false); }

    // Appends the object (twice appended runs twice).
    void AddItem(C* a_pObject)
    {
        assert(m_iCursor != CursorParallel && "no object joins a step during its parallel run");
        m_vpItems.Add(a_pObject);
    }

    // Removes the first occurrence; nothing when the object is not held.
    // During a parallel run (any thread) the removal is queued instead.
    void RemoveItem(C* a_pObject)
    {
        if (m_iCursor == CursorParallel)
        {
            m_oLock.Enter();
            m_vpPendingRemovals.Add(a_pObject);
            m_oLock.Leave();
            return;
        }
        uint32_t uIndex;
        if (m_vpItems.IsEmpty() || !m_vpItems.Find(a_pObject, &uIndex))
            return;
        // Already run in this pass, or running now: the next one moves down.
        if (m_iCursor >= 0 && static_cast<int32_t>(uIndex) < m_iCursor)
            --m_iCursor;
        m_vpItems.RemoveAt(uIndex);
    }

    // Switching on creates the lock, off deletes it. Only while idle.
    void SetParallel(bool a_bParallel)
    {
        if (a_bParallel == m_bParallel)
            return;
        assert(m_iCursor == CursorIdle);
        if (a_bParallel)
            m_oLock.Init();
        else
            m_oLock.Destroy();
        m_bParallel = a_bParallel;
    }

    // Calls the member on objects a_uBegin to a_uEnd - 1, in index order.
    void ExecuteRange(const oSTime& a_rTime, uint32_t a_uBegin, uint32_t a_uEnd)
    {
        for (uint32_t u = a_uBegin; u < a_uEnd; ++u)
            (m_vpItems[u]->*TMethod)(a_rTime);
    }

    void Run(const oSTime& a_rTime) override
    {
        if (!m_bParallel)
        {
            RunSerially<TMethod>(a_rTime);
            return;
        }
        if constexpr (TPrepare != nullptr)
        {
            RunSerially<TPrepare>(a_rTime);
            if (m_vpItems.IsEmpty())
                return;
        }

        m_iCursor = CursorParallel;
        _oCTaskSet oSet(this, &a_rTime);
        oSTaskScheduler& rTasks = oGetMainTaskScheduler();
        if (rTasks.PushTaskSet(&oSet))
            rTasks.WaitTaskSet(&oSet);
        else
            oSet.Execute(0, oSet.m_uCount, 0);
        // Every chunk is done: no other thread touches the step any more.
        for (C* pObject : m_vpPendingRemovals)
            m_vpItems.Remove(pObject);
        m_vpPendingRemovals.Clear();
        m_iCursor = CursorIdle;
    }

    // During a parallel run of this step: whether every object has a queued
    // removal. Otherwise: whether the array is empty.
    bool IsFinished() override
    {
        if (m_iCursor == CursorParallel && m_bRunning)
        {
            m_oLock.Enter();
            const bool bFinished = m_vpPendingRemovals.Count() == m_vpItems.Count();
            m_oLock.Leave();
            return bFinished;
        }
        return m_vpItems.IsEmpty();
    }

    // The step of (a_iPriority, a_uId) in a_rScheduler gets the object; a new
    // step is created, set to a_bParallel and added when there is none (an
    // existing step keeps its mode: use another identifier for the other
    // mode). Returns the step.
    static oCTArrayScheduleStep* Schedule(oSScheduler& a_rScheduler, C* a_pObject, int32_t a_iPriority,
                                          uint32_t a_uId = 0, bool a_bParallel = false)
    {
        if (oCTArrayScheduleStep* pStep = Find(a_rScheduler, a_iPriority, a_uId))
        {
            pStep->AddItem(a_pObject);
            return pStep;
        }
        oCTArrayScheduleStep* pStep = oNewScheduleStep<oCTArrayScheduleStep>();
        pStep->m_uId = a_uId;
        pStep->m_iPriority = a_iPriority;
        pStep->SetParallel(a_bParallel);
        pStep->AddItem(a_pObject);
        a_rScheduler.AddStep(pStep);
        return pStep;
    }

    // Takes the object out of its step (none: nothing). An emptied step that
    // is not running leaves the scheduler and is freed now; a running one is
    // left to the scheduler, which frees it after its Run. May be called
    // from a worker thread during the step's own parallel run.
    static void Unschedule(oSScheduler& a_rScheduler, C* a_pObject, int32_t a_iPriority, uint32_t a_uId = 0)
    {
        oCTArrayScheduleStep* pStep = Find(a_rScheduler, a_iPriority, a_uId);
        if (!pStep)
            return;
        pStep->RemoveItem(a_pObject);
        if (pStep->IsFinished() && !pStep->m_bRunning)
        {
            a_rScheduler.RemoveStep(pStep);
            if (pStep->m_bAutoDelete)
                oDeleteScheduleStep(pStep);
        }
    }

    oCTVector<C*> m_vpItems;            // registration order
    oCTVector<C*> m_vpPendingRemovals;  // removals asked during a parallel run
    oCCriticalSection m_oLock{oCCriticalSection::ENoInit::Value}; // exists only while parallel
    int32_t m_iCursor = CursorIdle;     // -1 idle, -2 parallel run, else the next index of a serial run
    bool m_bParallel = false;

private:
    // Calls the member on every object in array order on this thread; the
    // cursor lets removals and additions made by the calls keep the order.
    template <void (C::*TCall)(const oSTime&)> void RunSerially(const oSTime& a_rTime)
    {
        m_iCursor = 0;
        while (static_cast<uint32_t>(m_iCursor) < m_vpItems.Count())
        {
            C* pObject = m_vpItems[static_cast<uint32_t>(m_iCursor)];
            ++m_iCursor;
            (pObject->*TCall)(a_rTime);
        }
        m_iCursor = CursorIdle;
    }

    // The steps of one scheduler with the same keys are always of one
    // instance: the keys name the kind of work.
    static oCTArrayScheduleStep* Find(oSScheduler& a_rScheduler, int32_t a_iPriority, uint32_t a_uId)
    {
        return static_cast<oCTArrayScheduleStep*>(a_rScheduler.FindStep(a_iPriority, a_uId));
    }
};
