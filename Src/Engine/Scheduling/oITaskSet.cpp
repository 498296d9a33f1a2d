/*
 * Cuts index ranges into chunks and checks completion at destruction.
 */
#include "Engine/Scheduling/oITaskSet.h"

#include <algorithm>
#include <cassert>

oITaskSet::~oITaskSet()
{
    assert(IsComplete() && "a task set outlives its chunks");
}

oSTaskRange oTakeChunk(oSTaskRange& a_rRange, uint32_t a_uMax)
{
    const uint32_t uLeft = a_rRange.m_uEnd > a_rRange.m_uBegin ? a_rRange.m_uEnd - a_rRange.m_uBegin : 0;
    // Range [10, 15) with a maximum of 4 gives [10, 14), then [14, 15), then empty chunks.
    oSTaskRange oChunk{a_rRange.m_pObject, a_rRange.m_uBegin, a_rRange.m_uBegin + std::min(a_uMax, uLeft)};
    a_rRange.m_uBegin = oChunk.m_uEnd;
    return oChunk;
}
