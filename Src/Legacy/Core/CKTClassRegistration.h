#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

// The four factory functions of legacy class T, generated once per class.
// T derives from IKBaseClass and has a default constructor.
//
// Arrays are one block: a header recording the element count, then the
// elements. The block's byte size must fit in 32 bits, as it did for the
// legacy engine; a larger request is refused (null) like a failed
// allocation.
template<class T>
struct CKTClassFunctions
{
    static_assert(std::is_base_of_v<IKBaseClass, T>, "legacy classes derive from IKBaseClass");
    static constexpr std::size_t HeaderSize = alignof(std::max_align_t);
    static_assert(alignof(T) <= HeaderSize, "elements follow a header of one maximal alignment");

    static IKBaseClass* Create() { return new (std::nothrow) T(); }

    static void Destroy(IKBaseClass* a_pObject) { delete static_cast<T*>(a_pObject); }

    static IKBaseClass* CreateArray(std::uint32_t a_uCount, std::uint32_t* a_puElementSize)
    {
        if (a_puElementSize)
            *a_puElementSize = static_cast<std::uint32_t>(sizeof(T));
        const std::uint64_t uBytes = std::uint64_t(a_uCount) * sizeof(T) + HeaderSize;
        if (uBytes > std::numeric_limits<std::uint32_t>::max())
            return nullptr;
        void* pBlock = ::operator new(static_cast<std::size_t>(uBytes), std::nothrow);
        if (!pBlock)
            return nullptr;
        *static_cast<std::uint32_t*>(pBlock) = a_uCount;
        T* pFirst = reinterpret_cast<T*>(static_cast<unsigned char*>(pBlock) + HeaderSize);
        std::uint32_t uBuilt = 0;
        try
        {
            for (; uBuilt < a_uCount; ++uBuilt)
                new (pFirst + uBuilt) T();
        }
        catch (...)
        {
            while (uBuilt-- > 0)
                pFirst[uBuilt].~T();
            ::operator delete(pBlock);
            throw;
        }
        return pFirst;
    }

    // Destroys the elements in reverse order, then frees the block. An empty
    // array has no element: the cast only moves the address back to where
    // CreateArray's would put the first one (no object is read).
    __attribute__((no_sanitize("vptr"))) static void DestroyArray(IKBaseClass* a_pFirst)
    {
        if (!a_pFirst)
            return;
        T* pElements = static_cast<T*>(a_pFirst);
        unsigned char* pBlock = reinterpret_cast<unsigned char*>(pElements) - HeaderSize;
        for (std::uint32_t i = *reinterpret_cast<std::uint32_t*>(pBlock); i-- > 0;)
            pElements[i].T::~T();
        ::operator delete(pBlock);
    }

    // The elements of an array made by CreateArray are T itself: T's own
    // functions are the ones their virtual calls reach, so they are called
    // directly (the virtual call where T's is not reachable from here).
    static int PrepareArray(IKBaseClass* a_pFirst, std::uint32_t a_uFrom, std::uint32_t a_uCount, int a_iKind)
    {
        if constexpr (std::is_base_of_v<IKSerializable, T>)
        {
            T* pElements = static_cast<T*>(a_pFirst) + a_uFrom;
            for (std::uint32_t i = 0; i < a_uCount; ++i)
            {
                int iPrepared = 0;
                if constexpr (requires(T& a_rT, int a_i) { a_rT.T::Prepare(a_i); })
                    iPrepared = pElements[i].T::Prepare(a_iKind);
                else
                    iPrepared = static_cast<IKSerializable&>(pElements[i]).Prepare(a_iKind);
                if (iPrepared == 0)
                    return 0;
            }
        }
        return 1;
    }
    static void ClearArray(IKBaseClass* a_pFirst, std::uint32_t a_uFrom, std::uint32_t a_uCount)
    {
        T* pElements = static_cast<T*>(a_pFirst) + a_uFrom;
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            if constexpr (requires(T& a_rT) { a_rT.T::Clear(); })
                pElements[i].T::Clear();
            else
                static_cast<IKBaseClass&>(pElements[i]).Clear();
        }
    }
};

// A static object of this type registers T under (category, identifier):
//   const CKTClassRegistration<CKHkCrate> s_oCrate(2, 112);
template<class T>
struct CKTClassRegistration
{
    CKTClassRegistration(std::uint16_t a_uCategory, std::uint16_t a_uClassId)
    {
        oRegisterLegacyClass(a_uCategory, a_uClassId, &CKTClassFunctions<T>::Create, &CKTClassFunctions<T>::Destroy,
                             &CKTClassFunctions<T>::CreateArray, &CKTClassFunctions<T>::DestroyArray,
                             {&CKTClassFunctions<T>::PrepareArray, &CKTClassFunctions<T>::ClearArray});
    }
};
