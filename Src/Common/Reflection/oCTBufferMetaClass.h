#pragma once

#include "Common/Kernel/oCTBuffer.h"
#include "Common/Reflection/oCTBufferCollectionAccess.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oIBufferMetaClass.h"
#include "Common/Reflection/oTMetaCollectionElement.h"

// The buffer meta class of one element type (B = oCTBuffer<T>). Key:
// 17615495, then the element's key words. Its member registration adds the
// buffer collection access adapter (default aspect, automatic id, unnamed).
//
// Instances are defined with oMETA_COLLECTION_DEFINE (oCTVectorMetaClass.h).
template<class B>
class oCTBufferMetaClass : public oIBufferMetaClass
{
public:
    using Element = typename oCTBufferCollectionAccess<B>::Element;

    oCTBufferMetaClass() : oIBufferMetaClass(oTMetaCollectionElement<Element>::GetMetaType()) {}

    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override { return PushStaticTypeKey(a_rKey); }
    // Links under the collection base, then takes the element meta type
    // again (its class exists by now).
    void SetupDefaultAspect() override
    {
        oIBufferMetaClass::SetupDefaultAspect();
        m_pElementMetaType = oTMetaCollectionElement<Element>::GetMetaType();
    }

    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey)
    {
        a_rKey.Push(ClassId, false);
        oTMetaCollectionElement<Element>::PushKey(a_rKey);
        return static_cast<std::uint8_t>(a_rKey.m_u8Count - 1);
    }
    // Find by key, or create, register and link.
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
        oCTBufferMetaClass* pClass = oMetaNew<oCTBufferMetaClass>();
        s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pClass));
        oRegisterMetaClass(pClass, &RegisterMembers);
        oCompleteLateMetaClass(pClass, &RegisterMembers);
    }
    static void RegisterMembers(oIMetaClass* a_pClass)
    {
        using Adapter = oCTMetaAdapterImpl<oICollectionAccess, oCTBufferCollectionAccess<B>>;
        static_cast<oCMetaClass*>(a_pClass)->AddAdapter(Adapter::Create(), nullptr, 0, oSStringRef());
    }
    // Builds a buffer meta class in given storage; nothing for none.
    static oCTBufferMetaClass* ConstructAt(void* a_pStorage)
    {
        return a_pStorage ? new (a_pStorage) oCTBufferMetaClass() : nullptr;
    }

private:
    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

template<class T>
struct oTMetaClassOf<oCTBuffer<T>>
{
    static oIMetaClass* Get() { return oCTBufferMetaClass<oCTBuffer<T>>::GetStaticMetaClass(); }
    static std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey)
    {
        return oCTBufferMetaClass<oCTBuffer<T>>::PushStaticTypeKey(a_rKey);
    }
};
