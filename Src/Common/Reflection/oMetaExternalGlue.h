#pragma once

#include "Kernel/Text/oSStringRef.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// The reflection glue of a class that cannot carry it in its body: the
// kernel and math value types, which are built before reflection and know
// nothing of it. The glue lives in a record of its own:
//   oMETA_EXTERNAL_DECLARE(C)   in a header: the record oTMetaExternalGlue<C>
//                               (the statics oMETA_CLASS_DECLARE gives a
//                               class) and the route oTMetaClassOf<C>
//   oMETA_EXTERNAL_DEFINE(C, ID, BASE, FORM, ROUTE, LABEL, REGISTER, CONSTRUCT)
//                               in one source file
// BASE is the base's glue record (oTMetaExternalGlue<B>) or oCNullClass;
// LABEL the class label set when the meta class is created ("" for none);
// REGISTER the member registration (oFnRegisterMembers, or nullptr);
// CONSTRUCT the construct operation (oFnMetaConstruct; nullptr for
// oMetaConstruct<C>, the class's default constructor). Copy and destroy are
// the class's own copy constructor and destructor. The virtual route of a
// class without GetMetaClass asks the instance's GetClassId and looks the
// class up by identifier.

template<class C>
struct oTMetaExternalGlue;

// The route of polymorphic kernel classes: the registered class whose
// identifier the instance's GetClassId gives, else C's own meta class.
template<class C>
oIMetaClass* oMetaDynamicTypeByClassId(const void* a_pObject)
{
    if (oIMetaClass* pClass = oFindMetaClassById(static_cast<const C*>(a_pObject)->GetClassId()))
        return pClass;
    return oTMetaExternalGlue<C>::GetStaticMetaClass();
}

// Creation of an external class: the shared protocol, then the label.
void oCreateExternalMetaClass(const oSMetaClassDesc& a_rDesc, const oSStringRef& a_rLabel,
                              std::uintptr_t& a_ruStaticMetaClass);

template<class C, oEMetaRoute Route>
constexpr oFnMetaDynamicType oMetaExternalDynamicTypeOf()
{
    if constexpr (Route == oEMetaRoute::Static)
        return &oMetaDynamicTypeStatic<oTMetaExternalGlue<C>>;
    else if constexpr (Route == oEMetaRoute::Virtual)
        return &oMetaDynamicTypeByClassId<C>;
    else
        return nullptr;
}

#define oMETA_EXTERNAL_DECLARE(C)                                                                                      \
    template<>                                                                                                         \
    struct oTMetaExternalGlue<C>                                                                                       \
    {                                                                                                                  \
        oMETA_GLUE_RECORD_STATICS();                                                                                   \
        static const oSStringRef& GetStaticTypeName();                                                                 \
    };                                                                                                                 \
    template<>                                                                                                         \
    struct oTMetaClassOf<C> : oTMetaClassRoute<oTMetaExternalGlue<C>>                                                  \
    {                                                                                                                  \
    }

#define oMETA_EXTERNAL_DEFINE(C, ID, BASE, FORM, ROUTE, LABEL, REGISTER, CONSTRUCT)                                    \
    const std::uint32_t oTMetaExternalGlue<C>::StaticClassId = (ID);                                                   \
    const oSStringRef& oTMetaExternalGlue<C>::GetStaticTypeName()                                                      \
    {                                                                                                                  \
        static const oSStringRef s_oName(#C);                                                                          \
        return s_oName;                                                                                                \
    }                                                                                                                  \
    void oTMetaExternalGlue<C>::CreateStaticMetaClass()                                                                \
    {                                                                                                                  \
        static const oFnMetaConstruct s_pfnConstruct = (CONSTRUCT);                                                    \
        static const oSMetaClassDesc s_oDesc = {                                                                       \
            &oTMetaExternalGlue<C>::GetStaticTypeName,                                                                 \
            (ID),                                                                                                      \
            static_cast<std::uint32_t>(sizeof(C)),                                                                     \
            static_cast<std::uint32_t>(alignof(C)),                                                                    \
            s_pfnConstruct ? s_pfnConstruct : oMetaConstructOf<C, (FORM)>(),                                           \
            oMetaCopyConstructOf<C, (FORM)>(),                                                                         \
            oMetaDestroyOf<C>(),                                                                                       \
            oMetaExternalDynamicTypeOf<C, (ROUTE)>(),                                                                  \
            (REGISTER),                                                                                                \
            oTMetaBaseGlue<BASE>::Create,                                                                              \
            oTMetaBaseGlue<BASE>::Get,                                                                                 \
            (FORM),                                                                                                    \
            (ROUTE)};                                                                                                  \
        oCreateExternalMetaClass(s_oDesc, oSStringRef(LABEL), s_uStaticMetaClass);                                     \
    }                                                                                                                  \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueue oMETA_UNIQUE_NAME(oMetaExternalQueueEntryOf_)(&oTMetaExternalGlue<C>::CreateStaticMetaClass); \
    }
