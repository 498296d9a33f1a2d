#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Time/oSTime.h"

#include <cstdint>
#include <new>
#include <utility>

class oSScheduler;

// A unit of per-frame work held by a scheduler (oSScheduler). Steps are
// intrusive and address-bound: the node links point at the step itself, so a
// step is never copied or moved while it is linked. A step is in at most one
// scheduler at a time.
//
// The destructor does not unlink: the owner removes the step from its
// scheduler before destroying it (asserted). Steps that a scheduler may
// destroy (auto-delete, RemoveCurrentStep(true)) are created with
// oNewScheduleStep, on the aligned heap.
class oIScheduleStep : public oCTNodeListNode<oIScheduleStep, 0>
{
public:
    explicit oIScheduleStep(int32_t a_iPriority = 0) : m_iPriority(a_iPriority) {}
    // A new, detached step with the other's priority and identifier.
    oIScheduleStep(const oIScheduleStep& a_rOther)
        : oCTNodeListNode<oIScheduleStep, 0>(), m_iPriority(a_rOther.m_iPriority), m_uId(a_rOther.m_uId) {}
    oIScheduleStep& operator=(const oIScheduleStep&) = delete;
    virtual ~oIScheduleStep();

    // Called once per run of the scheduler that holds the step.
    virtual void Run(const oSTime& a_rTime) = 0;
    // Called by AddStep before the step is linked (it sees no scheduler yet).
    virtual void OnAdded() {}
    // Called after the step was unlinked, whichever way it left.
    virtual void OnRemoved() {}
    // Asked after each Run that did not leave through RemoveCurrentStep; true
    // makes the scheduler remove the step (and free it when auto-delete).
    virtual bool IsFinished() { return false; }

    // Only meaningful while the step is detached: the list is kept sorted.
    void SetPriority(int32_t a_iPriority) { m_iPriority = a_iPriority; }
    void SetAutoDelete(bool a_bAutoDelete) { m_bAutoDelete = a_bAutoDelete; }
    // The scheduler that holds the step; null while detached.
    oSScheduler* GetScheduler() const;

    int32_t m_iPriority = 0;    // higher runs earlier
    uint32_t m_uId = 0;         // finds the step again (array steps); 0 for plain steps
    bool m_bAutoDelete = false; // destroyed and freed when it leaves because it finished
    bool m_bRunning = false;    // true only while the scheduler is inside Run
    uint32_t m_uRunMark = 0;    // the scheduler's run serial of the last pass that ran the step
    oCLifeAnchor m_oPlace;      // ended whenever the step leaves its scheduler's list, and with the step
};

// Creates a step of class T on the aligned heap.
template <class T, class... TArgs>
T* oNewScheduleStep(TArgs&&... a_rArgs)
{
    void* pMemory = oAlignedMalloc(sizeof(T), alignof(T));
    return ::new (pMemory) T(std::forward<TArgs>(a_rArgs)...);
}

// Destroys a detached step made by oNewScheduleStep and frees its memory.
void oDeleteScheduleStep(oIScheduleStep* a_pStep);
