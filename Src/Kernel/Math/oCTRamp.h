#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>

class oISerializer;

// Index of the last key whose x is not above a_fX, by halving over
// a_pKeys[0..a_uLast]. The caller has checked that a key exists and that the
// first key's x is not above a_fX. K is any key record with a float m_fX.
template<class K>
uint32_t oFindFloatKeyIndex(float a_fX, const K* a_pKeys, uint32_t a_uLast)
{
    uint32_t uLo = 0, uHi = a_uLast;
    while (uHi - uLo > 1)
    {
        const uint32_t uMid = (uLo + uHi) / 2;
        if (a_fX < a_pKeys[uMid].m_fX)
            uHi = uMid;
        else
            uLo = uMid;
    }
    return a_fX < a_pKeys[uHi].m_fX ? uLo : uHi;
}

// One key of a ramp: a position and the value there.
template<class V>
struct oSTRampKey
{
    float m_fX = 0.0f;
    V m_Value = V();
};

// The reader of the former keys form (an embedded map storage from x to
// value, object files before version 1.12). The map storage is an object of
// the file layer, which installs the reader for the three value types when
// it starts (before any file is read); until then the former form is
// refused. The reader appends the stored entries to a_rvEntries in the map's
// order and answers false when the map could not be read.
template<class V>
struct oTRampFormerKeysReader
{
    using oFnRead = bool (*)(oISerializer& a_rSerializer, oCTVector<oSTRampKey<V>>& a_rvEntries);
    static inline oFnRead s_pfnRead = nullptr;
};

// A ramp maps x to a value by piecewise-linear interpolation between keys
// kept in non-decreasing x. The evaluation routine that fits the current keys
// and range is chosen whenever they change, so Evaluate is one indirect call.
//
// The declared range [x min, x max] says where the ramp will be evaluated:
// when the keys span it, the cheaper in-range routines are used, which extend
// the end segments instead of clamping. A new ramp has no keys and the range
// -FLT_MAX..FLT_MAX. V is float, oCColor or oCVec2; an empty ramp gives V()
// (0, opaque white, (0, 0)).
template<class V>
class oCTRamp
{
public:
    using Key = oSTRampKey<V>;
    using Evaluator = V (oCTRamp::*)(float) const;

    oCTRamp() = default;
    oCTRamp(const oCTRamp&) = default;
    oCTRamp& operator=(const oCTRamp&) = default;

    V Evaluate(float a_fX) const { return (this->*m_pfnEvaluator)(a_fX); }
    // Evaluate at each of the a_uCount values of a_pfX, the results written
    // from a_pOut on, each a_uOutStride bytes after the one before (a field
    // of consecutive records: the colour of every particle of a tank). The
    // same values as Evaluate; the routine is chosen once, not called through
    // its pointer for every value.
    void EvaluateMany(const float* a_pfX, uint32_t a_uCount, V* a_pOut, std::size_t a_uOutStride) const;
    // Evaluates at (oRand() mod 1000) * 0.001: never at 1.
    V EvaluateRandom() const;

    // Replaces the value of a key at exactly this x, or inserts a new key in
    // order.
    void SetKey(float a_fX, const V& a_Value);
    // Removes the key at exactly this x, when there is one.
    void RemoveKey(float a_fX);
    // The key a pick at x designates: the nearer neighbour, only within the
    // tolerance. Writes its exact x to a_pfKeyX when given.
    bool FindKeyNear(float a_fX, float a_fTolerance, float* a_pfKeyX = nullptr) const;
    void SetRange(float a_fXMin, float a_fXMax);
    // Frees the keys; the range stays.
    void Clear();
    bool HasKey(float a_fX) const { return FindKey(a_fX) != nullptr; }
    // The key at exactly this x, or null.
    const Key* FindKey(float a_fX) const;
    // At least two keys, and the range lies within the first and last key.
    bool IsRangeInsideKeys() const;
    // At most one key, or every value exactly equal to the first.
    bool AreAllValuesEqual() const;
    void UpdateEvaluator();

    // Current form: a zero word, x min, x max, then the keys as a vector.
    // Forms older than object-file version 1.12 stored only the keys, as an
    // embedded map object (oTRampFormerKeysReader): its entries are inserted
    // in the map's order, each after every key whose x is not greater, and
    // the range becomes -FLT_MAX..FLT_MAX; a map that fails to read leaves
    // the ramp unchanged (false). After any read the evaluator is chosen
    // again for the keys present, so a failed load never leaves one that
    // reads past them.
    bool Serialize(oISerializer& a_rSerializer);

    float GetXMin() const { return m_fXMin; }
    float GetXMax() const { return m_fXMax; }
    uint32_t GetKeyCount() const { return m_vKeys.Count(); }
    const Key& GetKey(uint32_t a_uIndex) const { return m_vKeys[a_uIndex]; }
    Evaluator GetEvaluator() const { return m_pfnEvaluator; }

    // The evaluation routines, public so tests and tools can tell which one a
    // ramp uses.
    V EvaluateEmpty(float a_fX) const;
    V EvaluateConstant(float a_fX) const;
    V EvaluateTwoKeys(float a_fX) const;
    V EvaluateThreeKeys(float a_fX) const;
    V EvaluateManyKeys(float a_fX) const;
    V EvaluateTwoKeysInRange(float a_fX) const;
    V EvaluateThreeKeysInRange(float a_fX) const;
    V EvaluateManyKeysInRange(float a_fX) const;

protected:
    static V Blend(const Key& a_rA, const Key& a_rB, float a_fX);
    static V Mix(const V& a_A, const V& a_B, float a_fT);
    static bool Same(const V& a_A, const V& a_B);
    static bool SerializeValue(oISerializer& a_rSerializer, V& a_rValue);
    void InsertKey(const Key& a_rKey);
    bool SerializeFormerKeys(oISerializer& a_rSerializer);

    Evaluator m_pfnEvaluator = &oCTRamp::EvaluateEmpty;
    float m_fXMin = -FLT_MAX;
    float m_fXMax = FLT_MAX;
    oCTVector<Key> m_vKeys;
};
