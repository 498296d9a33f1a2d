#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"

#include <cstdint>

// The debug character set: a built-in bitmap font of 91 characters (codes 32
// to 122) turned into a two-colour palettised raster, and strings drawn as
// textured screen quads through the device's immediate 2D indexed-primitive
// function, at once or buffered until the next flush. Process globals, one
// thread.

// Text is laid out on the engine's current camera (between its begin-update
// and end-update): its frame-buffer raster and near-plane distance.

struct GfxCharsetDesc
{
    std::int32_t m_iWidth;      // glyph width on screen (8)
    std::int32_t m_iHeight;     // glyph height (14)
    std::int32_t m_iCellWidth;  // 9
    std::int32_t m_iCellHeight; // 15
    std::int32_t m_iCount;      // 91
    std::int32_t m_iTileWidth;  // cells per row
    std::int32_t m_iTileHeight; // rows
    std::int32_t m_iSize;       // raster side
};

struct GfxCharset
{
    GfxRaster* m_pRaster;
};

// The immediate 2D vertex the printer writes (its last three fields unused).
struct GfxIm2dVertex
{
    float m_fX, m_fY, m_fZ;
    float m_fRed, m_fGreen, m_fBlue, m_fAlpha;
    float m_fU, m_fV;
    float m_fRecipZ;
    float m_afUnused[3];
};
static_assert(sizeof(GfxIm2dVertex) == 52);

// What the device's immediate 2D primitive functions receive as their first
// argument (the primitive type is their integer argument).
struct GfxIm2dBatch
{
    const GfxIm2dVertex* m_pVertices;
    std::int32_t m_iVertexCount;
    const std::uint16_t* m_pIndices;
    std::int32_t m_iIndexCount;
};

inline constexpr std::int32_t GfxCharsetBufferChars = 1024;
inline constexpr std::int32_t GfxCharsetGlyphCount = 91;
inline constexpr std::int32_t GfxCharsetCellHeight = 15;
// Row k of the cell of character 32 + i is byte 15 * i + k; bit 0 is the
// leftmost pixel.
extern const std::uint8_t g_auGfxCharsetFont[GfxCharsetGlyphCount * GfxCharsetCellHeight];

bool GfxCharsetOpen();
bool GfxCharsetClose();
// Null (E_GFX_NULLP) for a null colour; null when the raster cannot be made
// or filled (the built-in device needs pixel memory for that).
GfxCharset* GfxCharsetCreate(const GfxRGBA* a_pForeground, const GfxRGBA* a_pBackground);
bool GfxCharsetDestroy(GfxCharset* a_pCharset);
GfxCharset* GfxCharsetGetDesc(GfxCharset* a_pCharset, GfxCharsetDesc* a_pDesc);
GfxCharset* GfxCharsetPrint(GfxCharset* a_pCharset, const char* a_pString, std::int32_t a_iX, std::int32_t a_iY,
                            float a_fScale);
GfxCharset* GfxCharsetBufferPrint(GfxCharset* a_pCharset, const char* a_pString, std::int32_t a_iX, std::int32_t a_iY,
                                  bool a_bHideSpaces, float a_fScale);
bool GfxCharsetBufferFlush();
// Characters waiting in the print buffer.
std::int32_t GfxCharsetBufferedCount();
