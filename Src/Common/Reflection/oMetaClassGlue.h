#pragma once

#include "Kernel/Text/oSStringRef.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCNullClass.h"
#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaValueOps.h"
#include "Common/Reflection/oSMetaTypeKey.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

// The per-class reflection glue. A reflected class C declares it in its body
// with oMETA_CLASS_DECLARE(C) and defines it in one source file with one of
// the oMETA_CLASS_DEFINE macros, which give C:
//   GetStaticTypeName      the literal descriptor of C's name
//   GetStaticMetaClass     C's meta class; oMetaClassNotCreated() until the
//                          creation hook (7000) has run
//   CreateStaticMetaClass  find-or-create; queued at static initialisation
//   InitStaticMetaClass    fills a new meta class
//   PushStaticTypeKey      appends C's class id to a type key
//   GetRegisterMembersFunction  C's own public static
//                          RegisterMembers(oCMetaClass*), or null when C
//                          declares none (an inherited one counts as none,
//                          so a base's members are never registered twice)
// plus the queue entry that puts CreateStaticMetaClass on the creation queue,
// in definition order. Each definition instantiates only a few small function
// templates of C; the protocol itself is compiled once, in the library.
//
// Polymorphic classes also override GetMetaClass and GetClassId
// (oMETA_CLASS_VIRTUALS) where their root declares them.

// How a class is built through its meta class.
enum class oEMetaClassForm
{
    Concrete, // real construct and copy (never-run where C cannot do them)
    Abstract, // Abstract flag; construct and copy never run
    Kind,     // an oCKindMetaClass: abstract family base without members
};

// Everything the shared protocol needs to know of one class; one constant
// record per class.
struct oSMetaClassDesc
{
    const oSStringRef& (*m_pfnTypeName)();
    std::uint32_t m_uClassId;
    std::uint32_t m_uSize;
    std::uint32_t m_uAlign;
    oFnMetaConstruct m_pfnConstruct;
    oFnMetaCopyConstruct m_pfnCopyConstruct;
    oFnMetaDestroy m_pfnDestroy;
    oFnMetaDynamicType m_pfnDynamicType;
    oFnRegisterMembers m_pfnRegisterMembers;
    oFnCreateMetaClass m_pfnCreateBase;   // null for a root class
    oIMetaClass* (*m_pfnGetBase)();       // null for a root class
    oEMetaClassForm m_eForm;
    oEMetaRoute m_eRoute;
};

// The creation protocol: find the class by its one-component key (and store
// it), or allocate its meta class, store it at once, run the base's creation
// (the null class's for a root), then InitStaticMetaClass.
void oCreateStaticMetaClass(const oSMetaClassDesc& a_rDesc, std::uintptr_t& a_ruStaticMetaClass);
// Size, alignment and value operations; name, flags (Native cleared,
// Abstract per form), id and registration; base link; dynamic-type callback.
void oInitStaticMetaClass(const oSMetaClassDesc& a_rDesc, oIMetaClass* a_pClass);

// The queue entry of one class: its construction queues the creation
// callback.
struct oSMetaClassQueue
{
    explicit oSMetaClassQueue(oFnCreateMetaClass a_pfnCreate) { oQueueMetaClassCreation(a_pfnCreate); }
};

// Whether an object whose meta class is a_pObjectClass is a C.
template<class C>
bool oIsMetaKindOf(oIMetaClass* a_pObjectClass)
{
    return a_pObjectClass && a_pObjectClass->IsKindOf(C::GetStaticMetaClass());
}

// --- Details of the macros --------------------------------------------------

template<class C>
concept oCHasOwnRegisterMembers = requires { &C::RegisterMembers; };

template<class C>
void oMetaRegisterMembersThunk(oIMetaClass* a_pClass)
{
    C::RegisterMembers(static_cast<oCMetaClass*>(a_pClass));
}

template<class C, class B>
oFnRegisterMembers oMetaRegisterMembersOf()
{
    if constexpr (oCHasOwnRegisterMembers<C>)
    {
        if constexpr (!std::is_same_v<B, oCNullClass> && oCHasOwnRegisterMembers<B>)
        {
            if (&C::RegisterMembers == &B::RegisterMembers)
                return nullptr;
        }
        return &oMetaRegisterMembersThunk<C>;
    }
    else
    {
        return nullptr;
    }
}

template<class B>
struct oTMetaBaseGlue
{
    static constexpr oFnCreateMetaClass Create = &B::CreateStaticMetaClass;
    static constexpr oIMetaClass* (*Get)() = &B::GetStaticMetaClass;
};

template<>
struct oTMetaBaseGlue<oCNullClass>
{
    static constexpr oFnCreateMetaClass Create = nullptr;
    static constexpr oIMetaClass* (*Get)() = nullptr;
};

template<class C, oEMetaClassForm Form>
constexpr oFnMetaConstruct oMetaConstructOf()
{
    if constexpr (Form == oEMetaClassForm::Concrete)
        return &oMetaConstruct<C>;
    else
        return &oMetaNeverRunConstruct;
}

template<class C, oEMetaClassForm Form>
constexpr oFnMetaCopyConstruct oMetaCopyConstructOf()
{
    if constexpr (Form == oEMetaClassForm::Concrete)
        return &oMetaCopyConstruct<C>;
    else
        return &oMetaNeverRunCopyConstruct;
}

template<class C, oEMetaRoute Route>
constexpr oFnMetaDynamicType oMetaDynamicTypeOf()
{
    if constexpr (Route == oEMetaRoute::Static)
        return &oMetaDynamicTypeStatic<C>;
    else if constexpr (Route == oEMetaRoute::Virtual)
        return &oMetaDynamicTypeVirtual<C>;
    else
        return nullptr;
}

#define oMETA_CONCAT_INNER(A, B) A##B
#define oMETA_CONCAT(A, B) oMETA_CONCAT_INNER(A, B)

// A namespace-scope name that no other use of the glue macros gives in this
// translation unit. Several source files may be compiled as one (unity
// builds), so __LINE__ alone repeats; __COUNTER__ counts across all of them.
#define oMETA_UNIQUE_NAME(PREFIX) oMETA_CONCAT(PREFIX, __COUNTER__)

// In the body of class C (leaves the access at public).
#define oMETA_CLASS_DECLARE(C)                                                                                         \
public:                                                                                                                \
    static const std::uint32_t StaticClassId;                                                                          \
    static const oSStringRef& GetStaticTypeName();                                                                     \
    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }            \
    static void CreateStaticMetaClass();                                                                               \
    static void InitStaticMetaClass(oIMetaClass* a_pClass);                                                            \
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey);                                                      \
    static oFnRegisterMembers GetRegisterMembersFunction();                                                            \
    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0)

// In the body of a glue record that keeps the statics of a type which cannot
// carry them (oMETA_ENUM_DECLARE, oMETA_EXTERNAL_DECLARE); its key is the
// class id alone. The DEFINE macro gives StaticClassId and
// CreateStaticMetaClass.
#define oMETA_GLUE_RECORD_STATICS()                                                                                    \
    static const std::uint32_t StaticClassId;                                                                          \
    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }            \
    static void CreateStaticMetaClass();                                                                               \
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey) { return a_rKey.Push(StaticClassId, false); }        \
    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0)

// In the body of a polymorphic class whose root declares virtual
// GetMetaClass() const and GetClassId() const.
#define oMETA_CLASS_VIRTUALS()                                                                                         \
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }                                       \
    std::uint32_t GetClassId() const override { return StaticClassId; }

// In one source file. C: the class; ID: its fixed class identifier; BASE: its
// reflected base, or oCNullClass for a root; FORM: oEMetaClassForm; ROUTE:
// oEMetaRoute.
#define oMETA_CLASS_DEFINE(C, ID, BASE, FORM, ROUTE)                                                                   \
    oMETA_CLASS_DEFINE_NUMBERED(C, ID, BASE, FORM, ROUTE, __COUNTER__)

// oMETA_CLASS_DEFINE with N, a number unique in the translation unit, naming
// the description function its two static hooks share.
#define oMETA_CLASS_DEFINE_NUMBERED(C, ID, BASE, FORM, ROUTE, N)                                                       \
    const std::uint32_t C::StaticClassId = (ID);                                                                       \
    const oSStringRef& C::GetStaticTypeName()                                                                          \
    {                                                                                                                  \
        static const oSStringRef s_oName(#C);                                                                          \
        return s_oName;                                                                                                \
    }                                                                                                                  \
    std::uint8_t C::PushStaticTypeKey(oSMetaTypeKey& a_rKey) { return a_rKey.Push((ID), false); }                    \
    oFnRegisterMembers C::GetRegisterMembersFunction() { return oMetaRegisterMembersOf<C, BASE>(); }                   \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassDesc& oMETA_CONCAT(oMetaDescOf_, N)()                                                             \
    {                                                                                                                  \
        static const oSMetaClassDesc s_oDesc = {                                                                       \
            &C::GetStaticTypeName,                                                                                     \
            (ID),                                                                                                      \
            (FORM) == oEMetaClassForm::Kind ? 0u : static_cast<std::uint32_t>(sizeof(C)),                              \
            (FORM) == oEMetaClassForm::Kind ? 0u : static_cast<std::uint32_t>(alignof(C)),                             \
            oMetaConstructOf<C, (FORM)>(),                                                                             \
            oMetaCopyConstructOf<C, (FORM)>(),                                                                         \
            oMetaDestroyOf<C>(),                                                                                       \
            oMetaDynamicTypeOf<C, (ROUTE)>(),                                                                          \
            C::GetRegisterMembersFunction(),                                                                           \
            oTMetaBaseGlue<BASE>::Create,                                                                              \
            oTMetaBaseGlue<BASE>::Get,                                                                                 \
            (FORM),                                                                                                    \
            (ROUTE)};                                                                                                  \
        return s_oDesc;                                                                                                \
    }                                                                                                                  \
    }                                                                                                                  \
    void C::CreateStaticMetaClass() { oCreateStaticMetaClass(oMETA_CONCAT(oMetaDescOf_, N)(), s_uStaticMetaClass); }   \
    void C::InitStaticMetaClass(oIMetaClass* a_pClass) { oInitStaticMetaClass(oMETA_CONCAT(oMetaDescOf_, N)(), a_pClass); } \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueue oMETA_CONCAT(oMetaQueueEntryOf_, N)(&C::CreateStaticMetaClass);                        \
    }

// The usual forms.
#define oMETA_CLASS_DEFINE_CONCRETE(C, ID, BASE, ROUTE) oMETA_CLASS_DEFINE(C, ID, BASE, oEMetaClassForm::Concrete, ROUTE)
#define oMETA_CLASS_DEFINE_ABSTRACT(C, ID, BASE, ROUTE) oMETA_CLASS_DEFINE(C, ID, BASE, oEMetaClassForm::Abstract, ROUTE)
#define oMETA_CLASS_DEFINE_KIND(C, ID, BASE, ROUTE) oMETA_CLASS_DEFINE(C, ID, BASE, oEMetaClassForm::Kind, ROUTE)
