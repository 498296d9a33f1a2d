#pragma once

#include "Legacy/Graphics/Frames/GfxAnimation.h"

#include <cstdint>

// The compressed rotation-translation keyframe scheme (type 2): keys hold the
// rotation and a normalised translation as 16-bit reals; the animation's
// custom data holds the translation offset and scale (translation = value x
// scale + offset). Interpolated frames are the standard scheme's.
//
// 16-bit real: bit 15 sign, bits 11-14 exponent e, bits 0-10 mantissa m;
// (1 + m / 2048) x 2^(e - 15), and 0 when e = m = 0. Magnitudes run from
// 2^-15 to 1.99951171875; encoding rounds half away from zero, saturates at
// 2 and flushes magnitudes below 2^-15 to a signed zero.

// The 16-bit real described above.
using GfxCompressedReal = std::uint16_t;

struct GfxAnimCompressedKey
{
    GfxAnimCompressedKey* m_pPrev;
    float m_fTime;
    GfxCompressedReal m_auRotation[4];    // x, y, z, w
    GfxCompressedReal m_auTranslation[3]; // normalised
    std::uint16_t m_uPad;
};

struct GfxAnimCompressedData
{
    GfxVector3 m_vOffset;
    GfxVector3 m_vScale;
};
static_assert(sizeof(GfxAnimCompressedData) == 24);

// Stored key: time, the seven values, the previous key's byte offset.
inline constexpr std::int32_t GfxAnimStoredCompressedKeySize = 24;

float GfxCompressedRealToFloat(GfxCompressedReal a_uValue);
GfxCompressedReal GfxCompressedRealFromFloat(float a_fValue);

// Registers the scheme; 1, or 0 when the scheme table refuses it.
int GfxAnimCompressedRegister();
const GfxAnimScheme* GfxAnimCompressedScheme();

// The relative-animation start of a compressed animation: an interpolated
// frame put into the key layout (translation normalised by the custom data).
void GfxAnimCompressedKeyFromFrame(GfxAnimCompressedKey* a_pOut, const GfxAnimInterpFrame* a_pFrame, const void* a_pCustom);

void GfxAnimCompressedInterpolate(void* a_pOut, void* a_pKeyA, void* a_pKeyB, float a_fTime, void* a_pCustom,
                                  std::int32_t a_iNode);
// The start is a key of the scheme (see GfxAnimCompressedKeyFromFrame).
void GfxAnimCompressedMulRecip(void* a_pKey, const void* a_pStart);
GfxAnimation* GfxAnimCompressedStreamRead(GfxStream* a_pStream, GfxAnimation* a_pAnimation);
const GfxAnimation* GfxAnimCompressedStreamWrite(GfxStream* a_pStream, const GfxAnimation* a_pAnimation);
std::int32_t GfxAnimCompressedStreamGetSize(const GfxAnimation* a_pAnimation);
// Apply, blend and add work on interpolated frames, which are the standard
// scheme's: these do what the standard scheme's do.
void GfxAnimCompressedToMatrix(GfxMatrix* a_pOut, const void* a_pFrame);
void GfxAnimCompressedBlend(void* a_pOut, void* a_pA, void* a_pB, float a_fFactor);
void GfxAnimCompressedAdd(void* a_pOut, void* a_pA, void* a_pB);
