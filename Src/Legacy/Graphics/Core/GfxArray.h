#pragma once

#include <cstdint>

// A growable array of fixed-size elements; the record comes from the
// library's pool of array records, the data from the memory functions.
// Single appends grow a full array by 1 while its capacity is below 4, then by
// a quarter of the capacity; GfxArrayAppendN grows to capacity + capacity / 4
// + n. A failed growth records E_GFX_NOMEM and leaves the array unchanged.
struct GfxArray
{
    void* m_pData;
    std::uint32_t m_uCount;
    std::uint32_t m_uCapacity;
    std::uint32_t m_uElementSize;
};

GfxArray* GfxArrayCreate(std::uint32_t a_uElementSize, std::uint32_t a_uCapacity, std::uint32_t a_uHint);
GfxArray* GfxArrayCreateEmpty(std::uint32_t a_uElementSize, std::uint32_t a_uHint);
// The address of the new last element, or null.
void* GfxArrayAppend(GfxArray* a_pArray, std::uint32_t a_uHint);
// The address of the first of n new elements, or null.
void* GfxArrayAppendN(GfxArray* a_pArray, std::uint32_t a_uCount, std::uint32_t a_uHint);
// Moves every later element down by one. An index out of range changes nothing.
void GfxArrayRemoveAt(GfxArray* a_pArray, std::uint32_t a_uIndex);
// count - n (not below 0).
void GfxArrayShrinkBy(GfxArray* a_pArray, std::uint32_t a_uCount);
void GfxArrayClear(GfxArray* a_pArray);
std::uint32_t GfxArrayGetCount(const GfxArray* a_pArray);
void* GfxArrayGetData(const GfxArray* a_pArray);
void* GfxArrayGetDataIfAny(const GfxArray* a_pArray);
void* GfxArrayGetElement(const GfxArray* a_pArray, std::uint32_t a_uIndex);
void* GfxArrayGetEnd(const GfxArray* a_pArray);
// Frees the data and returns the record to its pool; 1.
int GfxArrayDestroy(GfxArray* a_pArray);
// Returns the record to its pool and hands the data to the caller (null, and
// the data freed, when the count is 0).
void* GfxArrayDetachData(GfxArray* a_pArray);
