#pragma once

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTIndexedMetaProperty.h"
#include "Common/Reflection/oCTMetaAttribute.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oCTMetaProperty.h"
#include "Common/Reflection/oCTNativeArrayMetaAttribute.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oSMetaRegistrationContext.h"

#include <cstddef>

// The statements of a class's member registration (its RegisterMembers,
// run by hook 4000 once every meta class exists). Each declaration creates
// the member, gives it its identifier (0: an automatic one when the class
// adds it), its name (the key object files store it under) and the
// registration's current category, adds it to the meta class of C, which
// owns it from then on, and returns it so the registration can go on to set
// its label, flags, constraints and unit. Members keep declaration order.

// The byte offset of MEMBER inside an instance of C, as registrations pass
// it. Reflected classes are rarely standard-layout (strings, virtual
// functions); the compiler lays out their members at fixed offsets all the
// same, so the warning about it is silenced here only.
#define oMETA_OFFSETOF(C, MEMBER)                                                                                      \
    ([]() -> std::uint32_t {                                                                                           \
        _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") return               \
            static_cast<std::uint32_t>(offsetof(C, MEMBER));                                                           \
        _Pragma("GCC diagnostic pop")                                                                                  \
    }())

// Opens a category: every member declared after it copies the text, until
// another category is opened or the class's registration ends. Resets the
// subcategory.
void oOpenMetaCategory(const oSStringRef& a_rCategory);

// One step of a registration: the identifier, then SetName.
void oInitMember(oIMetaMember* a_pMember, std::uint32_t a_uId, const oSStringRef& a_rName);
// oInitMember, then the category from a_rCategory when it is not empty and
// the subcategory from the registration context.
void oInitMemberWithCategory(oIMetaMember* a_pMember, std::uint32_t a_uId, const oSStringRef& a_rName,
                             const oSStringRef& a_rCategory);

// The shared steps of the declarations below: identifier, name, the open
// category (when there is one) and the subcategory, then the offset
// (attributes), then the class adds the member.
void oAddAttributeAt(oIMetaClass* a_pClass, oIMetaAttribute* a_pAttribute, std::uint32_t a_uId,
                     const oSStringRef& a_rName, std::uint32_t a_uOffset);
void oRegisterProperty(oIMetaClass* a_pClass, oIMetaProperty* a_pProperty, std::uint32_t a_uId,
                       const oSStringRef& a_rName);
// Argument names are given in call order; a_uNameCount may be below the
// argument count (the others keep empty names) or above it (ignored).
void oRegisterMetaMethod(oIMetaClass* a_pClass, oIMetaMethod* a_pMethod, std::uint32_t a_uId,
                         const oSStringRef& a_rName, const oSStringRef* a_pArgumentNames, std::uint32_t a_uNameCount);

// An attribute of value type T at byte offset a_uOffset of C.
template<class T, class C>
oCTMetaAttribute<T>* oCreateMetaAttribute(std::uint32_t a_uId, const oSStringRef& a_rName, std::uint32_t a_uOffset)
{
    oCTMetaAttribute<T>* pAttribute = oMetaNew<oCTMetaAttribute<T>>();
    oAddAttributeAt(oTMetaClassOf<C>::Get(), pAttribute, a_uId, a_rName, a_uOffset);
    pAttribute->SetValueType(oGetValueMetaType<T>());
    return pAttribute;
}

// An attribute over a fixed array of a_uCount T values starting at
// a_uOffset.
template<class T, class C>
oCTNativeArrayMetaAttribute<T>* oCreateNativeArrayMetaAttribute(std::uint32_t a_uId, const oSStringRef& a_rName,
                                                                std::uint32_t a_uOffset, std::uint32_t a_uCount = 3)
{
    oCTNativeArrayMetaAttribute<T>* pAttribute = oMetaNew<oCTNativeArrayMetaAttribute<T>>(a_uCount);
    oAddAttributeAt(oTMetaClassOf<C>::Get(), pAttribute, a_uId, a_rName, a_uOffset);
    pAttribute->SetValueType(oGetValueMetaType<T>());
    return pAttribute;
}

// A property of C named after its accessors, "Getter/Setter".
template<class C, class Getter, class Setter>
oCTMetaProperty<C, Getter, Setter>* oCreateMetaProperty(std::uint32_t a_uId, const oSStringRef& a_rName,
                                                        Getter a_pfnGetter, Setter a_pfnSetter)
{
    auto* pProperty = oMetaNew<oCTMetaProperty<C, Getter, Setter>>(a_pfnGetter, a_pfnSetter);
    oRegisterProperty(oTMetaClassOf<C>::Get(), pProperty, a_uId, a_rName);
    return pProperty;
}

// A read-only property of C, named after its getter.
template<class C, class Getter>
oCTMetaProperty<C, Getter, oFnNullSetter>* oCreateMetaProperty(std::uint32_t a_uId, const oSStringRef& a_rName,
                                                               Getter a_pfnGetter)
{
    return oCreateMetaProperty<C, Getter, oFnNullSetter>(a_uId, a_rName, a_pfnGetter, nullptr);
}

// A property of C over a_uCount elements reached by index.
template<class C, class Getter, class Setter>
oCTIndexedMetaProperty<C, Getter, Setter>* oCreateIndexedMetaProperty(std::uint32_t a_uId, const oSStringRef& a_rName,
                                                                      std::uint32_t a_uCount, Getter a_pfnGetter,
                                                                      Setter a_pfnSetter)
{
    auto* pProperty = oMetaNew<oCTIndexedMetaProperty<C, Getter, Setter>>(a_uCount, a_pfnGetter, a_pfnSetter);
    oRegisterProperty(oTMetaClassOf<C>::Get(), pProperty, a_uId, a_rName);
    return pProperty;
}

// A method of C (written const for a constant member function) with result
// R and arguments A1 to A4, and its argument names in call order.
template<class C, class R, class A1 = void, class A2 = void, class A3 = void, class A4 = void, class... Names>
oCTMetaMethod<C, R, A1, A2, A3, A4>* oCreateMetaMethod(std::uint32_t a_uId, const oSStringRef& a_rName,
                                                      typename oCTMetaMethod<C, R, A1, A2, A3, A4>::Pointer a_pfnMethod,
                                                      const Names&... a_rArgumentNames)
{
    auto* pMethod = oMetaNew<oCTMetaMethod<C, R, A1, A2, A3, A4>>(a_pfnMethod);
    const oSStringRef aNames[sizeof...(Names) + 1] = {oSStringRef(a_rArgumentNames)..., oSStringRef()};
    oRegisterMetaMethod(oTMetaClassOf<std::remove_const_t<C>>::Get(), pMethod, a_uId, a_rName, aNames,
                        static_cast<std::uint32_t>(sizeof...(Names)));
    return pMethod;
}

// A new constraint built from a_Args, appended to the field's constraints.
template<class TConstraint, class... Args>
TConstraint* oAddMetaConstraint(oIMetaField* a_pField, const Args&... a_Args)
{
    TConstraint* pConstraint = oMetaNew<TConstraint>(a_Args...);
    a_pField->AddConstraint(pConstraint);
    return pConstraint;
}
