#pragma once

#include "Common/Reflection/oCNullClass.h"
#include "Common/Reflection/oCTStringMetaClass.h"
#include "Common/Reflection/oMetaTypeOf.h"

#include <type_traits>

class oIMetaType;

// The meta type of a C++ type as members and calls see it:
//   void                 the "oCNullClass" meta class (no value)
//   T const &            the reference meta type of T
//   T * (T a class)      the pointer meta type of T
//   any other T          T's meta class (native types, strings and C
//                        strings included)
// Ask only once the creation hook (7000) has run.
template<class T>
struct oTMetaTypeOf
{
    static oIMetaType* Get() { return oTMetaClassOf<std::remove_cv_t<T>>::Get(); }
};

template<>
struct oTMetaTypeOf<void>
{
    static oIMetaType* Get() { return oTMetaClassOf<oCNullClass>::Get(); }
};

template<class T>
struct oTMetaTypeOf<T*>
{
    static oIMetaType* Get()
    {
        if constexpr (std::is_class_v<T>)
            return oGetStaticPointerMetaType<std::remove_cv_t<T>>();
        else
            return oTMetaClassOf<T*>::Get();
    }
};

template<class T>
struct oTMetaTypeOf<T* const> : oTMetaTypeOf<T*>
{
};

template<class T>
struct oTMetaTypeOf<const T&>
{
    static oIMetaType* Get() { return oGetStaticReferenceMetaType<std::remove_cv_t<T>>(); }
};

// The meta type of the value a T designates: T with reference and const
// removed.
template<class T>
oIMetaType* oGetValueMetaType()
{
    return oTMetaTypeOf<std::remove_cvref_t<T>>::Get();
}
