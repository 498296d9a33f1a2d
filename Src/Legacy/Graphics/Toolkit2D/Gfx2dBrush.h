#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

// Brushes say how the 2D toolkit paints: two ramps of colour and texture
// coordinates interpolated over the painted area, an optional texture and the
// half width of strokes. The four corners of an area are 0 at (s, t) = (0, 0),
// 1 at (1, 0), 2 at (1, 1) and 3 at (0, 1): ramp 1 runs from corner 0 to
// corner 1, ramp 0 from corner 3 to corner 2, and t blends ramp 1 (t = 0) into
// ramp 0 (t = 1). Colour channels are in 0..255 units.
//
// Brush chunk (0x1A2): version 1, the two ramps, flags, half width, and 1
// when a texture chunk (0x06) follows. Brushes come from the brush pool of
// the 2D toolkit and are reference counted. One thread at a time.

struct GfxMaterial;
struct GfxStream;
struct GfxTexture;

struct Gfx2dBrushCorner
{
    GfxRGBAReal m_oColour;
    GfxTexCoords m_oTexCoords;
};

struct Gfx2dBrushRamp
{
    Gfx2dBrushCorner m_oStart;
    Gfx2dBrushCorner m_oChange;
};

inline constexpr std::uint32_t Gfx2dBrushColourRamps = 0x1;
inline constexpr std::uint32_t Gfx2dBrushTexCoordRamps = 0x2;
inline constexpr std::uint32_t Gfx2dChunkBrush = 0x1A2;
inline constexpr std::uint32_t Gfx2dBrushRecordBytes = 112;

struct Gfx2dBrush
{
    Gfx2dBrushRamp m_aRamps[2];
    GfxRGBA m_oColour; // ramp 0's start colour in bytes
    std::uint32_t m_uFlags;
    GfxTexture* m_pTexture; // one reference held
    GfxMaterial* m_pMaterial; // made by the first bake into geometry
    float m_fHalfWidth;
    std::int32_t m_iRefCount;
};

// The four colour vectors a draw saves before modulating (starts and changes
// of both ramps).
struct Gfx2dBrushSavedColours
{
    GfxRGBAReal m_aColours[4]; // ramp 0 start, ramp 0 change, ramp 1 start, ramp 1 change
};

Gfx2dBrush* Gfx2dBrushCreate();
// 1 when the last reference went (the brush is back in its pool).
int Gfx2dBrushDestroy(Gfx2dBrush* a_pBrush);
Gfx2dBrush* Gfx2dBrushAddRef(Gfx2dBrush* a_pBrush);
Gfx2dBrush* Gfx2dBrushSetColors(Gfx2dBrush* a_pBrush, const GfxRGBA* a_pC0, const GfxRGBA* a_pC1, const GfxRGBA* a_pC2,
                                const GfxRGBA* a_pC3);
Gfx2dBrush* Gfx2dBrushSetTexCoords(Gfx2dBrush* a_pBrush, const GfxTexCoords* a_pP0, const GfxTexCoords* a_pP1,
                                   const GfxTexCoords* a_pP2, const GfxTexCoords* a_pP3);
Gfx2dBrush* Gfx2dBrushSetTexture(Gfx2dBrush* a_pBrush, GfxTexture* a_pTexture);
void Gfx2dBrushSaveColours(const Gfx2dBrush* a_pBrush, Gfx2dBrushSavedColours* a_pOut);
void Gfx2dBrushRestoreColours(Gfx2dBrush* a_pBrush, const Gfx2dBrushSavedColours* a_pSaved);
// c' = max(min(mul * c + off, 255), 0) for each corner colour of the saved
// ramps; the gradient flag is left as it is.
Gfx2dBrush* Gfx2dBrushModulate(Gfx2dBrush* a_pBrush, const Gfx2dBrushSavedColours* a_pSaved, const GfxRGBAReal* a_pMultiply,
                               const GfxRGBAReal* a_pOffset);
Gfx2dBrush* Gfx2dBrushUpdateGradient(Gfx2dBrush* a_pBrush);
// The brush's material for geometry (made on first use: its texture, white
// with colour ramps, else the byte colour; the brush keeps the creation
// reference), with one more reference for the caller; null when none can be made.
GfxMaterial* Gfx2dBrushTakeMaterial(Gfx2dBrush* a_pBrush);
void Gfx2dBrushCopyCorner(Gfx2dBrushCorner* a_pDest, const Gfx2dBrushCorner* a_pSource);
// Area painting at (s, t): the colour (red in the low byte; the byte colour
// without colour ramps) and the texture coordinates.
std::uint32_t Gfx2dBrushAreaColour(const Gfx2dBrush* a_pBrush, float a_fS, float a_fT);
GfxTexCoords Gfx2dBrushAreaTexCoords(const Gfx2dBrush* a_pBrush, float a_fS, float a_fT);
// A colour channel in 0..255 units as its byte: truncated toward zero, low 8
// bits kept; 0 for a value outside the 32-bit integers or not a number.
std::uint8_t Gfx2dBrushChannelByte(float a_fValue);

// Read stands after the chunk header.
Gfx2dBrush* Gfx2dBrushStreamRead(GfxStream* a_pStream);
int Gfx2dBrushStreamReadInto(Gfx2dBrush* a_pBrush, GfxStream* a_pStream);
Gfx2dBrush* Gfx2dBrushStreamReadFields(Gfx2dBrush* a_pBrush, const std::uint8_t* a_pRecord, GfxStream* a_pStream);
const Gfx2dBrush* Gfx2dBrushStreamWrite(const Gfx2dBrush* a_pBrush, GfxStream* a_pStream);
// The brush chunk's payload; 0, no size, when its texture gives none (the
// write then fails with nothing written).
std::uint32_t Gfx2dBrushStreamGetSize(const Gfx2dBrush* a_pBrush);

void Gfx2dBrushesSetPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation);
int Gfx2dBrushesOpen();
int Gfx2dBrushesClose();
