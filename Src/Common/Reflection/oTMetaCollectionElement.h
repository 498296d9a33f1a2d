#pragma once

#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaTypeOf.h"

#include <type_traits>

// What the collection meta classes need of an element type T: the words it
// adds to a collection's type key and its meta type.
//   class or native T      its class identifier (its own key); its meta class
//   T * (T a class)        8185867 then T's class identifier; the pointer
//                          meta type of T (process-wide, made on first use)
// The meta type is oMetaTypeNotCreated() while the element's class is not
// created yet; collection classes read it again when they are linked.
template<class T>
struct oTMetaCollectionElement
{
    static void PushKey(oSMetaTypeKey& a_rKey) { oTMetaClassOf<T>::PushTypeKey(a_rKey); }
    static oIMetaType* GetMetaType() { return oAsMetaType(oTMetaClassOf<T>::Get()); }
};

template<class T>
    requires std::is_class_v<T>
struct oTMetaCollectionElement<T*>
{
    static void PushKey(oSMetaTypeKey& a_rKey)
    {
        a_rKey.Push(oMetaTypeKeyIds::PointerType, false);
        oTMetaClassOf<T>::PushTypeKey(a_rKey);
    }
    static oIMetaType* GetMetaType()
    {
        // The pointer type keeps the pointee it is built with: never build it
        // before the pointee exists.
        if (oTMetaClassOf<T>::Get() == oMetaClassNotCreated())
            return oMetaTypeNotCreated();
        return oGetStaticPointerMetaType<T>();
    }
};
