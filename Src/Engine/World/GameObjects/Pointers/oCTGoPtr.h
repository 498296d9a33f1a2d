#pragma once

#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtr.h"

#include <new>
#include <type_traits>

template <class T> class oCTGoPtrImpl;

// The typed pointer forms. Neither adds a field to oIGoPtr, so a pointer of
// one form may be handled through the other or through oIGoPtr.
//
// oCTGoPtr<T>: the free value, used for temporaries, container elements
// before they are bound and the first member of value records. Its default
// constructor declares oCGameObject (not T); it gives no copy function.
//
// oCTGoPtrImpl<T>: the bound member form that owners declare, lists hold and
// reflection builds: it declares T and gives reflection an in-place copy.
//
// Both share one meta class per T, oCTGoPtrMetaClass<oCTGoPtrImpl<T>>
// (created by oMETA_GOPTR_DEFINE(oCTGoPtrImpl<T>) in one source file), whose
// values are oCTGoPtrImpl<T>.
template <class T> class oCTGoPtr : public oIGoPtr
{
public:
    using TargetType = T;
    using BaseType = oIGoPtr;

    oCTGoPtr() = default;
    oCTGoPtr(const oCTGoPtr&) = default;
    oCTGoPtr& operator=(const oCTGoPtr&) = default;
    ~oCTGoPtr() override = default;

    // The target as the declared class; null when the path named an object
    // of another class (paths come from level data and may name any object).
    T* Get() const { return dynamic_cast<T*>(GetTarget()); }

    static oIMetaClass* GetStaticMetaClass()
    {
        return oCTGoPtrMetaClass<oCTGoPtrImpl<T>>::GetStaticMetaClass();
    }
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey)
    {
        return oCTGoPtrMetaClass<oCTGoPtrImpl<T>>::PushStaticTypeKey(a_rKey);
    }
};

template <class T> class oCTGoPtrImpl : public oIGoPtr
{
public:
    using TargetType = T;
    using BaseType = oIGoPtr;

    // Declared class T, no owner, the default path.
    oCTGoPtrImpl() : oIGoPtr(T::GetStaticMetaClass()) {}
    // Declared class T, that owner, the default path.
    explicit oCTGoPtrImpl(oIGoPtrOwner* a_pOwner)
        : oIGoPtr(T::GetStaticMetaClass(), a_pOwner, oEGoPtrScope::None)
    {
    }
    // The owner part of an owner object (none for null).
    template <class O>
    requires(std::is_base_of_v<oIGoPtrOwner, O> &&
             !std::is_same_v<O, oIGoPtrOwner>) explicit oCTGoPtrImpl(O* a_pOwnerObject)
        : oCTGoPtrImpl(a_pOwnerObject ? static_cast<oIGoPtrOwner*>(a_pOwnerObject) : nullptr)
    {
    }
    // Declared class T, that owner, the path the scope gives.
    oCTGoPtrImpl(oIGoPtrOwner* a_pOwner, oEGoPtrScope a_eScope)
        : oIGoPtr(T::GetStaticMetaClass(), a_pOwner, a_eScope)
    {
    }
    // Declared class, owner and path of the source; unlinked.
    oCTGoPtrImpl(const oCTGoPtrImpl&) = default;
    oCTGoPtrImpl& operator=(const oCTGoPtrImpl&) = default;
    oCTGoPtrImpl& operator=(const oIGoPtr& a_rOther)
    {
        ChangePath(a_rOther);
        return *this;
    }
    ~oCTGoPtrImpl() override = default;

    oFnCopyConstruct GetCopyConstructFunction() const override { return &CopyConstructAt; }

    // As oCTGoPtr::Get: null for an object of another class.
    T* Get() const { return dynamic_cast<T*>(GetTarget()); }

    // In-place forms; nothing for null storage.
    static void CopyConstructAt(void* a_pStorage, const oIGoPtr& a_rSource)
    {
        if (a_pStorage)
            ::new (a_pStorage) oCTGoPtrImpl(static_cast<const oCTGoPtrImpl&>(a_rSource));
    }
    static void ConstructAt(void* a_pStorage, oIGoPtrOwner* a_pOwner)
    {
        if (a_pStorage)
            ::new (a_pStorage) oCTGoPtrImpl(a_pOwner);
    }
    // Forgets the pointer at the storage without telling anyone (Clear) and
    // builds it again for the owner with the default path.
    static void Rebind(oIGoPtr* a_pStorage, oIGoPtrOwner* a_pOwner)
    {
        if (!a_pStorage)
            return;
        a_pStorage->Clear();
        a_pStorage->~oIGoPtr();
        ::new (static_cast<void*>(a_pStorage)) oCTGoPtrImpl(a_pOwner);
    }

    static oIMetaClass* GetStaticMetaClass() { return oCTGoPtrMetaClass<oCTGoPtrImpl>::GetStaticMetaClass(); }
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey)
    {
        return oCTGoPtrMetaClass<oCTGoPtrImpl>::PushStaticTypeKey(a_rKey);
    }
};

// A reflected pointer member: storing a pointer through the attribute
// adopts its path with ChangePath, so a linked member relinks at once and
// an unlinked one only changes its path.
template <class T> class oCTMetaAttribute<oCTGoPtr<T>> : public oIMetaAttribute
{
public:
    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t, std::int32_t) override
    {
        auto* pMember = reinterpret_cast<oIGoPtr*>(static_cast<char*>(a_pObject) + m_uOffset);
        pMember->ChangePath(*static_cast<const oIGoPtr*>(a_rIn.GetValue()));
    }
};

// Adds a reflected pointer-to-T member of C (declared oCTGoPtrImpl<T> or
// oCTGoPtr<T>) at the byte offset, with an empty label and help text. From
// C's member registration.
template <class T, class C>
oCTMetaAttribute<oCTGoPtr<T>>* AddGoPtrAttribute(std::uint32_t a_uId, const oSStringRef& a_rName,
                                                 std::uint32_t a_uOffset)
{
    auto* pAttribute = oMetaNew<oCTMetaAttribute<oCTGoPtr<T>>>();
    oAddAttributeAt(oTMetaClassOf<C>::Get(), pAttribute, a_uId, a_rName, a_uOffset);
    pAttribute->SetValueType(oCTGoPtr<T>::GetStaticMetaClass());
    return pAttribute;
}
