#pragma once

#include "Kernel/Memory/oMemoryManager.h"

#include <new>
#include <type_traits>
#include <utility>

// Reflection objects (meta classes, members, user data) live on the aligned
// heap: they are built in place in a block of their own size and alignment
// and deleted by their virtual destructor followed by an aligned free.

template<class T, class... Args>
T* oMetaNew(Args&&... a_Args)
{
    void* pBlock = oAlignedMalloc(static_cast<std::uint32_t>(sizeof(T)), static_cast<std::uint32_t>(alignof(T)));
    return new (pBlock) T(std::forward<Args>(a_Args)...);
}

// a_pObject must have a virtual destructor when it is held through a base.
template<class T>
void oMetaDelete(T* a_pObject)
{
    if (!a_pObject)
        return;
    // The block starts at the complete object, which a base need not.
    void* pBlock;
    if constexpr (std::is_polymorphic_v<T>)
        pBlock = dynamic_cast<void*>(a_pObject);
    else
        pBlock = static_cast<void*>(a_pObject);
    a_pObject->~T();
    oAlignedFree(pBlock);
}
