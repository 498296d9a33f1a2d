#include "Engine/Animation/oSAnimKeyQuantizer.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oSimdMath.h"
#include "Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
constexpr float s_fPi = 3.14159265358979f;
constexpr uint32_t s_uCodes = 65535;

void PutCode(uint8_t* a_pOut, uint32_t a_uCode)
{
    a_pOut[0] = uint8_t(a_uCode & 0xFFu);
    a_pOut[1] = uint8_t((a_uCode >> 8) & 0xFFu);
}

uint32_t GetCode(const uint8_t* a_pIn)
{
    return uint32_t(a_pIn[0]) | (uint32_t(a_pIn[1]) << 8);
}

bool SerializeBox(oISerializer& a_rSerializer, oSLinearQuantizer3& a_rBox)
{
    uint8_t u8Reserved = 0;
    return a_rSerializer.SerializeUInt8(&u8Reserved, nullptr) && a_rBox.m_oX.Serialize(a_rSerializer, false) &&
           a_rBox.m_oY.Serialize(a_rSerializer, false) && a_rBox.m_oZ.Serialize(a_rSerializer, false);
}

// code x step + min, held to the range's maximum: the step, rounded, may
// carry the largest code past it, and a decoded key stays within the range
// its track measured (a track saved near its value bound loads again).
inline float DecodeWithin(const oSLinearQuantizer& a_rRange, uint32_t a_uCode)
{
    const float f = a_rRange.Dequantize(a_uCode);
    return f > a_rRange.GetMax() && a_rRange.GetMax() >= a_rRange.GetMin() ? a_rRange.GetMax() : f;
}

// The body of oAnimRotationToAxisAngle, inlined where keys are packed.
inline void RotationToAxisAngle(const oCQuaternion& a_q, oCVec3& a_rv3Axis, float& a_rfAngle)
{
    const float fSquared = a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY + a_q.m_fZ * a_q.m_fZ;
    if (fSquared > 3e-6f)
    {
        const float fInverse = 1.0f / std::sqrt(fSquared);
        a_rv3Axis = oCVec3(a_q.m_fX * fInverse, a_q.m_fY * fInverse, a_q.m_fZ * fInverse);
        a_rfAngle = 2.0f * std::acos(std::clamp(a_q.m_fW, -1.0f, 1.0f));
        if (a_rfAngle >= s_fPi)
            a_rfAngle -= 2.0f * s_fPi;
        return;
    }
    a_rv3Axis = oCVec3(0.0f, 0.0f, 1.0f);
    a_rfAngle = 0.0f;
}
} // namespace

void oAnimRotationToAxisAngle(const oCQuaternion& a_q, oCVec3& a_rv3Axis, float& a_rfAngle)
{
    RotationToAxisAngle(a_q, a_rv3Axis, a_rfAngle);
}

namespace
{
// The ranges of the keys' translations, rotation axes and angles set up in
// a_rQuantizer over s_uCodes codes each, the time's over 0 to a_fDuration.
// a_Keep(i, axis, angle) sees each key's axis and angle as measured.
template <class F>
void SetupKeyRanges(oSAnimKeyQuantizer& a_rQuantizer, const oSBoneTransform* a_pKeys, uint32_t a_uCount,
                    float a_fDuration, F&& a_Keep)
{
    oSAxisRange3 oTranslations, oAxes;
    float fAngleMin = FLT_MAX, fAngleMax = -FLT_MAX;
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const oCVec3& v3 = a_pKeys[i].m_v3Translation;
        oTranslations.Grow(v3.m_fX, v3.m_fY, v3.m_fZ);
        oCVec3 v3Axis;
        float fAngle = 0.0f;
        RotationToAxisAngle(a_pKeys[i].m_qRotation, v3Axis, fAngle);
        oAxes.Grow(v3Axis.m_fX, v3Axis.m_fY, v3Axis.m_fZ);
        fAngleMin = std::min(fAngleMin, fAngle);
        fAngleMax = std::max(fAngleMax, fAngle);
        a_Keep(i, v3Axis, fAngle);
    }
    a_rQuantizer.m_oTime.Init(0.0f, a_fDuration, s_uCodes);
    a_rQuantizer.m_oTranslation.Init(oTranslations, s_uCodes);
    a_rQuantizer.m_oAxis.Init(oAxes, s_uCodes);
    a_rQuantizer.m_oAngle.Init(fAngleMin, fAngleMax, s_uCodes);
}
} // namespace

void oSAnimKeyQuantizer::Setup(const float* /*a_pfTimes*/, const oSBoneTransform* a_pKeys, uint32_t a_uCount,
                               float a_fDuration)
{
    SetupKeyRanges(*this, a_pKeys, a_uCount, a_fDuration, [](uint32_t, const oCVec3&, float) {});
}

void oSAnimKeyQuantizer::SetupAndPack(const float* a_pfTimes, const oSBoneTransform* a_pKeys, uint32_t a_uCount,
                                      float a_fDuration, uint8_t* a_pu8Out)
{
    // The axes and angles first (as Setup measures them), kept for packing.
    struct oSAxisAngle
    {
        float m_fX, m_fY, m_fZ;
        float m_fAngle;
    };
    // Every entry is written before it is read: none is cleared first.
    const std::unique_ptr<oSAxisAngle[]> vRotations = std::make_unique_for_overwrite<oSAxisAngle[]>(a_uCount);
    SetupKeyRanges(*this, a_pKeys, a_uCount, a_fDuration, [&](uint32_t a_u, const oCVec3& a_v3Axis, float a_fAngle)
                   { vRotations[a_u] = {a_v3Axis.m_fX, a_v3Axis.m_fY, a_v3Axis.m_fZ, a_fAngle}; });
#if oSIMD_SSE
    // Quantize on four lanes at once, the same codes: the scaled offset
    // + 0.5 held to [0, last] (NaN, from an infinite range, to last) and
    // truncated, the last code at or above max, 0 unless above min; the
    // eight codes of a key are then packed to 16-bit words (offset by 32768
    // around the signed packing).
    const oSLinearQuantizer* apRanges[8] = {&m_oTime, &m_oTranslation.m_oX, &m_oTranslation.m_oY,
                                            &m_oTranslation.m_oZ, &m_oAngle, &m_oAxis.m_oX,
                                            &m_oAxis.m_oY, &m_oAxis.m_oZ};
    alignas(16) float afLow[8], afHigh[8], afInv[8], afLast[8];
    for (uint32_t c = 0; c < 8; ++c)
    {
        afLow[c] = apRanges[c]->m_fMin;
        afHigh[c] = apRanges[c]->m_fMax;
        afInv[c] = apRanges[c]->m_fInvStep;
        afLast[c] = float(apRanges[c]->m_uLastIndex);
    }
    const __m128 avLow[2] = {_mm_load_ps(afLow), _mm_load_ps(afLow + 4)};
    const __m128 avHigh[2] = {_mm_load_ps(afHigh), _mm_load_ps(afHigh + 4)};
    const __m128 avInv[2] = {_mm_load_ps(afInv), _mm_load_ps(afInv + 4)};
    const __m128 avLast[2] = {_mm_load_ps(afLast), _mm_load_ps(afLast + 4)};
    const __m128i aviLast[2] = {_mm_cvttps_epi32(avLast[0]), _mm_cvttps_epi32(avLast[1])};
    const __m128 vHalf = _mm_set1_ps(0.5f);
    const __m128 vZero = _mm_setzero_ps();
    auto Codes = [&](__m128 a_v, int a_iHalf) {
        __m128 f = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(a_v, avLow[a_iHalf]), avInv[a_iHalf]), vHalf);
        // The minimum answers its second operand for NaN.
        f = _mm_max_ps(_mm_min_ps(f, avLast[a_iHalf]), vZero);
        const __m128i viCode = _mm_cvttps_epi32(f);
        const __m128i viAtMax = _mm_castps_si128(_mm_cmpge_ps(a_v, avHigh[a_iHalf]));
        const __m128i viAboveMin = _mm_castps_si128(_mm_cmpgt_ps(a_v, avLow[a_iHalf]));
        const __m128i vi = _mm_or_si128(_mm_and_si128(viAtMax, aviLast[a_iHalf]), _mm_andnot_si128(viAtMax, viCode));
        return _mm_sub_epi32(_mm_and_si128(viAboveMin, vi), _mm_set1_epi32(32768));
    };
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const oCVec3& v3 = a_pKeys[i].m_v3Translation;
        const oSAxisAngle& r = vRotations[i];
        const __m128i viLow = Codes(_mm_setr_ps(a_pfTimes[i], v3.m_fX, v3.m_fY, v3.m_fZ), 0);
        const __m128i viHigh = Codes(_mm_setr_ps(r.m_fAngle, r.m_fX, r.m_fY, r.m_fZ), 1);
        const __m128i viWords = _mm_xor_si128(_mm_packs_epi32(viLow, viHigh), _mm_set1_epi16(int16_t(0x8000)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a_pu8Out + uint64_t(i) * oAnimPackedKeySize), viWords);
    }
#else
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        uint8_t* pOut = a_pu8Out + uint64_t(i) * oAnimPackedKeySize;
        const oCVec3& v3 = a_pKeys[i].m_v3Translation;
        const oSAxisAngle& r = vRotations[i];
        PutCode(pOut + 0, m_oTime.Quantize(a_pfTimes[i]));
        PutCode(pOut + 2, m_oTranslation.m_oX.Quantize(v3.m_fX));
        PutCode(pOut + 4, m_oTranslation.m_oY.Quantize(v3.m_fY));
        PutCode(pOut + 6, m_oTranslation.m_oZ.Quantize(v3.m_fZ));
        PutCode(pOut + 8, m_oAngle.Quantize(r.m_fAngle));
        PutCode(pOut + 10, m_oAxis.m_oX.Quantize(r.m_fX));
        PutCode(pOut + 12, m_oAxis.m_oY.Quantize(r.m_fY));
        PutCode(pOut + 14, m_oAxis.m_oZ.Quantize(r.m_fZ));
    }
#endif
}

void oSAnimKeyQuantizer::Encode(float a_fTime, const oSBoneTransform& a_rKey,
                                uint8_t (&a_au8Out)[oAnimPackedKeySize]) const
{
    const oCVec3& v3 = a_rKey.m_v3Translation;
    oCVec3 v3Axis;
    float fAngle = 0.0f;
    RotationToAxisAngle(a_rKey.m_qRotation, v3Axis, fAngle);
    PutCode(a_au8Out + 0, m_oTime.Quantize(a_fTime));
    PutCode(a_au8Out + 2, m_oTranslation.m_oX.Quantize(v3.m_fX));
    PutCode(a_au8Out + 4, m_oTranslation.m_oY.Quantize(v3.m_fY));
    PutCode(a_au8Out + 6, m_oTranslation.m_oZ.Quantize(v3.m_fZ));
    PutCode(a_au8Out + 8, m_oAngle.Quantize(fAngle));
    PutCode(a_au8Out + 10, m_oAxis.m_oX.Quantize(v3Axis.m_fX));
    PutCode(a_au8Out + 12, m_oAxis.m_oY.Quantize(v3Axis.m_fY));
    PutCode(a_au8Out + 14, m_oAxis.m_oZ.Quantize(v3Axis.m_fZ));
}

void oSAnimKeyQuantizer::Decode(const uint8_t* a_pu8In, float& a_rfTime, oSBoneTransform& a_rKey) const
{
    a_rfTime = DecodeWithin(m_oTime, GetCode(a_pu8In + 0));
    a_rKey.m_v3Translation = oCVec3(DecodeWithin(m_oTranslation.m_oX, GetCode(a_pu8In + 2)),
                                    DecodeWithin(m_oTranslation.m_oY, GetCode(a_pu8In + 4)),
                                    DecodeWithin(m_oTranslation.m_oZ, GetCode(a_pu8In + 6)));
    float fAngle = m_oAngle.Dequantize(GetCode(a_pu8In + 8));
    if (fAngle < 0.0f)
        fAngle += 2.0f * s_fPi;
    // One call for both halves of the turn.
    float fSin = 0.0f, fCos = 1.0f;
    sincosf(fAngle * 0.5f, &fSin, &fCos);
    a_rKey.m_qRotation.m_fX = m_oAxis.m_oX.Dequantize(GetCode(a_pu8In + 10)) * fSin;
    a_rKey.m_qRotation.m_fY = m_oAxis.m_oY.Dequantize(GetCode(a_pu8In + 12)) * fSin;
    a_rKey.m_qRotation.m_fZ = m_oAxis.m_oZ.Dequantize(GetCode(a_pu8In + 14)) * fSin;
    a_rKey.m_qRotation.m_fW = fCos;
}

void oSAnimKeyQuantizer::DecodeKeys(const uint8_t* a_pu8In, uint32_t a_uCount, float* a_pfTimes,
                                    oSBoneTransform* a_pKeys) const
{
    for (uint32_t uFirst = 0; uFirst < a_uCount; uFirst += 4)
    {
        const uint32_t uLanes = std::min(4u, a_uCount - uFirst);
        float afHalf[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        for (uint32_t l = 0; l < uLanes; ++l)
        {
            const uint8_t* pIn = a_pu8In + uint64_t(uFirst + l) * oAnimPackedKeySize;
            a_pfTimes[uFirst + l] = DecodeWithin(m_oTime, GetCode(pIn + 0));
            a_pKeys[uFirst + l].m_v3Translation = oCVec3(DecodeWithin(m_oTranslation.m_oX, GetCode(pIn + 2)),
                                                         DecodeWithin(m_oTranslation.m_oY, GetCode(pIn + 4)),
                                                         DecodeWithin(m_oTranslation.m_oZ, GetCode(pIn + 6)));
            float fAngle = m_oAngle.Dequantize(GetCode(pIn + 8));
            if (fAngle < 0.0f)
                fAngle += 2.0f * s_fPi;
            afHalf[l] = fAngle * 0.5f;
        }
        oSimd4f vSin, vCos;
        oSimdSinCos(oSimdSet(afHalf[0], afHalf[1], afHalf[2], afHalf[3]), vSin, vCos);
        float afSin[4], afCos[4];
        std::memcpy(afSin, &vSin, sizeof(afSin));
        std::memcpy(afCos, &vCos, sizeof(afCos));
        for (uint32_t l = 0; l < uLanes; ++l)
        {
            const uint8_t* pIn = a_pu8In + uint64_t(uFirst + l) * oAnimPackedKeySize;
            oCQuaternion& rq = a_pKeys[uFirst + l].m_qRotation;
            rq.m_fX = m_oAxis.m_oX.Dequantize(GetCode(pIn + 10)) * afSin[l];
            rq.m_fY = m_oAxis.m_oY.Dequantize(GetCode(pIn + 12)) * afSin[l];
            rq.m_fZ = m_oAxis.m_oZ.Dequantize(GetCode(pIn + 14)) * afSin[l];
            rq.m_fW = afCos[l];
        }
    }
}

bool oSAnimKeyQuantizer::Serialize(oISerializer& a_rSerializer)
{
    uint32_t uReserved = 0;
    return a_rSerializer.SerializeUInt32(&uReserved, nullptr) && m_oTime.Serialize(a_rSerializer, false) &&
           SerializeBox(a_rSerializer, m_oTranslation) && SerializeBox(a_rSerializer, m_oAxis) &&
           m_oAngle.Serialize(a_rSerializer, false);
}
