#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

struct ZoVararaze;

// Immediate 3D: code hands the library a batch of vertices with a matrix and
// then asks for primitives over them, without building geometry. Module
// 0x40A keeps one batch at a time and the pipelines of each primitive kind.
// The immediate pipelines are empty, so the transform step keeps the batch
// and answers 0 (no transformed vertices) and the render steps build their
// request and answer 0: nothing is drawn. Callers that check the transform's
// result skip their render calls.
//
// Render-state records are snapshots of eleven device render states; the
// default record lives in the pipeline module (0x409).

// 36 bytes: the stride the transform step stores.
struct GfxIm3DVertex
{
    float m_fX, m_fY, m_fZ;
    GfxRGBA m_oColour;
    std::uint32_t m_auUnused[3];
    float m_fU, m_fV;
};
static_assert(sizeof(GfxIm3DVertex) == 36);

enum EGfxPrimitive : std::int32_t
{
    GfxPrimitiveLineList = 1,
    GfxPrimitivePolyLine = 2,
    GfxPrimitiveTriList = 3,
    GfxPrimitiveTriStrip = 4,
    GfxPrimitiveTriFan = 5,
    GfxPrimitivePointList = 6,
};

// Module-local codes of the core.
enum EGfxIm3DErrorCode : std::uint32_t
{
    GfxErrIm3DNoBatch = 35,
    GfxErrIm3DBadPrimitive = 37,
    GfxErrIm3DTooManyVertices = 50,
};

struct GfxIm3DBatch
{
    std::uint16_t m_uVertexCount; // 65536 vertices wrap to 0 here; m_pVertices says a batch is pending
    const void* m_pVertices;
    std::uint32_t m_uStride;
    std::uint32_t m_uFlags; // the caller's flags with 0x18
    const GfxMatrix* m_pMatrix;
};

struct GfxIm3DRequest
{
    ZoVararaze* m_pPipeline;
    std::int32_t m_iPrimitive;
    const std::uint16_t* m_puIndices;
    std::uint32_t m_uIndexCount;
};

// The slot of module 0x40A; the per-kind pipelines are stored for kinds 3, 5,
// 4, 1, 2 and 6 in that order.
struct GfxIm3DModule
{
    ZoVararaze* m_pRenderPipeline;
    ZoVararaze* m_apCurrent[6];
    ZoVararaze* m_pDefaultRenderPipeline;
    ZoVararaze* m_apDefault[6];
    GfxIm3DBatch m_oBatch;
    GfxIm3DRequest m_oRequest;
};

GfxIm3DModule* GfxIm3DModuleGet();

// Always 0: a batch of more than 65536 vertices records code 50 and is not
// kept; any other is kept until GfxIm3DEnd.
void* GfxIm3DTransform(const void* a_pVertices, std::uint32_t a_uCount, const GfxMatrix* a_pMatrix, std::uint32_t a_uFlags);
std::int32_t GfxIm3DRenderLine(std::int32_t a_i0, std::int32_t a_i1);
std::int32_t GfxIm3DRenderTriangle(std::int32_t a_i0, std::int32_t a_i1, std::int32_t a_i2);
std::int32_t GfxIm3DRenderPrimitive(std::int32_t a_iPrimitive);
std::int32_t GfxIm3DRenderIndexedPrimitive(std::int32_t a_iPrimitive, const std::uint16_t* a_puIndices, std::int32_t a_iCount);
std::int32_t GfxIm3DEnd();
ZoVararaze* GfxIm3DSetPipeline(ZoVararaze* a_pPipeline, std::int32_t a_iPrimitive);
ZoVararaze* GfxIm3DGetPipeline(std::int32_t a_iPrimitive);
ZoVararaze* GfxIm3DGetRenderPipeline();
ZoVararaze* GfxIm3DResetRenderPipeline();
GfxIm3DBatch* GfxIm3DGetState();
// The request the last render call built (for tests and tools).
const GfxIm3DRequest* GfxIm3DGetLastRequest();

void* GfxIm3DModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);
void* GfxIm3DModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t a_iSize);

// Eleven words: flags (bit 0 state 5, bit 1 state 6, bit 2 state 8, bit 3
// state 12), then states 7, 10, 11, 1, 3 (or 2), 4 (or 2), 9, 13, 16, 15.
struct GfxRenderState
{
    std::uint32_t m_auWords[11];
};

// Writes the defaults of the table into eleven words.
void GfxRenderStateFillDefault(std::uint32_t* a_puWords);
GfxRenderState* GfxRenderStateCapture(GfxRenderState* a_pRecord);
GfxRenderState* GfxRenderStateCreate(std::int32_t a_iCapture);
GfxRenderState* GfxRenderStateGetDefault();
GfxRenderState* GfxRenderStateGetDefaultCopy(GfxRenderState* a_pRecord);
