#pragma once

#include "Kernel/Containers/oCTNodeList.h"

#include <cstdint>

// One occlusion query as the render module sees it. The render layers and
// passes that count samples own their records; the module only moves them
// through their states and, in the OpenGL module, links the tracked ones in
// its active list through the node part (next: the end marker after the last
// record; previous: null for the first; list: the module's list while
// linked, null otherwise). A linked record is address-bound: it must not be
// copied or moved while it is in the list.
struct oSOcclusionQuery : public oCTNodeListNode<oSOcclusionQuery>
{
    enum EState : uint32_t
    {
        Idle = 0,
        Running = 1,
        Ended = 2,
        Ready = 3,    // m_uResult holds the samples that passed
        TimedOut = 4, // the result did not arrive within the module's wait
    };

    uint32_t m_uState = Idle;
    uint32_t m_uResult = 0;
    uint32_t m_uFetched = 0; // cleared by ResetActiveQueries; the pipeline sets it
    uint32_t m_uGlQuery = 0; // device query name, 0 when none
};

// The module's list of tracked queries.
using oCOcclusionQueryList = oCTNodeList<oSOcclusionQuery>;
