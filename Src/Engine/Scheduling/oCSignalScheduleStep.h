#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/Scheduling/oIScheduleStep.h"

#include <cstdint>

// Calls a list of bound callbacks with the frame time on every run, in the
// order they were added. The process holds one for the whole run in the
// global frame scheduler (oGetFrameSignalStep), serving short-lived per-frame
// listeners.
//
// A run calls the callbacks that were registered when it began: one added
// during the run is first called in the next run, and one removed during the
// run (itself or another) is not called afterwards, without any other
// callback missing its call; one removed and added again is a new entry (it
// waits). A callback may destroy the step: the run ends. Main thread only.
class oCSignalScheduleStep : public oIScheduleStep
{
public:
    static constexpr int32_t DefaultPriority = 300;

    oCSignalScheduleStep() : oIScheduleStep(DefaultPriority) {}

    void Run(const oSTime& a_rTime) override;

    // Appends an entry (no duplicate check).
    void AddCallback(const oSCallback& a_rCallback);
    // Removes the first live entry equal to the given one, keeping the order
    // of the others; nothing when there is none.
    void RemoveCallback(const oSCallback& a_rCallback);

    // The same for member function TMethod (taking const oSTime&) of a_pObject.
    template <auto TMethod, class C>
    void Add(C* a_pObject)
    {
        AddCallback(oSCallback::Bind<TMethod>(a_pObject));
    }
    template <auto TMethod, class C>
    void Remove(C* a_pObject)
    {
        RemoveCallback(oSCallback::Bind<TMethod>(a_pObject));
    }

    uint32_t GetCallbackCount() const { return m_oCallbacks.Size(); }

    oCTReentrantList<oSCallback> m_oCallbacks;
};

// The global signal step: null before its start hook ran and after it stopped.
oCSignalScheduleStep* oGetFrameSignalStep();

// The start/stop hook (priority 3000) that creates the global signal step on
// the aligned heap and adds it to the current frame scheduler, and on stop
// removes and frees it.
void oFrameSignalStepHook(bool a_bStart);
