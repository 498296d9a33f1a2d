/*
 * Holds the process-wide render state in function-local statics, each built on first use, so
 * callers need not care about initialisation order between source files. The published parameter
 * set is only a borrowed pointer, replaced without a lock.
 */
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include "Kernel/Threads/oCScopedLock.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"

oSRenderOptions& oGetRenderOptions()
{
    static oSRenderOptions s_oOptions;
    return s_oOptions;
}

namespace
{
oCShaderParamSetEx*& oRenderOptionsPublishedParams()
{
    static oCShaderParamSetEx* s_pParams = nullptr;
    return s_pParams;
}
} // namespace

oCShaderParamSetEx* oGetPublishedPipelineParams()
{
    return oRenderOptionsPublishedParams();
}

void oPublishPipelineParams(oCShaderParamSetEx* a_pParams)
{
    oRenderOptionsPublishedParams() = a_pParams;
}

void oSPendingDrawList::Append(const oSPendingDraw& a_rDraw)
{
    oCScopedLock oLock(m_oLock);
    m_vDraws.Add(a_rDraw);
}

void oSPendingDrawList::ReplayAll()
{
    // The lock is released during each replay so that a replay can call Append. With two draws
    // where the first appends another, i = 2 replays it and i = 3 clears, under the same lock as
    // the count test, so no append is lost between them.
    for (std::uint32_t i = 0;; ++i)
    {
        oSPendingDraw oDraw;
        {
            oCScopedLock oLock(m_oLock);
            if (i >= m_vDraws.Count())
            {
                m_vDraws.Clear();
                return;
            }
            oDraw = m_vDraws[i];
        }
        if (oDraw.m_pfnReplay)
            oDraw.m_pfnReplay(oDraw.m_pPass, oDraw.m_pDrawRecord, oDraw.m_uExtra);
    }
}

std::uint32_t oSPendingDrawList::GetCount()
{
    oCScopedLock oLock(m_oLock);
    return m_vDraws.Count();
}

oSPendingDrawList& oSPendingDrawList::Get()
{
    static oSPendingDrawList s_oList;
    return s_oList;
}

oCShaderParamSetEx& oGetGlobalShaderParams()
{
    static oCShaderParamSetEx s_oGlobalParams;
    return s_oGlobalParams;
}
