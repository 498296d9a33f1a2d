#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Kernel/Time/oSTime.h"

#include <cstdint>

// Runs its steps once per Run, highest priority first; equal priorities run
// in the order they were added. The scheduler never allocates: the steps are
// linked through their own nodes.
//
// During a run (one pass):
// - a step added with a lower or equal priority than the running one runs in
//   the same pass; a higher one first runs in the next pass;
// - any step may be removed (RemoveStep), including the one that would run
//   next: the next link is read after Run returns. The running step removed
//   by its owner (who may then destroy it, its context going) has left at
//   once: nothing of it is read after its Run, and the pass goes on with the
//   steps after its place that have not run in it;
// - the running step leaves through RemoveCurrentStep (freed when asked, even
//   without auto-delete) or by answering true from IsFinished afterwards
//   (freed only when auto-delete). The OnRemoved or destructor of a step
//   leaving so may remove, destroy, rebuild or add steps: the pass goes on
//   with the steps after its place that have not run in it (one rebuilt in
//   a destroyed one's storage is another step). IsFinished may remove steps
//   (the asking one too: it has left), add, rebuild or destroy them, or
//   destroy the scheduler, as Run may; the asking step may leave through
//   RemoveCurrentStep from there too.
//
// Main thread only, no lock. Schedulers nest: a step may run a scheduler of
// its own, but not its own again: that Run writes one error line and answers
// true without running (the pass it was called from goes on).
// Preconditions (asserted): a step is in one scheduler at most; RemoveStep
// is given a held step.
class oSScheduler
{
public:
    oSScheduler() = default;
    oSScheduler(const oSScheduler&) = delete;
    oSScheduler& operator=(const oSScheduler&) = delete;
    // The steps still held are detached (not destroyed: their owners hold them).
    ~oSScheduler();

    // Calls OnAdded, then links the step before the first step of strictly
    // lower priority (at the end when there is none).
    void AddStep(oIScheduleStep* a_pStep);
    // Unlinks at once, then calls OnRemoved. Never destroys the step. The
    // running step leaves at once too (its owner may destroy it next).
    void RemoveStep(oIScheduleStep* a_pStep);
    // False when a step (its Run, IsFinished, OnRemoved or destructor)
    // destroyed the scheduler (its owner went): nothing of it is read after,
    // and the caller stops too.
    [[nodiscard]] bool Run(const oSTime& a_rTime);
    // Counts the runs begun (wrapping): members of a step that must act at
    // most once a run tell a second call in the same run by it.
    uint32_t GetRunSerial() const { return m_uRunSerial; }

    // The first step in run order with both keys / with the identifier; null
    // when none.
    oIScheduleStep* FindStep(int32_t a_iPriority, uint32_t a_uId) const;
    oIScheduleStep* FindStepById(uint32_t a_uId) const;

    // Called by the running step: it leaves once its Run returns, and is
    // destroyed and freed when a_bDeleteIt (whatever its auto-delete flag).
    void RemoveCurrentStep(bool a_bDeleteIt);

    uint32_t GetStepCount() const { return m_oSteps.GetCount(); }
    oIScheduleStep* GetFirstStep() const { return m_oSteps.GetCount() ? m_oSteps.GetFirst() : nullptr; }
    // The scheduler whose step list this is.
    static oSScheduler* FromStepList(oCTNodeList<oIScheduleStep, 0>* a_pList);

    oCTNodeList<oIScheduleStep, 0> m_oSteps;  // sorted by non-increasing priority
    oIScheduleStep* m_pCurrent = nullptr;     // the step inside Run; null otherwise and once it left
    bool m_bRemoveCurrent = false;            // the current step asked to leave after its Run
    bool m_bDeleteCurrent = false;            // ... and to be destroyed and freed
    oCLifeAnchor m_oLife;                     // a step may destroy the scheduler (its scene going): Run stops
    uint32_t m_uRunSerial = 0;                // runs begun
    bool m_bInPass = false;                   // inside Run: a nested Run of this scheduler is refused

private:
    // Unlinks and tells the step it left.
    void Detach(oIScheduleStep* a_pStep);
    // The first step in run order of at most the priority that has not run
    // in run a_uRun: where a pass goes on once the step it stood on or the
    // next one left (steps of a higher priority than the last one run lie
    // before its place).
    oIScheduleStep* FirstNotRun(uint32_t a_uRun, int32_t a_iPriority) const;
};

// The address of the current frame-scheduler pointer: the scheduler that the
// engine's frame runs and that frame-wide steps are added to. It designates
// the process's global frame scheduler from static construction on, and is
// cleared at process exit if it still designates it.
oSScheduler** oGetFrameScheduler();
