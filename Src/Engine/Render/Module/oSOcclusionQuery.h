#pragma once

#include <cstdint>

// One occlusion query as the render module sees it. The render layers and
// passes that count samples own their records; the module only moves them
// through their states and, in the OpenGL module, links the tracked ones in
// its active list (which is why a linked record is address-bound: it must not
// be copied or moved while it is in the list).
struct oSOcclusionQuery
{
    enum EState : uint32_t
    {
        Idle = 0,
        Running = 1,
        Ended = 2,
        Ready = 3,    // m_uResult holds the samples that passed
        TimedOut = 4, // the result did not arrive within the module's wait
    };

    oSOcclusionQuery* m_pNext = nullptr;     // next in the active list; -1 (as a pointer) ends it
    oSOcclusionQuery* m_pPrevious = nullptr; // null for the first record
    void* m_pList = nullptr;                 // the list the record is in, null while unlinked
    uint32_t m_uState = Idle;
    uint32_t m_uResult = 0;
    uint32_t m_uFetched = 0; // cleared by ResetActiveQueries; the pipeline sets it
    uint32_t m_uGlQuery = 0; // device query name, 0 when none
};
