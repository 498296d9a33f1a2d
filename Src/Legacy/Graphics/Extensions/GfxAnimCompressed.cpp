/*
 * Implements a keyframe scheme whose keys hold rotation and translation as 16-bit reals:
 * conversion, interpolation, relative keys and stream reading and writing. The functions are
 * bundled in s_oGfxCompressedScheme, which GfxAnimCompressedRegister passes to the animation code.
 * Interpolation decodes two keys into a frame of full floats, and matrix, blend and add work on
 * such frames goes to the standard keyframe functions. A stored translation has meaning only with
 * the offset and scale in the animation's custom data, which follows the keys in the stream.
 */
#include "Legacy/Graphics/Extensions/GfxAnimCompressed.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxStream.h"

#include <cstring>
#include <vector>

namespace
{
#pragma pack(push, 1)
// Packed because m_iPrevOffset starts at byte 18 (4 + 14); natural alignment would move it to 20
// and make the record 24 bytes instead of 22.
struct SGfxStoredCompressedKey
{
    float m_fTime;
    std::uint16_t m_auValues[7];
    std::int32_t m_iPrevOffset;
};
#pragma pack(pop)
static_assert(sizeof(SGfxStoredCompressedKey) == 22);

// Filled by position, so the order must follow the members of GfxAnimScheme. The key size given is
// that of the key in memory, with its pointer, not the 22 stored bytes.
constexpr GfxAnimScheme s_oGfxCompressedScheme{GfxAnimCompressedType,
                                               std::int32_t(sizeof(GfxAnimInterpFrame)),
                                               std::int32_t(sizeof(GfxAnimCompressedKey)),
                                               &GfxAnimCompressedToMatrix,
                                               &GfxAnimCompressedBlend,
                                               &GfxAnimCompressedInterpolate,
                                               &GfxAnimCompressedAdd,
                                               &GfxAnimCompressedMulRecip,
                                               &GfxAnimCompressedStreamRead,
                                               &GfxAnimCompressedStreamWrite,
                                               &GfxAnimCompressedStreamGetSize,
                                               std::int32_t(sizeof(GfxAnimCompressedData))};

GfxAnimCompressedKey* GfxCompressedKeys(const GfxAnimation* a_pAnimation)
{
    return static_cast<GfxAnimCompressedKey*>(a_pAnimation->m_pKeys);
}

GfxQuat GfxCompressedRotation(const GfxAnimCompressedKey& a_rKey)
{
    const std::uint16_t* v = a_rKey.m_auRotation;
    return GfxQuat{GfxCompressedRealToFloat(v[0]), GfxCompressedRealToFloat(v[1]), GfxCompressedRealToFloat(v[2]),
                   GfxCompressedRealToFloat(v[3])};
}

void GfxCompressedSetRotation(GfxAnimCompressedKey& a_rKey, const GfxQuat& q)
{
    a_rKey.m_auRotation[0] = GfxCompressedRealFromFloat(q.x);
    a_rKey.m_auRotation[1] = GfxCompressedRealFromFloat(q.y);
    a_rKey.m_auRotation[2] = GfxCompressedRealFromFloat(q.z);
    a_rKey.m_auRotation[3] = GfxCompressedRealFromFloat(q.w);
}
} // namespace

// Moves the exponent bias from 15 to 127 by adding 112 in the float's exponent field (0x38000000).
// 0x7800 has e = 15 and becomes 0x3F800000, 1.0. A zero magnitude is kept apart because the
// addition would turn it into 2^-15.
float GfxCompressedRealToFloat(GfxCompressedReal a_uValue)
{
    const std::uint32_t uSign = std::uint32_t(a_uValue & 0x8000u) << 16;
    const std::uint32_t uMagnitude = a_uValue & 0x7FFFu;
    const std::uint32_t uBits = uMagnitude ? uSign | ((uMagnitude << 12) + 0x38000000u) : uSign;
    float fValue;
    std::memcpy(&fValue, &uBits, 4);
    return fValue;
}

GfxCompressedReal GfxCompressedRealFromFloat(float a_fValue)
{
    std::uint32_t uBits;
    std::memcpy(&uBits, &a_fValue, 4);
    const std::uint16_t uSign = std::uint16_t((uBits >> 16) & 0x8000u);
    std::uint32_t uMagnitude = uBits & 0x7FFFFFFFu;
    // Half a unit of the 11 kept mantissa bits, rounding away from zero (the
    // carry may step the exponent); infinities and NaNs are left to saturate.
    if ((uMagnitude & 0x800u) && (uMagnitude >> 23) > 12 && (uMagnitude >> 23) < 255)
        uMagnitude += 0x800u;
    // Taken after rounding so that a carry counts: 1.9999 is 0x3FFFFCB9, rounds to 0x400004B9 and
    // so saturates to 0x7FFF.
    const std::uint32_t uExponent = uMagnitude >> 23;
    if (uExponent >= 128)
        return std::uint16_t(uSign | 0x7FFFu);
    if (uExponent < 112)
        return uSign;
    // The range checks above keep the exponent at 112-127, so e fits its four bits. 1.0 has
    // exponent 127, giving e = 15 and the code 0x7800.
    return std::uint16_t(uSign | ((uExponent - 112) << 11) | ((uMagnitude >> 12) & 0x7FFu));
}

int GfxAnimCompressedRegister()
{
    return GfxAnimRegisterScheme(&s_oGfxCompressedScheme);
}

const GfxAnimScheme* GfxAnimCompressedScheme()
{
    return &s_oGfxCompressedScheme;
}

// a_pFrame is an expanded frame as GfxAnimCompressedInterpolate writes it, not a compressed key.
void GfxAnimCompressedToMatrix(GfxMatrix* a_pOut, const void* a_pFrame)
{
    GfxAnimKeyFrameToMatrix(a_pOut, a_pFrame);
}

void GfxAnimCompressedBlend(void* a_pOut, void* a_pA, void* a_pB, float a_fFactor)
{
    GfxAnimKeyFrameBlend(a_pOut, a_pA, a_pB, a_fFactor);
}

void GfxAnimCompressedAdd(void* a_pOut, void* a_pA, void* a_pB)
{
    GfxAnimKeyFrameAdd(a_pOut, a_pA, a_pB);
}

// a_pCustom must point to the GfxAnimCompressedData the keys were normalised with; the node index
// is not used.
void GfxAnimCompressedInterpolate(void* a_pOut, void* a_pKeyA, void* a_pKeyB, float a_fTime, void* a_pCustom, std::int32_t)
{
    auto* pOut = static_cast<GfxAnimInterpFrame*>(a_pOut);
    const auto* pA = static_cast<const GfxAnimCompressedKey*>(a_pKeyA);
    const auto* pB = static_cast<const GfxAnimCompressedKey*>(a_pKeyB);
    const auto* pData = static_cast<const GfxAnimCompressedData*>(a_pCustom);
    const float fAlpha = GfxAnimKeyAlpha(a_fTime, pA->m_fTime, pB->m_fTime);
    float afTranslation[3];
    const float afScale[3] = {pData->m_vScale.x, pData->m_vScale.y, pData->m_vScale.z};
    const float afOffset[3] = {pData->m_vOffset.x, pData->m_vOffset.y, pData->m_vOffset.z};
    for (int i = 0; i < 3; ++i)
    {
        const float a = GfxCompressedRealToFloat(pA->m_auTranslation[i]);
        const float b = GfxCompressedRealToFloat(pB->m_auTranslation[i]);
        // Blends the normalised values first, then scales once. With 0.5 and 1.0, alpha 0.5, scale
        // 4 and offset 10 the result is 0.75 x 4 + 10 = 13.
        afTranslation[i] = (a + (b - a) * fAlpha) * afScale[i] + afOffset[i];
    }
    pOut->m_vTranslation = GfxVector3{afTranslation[0], afTranslation[1], afTranslation[2]};
    GfxQuat qB = GfxCompressedRotation(*pB); // a negative dot product negates this copy only
    pOut->m_qRotation = GfxAnimSlerp(GfxCompressedRotation(*pA), qB, fAlpha, false);
}

// The inverse of the translation step in GfxAnimCompressedInterpolate: 13 with offset 10 and scale
// 4 is stored as 0.75. Time and previous-key link are left zero, so the result is a free-standing
// key.
void GfxAnimCompressedKeyFromFrame(GfxAnimCompressedKey* a_pOut, const GfxAnimInterpFrame* a_pFrame, const void* a_pCustom)
{
    const auto* pData = static_cast<const GfxAnimCompressedData*>(a_pCustom);
    *a_pOut = GfxAnimCompressedKey{};
    GfxCompressedSetRotation(*a_pOut, a_pFrame->m_qRotation);
    const float afValues[3] = {a_pFrame->m_vTranslation.x, a_pFrame->m_vTranslation.y, a_pFrame->m_vTranslation.z};
    const float afScale[3] = {pData->m_vScale.x, pData->m_vScale.y, pData->m_vScale.z};
    const float afOffset[3] = {pData->m_vOffset.x, pData->m_vOffset.y, pData->m_vOffset.z};
    // An axis with scale 0 stores 0, which avoids the division and decodes to the offset.
    // Quotients of magnitude 2 or more saturate, so such a position is not recovered exactly.
    for (int i = 0; i < 3; ++i)
        a_pOut->m_auTranslation[i] = GfxCompressedRealFromFloat(afScale[i] != 0.0f ? (afValues[i] - afOffset[i]) / afScale[i] : 0.0f);
}

// Makes a key relative to a start key, in place. Both must be normalised with the same scale and
// offset, because the translations are subtracted without being expanded.
void GfxAnimCompressedMulRecip(void* a_pKey, const void* a_pStart)
{
    auto* pKey = static_cast<GfxAnimCompressedKey*>(a_pKey);
    const auto* pStart = static_cast<const GfxAnimCompressedKey*>(a_pStart);
    GfxCompressedSetRotation(*pKey, GfxQuatMultiply(GfxQuatReciprocal(GfxCompressedRotation(*pStart)), GfxCompressedRotation(*pKey)));
    // The difference is encoded again and has the same limits: 0.75 - 0.5 gives 0.25, but 1.5 -
    // (-1.5) saturates just below 2.
    for (int i = 0; i < 3; ++i)
        pKey->m_auTranslation[i] = GfxCompressedRealFromFloat(GfxCompressedRealToFloat(pKey->m_auTranslation[i])
                                                              - GfxCompressedRealToFloat(pStart->m_auTranslation[i]));
}

// Fills an animation whose key array and custom data are already allocated for m_iNumKeys keys. On
// failure it returns null, frees nothing and may leave the animation partly filled.
GfxAnimation* GfxAnimCompressedStreamRead(GfxStream* a_pStream, GfxAnimation* a_pAnimation)
{
    GfxAnimCompressedKey* pKeys = GfxCompressedKeys(a_pAnimation);
    // Holds the index of each key's predecessor, -1 for none. Stored offsets count 24 bytes per
    // key although a record takes 22, so an offset of 48 means key 2.
    std::vector<std::int32_t> vPrevious(std::size_t(a_pAnimation->m_iNumKeys));
    for (std::int32_t i = 0; i < a_pAnimation->m_iNumKeys; ++i)
    {
        SGfxStoredCompressedKey oStored;
        if (!GfxStreamReadExact(a_pStream, &oStored, sizeof(oStored)))
            return nullptr;
        GfxAnimCompressedKey& rKey = pKeys[i];
        rKey.m_fTime = oStored.m_fTime;
        // The first four of the seven values are the rotation (8 bytes), the last three the
        // translation (6 bytes).
        std::memcpy(rKey.m_auRotation, oStored.m_auValues, 8);
        std::memcpy(rKey.m_auTranslation, oStored.m_auValues + 4, 6);
        rKey.m_uPad = 0;
        // Keys at time 0 start their chains, whatever offset they carry.
        vPrevious[std::size_t(i)] =
            oStored.m_fTime != 0.0f && oStored.m_iPrevOffset >= 0 ? oStored.m_iPrevOffset / GfxAnimStoredCompressedKeySize : -1;
    }
    if (!GfxStreamReadExact(a_pStream, a_pAnimation->m_pCustom, sizeof(GfxAnimCompressedData)))
        return nullptr;
    // Linked only after all keys are read. m_pPrev is not set in the loop, so the keys are not
    // usable as chains before this call succeeds.
    return GfxAnimationLinkKeys(a_pAnimation, vPrevious.data()) ? a_pAnimation : nullptr;
}

// Writes the layout GfxAnimCompressedStreamRead expects: the key records in array order, then the
// custom data.
const GfxAnimation* GfxAnimCompressedStreamWrite(GfxStream* a_pStream, const GfxAnimation* a_pAnimation)
{
    const GfxAnimCompressedKey* pKeys = GfxCompressedKeys(a_pAnimation);
    for (std::int32_t i = 0; i < a_pAnimation->m_iNumKeys; ++i)
    {
        const GfxAnimCompressedKey& rKey = pKeys[i];
        SGfxStoredCompressedKey oStored;
        oStored.m_fTime = rKey.m_fTime;
        std::memcpy(oStored.m_auValues, rKey.m_auRotation, 8);
        std::memcpy(oStored.m_auValues + 4, rKey.m_auTranslation, 6);
        // The subtraction gives an index, so m_pPrev must point into this same key array. A
        // predecessor at index 5 is written as 120, a key without one as -1.
        oStored.m_iPrevOffset = rKey.m_pPrev ? std::int32_t(rKey.m_pPrev - pKeys) * GfxAnimStoredCompressedKeySize : -1;
        if (!GfxStreamWrite(a_pStream, &oStored, sizeof(oStored)))
            return nullptr;
    }
    return GfxStreamWriteWords(a_pStream, a_pAnimation->m_pCustom, sizeof(GfxAnimCompressedData)) ? a_pAnimation : nullptr;
}

// Must equal what GfxAnimCompressedStreamWrite puts out: 22 bytes per record plus 24 of custom
// data, so 10 keys take 244 bytes.
std::int32_t GfxAnimCompressedStreamGetSize(const GfxAnimation* a_pAnimation)
{
    return 22 * a_pAnimation->m_iNumKeys + std::int32_t(sizeof(GfxAnimCompressedData));
}
