#pragma once

#include "Engine/Game/Scheduling/oIScheduleStep.h"
#include "Engine/Game/Scheduling/oSScheduler.h"

#include <cstdint>

// The 3D scene graph of a game scene as the scene sees it: a step of the
// scene's main scheduler that runs its own inner scheduler (animation,
// effects...) and is told when the scene's content changed, which marks the
// graph's root nodes for a transform update on its next run.
class oCSceneGraph : public oIScheduleStep
{
public:
    oCSceneGraph() : oIScheduleStep(0) {}

    void Run(const oSTime& a_rTime) override
    {
        m_bUpdatePending = false;
        m_oScheduler.Run(a_rTime);
    }

    // Marks the graph for an update of its root transforms.
    void OnContentChanged()
    {
        m_bUpdatePending = true;
        ++m_uContentChanges;
    }
    bool IsUpdatePending() const { return m_bUpdatePending; }
    std::uint32_t GetContentChangeCount() const { return m_uContentChanges; }
    oSScheduler& GetScheduler() { return m_oScheduler; }

private:
    oSScheduler m_oScheduler;
    bool m_bUpdatePending = false;
    std::uint32_t m_uContentChanges = 0;
};
