#pragma once

#include "Kernel/Threads/oCCriticalSection.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCShaderParamSetEx;

// The process's render options: one global record. Whether shaders and
// variants use their cooked forms is the engine's switch
// (oAreCookedVariantsEnabled, set by the engine start).
struct oSRenderOptions
{
    // Shadow filtering quality; variant keys keep its low 3 bits.
    std::uint32_t m_uShadowQuality = 1;
    // Global shadows switch, tested by the lights layers.
    bool m_bShadows = true;
};
oSRenderOptions& oGetRenderOptions();

// The engine's global shader parameters: one process-wide set. The render
// module adds its global parameters ("time") when rendering starts and
// empties it when rendering stops; material binds upload it after the
// material's own set.
oCShaderParamSetEx& oGetGlobalShaderParams();

// The extended parameter set of the pipeline that began rendering last, or
// null before any did. Material binds upload it after the global set.
oCShaderParamSetEx* oGetPublishedPipelineParams();
void oPublishPipelineParams(oCShaderParamSetEx* a_pParams);

// Draws that a worker thread could not make because their shader variant was
// not compiled yet. Render passes append them under the list's lock and skip
// the draw; once the parallel collection has finished, the main thread calls
// each entry again, in list order, and empties the list.
struct oSPendingDraw
{
    using oFnReplay = void (*)(void* a_pPass, void* a_pDrawRecord, std::uint32_t a_uExtra);
    oFnReplay m_pfnReplay = nullptr;
    void* m_pPass = nullptr;
    void* m_pDrawRecord = nullptr;
    std::uint32_t m_uExtra = 0;
};

class oSPendingDrawList
{
public:
    // Any thread.
    void Append(const oSPendingDraw& a_rDraw);
    // Main thread, after the parallel collection: replays and empties.
    // Entries appended while replaying are replayed too.
    void ReplayAll();
    std::uint32_t GetCount();

    static oSPendingDrawList& Get();

private:
    oCCriticalSection m_oLock;
    oCTVector<oSPendingDraw> m_vDraws;
};
