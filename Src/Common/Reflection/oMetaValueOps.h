#pragma once

#include "Common/Reflection/oMetaTrap.h"

#include <new>
#include <type_traits>

class oIMetaClass;

// The value operations a class hands to its meta class: construct a default
// value, copy-construct, destroy in place (the storage is not freed), and the
// route from an instance to its dynamic meta class. The reflection system
// makes values only in storage it allocated with the class's size and
// alignment.

// Does nothing: the destroy of values that own nothing.
void oMetaDoNothing(void* a_pValue);
// The never-run construct and copy of abstract classes.
void* oMetaNeverRunConstruct(void* a_pStorage);
void oMetaNeverRunCopyConstruct(void* a_pDestination, const void* a_pSource);

// A default C in the storage (value initialisation: a class without a
// written default constructor is zero-filled first); nothing for null
// storage. A class that cannot be built empty stops at a never-run point.
template<class C>
void* oMetaConstruct(void* a_pStorage)
{
    if (!a_pStorage)
        return a_pStorage;
    if constexpr (std::is_default_constructible_v<C>)
        ::new (a_pStorage) C();
    else
        oMetaNeverRun("default construction of a class that cannot be built empty");
    return a_pStorage;
}

// A copy of the source in the destination; nothing for a null destination.
// A class that cannot be copied stops at a never-run point.
template<class C>
void oMetaCopyConstruct(void* a_pDestination, const void* a_pSource)
{
    if (!a_pDestination)
        return;
    if constexpr (std::is_copy_constructible_v<C>)
        ::new (a_pDestination) C(*static_cast<const C*>(a_pSource));
    else
        oMetaNeverRun("copy of a class that cannot be copied");
}

// Runs C's destructor in place. For a class with a virtual destructor this
// ends the whole most-derived object, so a derived value can be destroyed
// through its base's meta class.
template<class C>
void oMetaDestroy(void* a_pValue)
{
    static_cast<C*>(a_pValue)->~C();
}

// The destroy operation of C: nothing for trivially destructible classes,
// the (virtual when declared so) destructor otherwise.
template<class C>
constexpr void (*oMetaDestroyOf())(void*)
{
    if constexpr (std::is_trivially_destructible_v<C>)
        return &oMetaDoNothing;
    else
        return &oMetaDestroy<C>;
}

// Dynamic-type routes. Static: C's own meta class whatever the instance.
template<class C>
oIMetaClass* oMetaDynamicTypeStatic(const void*)
{
    return C::GetStaticMetaClass();
}

// Virtual: the instance's own GetMetaClass.
template<class C>
oIMetaClass* oMetaDynamicTypeVirtual(const void* a_pObject)
{
    return static_cast<C*>(const_cast<void*>(a_pObject))->GetMetaClass();
}
