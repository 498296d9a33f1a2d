#pragma once

#include "Common/Reflection/oCPlainMetaType.h"
#include "Common/Reflection/oCPointerMetaType.h"
#include "Common/Reflection/oCReferenceMetaType.h"
#include "Common/Reflection/oCTNativeMetaClass.h"

// The process-wide wrapper types of a type T: one pointer, reference and
// plain (const or not) type each, built on first request from T's meta class
// (thread-safe first-use construction) and destroyed at process exit. They
// are in the list of all meta types but never in the class registry. Ask
// for them only once the creation hook (7000) has run: they keep the meta
// class they were built with.

template<class T>
oCPointerMetaType* oGetStaticPointerMetaType()
{
    static oCPointerMetaType s_oType(oTMetaClassOf<T>::Get());
    return &s_oType;
}

template<class T>
oCReferenceMetaType* oGetStaticReferenceMetaType()
{
    static oCReferenceMetaType s_oType(oTMetaClassOf<T>::Get());
    return &s_oType;
}

template<class T, bool Const>
oCPlainMetaType* oGetStaticPlainMetaType()
{
    static oCPlainMetaType s_oType(oTMetaClassOf<T>::Get(), Const);
    return &s_oType;
}
