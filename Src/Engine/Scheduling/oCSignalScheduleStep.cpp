#include "Engine/Scheduling/oCSignalScheduleStep.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Scheduling/oSScheduler.h"

#include <cassert>

void oCSignalScheduleStep::Run(const oSTime& a_rTime)
{
    assert(m_uRunEnd == 0 && "a signal step does not run inside its own run");
    m_uRunNext = 0;
    m_uRunEnd = m_voCallbacks.Count();
    while (m_uRunNext < m_uRunEnd)
    {
        // A copy: the call may remove entries and move the storage.
        const oSCallback oEntry = m_voCallbacks[m_uRunNext++];
        oEntry.Invoke(const_cast<oSTime*>(&a_rTime));
    }
    m_uRunNext = 0;
    m_uRunEnd = 0;
}

void oCSignalScheduleStep::AddCallback(const oSCallback& a_rCallback)
{
    m_voCallbacks.Add(a_rCallback);
}

void oCSignalScheduleStep::RemoveCallback(const oSCallback& a_rCallback)
{
    uint32_t uIndex;
    if (m_voCallbacks.IsEmpty() || !m_voCallbacks.Find(a_rCallback, &uIndex))
        return;
    if (uIndex < m_uRunEnd)
    {
        --m_uRunEnd;
        if (uIndex < m_uRunNext)
            --m_uRunNext;
    }
    m_voCallbacks.RemoveAt(uIndex);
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
        if (g_pSignalStepFrame)
            return;
        g_pSignalStepFrame = oNewScheduleStep<oCSignalScheduleStep>();
        (*oGetFrameScheduler())->AddStep(g_pSignalStepFrame);
        return;
    }
    if (!g_pSignalStepFrame)
        return;
    if (oSScheduler* pScheduler = g_pSignalStepFrame->GetScheduler())
        pScheduler->RemoveStep(g_pSignalStepFrame);
    oDeleteScheduleStep(g_pSignalStepFrame);
    g_pSignalStepFrame = nullptr;
}
