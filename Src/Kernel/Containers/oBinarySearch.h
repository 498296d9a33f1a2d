#pragma once

#include <cstdint>

// Exact binary search over an array sorted ascending by an unsigned 32-bit
// key. a_iLast is the index of the last element (count - 1). Answers -1 when
// the array is empty, when the key lies outside [first key, last key], or
// when no element has the key; otherwise the index of an element with the
// key. With several equal keys the index is the one the halving lands on:
// callers must not rely on which.
//
// TGetKey maps an element to its key; the two wrappers below serve
// {u32 key; value} records (member m_uKey) and plain u32 arrays.
template<class T, class TGetKey>
std::int32_t oBinarySearchIntBy(std::uint32_t a_uKey, const T* a_pEntries, std::int32_t a_iLast, TGetKey a_fnKey)
{
    if (a_iLast < 0 || !a_pEntries)
        return -1;
    if (a_uKey < a_fnKey(a_pEntries[0]) || a_uKey > a_fnKey(a_pEntries[a_iLast]))
        return -1;
    std::int32_t iLo = 0;
    std::int32_t iHi = a_iLast;
    while (iHi - iLo > 1)
    {
        const std::int32_t iMid = iLo + (iHi - iLo) / 2;
        if (a_uKey < a_fnKey(a_pEntries[iMid]))
            iHi = iMid;
        else
            iLo = iMid;
    }
    if (a_fnKey(a_pEntries[iLo]) == a_uKey)
        return iLo;
    if (a_fnKey(a_pEntries[iHi]) == a_uKey)
        return iHi;
    return -1;
}

template<class T>
std::int32_t oBinarySearchInt(std::uint32_t a_uKey, const T* a_pEntries, std::int32_t a_iLast)
{
    return oBinarySearchIntBy(a_uKey, a_pEntries, a_iLast, [](const T& a_rEntry) { return a_rEntry.m_uKey; });
}

inline std::int32_t oBinarySearchInt(std::uint32_t a_uKey, const std::uint32_t* a_pValues, std::int32_t a_iLast)
{
    return oBinarySearchIntBy(a_uKey, a_pValues, a_iLast, [](std::uint32_t a_u) { return a_u; });
}

// Find in a sorted table of a_uCount {u32 key; value} records: false for an
// empty table or a missing key; else true, with the index of an entry holding
// the key written to *a_puIndex when given.
template<class T>
bool oFindInSortedTable(std::uint32_t a_uKey, const T* a_pEntries, std::uint32_t a_uCount,
                        std::uint32_t* a_puIndex = nullptr)
{
    if (a_uCount == 0 || a_uCount > 0x7FFFFFFFu)
        return false;
    const std::int32_t iFound = oBinarySearchInt(a_uKey, a_pEntries, static_cast<std::int32_t>(a_uCount - 1));
    if (iFound < 0)
        return false;
    if (a_puIndex)
        *a_puIndex = static_cast<std::uint32_t>(iFound);
    return true;
}

// True when no key of the n elements is smaller (unsigned) than the key
// before it: equal neighbours are allowed; 0 or 1 element is sorted.
template<class T, class TGetKey>
bool oIsSortedByKey(const T* a_pEntries, std::uint32_t a_uCount, TGetKey a_fnKey)
{
    for (std::uint32_t i = 1; i < a_uCount; ++i)
        if (a_fnKey(a_pEntries[i]) < a_fnKey(a_pEntries[i - 1]))
            return false;
    return true;
}

template<class T>
bool oIsSortedByKey(const T* a_pEntries, std::uint32_t a_uCount)
{
    return oIsSortedByKey(a_pEntries, a_uCount, [](const T& a_rEntry) { return a_rEntry.m_uKey; });
}

// Insertion point before every element whose key is not less than a_Key
// (lower bound), over n sorted elements: the first element with the key
// when there is one, else where the key would go.
template<class T, class TKey, class TGetKey>
std::uint32_t oLowerBoundBy(TKey a_Key, const T* a_pEntries, std::uint32_t a_uCount, TGetKey a_fnKey)
{
    std::uint32_t uLo = 0;
    std::uint32_t uHi = a_uCount;
    while (uLo < uHi)
    {
        const std::uint32_t uMid = uLo + (uHi - uLo) / 2;
        if (a_fnKey(a_pEntries[uMid]) < a_Key)
            uLo = uMid + 1;
        else
            uHi = uMid;
    }
    return uLo;
}

// Insertion point after every element whose key is not greater than a_uKey
// (upper bound), over n sorted elements: equal keys keep insertion order.
template<class T, class TKey, class TGetKey>
std::uint32_t oUpperBoundBy(TKey a_Key, const T* a_pEntries, std::uint32_t a_uCount, TGetKey a_fnKey)
{
    std::uint32_t uLo = 0;
    std::uint32_t uHi = a_uCount;
    while (uLo < uHi)
    {
        const std::uint32_t uMid = uLo + (uHi - uLo) / 2;
        if (a_Key < a_fnKey(a_pEntries[uMid]))
            uHi = uMid;
        else
            uLo = uMid + 1;
    }
    return uLo;
}

// std::qsort comparison of two entries that point to objects, by a signed
// 32-bit key of the objects (member Key): larger keys first, equal keys 0.
template<class T, std::int32_t T::*Key>
int oCompareByKeyDescending(const void* a_pA, const void* a_pB)
{
    const std::int32_t iA = (*static_cast<T* const*>(a_pA))->*Key;
    const std::int32_t iB = (*static_cast<T* const*>(a_pB))->*Key;
    return iA > iB ? -1 : (iA < iB ? 1 : 0);
}

// Whether one of the n pairs (members m_fX, m_fY) equals {x, y} exactly
// (0 and -0 are equal, NaN equals nothing). A linear walk: the pairs need
// no order.
template<class T>
bool oContainsFloatPair(const T* a_pPairs, std::uint32_t a_uCount, float a_fX, float a_fY)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (a_pPairs[i].m_fX == a_fX && a_pPairs[i].m_fY == a_fY)
            return true;
    return false;
}
