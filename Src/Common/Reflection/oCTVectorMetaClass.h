#pragma once

#include "Common/Kernel/oCTVector.h"
#include "Common/Reflection/oCTBufferMetaClass.h"
#include "Common/Reflection/oCTVectorCollectionAccess.h"
#include "Common/Reflection/oIVectorMetaClass.h"

#include <new>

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
        SetValueCallbacks(&ConstructValue, &CopyConstructValue, &DestroyValue);
    }

    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override { return PushStaticTypeKey(a_rKey); }
    // Links under the buffer meta class of the same T.
    void SetupDefaultAspect() override
    {
        oIMetaClass* pBase = Buffer::GetStaticMetaClass();
        if (pBase != oMetaClassNotCreated() && !GetBase())
            SetBase(static_cast<oCKindMetaClass*>(static_cast<oCMetaClass*>(pBase)));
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
        oEnsureMetaRegistries();
        oSMetaTypeKey oKey;
        PushStaticTypeKey(oKey);
        if (oIMetaClass* pFound = oFindMetaClassByKey(oKey))
        {
            s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(pFound);
            return;
        }
        oCTVectorMetaClass* pClass = oMetaNew<oCTVectorMetaClass>();
        s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pClass));
        oRegisterMetaClass(pClass, &RegisterMembers);
        oCompleteLateMetaClass(pClass, &RegisterMembers);
    }
    static void RegisterMembers(oIMetaClass* a_pClass)
    {
        using Adapter = oCTMetaAdapterImpl<oICollectionAccess, oCTVectorCollectionAccess<V>>;
        static_cast<oCMetaClass*>(a_pClass)->AddAdapter(Adapter::Create(), nullptr, 0, oSStringRef());
    }

    static void* ConstructValue(void* a_pStorage)
    {
        return a_pStorage ? new (a_pStorage) V() : nullptr;
    }
    static void CopyConstructValue(void* a_pDestination, const void* a_pSource)
    {
        if (a_pDestination)
            new (a_pDestination) V(*static_cast<const V*>(a_pSource));
    }
    static void DestroyValue(void* a_pValue) { static_cast<V*>(a_pValue)->~V(); }

private:
    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

template<class T>
struct oTMetaClassOf<oCTVector<T, oCBasicAllocator, 0>>
{
    static oIMetaClass* Get() { return oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>::GetStaticMetaClass(); }
    static std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey)
    {
        return oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>::PushStaticTypeKey(a_rKey);
    }
};

// Queues the creation of the buffer and the vector meta class of element
// type T at static initialisation (buffer first). In one source file per
// element type, at namespace scope.
#define oMETA_COLLECTION_DEFINE(T)                                                                                     \
    template class oCTBufferMetaClass<oCTBuffer<T>>;                                                                   \
    template class oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>;                                              \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueueEntry oMETA_CONCAT(oMetaBufferQueueEntry_, __LINE__)(                                        \
        &oCTBufferMetaClass<oCTBuffer<T>>::CreateStaticMetaClass);                                                     \
    const oSMetaClassQueueEntry oMETA_CONCAT(oMetaVectorQueueEntry_, __LINE__)(                                        \
        &oCTVectorMetaClass<oCTVector<T, oCBasicAllocator, 0>>::CreateStaticMetaClass);                                \
    }
