#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Scheduling/oITaskSet.h"

#include <cstdint>

class oCSceneGraph;
class oI3dGraphNode;

// The parallel form of the graph's pending-branch walk (the frame step
// itself stays serial): four tasks over a pending vector of n entries; task
// i takes a contiguous run of n / 4 entries, plus one when i < n mod 4, the
// runs following each other. Each task recomputes the branches of its run
// (null entries skipped) and clears their queue marks. Branches are
// disjoint, so tasks touch disjoint nodes; each task walks with its own
// stack. The owner sets the graph's updating flag around the run and
// releases the pending vector afterwards, as the serial step does.
class oCNodeListUpdaterTaskSet : public oITaskSet
{
public:
    static constexpr uint32_t TaskCount = 4;

    explicit oCNodeListUpdaterTaskSet(oCSceneGraph& a_rGraph);
    // Runs the tasks a_uBegin to a_uEnd - 1.
    void Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t a_iThreadIndex) override;
    // The first entry of task a_uTask's run and the entry after it.
    void GetRun(uint32_t a_uTask, uint32_t& a_ruBegin, uint32_t& a_ruEnd) const;

private:
    oCSceneGraph& m_rGraph;
    uint32_t m_uEntries;
};
