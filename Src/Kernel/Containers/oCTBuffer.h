#pragma once

#include "Kernel/Memory/oMemoryManager.h"

#include <cassert>
#include <cstdint>
#include <cstring>

// Element types that keep a pointer depending on their own address (a curve
// whose keys point back to it) make themselves safe to relocate by declaring
// a public member `void OnRelocated()`: the storage calls it on every element
// right after the element's bytes moved to a new address, before anything
// else touches the element. A type that holds such an element by value
// declares the hook too and forwards it.
template <class T>
concept oCRelocationHooked = requires(T& a_rElement) { a_rElement.OnRelocated(); };

// Tells the a_uCount elements at a_pElements that their bytes moved.
template <class T> void oNotifyRelocated(T* a_pElements, std::uint32_t a_uCount)
{
    if constexpr (oCRelocationHooked<T>)
    {
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            a_pElements[i].OnRelocated();
        }
    }
}

// Reports a request for more vector storage than one heap block can describe
// (element count times element size above 4 GiB - 1) and ends the process.
[[noreturn]] void oVectorStorageTooLarge(std::uint64_t a_uElements, std::uint32_t a_uElementSize);

// Storage of the growable array: one contiguous block from the aligned heap,
// requested with the element type's own alignment, and the two rules that size
// it. oCTVector builds the element operations on top; see oCTVector.h for the
// element types that may be kept this way (elements are relocated as raw
// bytes, then told so through their relocation hook when they have one).
//
// Invariants:
// - count <= capacity;
// - storage is held exactly when capacity is non-zero; every release sets
//   count, data and capacity to 0, null and 0 together.
//
// Growth: when `needed` elements do not fit, the capacity starts at
// max(8, capacity) and doubles until they do.
// Shrink (after removals): count 0 frees the block; otherwise the block is cut
// to exactly max(8, count) when capacity / 2 is at least that, else it stays.
template <class T> class oCTBuffer
{
public:
    oCTBuffer() = default;
    oCTBuffer(const oCTBuffer&) = delete;
    oCTBuffer& operator=(const oCTBuffer&) = delete;

    // Frees the block when one is held; elements are not destroyed here (the
    // vector's destructor does that and leaves nothing for this one to free).
    ~oCTBuffer() { FreeStorage(); }

    // Unchecked inline accessors: indexes below Count(), Last() on a non-empty
    // array only.
    std::uint32_t Count() const { return m_uCount; }
    std::uint32_t Capacity() const { return m_uCapacity; }
    bool IsEmpty() const { return m_uCount == 0; }
    T* Data() { return m_pData; }
    const T* Data() const { return m_pData; }
    T& At(std::uint32_t a_uIndex)
    {
        assert(a_uIndex < m_uCount);
        return m_pData[a_uIndex];
    }
    const T& At(std::uint32_t a_uIndex) const
    {
        assert(a_uIndex < m_uCount);
        return m_pData[a_uIndex];
    }
    T& operator[](std::uint32_t a_uIndex) { return At(a_uIndex); }
    const T& operator[](std::uint32_t a_uIndex) const { return At(a_uIndex); }
    T& Last() { return At(m_uCount - 1); }
    const T& Last() const { return At(m_uCount - 1); }
    T* begin() { return m_pData; }
    T* end() { return m_pData + m_uCount; }
    const T* begin() const { return m_pData; }
    const T* end() const { return m_pData + m_uCount; }

    // Storage for exactly a_uCapacity elements, keeping the contents byte for
    // byte; 0 frees the block. The count is left as it is when it fits; a
    // capacity below the count lowers the count to it, dropping the elements
    // beyond it without destroying them (destroy them first when they own
    // anything).
    void SetCapacity(std::uint32_t a_uCapacity)
    {
        if (a_uCapacity == 0)
        {
            FreeStorage();
            return;
        }
        const std::uint32_t uBytes = BytesFor(a_uCapacity);
        T* pOld = m_pData;
        m_pData = static_cast<T*>(m_uCapacity != 0 ? oAlignedRealloc(m_pData, uBytes, alignof(T))
                                                   : oAlignedMalloc(uBytes, alignof(T)));
        m_uCapacity = a_uCapacity;
        if (m_uCount > a_uCapacity)
        {
            m_uCount = a_uCapacity;
        }
        if (m_pData != pOld)
        {
            oNotifyRelocated(m_pData, m_uCount);
        }
    }

    // Makes a byte array a copy of a_pBytes[0..a_uCount): grows by the growth
    // rule, shrinks by the shrink rule, keeps the capacity for an equal count.
    // The source must not lie in this array's own storage.
    void AssignBytes(const void* a_pBytes, std::uint32_t a_uCount)
    {
        static_assert(sizeof(T) == 1 && alignof(T) == 1, "AssignBytes is for byte arrays");
        if (a_uCount > m_uCount)
        {
            Reserve(a_uCount);
        }
        else if (a_uCount < m_uCount)
        {
            ShrinkTo(a_uCount);
        }
        if (a_uCount != 0)
        {
            std::memcpy(static_cast<void*>(m_pData), a_pBytes, a_uCount);
        }
        m_uCount = a_uCount;
    }

protected:
    // Growth rule: makes room for a_uNeeded elements.
    void Reserve(std::uint64_t a_uNeeded)
    {
        if (a_uNeeded > m_uCapacity)
        {
            Grow(a_uNeeded);
        }
    }

    // Shrink rule, then count = a_uCount. Elements beyond the new count are not
    // destroyed here.
    void ShrinkTo(std::uint32_t a_uCount)
    {
        if (a_uCount == 0)
        {
            FreeStorage();
            return;
        }
        const std::uint32_t uKeep = a_uCount > 8 ? a_uCount : 8;
        if (m_uCapacity / 2 >= uKeep)
        {
            SetCapacity(uKeep);
        }
        m_uCount = a_uCount;
    }

    // Releases the block; count, data and capacity become 0, null and 0.
    void FreeStorage()
    {
        if (m_uCapacity != 0)
        {
            m_uCount = 0;
            oAlignedFree(m_pData);
            m_pData = nullptr;
            m_uCapacity = 0;
        }
    }

    // Largest element count whose block size still fits the heap's 32-bit size.
    static constexpr std::uint64_t MaxElements() { return UINT32_MAX / sizeof(T); }

    static std::uint32_t BytesFor(std::uint64_t a_uElements)
    {
        if (a_uElements > MaxElements())
        {
            oVectorStorageTooLarge(a_uElements, sizeof(T));
        }
        return static_cast<std::uint32_t>(a_uElements * sizeof(T));
    }

    // Index of an element of this storage that a_pValue designates, or -1 when
    // it lies elsewhere. Lets single-value insertions copy from an element of
    // the array itself even when the storage moves under them.
    std::uint32_t IndexInStorage(const T* a_pValue) const
    {
        const std::uintptr_t uAddress = reinterpret_cast<std::uintptr_t>(a_pValue);
        const std::uintptr_t uStart = reinterpret_cast<std::uintptr_t>(m_pData);
        if (uAddress >= uStart && uAddress < uStart + std::uintptr_t(m_uCount) * sizeof(T))
        {
            return static_cast<std::uint32_t>((uAddress - uStart) / sizeof(T));
        }
        return UINT32_MAX;
    }

    std::uint32_t m_uCount = 0;
    T* m_pData = nullptr;
    std::uint32_t m_uCapacity = 0;

    // Where the growth rule puts a block: its new address and capacity.
    struct oSGrownBlock
    {
        T* m_pData;
        std::uint32_t m_uCapacity;
    };

    // Growth rule: makes room for a_uNeeded elements (more than the capacity).
    void Grow(std::uint64_t a_uNeeded)
    {
        const oSGrownBlock oBlock = GrowBlock(m_pData, m_uCount, m_uCapacity, a_uNeeded);
        m_pData = oBlock.m_pData;
        m_uCapacity = oBlock.m_uCapacity;
    }

private:
    // Kept out of line so that the inline fast paths of the insertions stay
    // small, and handed the block by value: an array that never has its
    // address taken keeps its count, block and capacity in registers through a
    // loop of appends instead of storing and reloading them around every
    // element (an element store may alias a 32-bit count).
    __attribute__((noinline)) static oSGrownBlock GrowBlock(T* a_pData, std::uint32_t a_uCount,
                                                           std::uint32_t a_uCapacity, std::uint64_t a_uNeeded)
    {
        std::uint64_t uCapacity = a_uCapacity > 8 ? a_uCapacity : 8;
        while (uCapacity < a_uNeeded)
        {
            uCapacity *= 2;
        }
        // Doubling may overshoot the largest block the heap can describe while
        // the request itself still fits: take the largest block then.
        if (uCapacity > MaxElements() && a_uNeeded <= MaxElements())
        {
            uCapacity = MaxElements();
        }
        const std::uint32_t uBytes = BytesFor(uCapacity);
        T* pData = static_cast<T*>(a_uCapacity != 0 ? oAlignedRealloc(a_pData, uBytes, alignof(T))
                                                    : oAlignedMalloc(uBytes, alignof(T)));
        if (pData != a_pData)
        {
            oNotifyRelocated(pData, a_uCount);
        }
        return oSGrownBlock{pData, static_cast<std::uint32_t>(uCapacity)};
    }
};
