#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Scheduling/oIScheduleStep.h"

#include <cstdint>

// The queue of delayed game calls of a game scene, a step of its main
// scheduler (priority -2000). Each entry is one call due at a game time,
// with a copy of up to ArgBytes bytes of arguments (a game call's firing
// context). Order: earliest due first; among equal due times the entry
// queued last runs first. A run invokes, in that order, every entry due at
// or before the game time's total, including entries queued by the calls it
// invokes (so chains of zero-delay calls finish in one frame), but at most
// MaxCallsPerRun of them: a cycle of zero-delay calls that keep queueing each
// other is cut there with a warning, and the rest wait for the next run.
//
// The order is the one of a list sorted by due time where each new entry
// goes before the first one due at the same time or later. The entries are
// held in two places, each ordered by {due time, queue order}:
// - a stack whose top runs first: a new entry due no later than the top
//   goes on it (it runs before every entry there), at a constant cost. A
//   frame's firings without delay, all due at the same time, take this way;
// - a binary heap for the others, at a logarithmic cost per entry instead of
//   a walk of the queue.
// The next entry to run is the one of the two fronts that runs first.
//
// Main thread only. An entry's call pointer must stay valid until the entry
// runs or is removed (RemoveCallsOf): whoever destroys a call removes its
// entries first. A call may destroy the step (the scene that owns it goes),
// also building another in its storage: the run ends after that call and
// reads nothing of the step.
class oCGameCallScheduleStep : public oIScheduleStep
{
public:
    using oFnInvoke = void (*)(void* a_pCall, const void* a_pArgs);
    static constexpr std::uint32_t ArgBytes = 48;
    static constexpr std::uint32_t MaxCallsPerRun = 100000;

    struct oSGameCallQueueEntry
    {
        float m_fDue = 0.0f;
        std::uint64_t m_uOrder = 0; // queue order; a higher order runs first among equal due times
        oFnInvoke m_pfnInvoke = nullptr;
        void* m_pCall = nullptr;
        alignas(8) std::uint8_t m_au8Args[ArgBytes] = {};
    };

    oCGameCallScheduleStep() : oIScheduleStep(-2000) {}
    ~oCGameCallScheduleStep() override = default;

    // Queues the call due at a_fDue; the first a_uArgBytes bytes of a_pArgs
    // (at most ArgBytes, the rest are zero) are copied. A due time that is
    // not a number or is +infinity (an infinite delay) is refused, nothing
    // queued, false: such an entry would never run, and one more would stay
    // for every firing.
    bool Queue(float a_fDue, oFnInvoke a_pfnInvoke, void* a_pCall, const void* a_pArgs = nullptr,
               std::uint32_t a_uArgBytes = 0);
    void Run(const oSTime& a_rTime) override;
    // Drops every queued entry of the call without running it.
    void RemoveCallsOf(const void* a_pCall);
    // Drops every entry without running it.
    void Clear()
    {
        m_vNodes.Clear();
        m_vStack.Clear();
    }
    std::uint32_t GetQueuedCount() const { return m_vNodes.Count() + m_vStack.Count(); }
    // The number of queued entries of the call.
    std::uint32_t CountCallsOf(const void* a_pCall) const;
    // The earliest due time; only meaningful when something is queued.
    float GetNextDue() const
    {
        if (m_vStack.IsEmpty())
            return m_vNodes.IsEmpty() ? 0.0f : m_vNodes[0].m_fDue;
        if (m_vNodes.IsEmpty())
            return m_vStack.Last().m_fDue;
        return m_vStack.Last().m_fDue < m_vNodes[0].m_fDue ? m_vStack.Last().m_fDue : m_vNodes[0].m_fDue;
    }
    // How many runs stopped at MaxCallsPerRun so far.
    std::uint32_t GetCutRunCount() const { return m_uCutRuns; }

private:
    static bool RunsBefore(const oSGameCallQueueEntry& a_rA, const oSGameCallQueueEntry& a_rB)
    {
        return a_rA.m_fDue < a_rB.m_fDue || (a_rA.m_fDue == a_rB.m_fDue && a_rA.m_uOrder > a_rB.m_uOrder);
    }
    void SiftUp(std::uint32_t a_uAt);
    void SiftDown(std::uint32_t a_uAt);
    void PopFront(oSGameCallQueueEntry& a_rOut);
    // The entry that runs next, nullptr when nothing is queued.
    const oSGameCallQueueEntry* Front() const;
    // Takes out the entry Front() gives (a non-empty queue).
    void TakeFront(oSGameCallQueueEntry& a_rOut);

    oCTVector<oSGameCallQueueEntry> m_vNodes; // a heap: m_vNodes[0] runs first
    oCTVector<oSGameCallQueueEntry> m_vStack; // sorted: the last entry runs first
    std::uint64_t m_uNextOrder = 0;
    std::uint32_t m_uCutRuns = 0;
    oCLifeAnchor m_oLife; // ends with the step: a run learns through it that a call destroyed the step
};
