/*
 * Walks a reentrant callback list on each run, and lets a start/stop hook own the process-wide
 * step that the accessor hands out.
 */
#include "Engine/Scheduling/oCSignalScheduleStep.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Scheduling/oSScheduler.h"

#include <cassert>

void oCSignalScheduleStep::Run(const oSTime& a_rTime)
{
    assert(!m_oCallbacks.IsWalking() && "a signal step does not run inside its own run");
    // The last step: a callback that destroyed the step ended the run.
    (void)m_oCallbacks.ForEach([&a_rTime](const oSCallback& a_rEntry) {
        // A copy: the entry is the callback's own, which it may remove.
        const oSCallback oEntry = a_rEntry;
        // The cast only fits the parameter type of Invoke; bound members receive the time as const
        // oSTime&.
        oEntry.Invoke(const_cast<oSTime*>(&a_rTime));
    });
}

void oCSignalScheduleStep::AddCallback(const oSCallback& a_rCallback)
{
    m_oCallbacks.Add(a_rCallback);
}

void oCSignalScheduleStep::RemoveCallback(const oSCallback& a_rCallback)
{
    (void)m_oCallbacks.Remove(a_rCallback);
}

namespace
{
oCSignalScheduleStep* g_pSignalStepFrame = nullptr;

oSInitHook g_oSignalStepFrameHook(&oFrameSignalStepHook, 3000);
} // namespace

oCSignalScheduleStep* oGetFrameSignalStep()
{
    return g_pSignalStepFrame;
}

void oFrameSignalStepHook(bool a_bStart)
{
    if (a_bStart)
    {
        // A repeated start keeps the existing step, and with it the callbacks already registered.
        if (g_pSignalStepFrame)
            return;
        g_pSignalStepFrame = oNewScheduleStep<oCSignalScheduleStep>();
        (*oGetFrameScheduler())->AddStep(g_pSignalStepFrame);
        return;
    }
    if (!g_pSignalStepFrame)
        return;
    // A step that is already detached has no scheduler and is only freed. Unlinking comes first
    // because the step's destructor asserts it.
    if (oSScheduler* pScheduler = g_pSignalStepFrame->GetScheduler())
        pScheduler->RemoveStep(g_pSignalStepFrame);
    oDeleteScheduleStep(g_pSignalStepFrame);
    g_pSignalStepFrame = nullptr;
}
