/*
 * Keeps the state of immediate 3D drawing and fills render-state records. GfxIm3DTransform makes a
 * batch pending, the render calls describe it as a request in the module's slot, and GfxIm3DEnd
 * clears both. The pipelines are empty, so a request is stored but nothing is drawn, and the
 * render calls return 0. The render-state functions work on records of eleven words, read from the
 * device or copied from the defaults held by the pipeline module, which has to be open for
 * creating a record or fetching the defaults.
 */
#include "Legacy/Graphics/Core/GfxIm3D.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"

#include <cstring>

namespace
{
std::int32_t s_iGfxIm3DOffset = -1;
std::int32_t s_iGfxIm3DOpenCount = 0;
// The batch's count in full (65536 does not fit the record's 16 bits).
std::uint32_t s_uGfxIm3DBatchCount = 0;

// Storage position of each primitive kind's pipeline (kinds 3, 5, 4, 1, 2, 6).
std::int32_t GfxIm3DKindSlot(std::int32_t a_iPrimitive)
{
    switch (a_iPrimitive)
    {
    case GfxPrimitiveTriList: return 0;
    case GfxPrimitiveTriFan: return 1;
    case GfxPrimitiveTriStrip: return 2;
    case GfxPrimitiveLineList: return 3;
    case GfxPrimitivePolyLine: return 4;
    case GfxPrimitivePointList: return 5;
    default: return -1;
    }
}

// The request every render call builds: a pending batch and a drawable kind.
std::int32_t GfxIm3DMakeRequest(std::int32_t a_iPrimitive, const std::uint16_t* a_puIndices, std::uint32_t a_uCount)
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    if (!pModule || !pModule->m_oBatch.m_pVertices)
    {
        GfxErrorSetCoreLocal(GfxErrIm3DNoBatch);
        return 0;
    }
    if (a_iPrimitive < GfxPrimitiveLineList || a_iPrimitive > GfxPrimitiveTriFan)
    {
        GfxErrorSetCoreLocal(GfxErrIm3DBadPrimitive);
        return 0;
    }
    // The range check above lets through only kinds that have a storage position, so the index is
    // never -1 here.
    pModule->m_oRequest.m_pPipeline = pModule->m_apCurrent[GfxIm3DKindSlot(a_iPrimitive)];
    pModule->m_oRequest.m_iPrimitive = a_iPrimitive;
    pModule->m_oRequest.m_puIndices = a_puIndices;
    pModule->m_oRequest.m_uIndexCount = a_uCount;
    // The pipelines are empty: nothing runs on the request.
    return 0;
}

// The 2- or 3-index request of a line or triangle, from a heap buffer.
std::int32_t GfxIm3DRequestSmall(std::int32_t a_iPrimitive, const std::uint16_t* a_puIndices, std::uint32_t a_uCount)
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    // Checked here as well as in GfxIm3DMakeRequest, so that a missing batch is reported before
    // any buffer is allocated.
    if (!pModule || !pModule->m_oBatch.m_pVertices)
    {
        GfxErrorSetCoreLocal(GfxErrIm3DNoBatch);
        return 0;
    }
    // When the allocation fails, the request of the previous render call stays as it was.
    auto* puBuffer = static_cast<std::uint16_t*>(GfxPipelineHeapAlloc(sizeof(std::uint16_t) * a_uCount));
    if (!puBuffer)
        return 0;
    std::memcpy(puBuffer, a_puIndices, sizeof(std::uint16_t) * a_uCount);
    const std::int32_t iResult = GfxIm3DMakeRequest(a_iPrimitive, puBuffer, a_uCount);
    pModule->m_oRequest.m_puIndices = nullptr; // the buffer goes back with the request done
    GfxPipelineHeapFree(puBuffer);
    return iResult;
}

// Callers use the result of GfxPipelineModuleGet without a null check of their own once this has
// answered true.
bool GfxRenderStateReady()
{
    if (!GfxPipelineModuleGet())
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return false;
    }
    return true;
}

// One device render state; the value stays when the device leaves it.
bool GfxRenderStateRead(std::int32_t a_iState, std::uint32_t* a_puValue)
{
    GfxDeviceEntryFn pfnGet = g_pGfxEngine->m_oDevice.m_pfnRenderStateGet;
    return pfnGet && pfnGet(a_puValue, nullptr, a_iState);
}

void GfxRenderStateSetFlag(std::uint32_t* a_puWords, std::int32_t a_iState, std::uint32_t a_uBit)
{
    // Starting from the bit's present value means a state the device does not answer leaves the
    // bit alone. With word 5, bit 4 and an answer of 0, the word becomes 1.
    std::uint32_t uValue = (a_puWords[0] & a_uBit) ? 1u : 0u;
    GfxRenderStateRead(a_iState, &uValue);
    a_puWords[0] = uValue ? (a_puWords[0] | a_uBit) : (a_puWords[0] & ~a_uBit);
}
} // namespace

GfxIm3DModule* GfxIm3DModuleGet()
{
    // The offset is not reset by a close, so the open count decides whether the slot may be used.
    return s_iGfxIm3DOpenCount > 0 ? GfxEngineSlot<GfxIm3DModule>(s_iGfxIm3DOffset) : nullptr;
}

// Keeps the vertex and matrix pointers without copying what they point at, so both must outlive
// the batch. A second call replaces the pending batch, and null vertices leave none pending.
void* GfxIm3DTransform(const void* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix, std::uint32_t a_uFlags)
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    if (!pModule)
        return nullptr;
    // Indices have 16 bits and reach 0 to 65535, so 65536 vertices are the most a batch can
    // address. A larger count is refused before anything is stored, and an earlier batch stays
    // pending.
    if (a_uCount > 65536)
    {
        GfxErrorSetCoreLocal(GfxErrIm3DTooManyVertices);
        return nullptr;
    }
    // A count of 65536 becomes 0 in this field; GfxIm3DRenderPrimitive therefore uses the full
    // count kept beside it.
    pModule->m_oBatch.m_uVertexCount = std::uint16_t(a_uCount);
    s_uGfxIm3DBatchCount = a_uCount;
    pModule->m_oBatch.m_pVertices = a_pVertices;
    pModule->m_oBatch.m_uStride = sizeof(GfxIm3DVertex);
    pModule->m_oBatch.m_uFlags = a_uFlags | 0x18;
    pModule->m_oBatch.m_pMatrix = a_pMatrix;
    return nullptr; // no transformed vertices: the pipelines are empty
}

std::int32_t GfxIm3DRenderLine(std::int32_t a_i0, std::int32_t a_i1)
{
    const std::uint16_t auIndices[2] = {std::uint16_t(a_i0), std::uint16_t(a_i1)};
    return GfxIm3DRequestSmall(GfxPrimitiveLineList, auIndices, 2);
}

std::int32_t GfxIm3DRenderTriangle(std::int32_t a_i0, std::int32_t a_i1, std::int32_t a_i2)
{
    const std::uint16_t auIndices[3] = {std::uint16_t(a_i0), std::uint16_t(a_i1), std::uint16_t(a_i2)};
    return GfxIm3DRequestSmall(GfxPrimitiveTriList, auIndices, 3);
}

// Without indices the request covers the whole batch, and its index count is the vertex count.
std::int32_t GfxIm3DRenderPrimitive(std::int32_t a_iPrimitive)
{
    return GfxIm3DMakeRequest(a_iPrimitive, nullptr, s_uGfxIm3DBatchCount);
}

std::int32_t GfxIm3DRenderIndexedPrimitive(std::int32_t a_iPrimitive, const std::uint16_t* a_puIndices, std::int32_t a_iCount)
{
    // A negative count is taken as 0, and incomplete primitives at the end are dropped: 7 line
    // indices become 6, and 8 triangle-list indices become 6. Strips, fans and polylines keep
    // their count.
    std::uint32_t uCount = a_iCount > 0 ? std::uint32_t(a_iCount) : 0;
    if (a_iPrimitive == GfxPrimitiveLineList)
        uCount &= ~1u;
    else if (a_iPrimitive == GfxPrimitiveTriList)
        uCount -= uCount % 3;
    return GfxIm3DMakeRequest(a_iPrimitive, a_puIndices, uCount);
}

// Returns 0 when no batch is pending. Otherwise the request goes with the batch, so no pointer to
// the caller's vertices, matrix or indices remains in the module.
std::int32_t GfxIm3DEnd()
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    if (!pModule || !pModule->m_oBatch.m_pVertices)
        return 0;
    pModule->m_oBatch = GfxIm3DBatch{};
    pModule->m_oRequest = GfxIm3DRequest{};
    s_uGfxIm3DBatchCount = 0;
    return 1;
}

// Null selects the default of that kind. Returns the pipeline now current, not the one replaced.
// The module does not take ownership: its close destroys only the pipelines it created itself.
ZoVararaze* GfxIm3DSetPipeline(ZoVararaze* a_pPipeline, std::int32_t a_iPrimitive)
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    const std::int32_t iSlot = GfxIm3DKindSlot(a_iPrimitive);
    if (!pModule || iSlot < 0)
    {
        // A closed module and an unknown kind are reported with the same error.
        GfxErrorSetCoreLocal(GfxErrIm3DBadPrimitive);
        return nullptr;
    }
    pModule->m_apCurrent[iSlot] = a_pPipeline ? a_pPipeline : pModule->m_apDefault[iSlot];
    return pModule->m_apCurrent[iSlot];
}

ZoVararaze* GfxIm3DGetPipeline(std::int32_t a_iPrimitive)
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    const std::int32_t iSlot = GfxIm3DKindSlot(a_iPrimitive);
    if (!pModule || iSlot < 0)
    {
        GfxErrorSetCoreLocal(GfxErrIm3DBadPrimitive);
        return nullptr;
    }
    return pModule->m_apCurrent[iSlot];
}

ZoVararaze* GfxIm3DGetRenderPipeline()
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    return pModule ? pModule->m_pRenderPipeline : nullptr;
}

ZoVararaze* GfxIm3DResetRenderPipeline()
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    if (!pModule)
        return nullptr;
    pModule->m_pRenderPipeline = pModule->m_pDefaultRenderPipeline;
    return pModule->m_pRenderPipeline;
}

GfxIm3DBatch* GfxIm3DGetState()
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    return pModule ? &pModule->m_oBatch : nullptr;
}

// After a line or triangle the index pointer is null, because its buffer has been freed, while the
// kind and count still describe the call.
const GfxIm3DRequest* GfxIm3DGetLastRequest()
{
    GfxIm3DModule* pModule = GfxIm3DModuleGet();
    return pModule ? &pModule->m_oRequest : nullptr;
}

void* GfxIm3DModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxIm3DModule>(a_iOffset);
    *pModule = GfxIm3DModule{};
    // Creates one empty pipeline, locked and unlocked once; if either step fails it is destroyed
    // again, so the caller gets a finished pipeline or null.
    const auto MakeEmpty = []() -> ZoVararaze* {
        ZoVararaze* pPipeline = GfxPipelineCreate();
        if (!pPipeline)
            return nullptr;
        pPipeline->m_uPluginId = 1;
        if (!GfxPipelineLock(pPipeline) || !GfxPipelineUnlock(pPipeline))
        {
            GfxPipelineDestroy(pPipeline);
            return nullptr;
        }
        return pPipeline;
    };
    pModule->m_pDefaultRenderPipeline = MakeEmpty();
    if (!pModule->m_pDefaultRenderPipeline)
        return nullptr;
    pModule->m_pRenderPipeline = pModule->m_pDefaultRenderPipeline;
    ZoVararaze* pShared = MakeEmpty();
    if (!pShared)
    {
        // A failed open does not raise the open count, so what was created so far is destroyed
        // here and the slot is cleared.
        GfxPipelineDestroy(pModule->m_pDefaultRenderPipeline);
        *pModule = GfxIm3DModule{};
        return nullptr;
    }
    // The five kinds that can be drawn share one pipeline. The sixth position, for point lists,
    // gets none, and GfxIm3DMakeRequest refuses that kind.
    for (std::int32_t i = 0; i < 5; ++i)
    {
        pModule->m_apDefault[i] = pShared;
        pModule->m_apCurrent[i] = pShared;
    }
    // Set last, so GfxIm3DModuleGet answers null until the slot is complete.
    s_iGfxIm3DOffset = a_iOffset;
    ++s_iGfxIm3DOpenCount;
    return a_pInstance;
}

void* GfxIm3DModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<GfxIm3DModule>(a_iOffset);
    for (std::int32_t i = 0; i < 6; ++i)
        pModule->m_apCurrent[i] = pModule->m_apDefault[i];
    // One destroy is enough for all the defaults, since they are the same pipeline; destroying
    // each position would free it repeatedly.
    GfxPipelineDestroy(pModule->m_apDefault[0]);
    GfxPipelineDestroy(pModule->m_pDefaultRenderPipeline);
    *pModule = GfxIm3DModule{};
    --s_iGfxIm3DOpenCount;
    return a_pInstance;
}

// --- Render-state records -------------------------------------------------------

void GfxRenderStateFillDefault(std::uint32_t* a_puWords)
{
    // The first word holds the four flags in the layout of GfxRenderStateCapture: 7 sets the bits
    // of states 5, 6 and 8 and leaves that of state 12 clear.
    static constexpr std::uint32_t s_auDefaults[11] = {7, 2, 5, 6, 0, 1, 1, 2, 0xFFFFFFFFu, 0, 0xFFFFFFFFu};
    std::memcpy(a_puWords, s_auDefaults, sizeof(s_auDefaults));
}

// Words whose state the device does not answer keep what the record held before, so the record
// should be filled beforehand, as GfxRenderStateCreate does. It reads through g_pGfxEngine
// directly and needs GfxEngineInit to have run.
GfxRenderState* GfxRenderStateCapture(GfxRenderState* a_pRecord)
{
    if (!a_pRecord)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    std::uint32_t* w = a_pRecord->m_auWords;
    GfxRenderStateSetFlag(w, 5, 0x1);
    GfxRenderStateSetFlag(w, 6, 0x2);
    GfxRenderStateSetFlag(w, 8, 0x4);
    GfxRenderStateSetFlag(w, 12, 0x8);
    GfxRenderStateRead(7, &w[1]);
    GfxRenderStateRead(10, &w[2]);
    GfxRenderStateRead(11, &w[3]);
    GfxRenderStateRead(1, &w[4]);
    // State 2 serves both this word and the next. Only when the device does not answer it are
    // states 3 and 4 read separately for the two words.
    if (!GfxRenderStateRead(2, &w[5]))
        GfxRenderStateRead(3, &w[5]);
    if (!GfxRenderStateRead(2, &w[6]))
        GfxRenderStateRead(4, &w[6]);
    GfxRenderStateRead(9, &w[7]);
    GfxRenderStateRead(13, &w[8]);
    GfxRenderStateRead(16, &w[9]);
    GfxRenderStateRead(15, &w[10]);
    return a_pRecord;
}

// The record is newly allocated and passes to the caller. Null means that the pipeline module is
// not open or that memory ran out.
GfxRenderState* GfxRenderStateCreate(std::int32_t a_iCapture)
{
    if (!GfxRenderStateReady())
        return nullptr;
    auto* pRecord = static_cast<GfxRenderState*>(GfxMalloc(sizeof(GfxRenderState), 0x30409));
    if (!pRecord)
        return nullptr;
    // The defaults go in first, so that a capture with unanswered states still leaves every word
    // defined.
    std::memcpy(pRecord->m_auWords, GfxPipelineModuleGet()->m_auDefaultRenderState, sizeof(pRecord->m_auWords));
    if (a_iCapture)
        GfxRenderStateCapture(pRecord);
    return pRecord;
}

// Returns the module's own words, not a copy: changes made through the pointer affect every record
// created from the defaults afterwards.
GfxRenderState* GfxRenderStateGetDefault()
{
    if (!GfxRenderStateReady())
        return nullptr;
    return reinterpret_cast<GfxRenderState*>(GfxPipelineModuleGet()->m_auDefaultRenderState);
}

GfxRenderState* GfxRenderStateGetDefaultCopy(GfxRenderState* a_pRecord)
{
    if (!a_pRecord)
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return nullptr;
    }
    if (!GfxRenderStateReady())
        return nullptr;
    GfxPipelineModule* pModule = GfxPipelineModuleGet();
    // Given the module's own record, a copy would run from the words onto themselves and change
    // nothing, so this case restores the built-in values instead.
    if (static_cast<void*>(a_pRecord) == static_cast<void*>(pModule->m_auDefaultRenderState))
        GfxRenderStateFillDefault(a_pRecord->m_auWords);
    else
        std::memcpy(a_pRecord->m_auWords, pModule->m_auDefaultRenderState, sizeof(a_pRecord->m_auWords));
    return a_pRecord;
}
