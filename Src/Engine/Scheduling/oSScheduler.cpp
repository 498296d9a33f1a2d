#include "Engine/Scheduling/oSScheduler.h"

#include <cassert>
#include <cstddef>
#include <cstdio>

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
    // Not run in the pass running now, whatever it ran in before.
    a_pStep->m_uRunMark = m_uRunSerial - 1u;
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
    a_pStep->m_oPlace.Invalidate();
    if (a_pStep == m_pCurrent)
    {
        // Its owner took the running step out: it has left, and nothing of
        // it is read after its Run (the owner may destroy it meanwhile).
        m_pCurrent = nullptr;
        m_bRemoveCurrent = false;
        m_bDeleteCurrent = false;
        a_pStep->m_bRunning = false;
    }
    a_pStep->OnRemoved();
}

void oSScheduler::RemoveStep(oIScheduleStep* a_pStep)
{
    assert(a_pStep && a_pStep->GetList() == &m_oSteps && "the step is held by this scheduler");
    Detach(a_pStep);
}

oIScheduleStep* oSScheduler::FirstNotRun(uint32_t a_uRun, int32_t a_iPriority) const
{
    for (oIScheduleStep* pStep : m_oSteps)
        if (pStep->m_iPriority <= a_iPriority && pStep->m_uRunMark != a_uRun)
            return pStep;
    return oListEnd<oIScheduleStep>();
}

void oSScheduler::RemoveCurrentStep(bool a_bDeleteIt)
{
    assert(m_pCurrent && "only a running step leaves this way");
    m_bRemoveCurrent = true;
    m_bDeleteCurrent = a_bDeleteIt;
}

bool oSScheduler::Run(const oSTime& a_rTime)
{
    // A pass's current step and run marks belong to that pass: a step that
    // runs its own scheduler again gets no second pass inside the first.
    if (m_bInPass)
    {
        std::fprintf(stderr, "Scheduler: a step ran its own scheduler again; the nested pass is refused\n");
        return true;
    }
    m_bInPass = true;
    const uint32_t uRun = ++m_uRunSerial;
    oIScheduleStep* pStep = m_oSteps.GetCount() ? m_oSteps.GetFirst() : oListEnd<oIScheduleStep>();
    const oCLifeGuard oAlive(m_oLife);
    // The running step leaves: its requests are cleared, it is unlinked and,
    // when asked, deleted. False when its OnRemoved or destructor destroyed
    // the scheduler.
    const auto fnLeave = [&](bool a_bDelete)
    {
        m_pCurrent = nullptr;
        m_bRemoveCurrent = false;
        m_bDeleteCurrent = false;
        Detach(pStep);
        if (a_bDelete)
            oDeleteScheduleStep(pStep);
        return oAlive.IsAlive();
    };
    while (pStep != oListEnd<oIScheduleStep>())
    {
        const int32_t iPriority = pStep->m_iPriority;
        m_pCurrent = pStep;
        pStep->m_bRunning = true;
        pStep->m_uRunMark = uRun;
        {
            // Dead once the step left the list during its run: its owner
            // removed it, or destroyed it (its context going, say).
            const oCLifeGuard oPlace(pStep->m_oPlace);
            pStep->Run(a_rTime);
            // The scheduler went with the step's owner; the step went with it.
            if (!oAlive.IsAlive())
                return false;
            if (!oPlace.IsAlive())
            {
                // Nothing of the step is read: the pass goes on after its
                // place.
                pStep = FirstNotRun(uRun, iPriority);
                continue;
            }
        }
        // Read after Run: steps it added or removed are seen.
        oIScheduleStep* pNext = pStep->GetNext();
        pStep->m_bRunning = false;
        // Dead once the next step leaves the list or is destroyed (a leaving
        // step's OnRemoved or destructor may do either, or rebuild it in its
        // storage): the pass then goes on after the leaving step's place.
        const oCLifeAnchor oNoStep;
        const oCLifeGuard oNextPlace(pNext != oListEnd<oIScheduleStep>() ? pNext->m_oPlace : oNoStep);

        // A leaving step's OnRemoved or destructor may destroy the scheduler
        // too: nothing of it is read after that (a step it was to delete,
        // unlinked and nobody's now, is still deleted).
        if (m_bRemoveCurrent)
        {
            if (!fnLeave(m_bDeleteCurrent))
                return false;
        }
        else
        {
            // IsFinished may do what Run may: destroy the scheduler (false),
            // or have its owner take the step out (it has left; nothing of it
            // is read).
            const oCLifeGuard oPlace(pStep->m_oPlace);
            const bool bFinished = pStep->IsFinished();
            if (!oAlive.IsAlive())
                return false;
            if (!oPlace.IsAlive())
            {
                m_pCurrent = nullptr;
                pStep = FirstNotRun(uRun, iPriority);
                continue;
            }
            // A step that asked from there to leave (RemoveCurrentStep)
            // leaves as asked: the request is not left for the next step.
            if ((bFinished || m_bRemoveCurrent) && !fnLeave(m_bRemoveCurrent ? m_bDeleteCurrent : pStep->m_bAutoDelete))
                return false;
        }
        if (pNext != oListEnd<oIScheduleStep>() && !oNextPlace.IsAlive())
            pNext = FirstNotRun(uRun, iPriority);
        pStep = pNext;
    }
    m_pCurrent = nullptr;
    m_bInPass = false;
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
