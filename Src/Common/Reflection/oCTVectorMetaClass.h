#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oCTBufferMetaClass.h"
#include "Common/Reflection/oCTVectorCollectionAccess.h"
#include "Common/Reflection/oIVectorMetaClass.h"
#include "Common/Reflection/oMetaValueOps.h"

// The vector meta class of one element type (V = oCTVector<T>). Key:
// 17615500, 8456, then the element's key words. Creating it creates the
// buffer meta class of the same T first (its base). Values: an empty vector
// is constructed; copies copy the elements (pointers are shared, never
// cloned); destroying destroys the elements and frees the storage. Its
// member registration adds the vector collection access adapter.
template<class V>
class oCTVectorMetaClass : public oIVectorMetaClass
{
public:
    using Element = typename oCTVectorCollectionAccess<V>::Element;
    using Buffer = oCTBufferMetaClass<oCTBuffer<Element>>;

    oCTVectorMetaClass()
    {
        Buffer::CreateStaticMetaClass();
        SetSizeAlign(static_cast<std::uint32_t>(sizeof(V)), static_cast<std::uint32_t>(alignof(V)));
        SetValueCallbacks(&oMetaConstruct<V>, &oMetaCopyConstruct<V>, &oMetaDestroy<V>);
    }

    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override { return PushStaticTypeKey(a_rKey); }
    // Links under the buffer meta class of the same T.
    void SetupDefaultAspect() override
    {
        LinkUnderIfCreated(Buffer::GetStaticMetaClass());
        SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
    }

    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey)
    {
        a_rKey.Push(ClassId, false);
        a_rKey.Push(KeyWord, false);
        oTMetaCollectionElement<Element>::PushKey(a_rKey);
        return static_cast<std::uint8_t>(a_rKey.m_u8Count - 1);
    }
    static void CreateStaticMetaClass()
    {
        oCreateKeyedMetaClass(&PushStaticTypeKey, &NewMetaClass, nullptr, &RegisterMembers, s_uStaticMetaClass);
    }
    static void RegisterMembers(oIMetaClass* a_pClass)
    {
        oRegisterCollectionAccess<oCTVectorCollectionAccess<V>>(a_pClass);
    }

private:
    static oIMetaClass* NewMetaClass() { return oMetaNew<oCTVectorMetaClass>(); }

    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

template<class T>
struct oTMetaClassOf<oCTVector<T, oCBasicAllocator, 0>>
    : oTMetaClassRoute<oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>>
{
};

// Queues the creation of the buffer and the vector meta class of element
// type T at static initialisation (buffer first). In one source file per
// element type, at namespace scope.
#define oMETA_COLLECTION_DEFINE(T)                                                                                     \
    template class oCTBufferMetaClass<oCTBuffer<T>>;                                                                   \
    template class oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>;                                              \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueue oMETA_UNIQUE_NAME(oMetaBufferQueueEntry_)(                                             \
        &oCTBufferMetaClass<oCTBuffer<T>>::CreateStaticMetaClass);                                                     \
    const oSMetaClassQueue oMETA_UNIQUE_NAME(oMetaVectorQueueEntry_)(                                             \
        &oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>::CreateStaticMetaClass);                                \
    }
