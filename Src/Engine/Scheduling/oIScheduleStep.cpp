/*
 * Finds a step's scheduler from its list link and destroys detached steps.
 */
#include "Engine/Scheduling/oIScheduleStep.h"

#include "Engine/Scheduling/oSScheduler.h"

#include <cassert>
#include <cstddef>

oIScheduleStep::~oIScheduleStep()
{
    assert(!IsLinked() && "a schedule step is removed from its scheduler before it is destroyed");
}

oSScheduler* oIScheduleStep::GetScheduler() const
{
    return m_pList ? oSScheduler::FromStepList(m_pList) : nullptr;
}

void oDeleteScheduleStep(oIScheduleStep* a_pStep)
{
    if (!a_pStep)
        return;
    // Placement new built the step, so its destructor is called by hand before the memory goes.
    a_pStep->~oIScheduleStep();
    oAlignedFree(a_pStep);
}
