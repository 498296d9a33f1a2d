/*
 * Splits the graph's pending nodes into contiguous runs and updates the subtree under each,
 * leaving the vector itself unchanged so that indices hold across tasks.
 */
#include "Engine/Scene/oCNodeListUpdaterTaskSet.h"

#include "Engine/Scene/oCSceneGraph.h"

// The count is fixed here, so nodes queued after construction belong to no run.
oCNodeListUpdaterTaskSet::oCNodeListUpdaterTaskSet(oCSceneGraph& a_rGraph)
    : oITaskSet(TaskCount), m_rGraph(a_rGraph), m_uEntries(a_rGraph.GetPending().Count())
{
}

void oCNodeListUpdaterTaskSet::GetRun(uint32_t a_uTask, uint32_t& a_ruBegin, uint32_t& a_ruEnd) const
{
    // Ten entries give the runs 0-3, 3-6, 6-8 and 8-10, end excluded; three entries leave the last
    // run empty.
    const uint32_t uBase = m_uEntries / TaskCount;
    const uint32_t uExtra = m_uEntries % TaskCount;
    a_ruBegin = a_uTask * uBase + (a_uTask < uExtra ? a_uTask : uExtra);
    a_ruEnd = a_ruBegin + uBase + (a_uTask < uExtra ? 1 : 0);
}

void oCNodeListUpdaterTaskSet::Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t)
{
    for (uint32_t uTask = a_uBegin; uTask < a_uEnd && uTask < TaskCount; ++uTask)
    {
        uint32_t uFirst = 0;
        uint32_t uLast = 0;
        GetRun(uTask, uFirst, uLast);
        for (uint32_t u = uFirst; u < uLast; ++u)
        {
            oI3dGraphNode* pNode = m_rGraph.GetPending()[u];
            if (!pNode)
                continue;
            m_rGraph.UpdateSubtree(pNode);
            pNode->m_bQueued = false;
            pNode->m_iPendingIndex = -1;
        }
    }
}
