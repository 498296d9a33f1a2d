#pragma once

#include <cstdint>

// Searching and sorting records keyed by a float (curve and ramp keys).

constexpr uint32_t oFLOAT_KEY_NONE = 0xFFFFFFFFu;

// Index of the record whose key equals a_fKey among a_pRecords[0 .. a_uHi],
// sorted ascending by key; oFLOAT_KEY_NONE when there is none. a_uHi is the
// index of the last record (oFLOAT_KEY_NONE for an empty array).
// a_fnKey(record) answers a record's key.
template<class R, class K>
uint32_t oFindFloatKey(float a_fKey, const R* a_pRecords, uint32_t a_uHi, K a_fnKey)
{
    if (!a_pRecords || a_uHi == oFLOAT_KEY_NONE)
        return oFLOAT_KEY_NONE;
    if (a_fKey < a_fnKey(a_pRecords[0]) || a_fKey > a_fnKey(a_pRecords[a_uHi]))
        return oFLOAT_KEY_NONE;
    uint32_t uLo = 0;
    uint32_t uHi = a_uHi;
    while (uHi - uLo > 1)
    {
        const uint32_t uMid = (uLo + uHi) / 2;
        if (a_fKey < a_fnKey(a_pRecords[uMid]))
            uHi = uMid;
        else
            uLo = uMid;
    }
    if (!(a_fKey > a_fnKey(a_pRecords[uLo])))
        return uLo;
    if (a_fKey < a_fnKey(a_pRecords[uHi]))
        return oFLOAT_KEY_NONE;
    return uHi;
}

// The same over a plain array of keys.
inline uint32_t oFindFloatKey(float a_fKey, const float* a_pfKeys, uint32_t a_uHi)
{
    return oFindFloatKey(a_fKey, a_pfKeys, a_uHi, [](float a_f) { return a_f; });
}

// qsort comparison of two floats: -1 when a < b, 0 when equal, 1 otherwise
// (a NaN on either side compares as 1).
int oCompareFloats(const void* a_pA, const void* a_pB);
