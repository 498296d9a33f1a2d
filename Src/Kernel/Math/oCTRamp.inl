#pragma once

// Member definitions of oCTRamp, included only by the three source files
// that instantiate the ramps.

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Math/oCTRamp.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oVectorSerialize.h"

#include <algorithm>
#include <cmath>

// Per value type: a * (1 - t) + b * t, exact equality, and the saved form.
inline float oRampMix(float a_fA, float a_fB, float a_fT)
{
    return a_fA * (1.0f - a_fT) + a_fB * a_fT;
}
inline oCColor oRampMix(const oCColor& a_cA, const oCColor& a_cB, float a_fT)
{
    return oCColor::Lerp(a_cA, a_cB, a_fT);
}
inline oCVec2 oRampMix(const oCVec2& a_v2A, const oCVec2& a_v2B, float a_fT)
{
    return {a_v2A.m_fX * (1.0f - a_fT) + a_v2B.m_fX * a_fT, a_v2A.m_fY * (1.0f - a_fT) + a_v2B.m_fY * a_fT};
}
inline bool oRampSame(float a_fA, float a_fB)
{
    return a_fA == a_fB;
}
inline bool oRampSame(const oCColor& a_cA, const oCColor& a_cB)
{
    return a_cA == a_cB;
}
inline bool oRampSame(const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    return a_v2A.m_fX == a_v2B.m_fX && a_v2A.m_fY == a_v2B.m_fY;
}
inline bool oRampSerializeValue(oISerializer& a_rSerializer, float& a_rfValue)
{
    return a_rSerializer.SerializeFloat(&a_rfValue, nullptr);
}
inline bool oRampSerializeValue(oISerializer& a_rSerializer, oCColor& a_rcValue)
{
    return oSerializeVec4(a_rSerializer, a_rcValue);
}
inline bool oRampSerializeValue(oISerializer& a_rSerializer, oCVec2& a_rv2Value)
{
    return oSerializeVec2(a_rSerializer, a_rv2Value);
}

template<class V>
V oCTRamp<V>::Mix(const V& a_A, const V& a_B, float a_fT)
{
    return oRampMix(a_A, a_B, a_fT);
}

template<class V>
bool oCTRamp<V>::Same(const V& a_A, const V& a_B)
{
    return oRampSame(a_A, a_B);
}

template<class V>
bool oCTRamp<V>::SerializeValue(oISerializer& a_rSerializer, V& a_rValue)
{
    return oRampSerializeValue(a_rSerializer, a_rValue);
}

template<class V>
V oCTRamp<V>::Blend(const Key& a_rA, const Key& a_rB, float a_fX)
{
    const float t = (a_fX - a_rA.m_fX) / (a_rB.m_fX - a_rA.m_fX);
    return Mix(a_rA.m_Value, a_rB.m_Value, t);
}

template<class V>
void oCTRamp<V>::EvaluateMany(const float* a_pfX, uint32_t a_uCount, V* a_pOut, std::size_t a_uOutStride) const
{
    // The routine as a template argument: each loop has its evaluation
    // inline.
    const auto EachBy = [&](auto a_oEvaluate)
    {
        unsigned char* pOut = reinterpret_cast<unsigned char*>(a_pOut);
        for (uint32_t i = 0; i < a_uCount; ++i, pOut += a_uOutStride)
            *reinterpret_cast<V*>(pOut) = a_oEvaluate(a_pfX[i]);
    };
    if (m_pfnEvaluator == &oCTRamp::EvaluateTwoKeysInRange)
        EachBy([this](float a_fX) { return EvaluateTwoKeysInRange(a_fX); });
    else if (m_pfnEvaluator == &oCTRamp::EvaluateTwoKeys)
        EachBy([this](float a_fX) { return EvaluateTwoKeys(a_fX); });
    else if (m_pfnEvaluator == &oCTRamp::EvaluateThreeKeysInRange)
        EachBy([this](float a_fX) { return EvaluateThreeKeysInRange(a_fX); });
    else if (m_pfnEvaluator == &oCTRamp::EvaluateConstant)
        EachBy([this](float a_fX) { return EvaluateConstant(a_fX); });
    else
        EachBy([this](float a_fX) { return Evaluate(a_fX); });
}

template<class V>
V oCTRamp<V>::EvaluateRandom() const
{
    return Evaluate(float(oRand() % 1000) * 0.001f);
}

template<class V>
V oCTRamp<V>::EvaluateEmpty(float) const
{
    return V();
}

template<class V>
V oCTRamp<V>::EvaluateConstant(float) const
{
    return m_vKeys[0].m_Value;
}

template<class V>
V oCTRamp<V>::EvaluateTwoKeys(float a_fX) const
{
    const Key& k0 = m_vKeys[0];
    const Key& k1 = m_vKeys[1];
    if (a_fX <= k0.m_fX)
        return k0.m_Value;
    if (a_fX >= k1.m_fX)
        return k1.m_Value;
    return Blend(k0, k1, a_fX);
}

template<class V>
V oCTRamp<V>::EvaluateThreeKeys(float a_fX) const
{
    const Key& k1 = m_vKeys[1];
    const bool bUpper = a_fX > k1.m_fX;
    const Key& K = bUpper ? m_vKeys[2] : m_vKeys[0];
    const float t = (bUpper != (a_fX > K.m_fX)) ? (a_fX - K.m_fX) / (k1.m_fX - K.m_fX) : 0.0f;
    return Mix(K.m_Value, k1.m_Value, t);
}

template<class V>
V oCTRamp<V>::EvaluateManyKeys(float a_fX) const
{
    const uint32_t n = m_vKeys.Count();
    if (a_fX <= m_vKeys[0].m_fX)
        return m_vKeys[0].m_Value;
    for (uint32_t i = 0; i + 1 < n; ++i)
        if (a_fX < m_vKeys[i + 1].m_fX)
            return Blend(m_vKeys[i], m_vKeys[i + 1], a_fX);
    return m_vKeys[n - 1].m_Value;
}

template<class V>
V oCTRamp<V>::EvaluateTwoKeysInRange(float a_fX) const
{
    return Blend(m_vKeys[0], m_vKeys[1], a_fX);
}

template<class V>
V oCTRamp<V>::EvaluateThreeKeysInRange(float a_fX) const
{
    const Key& k1 = m_vKeys[1];
    const Key& K = a_fX >= k1.m_fX ? m_vKeys[2] : m_vKeys[0];
    const float t = (a_fX - K.m_fX) / (k1.m_fX - K.m_fX);
    return Mix(K.m_Value, k1.m_Value, t);
}

template<class V>
V oCTRamp<V>::EvaluateManyKeysInRange(float a_fX) const
{
    const uint32_t n = m_vKeys.Count();
    for (uint32_t i = 1; i < n; ++i)
        if (a_fX <= m_vKeys[i].m_fX)
            return Blend(m_vKeys[i - 1], m_vKeys[i], a_fX);
    // Above the last key (outside the declared range): hold the last value
    // rather than reading past the keys.
    return m_vKeys[n - 1].m_Value;
}

template<class V>
bool oCTRamp<V>::IsRangeInsideKeys() const
{
    const uint32_t n = m_vKeys.Count();
    return n >= 2 && m_fXMin >= m_vKeys[0].m_fX && m_vKeys[n - 1].m_fX >= m_fXMax;
}

template<class V>
bool oCTRamp<V>::AreAllValuesEqual() const
{
    const uint32_t n = m_vKeys.Count();
    for (uint32_t i = 1; i < n; ++i)
        if (!Same(m_vKeys[i].m_Value, m_vKeys[0].m_Value))
            return false;
    return true;
}

template<class V>
void oCTRamp<V>::UpdateEvaluator()
{
    const uint32_t n = m_vKeys.Count();
    if (n == 0)
    {
        m_pfnEvaluator = &oCTRamp::EvaluateEmpty;
        return;
    }
    if (n == 1 || AreAllValuesEqual())
    {
        m_pfnEvaluator = &oCTRamp::EvaluateConstant;
        return;
    }
    const bool bInside = IsRangeInsideKeys();
    if (n == 2)
        m_pfnEvaluator = bInside ? &oCTRamp::EvaluateTwoKeysInRange : &oCTRamp::EvaluateTwoKeys;
    else if (n == 3)
        m_pfnEvaluator = bInside ? &oCTRamp::EvaluateThreeKeysInRange : &oCTRamp::EvaluateThreeKeys;
    else
        m_pfnEvaluator = bInside ? &oCTRamp::EvaluateManyKeysInRange : &oCTRamp::EvaluateManyKeys;
}

template<class V>
void oCTRamp<V>::InsertKey(const Key& a_rKey)
{
    const uint32_t n = m_vKeys.Count();
    uint32_t uAt = 0;
    if (n != 0 && !(a_rKey.m_fX < m_vKeys[0].m_fX))
        uAt = 1 + oFindFloatKeyIndex(a_rKey.m_fX, m_vKeys.Data(), n - 1);
    m_vKeys.Insert(uAt, a_rKey);
}

template<class V>
void oCTRamp<V>::SetKey(float a_fX, const V& a_Value)
{
    const uint32_t n = m_vKeys.Count();
    uint32_t i = 0;
    for (; i < n; ++i)
        if (m_vKeys[i].m_fX == a_fX)
            break;
    if (i < n)
        m_vKeys[i].m_Value = a_Value;
    else
        InsertKey(Key{a_fX, a_Value});
    UpdateEvaluator();
}

template<class V>
void oCTRamp<V>::RemoveKey(float a_fX)
{
    const uint32_t n = m_vKeys.Count();
    for (uint32_t i = 0; i < n; ++i)
        if (m_vKeys[i].m_fX == a_fX)
        {
            m_vKeys.RemoveAt(i);
            break;
        }
    UpdateEvaluator();
}

template<class V>
bool oCTRamp<V>::FindKeyNear(float a_fX, float a_fTolerance, float* a_pfKeyX) const
{
    const uint32_t n = m_vKeys.Count();
    const Key* pFound = nullptr;
    if (n == 0)
        return false;
    const Key& k0 = m_vKeys[0];
    const Key& kL = m_vKeys[n - 1];
    if (n == 1)
    {
        if (k0.m_fX - a_fTolerance <= a_fX && a_fX <= k0.m_fX + a_fTolerance)
            pFound = &k0;
    }
    else if (k0.m_fX > a_fX + a_fTolerance)
        return false;
    else if (a_fX <= k0.m_fX)
        pFound = &k0;
    else if (a_fX - a_fTolerance > kL.m_fX)
        return false;
    else
    {
        pFound = &kL;
        for (uint32_t i = 0; i + 1 < n; ++i)
        {
            const Key& ki = m_vKeys[i];
            const Key& kj = m_vKeys[i + 1];
            if (!(a_fX <= kj.m_fX))
                continue;
            if (a_fX <= (ki.m_fX + kj.m_fX) * 0.5f)
                pFound = (a_fX - a_fTolerance <= ki.m_fX) ? &ki : nullptr;
            else
                pFound = (a_fX + a_fTolerance >= kj.m_fX) ? &kj : nullptr;
            break;
        }
    }
    if (!pFound)
        return false;
    if (a_pfKeyX)
        *a_pfKeyX = pFound->m_fX;
    return true;
}

template<class V>
void oCTRamp<V>::SetRange(float a_fXMin, float a_fXMax)
{
    m_fXMin = a_fXMin;
    m_fXMax = a_fXMax;
    UpdateEvaluator();
}

template<class V>
void oCTRamp<V>::Clear()
{
    m_vKeys.Clear();
    m_pfnEvaluator = &oCTRamp::EvaluateEmpty;
}

template<class V>
const typename oCTRamp<V>::Key* oCTRamp<V>::FindKey(float a_fX) const
{
    const uint32_t n = m_vKeys.Count();
    for (uint32_t i = 0; i < n; ++i)
        if (m_vKeys[i].m_fX == a_fX)
            return &m_vKeys[i];
    return nullptr;
}

template<class V>
bool oCTRamp<V>::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
    {
        const oSFormatVersion oVersion = a_rSerializer.GetFormatVersion();
        const bool bCurrent = oVersion.m_u16Major >= 2 || (oVersion.m_u16Major == 1 && oVersion.m_u16Minor >= 12);
        if (!bCurrent)
            return SerializeFormerKeys(a_rSerializer);
    }
    uint32_t uReserved = 0;
    bool bOk = a_rSerializer.SerializeUInt32(&uReserved, nullptr) &&
               a_rSerializer.SerializeFloat(&m_fXMin, nullptr) && a_rSerializer.SerializeFloat(&m_fXMax, nullptr) &&
               oTSerializeVector(a_rSerializer, m_vKeys, nullptr);
    if (!bWriting)
    {
        // Keys from a file may come in any order; evaluation needs them sorted.
        // The sort is stable, so a valid file keeps its order exactly. Keys
        // whose x is not a number go last, in their stored order: a plain
        // comparison would not order them, and the same keys could come out
        // in another order each time they are read.
        std::stable_sort(m_vKeys.Data(), m_vKeys.Data() + m_vKeys.Count(), [](const Key& a_rA, const Key& a_rB) {
            return a_rA.m_fX < a_rB.m_fX || (std::isnan(a_rB.m_fX) && !std::isnan(a_rA.m_fX));
        });
        UpdateEvaluator();
    }
    return bOk;
}

template<class V>
bool oCTRamp<V>::SerializeFormerKeys(oISerializer& a_rSerializer)
{
    const typename oTRampFormerKeysReader<V>::oFnRead pfnRead = oTRampFormerKeysReader<V>::s_pfnRead;
    oCTVector<Key> vEntries;
    if (!pfnRead || !pfnRead(a_rSerializer, vEntries))
        return false; // the ramp stays as it was
    m_vKeys.Clear();
    // Stored maps need not be sorted: each entry goes after every key whose
    // x is not greater, so equal x keep their stored order.
    for (uint32_t i = 0; i < vEntries.Count(); ++i)
        InsertKey(vEntries[i]);
    m_fXMin = -FLT_MAX;
    m_fXMax = FLT_MAX;
    UpdateEvaluator();
    return true;
}
