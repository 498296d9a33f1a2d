#include "Engine/Scheduling/oSScheduler.h"

#include <cassert>
#include <cstddef>

oSScheduler::~oSScheduler()
{
    while (m_oSteps.GetCount() != 0)
        oUnlinkListNode(m_oSteps, m_oSteps.GetFirst());
}

oSScheduler* oSScheduler::FromStepList(oCTNodeList<oIScheduleStep, 0>* a_pList)
{
    return reinterpret_cast<oSScheduler*>(reinterpret_cast<char*>(a_pList) - offsetof(oSScheduler, m_oSteps));
}

void oSScheduler::AddStep(oIScheduleStep* a_pStep)
{
    assert(a_pStep && !a_pStep->IsLinked() && "a step is in one scheduler at most");
    a_pStep->OnAdded();
    oIScheduleStep* pPosition = oListEnd<oIScheduleStep>();
    for (oIScheduleStep* pStep : m_oSteps)
    {
        if (pStep->m_iPriority < a_pStep->m_iPriority)
        {
            pPosition = pStep;
            break;
        }
    }
    oInsertListNodeBefore(m_oSteps, a_pStep, pPosition);
}

void oSScheduler::Detach(oIScheduleStep* a_pStep)
{
    oUnlinkListNode(m_oSteps, a_pStep);
    a_pStep->OnRemoved();
}

void oSScheduler::RemoveStep(oIScheduleStep* a_pStep)
{
    assert(a_pStep && a_pStep->GetList() == &m_oSteps && "the step is held by this scheduler");
    assert(!a_pStep->m_bRunning && "the running step leaves through RemoveCurrentStep");
    Detach(a_pStep);
}

void oSScheduler::RemoveCurrentStep(bool a_bDeleteIt)
{
    assert(m_pCurrent && "only a running step leaves this way");
    m_bRemoveCurrent = true;
    m_bDeleteCurrent = a_bDeleteIt;
}

bool oSScheduler::Run(const oSTime& a_rTime)
{
    ++m_uRunSerial;
    oIScheduleStep* pStep = m_oSteps.GetCount() ? m_oSteps.GetFirst() : oListEnd<oIScheduleStep>();
    const oCLifeGuard oAlive(m_oLife);
    while (pStep != oListEnd<oIScheduleStep>())
    {
        m_pCurrent = pStep;
        pStep->m_bRunning = true;
        pStep->Run(a_rTime);
        // The scheduler went with the step's owner; the step went with it.
        if (!oAlive.IsAlive())
            return false;
        // Read after Run: steps it added or removed are seen.
        oIScheduleStep* pNext = pStep->GetNext();
        pStep->m_bRunning = false;

        // A leaving step's OnRemoved or destructor may destroy the scheduler
        // too: nothing of it is read after that (a step it was to delete,
        // unlinked and nobody's now, is still deleted).
        if (m_bRemoveCurrent)
        {
            m_bRemoveCurrent = false;
            m_pCurrent = nullptr;
            const bool bDelete = m_bDeleteCurrent;
            m_bDeleteCurrent = false;
            Detach(pStep);
            if (bDelete)
                oDeleteScheduleStep(pStep);
            if (!oAlive.IsAlive())
                return false;
        }
        else if (pStep->IsFinished())
        {
            m_pCurrent = nullptr;
            const bool bDelete = pStep->m_bAutoDelete;
            Detach(pStep);
            if (bDelete)
                oDeleteScheduleStep(pStep);
            if (!oAlive.IsAlive())
                return false;
        }
        pStep = pNext;
    }
    m_pCurrent = nullptr;
    return true;
}

oIScheduleStep* oSScheduler::FindStep(int32_t a_iPriority, uint32_t a_uId) const
{
    for (oIScheduleStep* pStep : m_oSteps)
        if (pStep->m_iPriority == a_iPriority && pStep->m_uId == a_uId)
            return pStep;
    return nullptr;
}

oIScheduleStep* oSScheduler::FindStepById(uint32_t a_uId) const
{
    for (oIScheduleStep* pStep : m_oSteps)
        if (pStep->m_uId == a_uId)
            return pStep;
    return nullptr;
}

namespace
{
// Zero-initialised, so valid for the whole process, before and after the
// scheduler it designates exists.
oSScheduler* g_pSchedulerCurrentFrame = nullptr;

struct oSSchedulerFrameHolder
{
    oSSchedulerFrameHolder() { g_pSchedulerCurrentFrame = &m_oScheduler; }
    ~oSSchedulerFrameHolder()
    {
        if (g_pSchedulerCurrentFrame == &m_oScheduler)
            g_pSchedulerCurrentFrame = nullptr;
    }
    oSScheduler m_oScheduler;
};

// Built on first use, so that an earlier static initialiser asking for the
// pointer already finds the scheduler.
void SchedulerEnsureFrame()
{
    static oSSchedulerFrameHolder s_oHolder;
}

[[maybe_unused]] const bool g_bSchedulerFrameBuilt = (SchedulerEnsureFrame(), true);
} // namespace

oSScheduler** oGetFrameScheduler()
{
    SchedulerEnsureFrame();
    return &g_pSchedulerCurrentFrame;
}
