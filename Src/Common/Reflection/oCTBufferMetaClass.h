#pragma once

#include "Kernel/Containers/oCTBuffer.h"
#include "Common/Reflection/oCTBufferCollectionAccess.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oIBufferMetaClass.h"
#include "Common/Reflection/oTMetaCollectionElement.h"

// The member registration of a collection meta class: the collection access
// adapter A (default aspect, automatic id, unnamed).
template<class A>
void oRegisterCollectionAccess(oIMetaClass* a_pClass)
{
    using Adapter = oCTMetaAdapterImpl<oICollectionAccess, A>;
    static_cast<oCMetaClass*>(a_pClass)->AddAdapter(Adapter::Create(), nullptr, 0, oSStringRef());
}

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
        oCreateKeyedMetaClass(&PushStaticTypeKey, &NewMetaClass, nullptr, &RegisterMembers, s_uStaticMetaClass);
    }
    static void RegisterMembers(oIMetaClass* a_pClass)
    {
        oRegisterCollectionAccess<oCTBufferCollectionAccess<B>>(a_pClass);
    }
    // Builds a buffer meta class in given storage; nothing for none.
    static oCTBufferMetaClass* ConstructAt(void* a_pStorage)
    {
        return a_pStorage ? new (a_pStorage) oCTBufferMetaClass() : nullptr;
    }

private:
    static oIMetaClass* NewMetaClass() { return oMetaNew<oCTBufferMetaClass>(); }

    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

template<class T>
struct oTMetaClassOf<oCTBuffer<T>> : oTMetaClassRoute<oCTBufferMetaClass<oCTBuffer<T>>>
{
};
