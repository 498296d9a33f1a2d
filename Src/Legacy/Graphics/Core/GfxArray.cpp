/*
 * Keeps a growable array as a small pooled record that points to one separately allocated data
 * block. Growth goes through GfxArrayGrow, while removing, shrinking and clearing alter the count
 * and leave the block in place. A capacity of 0 means that no block exists, and the count stays at
 * or below the capacity. Element addresses handed out hold only until the next growth, which may
 * move the block.
 */
#include "Legacy/Graphics/Core/GfxArray.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"

#include <cstring>

namespace
{
// Grows the data to a_uCapacity elements; false (array unchanged, E_GFX_NOMEM)
// when the size does not fit or memory fails.
bool GfxArrayGrow(GfxArray* a_pArray, std::uint64_t a_uCapacity, std::uint32_t a_uHint)
{
    const std::uint64_t uBytes = a_uCapacity * a_pArray->m_uElementSize;
    // The capacity test also covers a wrapped product, since two factors below 2^32 cannot
    // overflow 64 bits. With 16-byte elements, 134217727 fit, while 134217728 make 0x80000000
    // bytes and are refused.
    if (a_uCapacity > 0xFFFFFFFFu || uBytes > 0x7FFFFFFFu)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return false;
    }
    void* pData = a_pArray->m_uCapacity ? GfxRealloc(a_pArray->m_pData, std::size_t(uBytes), a_uHint)
                                        : GfxMalloc(std::size_t(uBytes), a_uHint | GfxHintResizable);
    if (!pData)
        return false;
    a_pArray->m_pData = pData;
    a_pArray->m_uCapacity = std::uint32_t(a_uCapacity);
    return true;
}
} // namespace

GfxArray* GfxArrayCreate(std::uint32_t a_uElementSize, std::uint32_t a_uCapacity, std::uint32_t a_uHint)
{
    GfxArray* pArray = GfxArrayCreateEmpty(a_uElementSize, a_uHint);
    if (pArray && a_uCapacity && !GfxArrayGrow(pArray, a_uCapacity, a_uHint))
    {
        GfxArrayDestroy(pArray);
        return nullptr;
    }
    return pArray;
}

GfxArray* GfxArrayCreateEmpty(std::uint32_t a_uElementSize, std::uint32_t a_uHint)
{
    GfxFreeList* pPool = GfxFreeListGetArrayPool();
    if (!pPool || a_uElementSize == 0)
        return nullptr;
    GfxArray* pArray = static_cast<GfxArray*>(GfxFreeListAlloc(pPool, (a_uHint & GfxHintLifetimeMask)));
    if (!pArray)
        return nullptr;
    *pArray = GfxArray{nullptr, 0, 0, a_uElementSize};
    return pArray;
}

void* GfxArrayAppend(GfxArray* a_pArray, std::uint32_t a_uHint)
{
    if (a_pArray->m_uCount == a_pArray->m_uCapacity)
    {
        // From empty, the capacities run 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15.
        const std::uint64_t uGrowth = a_pArray->m_uCapacity < 4 ? 1 : a_pArray->m_uCapacity / 4;
        if (!GfxArrayGrow(a_pArray, std::uint64_t(a_pArray->m_uCapacity) + uGrowth, a_uHint))
            return nullptr;
    }
    return static_cast<std::uint8_t*>(a_pArray->m_pData) + std::size_t(a_pArray->m_uCount++) * a_pArray->m_uElementSize;
}

void* GfxArrayAppendN(GfxArray* a_pArray, std::uint32_t a_uCount, std::uint32_t a_uHint)
{
    const std::uint64_t uNeed = std::uint64_t(a_pArray->m_uCount) + a_uCount;
    // Adding n to the capacity is enough because the count never exceeds the capacity. With
    // capacity 8, count 6 and n 5, the need is 11 and the new capacity 8 + 2 + 5 = 15.
    if (uNeed > a_pArray->m_uCapacity
        && !GfxArrayGrow(a_pArray, std::uint64_t(a_pArray->m_uCapacity) + a_pArray->m_uCapacity / 4 + a_uCount, a_uHint))
        return nullptr;
    void* pFirst = static_cast<std::uint8_t*>(a_pArray->m_pData) + std::size_t(a_pArray->m_uCount) * a_pArray->m_uElementSize;
    a_pArray->m_uCount = std::uint32_t(uNeed);
    return pFirst;
}

void GfxArrayRemoveAt(GfxArray* a_pArray, std::uint32_t a_uIndex)
{
    if (a_uIndex >= a_pArray->m_uCount)
        return;
    std::uint8_t* pData = static_cast<std::uint8_t*>(a_pArray->m_pData);
    const std::size_t uSize = a_pArray->m_uElementSize;
    // The ranges overlap, so memmove is needed; removing the last element moves 0 bytes.
    std::memmove(pData + a_uIndex * uSize, pData + (a_uIndex + 1) * uSize, (a_pArray->m_uCount - a_uIndex - 1) * uSize);
    --a_pArray->m_uCount;
}

void GfxArrayShrinkBy(GfxArray* a_pArray, std::uint32_t a_uCount)
{
    // Comparing first keeps the unsigned subtraction from wrapping.
    a_pArray->m_uCount = a_uCount > a_pArray->m_uCount ? 0 : a_pArray->m_uCount - a_uCount;
}

void GfxArrayClear(GfxArray* a_pArray)
{
    a_pArray->m_uCount = 0;
}

std::uint32_t GfxArrayGetCount(const GfxArray* a_pArray)
{
    return a_pArray->m_uCount;
}

void* GfxArrayGetData(const GfxArray* a_pArray)
{
    return a_pArray->m_pData;
}

void* GfxArrayGetDataIfAny(const GfxArray* a_pArray)
{
    // After a clear the block is still there, so the count decides and not the pointer.
    return a_pArray->m_uCount ? a_pArray->m_pData : nullptr;
}

void* GfxArrayGetElement(const GfxArray* a_pArray, std::uint32_t a_uIndex)
{
    // The index is not checked: one equal to the count gives the end address, which GfxArrayGetEnd
    // relies on.
    return static_cast<std::uint8_t*>(a_pArray->m_pData) + std::size_t(a_uIndex) * a_pArray->m_uElementSize;
}

void* GfxArrayGetEnd(const GfxArray* a_pArray)
{
    return GfxArrayGetElement(a_pArray, a_pArray->m_uCount);
}

int GfxArrayDestroy(GfxArray* a_pArray)
{
    if (a_pArray->m_uCapacity)
        GfxFree(a_pArray->m_pData);
    GfxFreeListFree(GfxFreeListGetArrayPool(), a_pArray);
    return 1;
}

void* GfxArrayDetachData(GfxArray* a_pArray)
{
    void* pData = a_pArray->m_pData;
    if (a_pArray->m_uCount == 0)
    {
        GfxFree(pData);
        pData = nullptr;
    }
    // The count goes with the record, so a caller that needs it must read it before the detach.
    GfxFreeListFree(GfxFreeListGetArrayPool(), a_pArray);
    return pData;
}
