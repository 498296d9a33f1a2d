#pragma once

#include "Kernel/Memory/oCBasicAllocator.h"
#include "Kernel/Containers/oCTBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// The engine's growable array: one contiguous block from the aligned heap with
// the element type's alignment, a fixed growth rule and a fixed shrink rule
// (see oCTBuffer.h), and elements that are relocated as raw bytes.
//
// Which element types may be kept here
// ------------------------------------
// Growing reallocates the block and inserting or removing moves the tail with
// one memory move, for every element type: no element is copied, moved or
// destroyed one by one when it changes place. An element type therefore must
// stay valid when its bytes move to another address. These kinds are:
// - plain values: integers, floats, pointers, handles, math vectors and
//   matrices, records without owned memory (byte copies, nothing to destroy,
//   default construction leaves stale bytes);
// - engine strings (oCTString) and records made of engine strings, engine
//   vectors and plain fields;
// - objects with virtual functions (the virtual table pointer does not depend
//   on the address), destroyed in place through their virtual destructor;
// - reference-counted pointers (holders of a pointer to an object carrying an
//   oCRefCountObject): copying adds a reference, assigning releases the old
//   target, destroying releases the target.
// - types that declare the relocation hook OnRelocated (see oCTBuffer.h),
//   which mends their own address-dependent pointers after every move: the
//   control-point curve, whose keys point back to it.
// Other types that hold a pointer into themselves or are known by their
// address elsewhere must not be kept here: intrusive list nodes and hierarchy nodes
// whose neighbours link to the element, singletons, objects registered by
// address, and standard-library types that point into themselves (the
// libstdc++ std::string with a short text, std::list, std::map, std::set).
// Keep pointers to such objects instead.
//
// Element operations follow the element type: copies use its copy
// constructor, assignments its assignment, destruction its destructor, and
// default construction is default-initialisation (stale bytes for plain
// values, the constructor for classes).
//
// Operations that treat the elements as bytes and construct nothing:
// InsertSpace, InsertOne, SetCount, Truncate, Resize, SetCapacity, Swap. After
// InsertSpace, InsertOne or a growing SetCount the caller constructs the new
// elements before anything else touches them: Clear and the destructor destroy
// every element below the count.
//
// No operation reports an error or checks an index: index < Count() for
// access and RemoveAt, index <= Count() for insertions, n <= Count() for
// Truncate, a non-empty array for Last(). A source range for InsertCopies or
// Assign must not lie in the array's own storage. The array is not safe for
// concurrent use.
template <class C> class oCTString;

// Destroys a_uCount consecutive elements in place through their destructors
// (virtual ones for polymorphic objects); no storage is freed. Nothing happens
// for elements without a destructor.
template <class T> void oDestroyArray(T* a_pElements, std::uint32_t a_uCount)
{
    if constexpr (!std::is_trivially_destructible_v<T>)
    {
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            a_pElements[i].~T();
        }
    }
}

// The same for a run of engine strings: frees each owned text.
template <class C> void oDestroyStringArray(oCTString<C>* a_pStrings, std::uint32_t a_uCount)
{
    oDestroyArray(a_pStrings, a_uCount);
}

template <class T, class TAllocator = oCBasicAllocator, int N = 0> class oCTVector : public oCTBuffer<T>
{
    using Base = oCTBuffer<T>;

public:
    oCTVector() = default;

    // Starts empty and copies the other's elements. If an element copy throws,
    // the storage is released before the exception leaves.
    oCTVector(const oCTVector& a_rOther)
    {
        try
        {
            Assign(a_rOther.m_pData, a_rOther.m_uCount);
        }
        catch (...)
        {
            Clear();
            throw;
        }
    }

    oCTVector& operator=(const oCTVector& a_rOther)
    {
        if (this != &a_rOther)
        {
            Assign(a_rOther.m_pData, a_rOther.m_uCount);
        }
        return *this;
    }

    // Takes the other's block; the other is left empty without storage.
    oCTVector(oCTVector&& a_rOther) noexcept { TakeStorage(a_rOther); }
    oCTVector& operator=(oCTVector&& a_rOther) noexcept
    {
        MoveAssign(a_rOther);
        return *this;
    }
    // Destroys this array's elements and frees its storage, then takes the
    // other's count, storage and capacity; the other is left with count 0,
    // no storage and capacity 0. No element is copied. Nothing happens when
    // the other is this array.
    void MoveAssign(oCTVector& a_rOther) noexcept
    {
        if (this != &a_rOther)
        {
            Clear();
            TakeStorage(a_rOther);
        }
    }

    // Destroys the elements below the count and releases the storage.
    ~oCTVector() { Clear(); }

    using Base::SetCapacity;

    // Opens a_uCount unconstructed slots at a_uIndex (growth rule, then one
    // memory move of the tail) and returns the address of the first. The count
    // already includes the slots.
    T* InsertSpace(std::uint32_t a_uIndex, std::uint32_t a_uCount)
    {
        assert(a_uIndex <= this->m_uCount);
        const std::uint32_t uOldCount = this->m_uCount;
        const std::uint64_t uNeeded = std::uint64_t(uOldCount) + a_uCount;
        this->Reserve(uNeeded);
        if (a_uIndex != uOldCount)
        {
            std::memmove(static_cast<void*>(this->m_pData + a_uIndex + a_uCount),
                         static_cast<const void*>(this->m_pData + a_uIndex),
                         std::size_t(uOldCount - a_uIndex) * sizeof(T));
            oNotifyRelocated(this->m_pData + a_uIndex + a_uCount, uOldCount - a_uIndex);
        }
        this->m_uCount = static_cast<std::uint32_t>(uNeeded);
        return this->m_pData + a_uIndex;
    }

    T* InsertOne(std::uint32_t a_uIndex) { return InsertSpace(a_uIndex, 1); }

    // Appends a copy of a_rValue and returns its address. The value may be an
    // element of this array.
    T* Add(const T& a_rValue)
    {
        const std::uint32_t uCount = this->m_uCount;
        if (uCount < this->m_uCapacity)
        {
            T* pSlot = this->m_pData + uCount;
            ::new (static_cast<void*>(pSlot)) T(a_rValue);
            this->m_uCount = uCount + 1;
            return pSlot;
        }
        // A plain value of a word or less goes to the growing path as a copy:
        // with a reference, a caller's temporary (a computed number, a
        // pointer) had to be kept in memory on every append, the fast ones
        // too. Larger records stay by reference: passed in registers, their
        // appends measured slower.
        if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*))
            return AddGrowingCopy(a_rValue);
        else
            return AddGrowing(a_rValue);
    }

    // Inserts a copy of a_rValue at a_uIndex and returns its address. The value
    // may be an element of this array.
    T* Insert(std::uint32_t a_uIndex, const T& a_rValue) { return InsertFill(a_uIndex, a_rValue, 1); }

    // Opens a_uCount slots at a_uIndex and copies a_rValue into each; returns
    // the address of the first. The value may be an element of this array.
    T* InsertFill(std::uint32_t a_uIndex, const T& a_rValue, std::uint32_t a_uCount)
    {
        const std::uint32_t uSource = this->IndexInStorage(&a_rValue);
        T* pGap = InsertSpace(a_uIndex, a_uCount);
        // The storage may have moved and the tail shifted: find the value again.
        const T* pValue = &a_rValue;
        if (uSource != UINT32_MAX)
        {
            pValue = this->m_pData + (uSource < a_uIndex ? uSource : uSource + a_uCount);
        }
        ConstructGap(a_uIndex, a_uCount, [pValue](T* a_pSlot, std::uint32_t) { ::new (a_pSlot) T(*pValue); });
        return pGap;
    }

    // Opens a_uCount slots at a_uIndex and copy-constructs a_pSource[0..n) into
    // them; returns the address of the first. With a count of 0 nothing changes
    // and the start of the storage is returned (null without storage).
    T* InsertCopies(std::uint32_t a_uIndex, const T* a_pSource, std::uint32_t a_uCount)
    {
        if (a_uCount == 0)
        {
            return this->m_pData;
        }
        assert(this->IndexInStorage(a_pSource) == UINT32_MAX);
        T* pGap = InsertSpace(a_uIndex, a_uCount);
        ConstructGap(a_uIndex, a_uCount,
                     [a_pSource](T* a_pSlot, std::uint32_t a_uI) { ::new (a_pSlot) T(a_pSource[a_uI]); });
        return pGap;
    }

    // Opens a_uCount slots at a_uIndex and default-initialises an element in
    // each (an empty string for strings, stale bytes for plain values).
    T* InsertDefault(std::uint32_t a_uIndex, std::uint32_t a_uCount)
    {
        T* pGap = InsertSpace(a_uIndex, a_uCount);
        ConstructGap(a_uIndex, a_uCount, [](T* a_pSlot, std::uint32_t) { ::new (a_pSlot) T; });
        return pGap;
    }

    // Makes the array a copy of a_pSource[0..a_uCount): the common elements are
    // assigned, extra ones copied in (growth rule), surplus ones destroyed
    // (shrink rule). An equal count keeps the capacity.
    void Assign(const T* a_pSource, std::uint32_t a_uCount)
    {
        const std::uint32_t uCommon = std::min(this->m_uCount, a_uCount);
        for (std::uint32_t i = 0; i < uCommon; ++i)
        {
            this->m_pData[i] = a_pSource[i];
        }
        if (a_uCount > this->m_uCount)
        {
            InsertCopies(this->m_uCount, a_pSource + this->m_uCount, a_uCount - this->m_uCount);
        }
        else if (a_uCount < this->m_uCount)
        {
            DestroyRange(a_uCount, this->m_uCount);
            this->ShrinkTo(a_uCount);
        }
    }

    // Destroys the element at a_uIndex, moves the tail down with one memory
    // move and applies the shrink rule (the last element frees the storage).
    void RemoveAt(std::uint32_t a_uIndex)
    {
        assert(a_uIndex < this->m_uCount);
        T* pElement = this->m_pData + a_uIndex;
        pElement->~T();
        const std::uint32_t uRemaining = this->m_uCount - 1;
        if (a_uIndex < uRemaining)
        {
            std::memmove(static_cast<void*>(pElement), static_cast<const void*>(pElement + 1),
                         std::size_t(uRemaining - a_uIndex) * sizeof(T));
            oNotifyRelocated(pElement, uRemaining - a_uIndex);
        }
        this->ShrinkTo(uRemaining);
    }

    // RemoveAt for an element given by its address in this array.
    void RemoveElement(T* a_pElement) { RemoveAt(static_cast<std::uint32_t>(a_pElement - this->m_pData)); }

    // Removes the first element equal to a_rValue; false when there is none.
    bool Remove(const T& a_rValue)
    {
        std::uint32_t uIndex;
        if (!Find(a_rValue, &uIndex))
        {
            return false;
        }
        RemoveAt(uIndex);
        return true;
    }

    // The first element equal to a_rValue, or, when there is none, a_rValue
    // appended and the new element.
    T* FindOrAppend(const T& a_rValue)
    {
        std::uint32_t uIndex;
        if (Find(a_rValue, &uIndex))
            return this->m_pData + uIndex;
        return Add(a_rValue);
    }

    // True when an element equals a_rValue; the first one's index goes to
    // a_puIndex when given. Nothing is written when there is none.
    bool Find(const T& a_rValue, std::uint32_t* a_puIndex = nullptr) const
    {
        return FindIf([&a_rValue](const T& a_rElement) { return a_rElement == a_rValue; }, a_puIndex);
    }

    // The same walk with a predicate on the element.
    template <class TPredicate> bool FindIf(TPredicate a_Predicate, std::uint32_t* a_puIndex = nullptr) const
    {
        for (std::uint32_t i = 0; i < this->m_uCount; ++i)
        {
            if (a_Predicate(this->m_pData[i]))
            {
                if (a_puIndex != nullptr)
                {
                    *a_puIndex = i;
                }
                return true;
            }
        }
        return false;
    }

    // Lowers the count to a_uCount (<= Count()) by the shrink rule without
    // destroying the elements beyond it: for plain values, or for elements the
    // caller destroyed already.
    void Truncate(std::uint32_t a_uCount)
    {
        assert(a_uCount <= this->m_uCount);
        this->ShrinkTo(a_uCount);
    }

    // Sets the count, growing the storage by the growth rule when needed and
    // never shrinking it. Nothing is constructed or destroyed: new slots hold
    // stale bytes until the caller writes them.
    void SetCount(std::uint32_t a_uCount)
    {
        this->Reserve(a_uCount);
        this->m_uCount = a_uCount;
    }

    // Opens a_uCount elements at the end by the growth rule, fills them with
    // zero bytes and returns the first (the readers of vectors of plain
    // values append this way). For plain values only.
    T* AppendZeroed(std::uint32_t a_uCount)
    {
        static_assert(std::is_trivially_copyable_v<T>, "zero bytes make a value only of plain types");
        T* pGap = InsertSpace(this->m_uCount, a_uCount);
        if (pGap && a_uCount)
            std::memset(static_cast<void*>(pGap), 0, std::size_t(a_uCount) * sizeof(T));
        return pGap;
    }

    // Sets the count with an exact-fit capacity (no doubling) and zero-fills
    // new elements; 0 frees the storage. For plain values only.
    void Resize(std::uint32_t a_uCount)
    {
        static_assert(std::is_trivially_copyable_v<T>, "Resize zero-fills and drops elements as bytes");
        const std::uint32_t uOldCount = this->m_uCount;
        this->m_uCount = a_uCount;
        if (a_uCount > uOldCount)
        {
            if (this->m_uCapacity < a_uCount)
            {
                SetCapacity(a_uCount);
            }
            std::memset(static_cast<void*>(this->m_pData + uOldCount), 0,
                        std::size_t(a_uCount - uOldCount) * sizeof(T));
        }
        else if (a_uCount < this->m_uCapacity)
        {
            SetCapacity(a_uCount);
        }
    }

    // Sorts ascending by the unsigned 32-bit key that the element type supplies
    // through a function `std::uint32_t oGetSortKey(const T&)` found next to
    // the type (for object pointers: taking the pointer). Not stable: elements
    // with equal keys end in no defined order.
    void Sort()
    {
        std::sort(this->m_pData, this->m_pData + this->m_uCount,
                  [](const T& a_rLeft, const T& a_rRight)
                  { return std::uint32_t(oGetSortKey(a_rLeft)) < std::uint32_t(oGetSortKey(a_rRight)); });
    }

    // Exchanges the bytes of elements a_uFirst and a_uSecond; nothing else
    // moves. Equal indexes change nothing.
    void Swap(std::uint32_t a_uFirst, std::uint32_t a_uSecond)
    {
        assert(a_uFirst < this->m_uCount && a_uSecond < this->m_uCount);
        if (a_uFirst == a_uSecond)
        {
            return;
        }
        alignas(T) unsigned char acTemp[sizeof(T)];
        void* pFirst = static_cast<void*>(this->m_pData + a_uFirst);
        void* pSecond = static_cast<void*>(this->m_pData + a_uSecond);
        std::memcpy(acTemp, pFirst, sizeof(T));
        std::memcpy(pFirst, pSecond, sizeof(T));
        std::memcpy(pSecond, acTemp, sizeof(T));
        oNotifyRelocated(this->m_pData + a_uFirst, 1);
        oNotifyRelocated(this->m_pData + a_uSecond, 1);
    }

    // Destroys every element and releases the storage; an array without
    // storage is left alone.
    void Clear()
    {
        DestroyRange(0, this->m_uCount);
        this->FreeStorage();
    }

    // The same for arrays of strings and of polymorphic objects (each object's
    // virtual destructor runs in place; the objects are not freed one by one).
    void DestroyStrings() { Clear(); }
    void DestroyObjects() { Clear(); }

private:
    // The rare path of Add, kept out of line so that Add itself stays small.
    // Append when the block is full: grow, then copy the value (found again in
    // the moved block when it is one of the elements). A throwing copy leaves
    // the count as it was. The growth itself is out of line.
    T* AddGrowing(const T& a_rValue)
    {
        const std::uint32_t uSource = this->IndexInStorage(&a_rValue);
        this->Grow(std::uint64_t(this->m_uCount) + 1);
        const T* pValue = uSource != UINT32_MAX ? this->m_pData + uSource : &a_rValue;
        T* pSlot = this->m_pData + this->m_uCount;
        ::new (static_cast<void*>(pSlot)) T(*pValue);
        ++this->m_uCount;
        return pSlot;
    }

    // The value is a copy, so it stays valid when it was an element.
    T* AddGrowingCopy(const T a_Value)
    {
        this->Grow(std::uint64_t(this->m_uCount) + 1);
        T* pSlot = this->m_pData + this->m_uCount;
        ::new (static_cast<void*>(pSlot)) T(a_Value);
        ++this->m_uCount;
        return pSlot;
    }

    void TakeStorage(oCTVector& a_rOther)
    {
        this->m_uCount = a_rOther.m_uCount;
        this->m_pData = a_rOther.m_pData;
        this->m_uCapacity = a_rOther.m_uCapacity;
        a_rOther.m_uCount = 0;
        a_rOther.m_pData = nullptr;
        a_rOther.m_uCapacity = 0;
    }

    void DestroyRange(std::uint32_t a_uBegin, std::uint32_t a_uEnd)
    {
        oDestroyArray(this->m_pData + a_uBegin, a_uEnd - a_uBegin);
    }

    // Constructs the a_uCount slots opened at a_uIndex in order. When a
    // construction throws, the elements built so far are destroyed and the gap
    // is closed again, so the array is as it was (its capacity aside).
    template <class TConstruct>
    void ConstructGap(std::uint32_t a_uIndex, std::uint32_t a_uCount, TConstruct a_Construct)
    {
        std::uint32_t uDone = 0;
        try
        {
            for (; uDone < a_uCount; ++uDone)
            {
                a_Construct(this->m_pData + a_uIndex + uDone, uDone);
            }
        }
        catch (...)
        {
            DestroyRange(a_uIndex, a_uIndex + uDone);
            const std::uint32_t uTail = this->m_uCount - a_uIndex - a_uCount;
            if (uTail != 0)
            {
                std::memmove(static_cast<void*>(this->m_pData + a_uIndex),
                             static_cast<const void*>(this->m_pData + a_uIndex + a_uCount),
                             std::size_t(uTail) * sizeof(T));
                oNotifyRelocated(this->m_pData + a_uIndex, uTail);
            }
            this->m_uCount -= a_uCount;
            throw;
        }
    }

    [[no_unique_address]] TAllocator m_oAllocator;
};
