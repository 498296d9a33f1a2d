/*
 * Builds, changes, evaluates and streams the brushes of the 2D toolkit, which all come from one
 * free list held in a file-level pointer. Gfx2dBrushesOpen has to create that list before
 * Gfx2dBrushCreate can hand out a brush, and pool sizes set after that wait for the next opening.
 * The setters turn four corner values into start and change pairs; the area functions interpolate
 * those pairs and the stream functions copy them as raw bytes. Tinting works from a saved copy of
 * the colours, which is later written back. Texture and material references are given up with the
 * last reference to the brush.
 */
#include "Legacy/Graphics/Toolkit2D/Gfx2dBrush.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Null while the pool is closed; creating, destroying and opening all test it.
GfxFreeList* s_pGfx2dBrushes = nullptr;
std::uint32_t s_uGfx2dBrushesPerBlock = 8;
std::uint32_t s_uGfx2dBrushBlocks = 1;

constexpr std::uint32_t Gfx2dBrushHint = 0x1A2;
// 9216 bytes, allocated once by Gfx2dBrushesOpen and kept in the shared 2D context.
constexpr std::uint32_t Gfx2dVertexBatchBytes = 256 * 36;

GfxRGBAReal Gfx2dBrushReal(const GfxRGBA& a_rColour)
{
    return {float(a_rColour.m_uRed), float(a_rColour.m_uGreen), float(a_rColour.m_uBlue), float(a_rColour.m_uAlpha)};
}

GfxRGBAReal Gfx2dBrushSub(const GfxRGBAReal& a, const GfxRGBAReal& b)
{
    return {a.m_fRed - b.m_fRed, a.m_fGreen - b.m_fGreen, a.m_fBlue - b.m_fBlue, a.m_fAlpha - b.m_fAlpha};
}

GfxRGBAReal Gfx2dBrushAdd(const GfxRGBAReal& a, const GfxRGBAReal& b)
{
    return {a.m_fRed + b.m_fRed, a.m_fGreen + b.m_fGreen, a.m_fBlue + b.m_fBlue, a.m_fAlpha + b.m_fAlpha};
}

GfxRGBA Gfx2dBrushBytes(const GfxRGBAReal& a_rColour)
{
    return {Gfx2dBrushChannelByte(a_rColour.m_fRed), Gfx2dBrushChannelByte(a_rColour.m_fGreen),
            Gfx2dBrushChannelByte(a_rColour.m_fBlue), Gfx2dBrushChannelByte(a_rColour.m_fAlpha)};
}

bool Gfx2dBrushIsZero(const GfxRGBAReal& a)
{
    return a.m_fRed == 0 && a.m_fGreen == 0 && a.m_fBlue == 0 && a.m_fAlpha == 0;
}

bool Gfx2dBrushSame(const GfxRGBAReal& a, const GfxRGBAReal& b)
{
    return a.m_fRed == b.m_fRed && a.m_fGreen == b.m_fGreen && a.m_fBlue == b.m_fBlue && a.m_fAlpha == b.m_fAlpha;
}

// Works in 0..255 units: value 200 with multiplier 0.5 and offset 20 gives 120, while multiplier 2
// gives 420 and is cut to 255.
float Gfx2dBrushModulateChannel(float a_fMul, float a_fValue, float a_fOff)
{
    return std::max(std::min(a_fMul * a_fValue + a_fOff, 255.0f), 0.0f);
}

GfxRGBAReal Gfx2dBrushModulateColour(const GfxRGBAReal& c, const GfxRGBAReal& m, const GfxRGBAReal& o)
{
    return {Gfx2dBrushModulateChannel(m.m_fRed, c.m_fRed, o.m_fRed), Gfx2dBrushModulateChannel(m.m_fGreen, c.m_fGreen, o.m_fGreen),
            Gfx2dBrushModulateChannel(m.m_fBlue, c.m_fBlue, o.m_fBlue), Gfx2dBrushModulateChannel(m.m_fAlpha, c.m_fAlpha, o.m_fAlpha)};
}

void Gfx2dBrushReleaseTexture(GfxTexture* a_pTexture)
{
    if (a_pTexture)
        GfxTextureRelease(a_pTexture);
}

bool Gfx2dBrushPowerOfTwo(std::int32_t a_iValue)
{
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 48 & 47 is 32. The
    // sign test comes first because 0 would pass the bit test.
    return a_iValue > 0 && (a_iValue & (a_iValue - 1)) == 0;
}
} // namespace

std::uint8_t Gfx2dBrushChannelByte(float a_fValue)
{
    // Truncated toward zero, its low 8 bits kept (300 gives 44); a value no
    // 32-bit integer holds gives 0 instead of an undefined conversion.
    if (!(a_fValue > -2147483648.0f && a_fValue < 2147483648.0f))
        return 0;
    // The signed step gives negative values a defined result: -1.5 becomes -1, whose low byte is
    // 255. Out of range channels therefore wrap here, so a caller that wants clamping must do it
    // first, as Gfx2dBrushModulate does.
    return std::uint8_t(std::uint32_t(std::int32_t(a_fValue)) & 0xFF);
}

// Returns a brush with one reference owned by the caller, or null when the pool is closed or gives
// no block.
Gfx2dBrush* Gfx2dBrushCreate()
{
    if (!s_pGfx2dBrushes)
        return nullptr;
    auto* pBrush = static_cast<Gfx2dBrush*>(GfxFreeListAlloc(s_pGfx2dBrushes, GfxHintObject | Gfx2dBrushHint));
    if (!pBrush)
        return nullptr;
    // Clearing leaves the texture and material pointers null, which is what Gfx2dBrushSetTexture,
    // Gfx2dBrushTakeMaterial and Gfx2dBrushDestroy test before they release or reuse them.
    std::memset(pBrush, 0, sizeof(*pBrush));
    const GfxRGBA oWhite{255, 255, 255, 255};
    // Four equal corners give zero changes, so the new brush starts with its colour ramp flag
    // clear and paints plain white.
    Gfx2dBrushSetColors(pBrush, &oWhite, &oWhite, &oWhite, &oWhite);
    pBrush->m_fHalfWidth = 0.5f;
    pBrush->m_iRefCount = 1;
    return pBrush;
}

int Gfx2dBrushDestroy(Gfx2dBrush* a_pBrush)
{
    // A null brush and one that still has other references both answer 0; only the call that
    // brings the count to zero goes on to release anything.
    if (!a_pBrush || --a_pBrush->m_iRefCount > 0)
        return 0;
    Gfx2dBrushReleaseTexture(a_pBrush->m_pTexture);
    a_pBrush->m_pTexture = nullptr;
    // The cached material's creation reference goes with the brush.
    if (a_pBrush->m_pMaterial)
        GfxMaterialDestroy(a_pBrush->m_pMaterial);
    a_pBrush->m_pMaterial = nullptr;
    // The block can go back only after the texture and material references are dropped, since both
    // pointers are stored inside it.
    if (s_pGfx2dBrushes)
        GfxFreeListFree(s_pGfx2dBrushes, a_pBrush);
    return 1;
}

Gfx2dBrush* Gfx2dBrushAddRef(Gfx2dBrush* a_pBrush)
{
    // The count stops at the largest signed 32-bit value, because one more step would overflow it.
    // A caller that gets null holds no new reference.
    if (!a_pBrush || a_pBrush->m_iRefCount >= 0x7FFFFFFF)
        return nullptr;
    ++a_pBrush->m_iRefCount;
    return a_pBrush;
}

// Stores each ramp as a start and a difference, so a point along it costs one multiply and one
// add. With red 50 at corner 0 and 200 at corner 1, ramp 1 keeps start 50 and change 150. All four
// colours must be given, or nothing is changed.
Gfx2dBrush* Gfx2dBrushSetColors(Gfx2dBrush* a_pBrush, const GfxRGBA* a_pC0, const GfxRGBA* a_pC1, const GfxRGBA* a_pC2,
                                const GfxRGBA* a_pC3)
{
    if (!a_pBrush || !a_pC0 || !a_pC1 || !a_pC2 || !a_pC3)
        return nullptr;
    const GfxRGBAReal c0 = Gfx2dBrushReal(*a_pC0), c1 = Gfx2dBrushReal(*a_pC1), c2 = Gfx2dBrushReal(*a_pC2),
                      c3 = Gfx2dBrushReal(*a_pC3);
    a_pBrush->m_aRamps[1].m_oStart.m_oColour = c0;
    a_pBrush->m_aRamps[1].m_oChange.m_oColour = Gfx2dBrushSub(c1, c0);
    // Ramp 0 starts at corner 3, not 2, so that both ramps run in the same direction of s.
    a_pBrush->m_aRamps[0].m_oStart.m_oColour = c3;
    a_pBrush->m_aRamps[0].m_oChange.m_oColour = Gfx2dBrushSub(c2, c3);
    a_pBrush->m_oColour = *a_pC3;
    return Gfx2dBrushUpdateGradient(a_pBrush);
}

Gfx2dBrush* Gfx2dBrushSetTexCoords(Gfx2dBrush* a_pBrush, const GfxTexCoords* a_pP0, const GfxTexCoords* a_pP1,
                                   const GfxTexCoords* a_pP2, const GfxTexCoords* a_pP3)
{
    if (!a_pBrush || !a_pP0 || !a_pP1 || !a_pP2 || !a_pP3)
        return nullptr;
    const GfxTexCoords oChange1{a_pP1->m_fU - a_pP0->m_fU, a_pP1->m_fV - a_pP0->m_fV};
    const GfxTexCoords oChange0{a_pP2->m_fU - a_pP3->m_fU, a_pP2->m_fV - a_pP3->m_fV};
    a_pBrush->m_aRamps[1].m_oStart.m_oTexCoords = *a_pP0;
    a_pBrush->m_aRamps[1].m_oChange.m_oTexCoords = oChange1;
    a_pBrush->m_aRamps[0].m_oStart.m_oTexCoords = *a_pP3;
    a_pBrush->m_aRamps[0].m_oChange.m_oTexCoords = oChange0;
    // The flag tells whether the coordinates vary along s. Four equal corners clear it, even on a
    // brush that has a texture.
    if (oChange0.m_fU != 0 || oChange0.m_fV != 0 || oChange1.m_fU != 0 || oChange1.m_fV != 0)
        a_pBrush->m_uFlags |= Gfx2dBrushTexCoordRamps;
    else
        a_pBrush->m_uFlags &= ~Gfx2dBrushTexCoordRamps;
    return a_pBrush;
}

Gfx2dBrush* Gfx2dBrushSetTexture(Gfx2dBrush* a_pBrush, GfxTexture* a_pTexture)
{
    if (!a_pBrush)
        return nullptr;
    if (a_pTexture)
    {
        a_pBrush->m_uFlags |= Gfx2dBrushTexCoordRamps;
        // The new reference is taken before the old texture is released. Setting the texture the
        // brush already holds would otherwise drop what may be its last reference and leave a dead
        // pointer.
        ++a_pTexture->m_iRefCount;
    }
    else
        a_pBrush->m_uFlags &= ~Gfx2dBrushTexCoordRamps;
    Gfx2dBrushReleaseTexture(a_pBrush->m_pTexture);
    a_pBrush->m_pTexture = a_pTexture;
    return a_pBrush;
}

void Gfx2dBrushSaveColours(const Gfx2dBrush* a_pBrush, Gfx2dBrushSavedColours* a_pOut)
{
    a_pOut->m_aColours[0] = a_pBrush->m_aRamps[0].m_oStart.m_oColour;
    a_pOut->m_aColours[1] = a_pBrush->m_aRamps[0].m_oChange.m_oColour;
    a_pOut->m_aColours[2] = a_pBrush->m_aRamps[1].m_oStart.m_oColour;
    a_pOut->m_aColours[3] = a_pBrush->m_aRamps[1].m_oChange.m_oColour;
}

// Writes back what Gfx2dBrushSaveColours took and derives the byte colour again from ramp 0's
// start. The flags are not touched, which fits Gfx2dBrushModulate leaving them alone too.
void Gfx2dBrushRestoreColours(Gfx2dBrush* a_pBrush, const Gfx2dBrushSavedColours* a_pSaved)
{
    a_pBrush->m_aRamps[0].m_oStart.m_oColour = a_pSaved->m_aColours[0];
    a_pBrush->m_aRamps[0].m_oChange.m_oColour = a_pSaved->m_aColours[1];
    a_pBrush->m_aRamps[1].m_oStart.m_oColour = a_pSaved->m_aColours[2];
    a_pBrush->m_aRamps[1].m_oChange.m_oColour = a_pSaved->m_aColours[3];
    a_pBrush->m_oColour = Gfx2dBrushBytes(a_pSaved->m_aColours[0]);
}

// Reads its input from the saved colours and not from the brush, so repeated calls with one saved
// set do not build on each other.
Gfx2dBrush* Gfx2dBrushModulate(Gfx2dBrush* a_pBrush, const Gfx2dBrushSavedColours* a_pSaved, const GfxRGBAReal* a_pMultiply,
                               const GfxRGBAReal* a_pOffset)
{
    if (!a_pBrush || !a_pSaved || !a_pMultiply || !a_pOffset)
        return nullptr;
    const GfxRGBAReal* s = a_pSaved->m_aColours;
    // Corners 3 and 2 from ramp 0, corners 0 and 1 from ramp 1.
    const GfxRGBAReal c3 = Gfx2dBrushModulateColour(s[0], *a_pMultiply, *a_pOffset);
    // The far corner is rebuilt as start plus change because clamping has to act on real corner
    // colours. With start 100, change 100 and multiplier 2, the corners become 200 and 255, so the
    // new change is 55 and not 200.
    const GfxRGBAReal c2 = Gfx2dBrushModulateColour(Gfx2dBrushAdd(s[0], s[1]), *a_pMultiply, *a_pOffset);
    const GfxRGBAReal c0 = Gfx2dBrushModulateColour(s[2], *a_pMultiply, *a_pOffset);
    const GfxRGBAReal c1 = Gfx2dBrushModulateColour(Gfx2dBrushAdd(s[2], s[3]), *a_pMultiply, *a_pOffset);
    a_pBrush->m_aRamps[1].m_oStart.m_oColour = c0;
    a_pBrush->m_aRamps[1].m_oChange.m_oColour = Gfx2dBrushSub(c1, c0);
    a_pBrush->m_aRamps[0].m_oStart.m_oColour = c3;
    a_pBrush->m_aRamps[0].m_oChange.m_oColour = Gfx2dBrushSub(c2, c3);
    a_pBrush->m_oColour = Gfx2dBrushBytes(c3);
    return a_pBrush;
}

// Sets or clears only the colour ramp bit. The brush counts as one flat colour when neither ramp
// changes along s and both start alike; two flat ramps of different colours still blend along t
// and keep the bit set.
Gfx2dBrush* Gfx2dBrushUpdateGradient(Gfx2dBrush* a_pBrush)
{
    if (!a_pBrush)
        return nullptr;
    const Gfx2dBrushRamp* r = a_pBrush->m_aRamps;
    if (Gfx2dBrushIsZero(r[0].m_oChange.m_oColour) && Gfx2dBrushIsZero(r[1].m_oChange.m_oColour)
        && Gfx2dBrushSame(r[0].m_oStart.m_oColour, r[1].m_oStart.m_oColour))
        a_pBrush->m_uFlags &= ~Gfx2dBrushColourRamps;
    else
        a_pBrush->m_uFlags |= Gfx2dBrushColourRamps;
    return a_pBrush;
}

// The material is built once, from the texture and colour the brush has at that moment, and later
// calls hand out the same one. The caller has to give back the reference it receives.
GfxMaterial* Gfx2dBrushTakeMaterial(Gfx2dBrush* a_pBrush)
{
    if (!a_pBrush)
        return nullptr;
    if (!a_pBrush->m_pMaterial)
    {
        GfxMaterial* pMaterial = GfxMaterialCreate();
        if (!pMaterial)
            return nullptr;
        GfxMaterialSetTexture(pMaterial, a_pBrush->m_pTexture);
        // With colour ramps the material stays white, so that it adds no tint of its own to
        // colours that vary over the area.
        pMaterial->m_oColour = (a_pBrush->m_uFlags & Gfx2dBrushColourRamps) ? GfxRGBA{255, 255, 255, 255} : a_pBrush->m_oColour;
        a_pBrush->m_pMaterial = pMaterial;
    }
    return GfxMaterialAddRef(a_pBrush->m_pMaterial);
}

void Gfx2dBrushCopyCorner(Gfx2dBrushCorner* a_pDest, const Gfx2dBrushCorner* a_pSource)
{
    if (a_pDest && a_pSource)
        *a_pDest = *a_pSource;
}

// Interpolates along s on both ramps, then along t between the two results. The brush must not be
// null.
std::uint32_t Gfx2dBrushAreaColour(const Gfx2dBrush* a_pBrush, float a_fS, float a_fT)
{
    GfxRGBA oColour = a_pBrush->m_oColour;
    if (a_pBrush->m_uFlags & Gfx2dBrushColourRamps)
    {
        const Gfx2dBrushRamp* r = a_pBrush->m_aRamps;
        // The channels are walked by index from red, which relies on red, green, blue and alpha
        // being consecutive floats.
        const float* pS0 = &r[0].m_oStart.m_oColour.m_fRed;
        const float* pC0 = &r[0].m_oChange.m_oColour.m_fRed;
        const float* pS1 = &r[1].m_oStart.m_oColour.m_fRed;
        const float* pC1 = &r[1].m_oChange.m_oColour.m_fRed;
        std::uint8_t au[4];
        for (int k = 0; k < 4; ++k)
        {
            const float r0 = pS0[k] + pC0[k] * a_fS, r1 = pS1[k] + pC1[k] * a_fS;
            // At s = 0.5 and t = 0.5, a ramp 1 channel running from 0 to 100 gives r1 = 50; with
            // r0 = 200 the result is 50 + 150 * 0.5 = 125.
            au[k] = Gfx2dBrushChannelByte(r1 + (r0 - r1) * a_fT);
        }
        oColour = {au[0], au[1], au[2], au[3]};
    }
    // Red 1, green 2, blue 3 and alpha 255 pack to 0xFF030201.
    return std::uint32_t(oColour.m_uRed) | std::uint32_t(oColour.m_uGreen) << 8 | std::uint32_t(oColour.m_uBlue) << 16
           | std::uint32_t(oColour.m_uAlpha) << 24;
}

// Same two-step blend as the colour, but without looking at the flags: a brush with constant
// coordinates has zero changes and gives its start values.
GfxTexCoords Gfx2dBrushAreaTexCoords(const Gfx2dBrush* a_pBrush, float a_fS, float a_fT)
{
    const Gfx2dBrushRamp* r = a_pBrush->m_aRamps;
    const float u0 = r[0].m_oStart.m_oTexCoords.m_fU + r[0].m_oChange.m_oTexCoords.m_fU * a_fS;
    const float v0 = r[0].m_oStart.m_oTexCoords.m_fV + r[0].m_oChange.m_oTexCoords.m_fV * a_fS;
    const float u1 = r[1].m_oStart.m_oTexCoords.m_fU + r[1].m_oChange.m_oTexCoords.m_fU * a_fS;
    const float v1 = r[1].m_oStart.m_oTexCoords.m_fV + r[1].m_oChange.m_oTexCoords.m_fV * a_fS;
    return {u1 + (u0 - u1) * a_fT, v1 + (v0 - v1) * a_fT};
}

Gfx2dBrush* Gfx2dBrushStreamRead(GfxStream* a_pStream)
{
    Gfx2dBrush* pBrush = Gfx2dBrushCreate();
    if (pBrush && !Gfx2dBrushStreamReadInto(pBrush, a_pStream))
    {
        // The failed brush still has its single creation reference, so this returns it to the pool
        // along with anything it had picked up.
        Gfx2dBrushDestroy(pBrush);
        return nullptr;
    }
    return pBrush;
}

// Takes the whole fixed record off the stream before looking at the version, so a wrong version
// leaves the stream after the record and the brush unchanged.
int Gfx2dBrushStreamReadInto(Gfx2dBrush* a_pBrush, GfxStream* a_pStream)
{
    std::uint8_t auRecord[Gfx2dBrushRecordBytes];
    if (!a_pBrush || !GfxStreamReadExact(a_pStream, auRecord, sizeof(auRecord)))
        return 0;
    std::uint32_t uVersion = 0;
    std::memcpy(&uVersion, auRecord, 4);
    if (uVersion != 1)
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return 0;
    }
    return Gfx2dBrushStreamReadFields(a_pBrush, auRecord, a_pStream) ? 1 : 0;
}

// Fills the brush from a record whose version was already checked. If the texture cannot be read
// the result is null, but ramps, flags, half width and byte colour are already replaced, while the
// previous texture stays.
Gfx2dBrush* Gfx2dBrushStreamReadFields(Gfx2dBrush* a_pBrush, const std::uint8_t* a_pRecord, GfxStream* a_pStream)
{
    if (!a_pBrush || !a_pRecord)
        return nullptr;
    // Each ramp is two corners of six floats, 48 bytes, so the pair fills record bytes 4 to 99 and
    // the flags follow at 100. A layout change would break the stored format, and this stops the
    // build.
    static_assert(sizeof(a_pBrush->m_aRamps) == 96);
    std::memcpy(a_pBrush->m_aRamps, a_pRecord + 4, 96);
    std::uint32_t uFlags = 0, uTexture = 0;
    std::memcpy(&uFlags, a_pRecord + 100, 4);
    std::memcpy(&a_pBrush->m_fHalfWidth, a_pRecord + 104, 4);
    std::memcpy(&uTexture, a_pRecord + 108, 4);
    a_pBrush->m_oColour = Gfx2dBrushBytes(a_pBrush->m_aRamps[0].m_oStart.m_oColour);
    a_pBrush->m_uFlags = uFlags;
    // The stored colour ramp bit is not relied on; it is worked out again from the ramps just
    // read.
    Gfx2dBrushUpdateGradient(a_pBrush);
    if (!uTexture)
        return a_pBrush;
    if (!GfxStreamFindChunk(a_pStream, GfxChunkTexture, nullptr, nullptr))
        return nullptr;
    GfxTexture* pTexture = GfxTextureStreamRead(a_pStream);
    if (!pTexture)
        return nullptr;
    if (const GfxRaster* pRaster = pTexture->m_pRaster;
        pRaster && (!Gfx2dBrushPowerOfTwo(pRaster->m_iWidth) || !Gfx2dBrushPowerOfTwo(pRaster->m_iHeight)))
        pTexture->m_uFilterAddressing = (pTexture->m_uFilterAddressing & ~0xFF00u) | 0x3300u;
    a_pBrush->m_uFlags |= Gfx2dBrushTexCoordRamps;
    Gfx2dBrushReleaseTexture(a_pBrush->m_pTexture);
    // The reference that came from reading the texture passes to the brush, so the count is not
    // raised here as it is in Gfx2dBrushSetTexture.
    a_pBrush->m_pTexture = pTexture;
    return a_pBrush;
}

const Gfx2dBrush* Gfx2dBrushStreamWrite(const Gfx2dBrush* a_pBrush, GfxStream* a_pStream)
{
    if (!a_pBrush)
        return nullptr;
    std::uint8_t auRecord[Gfx2dBrushRecordBytes];
    const std::uint32_t uVersion = 1, uTexture = a_pBrush->m_pTexture ? 1 : 0;
    // Offsets must match Gfx2dBrushStreamReadFields: version at 0, ramps at 4, flags at 100, half
    // width at 104, texture mark at 108.
    std::memcpy(auRecord, &uVersion, 4);
    std::memcpy(auRecord + 4, a_pBrush->m_aRamps, 96);
    std::memcpy(auRecord + 100, &a_pBrush->m_uFlags, 4);
    std::memcpy(auRecord + 104, &a_pBrush->m_fHalfWidth, 4);
    std::memcpy(auRecord + 108, &uTexture, 4);
    // No size (the texture gave none): nothing is written.
    const std::uint32_t uSize = Gfx2dBrushStreamGetSize(a_pBrush);
    if (uSize == 0)
        return nullptr;
    // A failure from here on can leave a partly written chunk in the stream.
    if (!GfxStreamWriteChunkHeader(a_pStream, Gfx2dChunkBrush, uSize, GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, auRecord, sizeof(auRecord)))
        return nullptr;
    if (a_pBrush->m_pTexture && !GfxTextureStreamWrite(a_pBrush->m_pTexture, a_pStream))
        return nullptr;
    return a_pBrush;
}

std::uint32_t Gfx2dBrushStreamGetSize(const Gfx2dBrush* a_pBrush)
{
    if (!a_pBrush)
        return 0;
    if (!a_pBrush->m_pTexture)
        return Gfx2dBrushRecordBytes;
    // A texture that gives no size leaves the brush none; the sum is made in
    // 64 bits and one past 32 bits is no size too.
    const std::uint32_t uTexture = GfxTextureStreamGetSize(a_pBrush->m_pTexture);
    // A texture of 1000 bytes gives 112 + 12 + 1000 = 1124.
    const std::uint64_t uSize = Gfx2dBrushRecordBytes + 12 + std::uint64_t(uTexture);
    return uTexture == 0 || uSize > 0xFFFFFFFFu ? 0 : std::uint32_t(uSize);
}

// Only stores the numbers; they are read when Gfx2dBrushesOpen creates the list, so an open pool
// is not affected.
void Gfx2dBrushesSetPool(std::uint32_t a_uBlocksPerGrowth, std::uint32_t a_uBlocksAtCreation)
{
    s_uGfx2dBrushesPerBlock = a_uBlocksPerGrowth;
    s_uGfx2dBrushBlocks = a_uBlocksAtCreation;
}

// Answers 0 when the pool is already open, leaving it as it is. The vertex batch is created here
// too, and both must succeed.
int Gfx2dBrushesOpen()
{
    if (s_pGfx2dBrushes)
        return 0;
    s_pGfx2dBrushes = GfxFreeListCreate(sizeof(Gfx2dBrush), s_uGfx2dBrushesPerBlock, 16, s_uGfx2dBrushBlocks, nullptr,
                                        GfxHintGlobal | Gfx2dBrushHint);
    void* pBatch = s_pGfx2dBrushes ? GfxMalloc(Gfx2dVertexBatchBytes, GfxHintGlobal | Gfx2dBrushHint) : nullptr;
    if (!pBatch)
    {
        // Takes back the list if only the batch failed, so that a later opening does not find the
        // pool half made.
        Gfx2dBrushesClose();
        return 0;
    }
    Gfx2dGetContext()->m_pVertexBatch = pBatch;
    return 1;
}

// Brushes must be destroyed before this, because their blocks belong to the list that goes here.
int Gfx2dBrushesClose()
{
    Gfx2dContext* c = Gfx2dGetContext();
    GfxFree(c->m_pVertexBatch);
    c->m_pVertexBatch = nullptr;
    GfxFreeListDestroy(s_pGfx2dBrushes);
    s_pGfx2dBrushes = nullptr;
    return 1;
}
