/*
 * Implements the standard key type, whose keys hold a time, a rotation quaternion and a
 * translation, and gathers its operations in one scheme table. Interpolating two keys by time
 * gives a GfxAnimInterpFrame, which the blend, add and matrix functions then take as input. The
 * stream functions share one fixed-size record, in which the pointer to the previous key becomes a
 * byte offset, so the links survive loading at another address.
 */
#include "Legacy/Graphics/Frames/GfxAnimation.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <vector>

namespace
{
// A standard key as stored: time, rotation, translation, previous key's byte offset.
struct SGfxStoredKeyFrame
{
    float m_afValues[8];
    // Counted in bytes of stored records, not of GfxAnimKeyFrame in memory; negative means no
    // previous key.
    std::int32_t m_iPrevOffset;
};
// Records are read and written by sizeof but offsets are scaled by the constant, so a mismatch
// would link keys to the wrong predecessors.
static_assert(sizeof(SGfxStoredKeyFrame) == GfxAnimStoredKeyFrameSize);

// The cast holds only for animations whose keys are of this scheme.
GfxAnimKeyFrame* GfxStandardKeys(const GfxAnimation* a_pAnimation)
{
    return static_cast<GfxAnimKeyFrame*>(a_pAnimation->m_pKeys);
}

// Filled by position: the order must follow GfxAnimScheme's fields. The two sizes are both int32,
// so swapping them would still compile.
constexpr GfxAnimScheme s_oGfxStandardScheme{GfxAnimStandardType,
                                             std::int32_t(sizeof(GfxAnimInterpFrame)),
                                             std::int32_t(sizeof(GfxAnimKeyFrame)),
                                             &GfxAnimKeyFrameToMatrix,
                                             &GfxAnimKeyFrameBlend,
                                             &GfxAnimKeyFrameInterpolate,
                                             &GfxAnimKeyFrameAdd,
                                             &GfxAnimKeyFrameMulRecip,
                                             &GfxAnimKeyFrameStreamRead,
                                             &GfxAnimKeyFrameStreamWrite,
                                             &GfxAnimKeyFrameStreamGetSize,
                                             0};
} // namespace

// Not clamped: between keys at 1 and 3, time 1.5 gives 0.25, while time 4 gives 1.5 and
// extrapolates.
float GfxAnimKeyAlpha(float a_fTime, float a_fTimeA, float a_fTimeB)
{
    // Keys at one time: the earlier key's values, not a division by zero.
    const float fSpan = a_fTimeB - a_fTimeA;
    return fSpan != 0.0f ? (a_fTime - a_fTimeA) / fSpan : 0.0f;
}

// A quaternion and its negation are the same rotation, so a negative dot product flips b to take
// the shorter arc. With a_bNegateInPlace the flip is stored in b, and the next call with the same
// pair needs none.
GfxQuat GfxAnimSlerp(const GfxQuat& a, GfxQuat& b, float a_fAlpha, bool a_bNegateInPlace)
{
    float fCos = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    GfxQuat oB = b;
    if (fCos < 0.0f)
    {
        oB = GfxQuat{-b.x, -b.y, -b.z, -b.w};
        if (a_bNegateInPlace)
            b = oB;
        fCos = -fCos;
    }
    return GfxQuatBlendWeighted(a, oB, fCos, a_fAlpha);
}

const GfxAnimScheme* GfxAnimKeyFrameScheme()
{
    return &s_oGfxStandardScheme;
}

void GfxAnimKeyFrameToMatrix(GfxMatrix* a_pOut, const void* a_pFrame)
{
    const auto* pFrame = static_cast<const GfxAnimInterpFrame*>(a_pFrame);
    GfxQuatToMatrixAxes(a_pOut, pFrame->m_qRotation);
    a_pOut->m_vPos = pFrame->m_vTranslation;
    // Replaces any earlier flags; the claim holds only if the rotation is a unit quaternion.
    a_pOut->m_uFlags = GfxMatrixOrthonormal;
}

// a_pOut may be a_pA or a_pB: the translations are copied first, and the rotation is computed
// before it is stored. a_pB is not const because its rotation may be negated.
void GfxAnimKeyFrameBlend(void* a_pOut, void* a_pA, void* a_pB, float a_fFactor)
{
    auto* pOut = static_cast<GfxAnimInterpFrame*>(a_pOut);
    const auto* pA = static_cast<const GfxAnimInterpFrame*>(a_pA);
    auto* pB = static_cast<GfxAnimInterpFrame*>(a_pB);
    const GfxVector3 a = pA->m_vTranslation, b = pB->m_vTranslation;
    pOut->m_vTranslation = GfxVector3{a.x + (b.x - a.x) * a_fFactor, a.y + (b.y - a.y) * a_fFactor, a.z + (b.z - a.z) * a_fFactor};
    pOut->m_qRotation = GfxAnimSlerp(pA->m_qRotation, pB->m_qRotation, a_fFactor, true);
}

void GfxAnimKeyFrameInterpolate(void* a_pOut, void* a_pKeyA, void* a_pKeyB, float a_fTime, void*, std::int32_t)
{
    auto* pOut = static_cast<GfxAnimInterpFrame*>(a_pOut);
    const auto* pA = static_cast<const GfxAnimKeyFrame*>(a_pKeyA);
    auto* pB = static_cast<GfxAnimKeyFrame*>(a_pKeyB);
    const float fAlpha = GfxAnimKeyAlpha(a_fTime, pA->m_fTime, pB->m_fTime);
    const GfxVector3 a = pA->m_vTranslation, b = pB->m_vTranslation;
    pOut->m_vTranslation = GfxVector3{a.x + (b.x - a.x) * fAlpha, a.y + (b.y - a.y) * fAlpha, a.z + (b.z - a.z) * fAlpha};
    // The later key's rotation may be negated in the animation's array.
    pOut->m_qRotation = GfxAnimSlerp(pA->m_qRotation, pB->m_qRotation, fAlpha, true);
}

void GfxAnimKeyFrameAdd(void* a_pOut, void* a_pA, void* a_pB)
{
    auto* pOut = static_cast<GfxAnimInterpFrame*>(a_pOut);
    const auto* pA = static_cast<const GfxAnimInterpFrame*>(a_pA);
    const auto* pB = static_cast<const GfxAnimInterpFrame*>(a_pB);
    const GfxVector3 a = pA->m_vTranslation, b = pB->m_vTranslation;
    // The order matters, as quaternion products do not commute. The translations are just summed,
    // without being turned by a's rotation.
    pOut->m_qRotation = GfxQuatMultiply(pA->m_qRotation, pB->m_qRotation);
    pOut->m_vTranslation = GfxVector3{a.x + b.x, a.y + b.y, a.z + b.z};
}

// Rewrites the key in place relative to a_pStart, leaving its time and link alone. The reciprocal
// goes on the left so that GfxAnimKeyFrameAdd(start, key) restores the original: x of 5 with a
// start of 2 becomes 3, and 2 + 3 is 5 again.
void GfxAnimKeyFrameMulRecip(void* a_pKey, const void* a_pStart)
{
    auto* pKey = static_cast<GfxAnimKeyFrame*>(a_pKey);
    const auto* pStart = static_cast<const GfxAnimInterpFrame*>(a_pStart);
    pKey->m_qRotation = GfxQuatMultiply(GfxQuatReciprocal(pStart->m_qRotation), pKey->m_qRotation);
    const GfxVector3 s = pStart->m_vTranslation;
    GfxVector3& t = pKey->m_vTranslation;
    t = GfxVector3{t.x - s.x, t.y - s.y, t.z - s.z};
}

// m_pKeys must already have room for m_iNumKeys keys. A short read returns null with the earlier
// keys already overwritten and no links made.
GfxAnimation* GfxAnimKeyFrameStreamRead(GfxStream* a_pStream, GfxAnimation* a_pAnimation)
{
    GfxAnimKeyFrame* pKeys = GfxStandardKeys(a_pAnimation);
    std::vector<std::int32_t> vPrevious(std::size_t(a_pAnimation->m_iNumKeys));
    for (std::int32_t i = 0; i < a_pAnimation->m_iNumKeys; ++i)
    {
        SGfxStoredKeyFrame oStored;
        if (!GfxStreamReadExact(a_pStream, &oStored, sizeof(oStored)))
            return nullptr;
        const float* f = oStored.m_afValues;
        pKeys[i].m_fTime = f[0];
        pKeys[i].m_qRotation = GfxQuat{f[1], f[2], f[3], f[4]};
        pKeys[i].m_vTranslation = GfxVector3{f[5], f[6], f[7]};
        // Byte offset to key index: with 36-byte records, 72 names key 2. Linking waits until all
        // the keys are read.
        vPrevious[std::size_t(i)] = oStored.m_iPrevOffset >= 0 ? oStored.m_iPrevOffset / GfxAnimStoredKeyFrameSize : -1;
    }
    return GfxAnimationLinkKeys(a_pAnimation, vPrevious.data()) ? a_pAnimation : nullptr;
}

// m_pPrev must point into this same key array, since its distance from the start gives the index
// that is scaled to an offset.
const GfxAnimation* GfxAnimKeyFrameStreamWrite(GfxStream* a_pStream, const GfxAnimation* a_pAnimation)
{
    const GfxAnimKeyFrame* pKeys = GfxStandardKeys(a_pAnimation);
    for (std::int32_t i = 0; i < a_pAnimation->m_iNumKeys; ++i)
    {
        const GfxAnimKeyFrame& k = pKeys[i];
        // First keys have no previous key: -1 names none.
        const SGfxStoredKeyFrame oStored{
            {k.m_fTime, k.m_qRotation.x, k.m_qRotation.y, k.m_qRotation.z, k.m_qRotation.w, k.m_vTranslation.x,
             k.m_vTranslation.y, k.m_vTranslation.z},
            k.m_pPrev ? std::int32_t(k.m_pPrev - pKeys) * GfxAnimStoredKeyFrameSize : -1};
        if (!GfxStreamWriteWords(a_pStream, &oStored, sizeof(oStored)))
            return nullptr;
    }
    return a_pAnimation;
}

// Matches what the writer emits, records only: 10 keys take 360 bytes.
std::int32_t GfxAnimKeyFrameStreamGetSize(const GfxAnimation* a_pAnimation)
{
    return GfxAnimStoredKeyFrameSize * a_pAnimation->m_iNumKeys;
}
