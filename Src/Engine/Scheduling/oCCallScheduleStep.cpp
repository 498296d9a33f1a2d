/*
 * Checks the binding in OnAdded alone; Run then calls the stored pointer without testing it.
 */
#include "Engine/Scheduling/oCCallScheduleStep.h"

#include <cassert>

void oCCallScheduleStep::OnAdded()
{
    assert(m_oCallback.m_pfnFunction && "a call step is bound before it is added");
}

void oCCallScheduleStep::Run(const oSTime& a_rTime)
{
    m_oCallback.m_pfnFunction(m_oCallback.m_pObject, const_cast<oSTime*>(&a_rTime));
}
