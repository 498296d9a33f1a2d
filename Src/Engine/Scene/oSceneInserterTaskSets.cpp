/*
 * Runs a scene visit in two stages that meet in the handler's primitive queue: the objects fill
 * it, then the second task set shares and inserts what was queued. The object walk has to finish
 * first, or the second stage sees only part of the queue. Prefetches a few entries ahead affect
 * speed, not results.
 */
#include "Engine/Scene/oSceneInserterTaskSets.h"

#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include <cstddef>

oCObjectInserterTaskSet::oCObjectInserterTaskSet(oI3dObject* const* a_ppObjects, uint32_t a_uObjects,
                                                 oIDrawPrimitiveHandler& a_rHandler)
    : oITaskSet(1), m_ppObjects(a_ppObjects), m_uObjects(a_uObjects), m_rHandler(a_rHandler)
{
}

void oCObjectInserterTaskSet::Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t /*a_iThreadIndex*/)
{
    // The whole walk is task 0, so a range that is empty or starts later does nothing and no
    // object is inserted twice.
    if (a_uBegin != 0 || a_uEnd == 0)
        return;
    constexpr uint32_t kuObjectsAhead = 4;
    constexpr uint32_t kuNodesAhead = 2;
    for (uint32_t i = 0; i < m_uObjects; ++i)
    {
        // The extra 64 bytes reach the last cache line of an object that does not start on a line
        // boundary.
        if (i + kuObjectsAhead < m_uObjects)
            for (size_t uOffset = 0; uOffset < sizeof(oI3dObject) + 64; uOffset += 64)
                __builtin_prefetch(reinterpret_cast<const char*>(m_ppObjects[i + kuObjectsAhead]) + uOffset);
        // The node pointer is read from an object that was itself prefetched two rounds earlier.
        if (i + kuNodesAhead < m_uObjects)
            if (const oI3dGraphNode* pNode = m_ppObjects[i + kuNodesAhead]->GetNode())
                __builtin_prefetch(&pNode->m_uFlags);
        m_ppObjects[i]->InsertPrimitives(m_rHandler);
    }
}

oCPrimimiveInserterTaskSet::oCPrimimiveInserterTaskSet(oIDrawPrimitiveHandler& a_rHandler)
    : oITaskSet(2), m_rHandler(a_rHandler)
{
}

void oCPrimimiveInserterTaskSet::Execute(uint32_t a_uBegin, uint32_t a_uEnd, int32_t /*a_iThreadIndex*/)
{
    // A range of 0 to 2 shares everything before it inserts anything.
    for (uint32_t uTask = a_uBegin; uTask < a_uEnd && uTask < 2; ++uTask)
    {
        if (uTask == TaskShare)
            ShareAll();
        else
            InsertAll();
    }
}

void oCPrimimiveInserterTaskSet::ShareAll()
{
    for (uint32_t i = 0; i < m_rHandler.m_vPrimitives.Count(); ++i)
        m_rHandler.ShareWithDependants(m_rHandler.m_vPrimitives[i]);
}

void oCPrimimiveInserterTaskSet::InsertAll()
{
    // The queue is read eight primitives ahead, and the bounds that the view
    // tests read (they lie in the objects) four ahead.
    constexpr uint32_t kuQueueAhead = 8;
    constexpr uint32_t kuBoundsAhead = 4;
    for (uint32_t i = 0; i < m_rHandler.m_vPrimitives.Count(); ++i)
    {
        const uint32_t uCount = m_rHandler.m_vPrimitives.Count();
        if (i + kuQueueAhead < uCount)
        {
            const char* pAhead = reinterpret_cast<const char*>(&m_rHandler.m_vPrimitives[i + kuQueueAhead]);
            __builtin_prefetch(pAhead);
            // A primitive may straddle cache lines, so its last byte is fetched too.
            __builtin_prefetch(pAhead + sizeof(oSDrawPrimitive) - 1);
        }
        if (i + kuBoundsAhead < uCount)
            __builtin_prefetch(m_rHandler.m_vPrimitives[i + kuBoundsAhead].m_pBounds);
        m_rHandler.InsertPrimitive(m_rHandler.m_vPrimitives[i]);
    }
}
