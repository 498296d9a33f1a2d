#pragma once

#include "Kernel/Text/oSStringRef.h"
#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <cstdint>
#include <span>

// The reflection glue of an enumeration. Enumerations are declared by their
// owners' headers without reflection, so the glue lives beside them rather
// than in them:
//   oMETA_ENUM_DECLARE(E)   in a header: the glue record oTMetaEnumGlue<E>
//                           and the meta-class route oTMetaClassOf<E>
//   oMETA_ENUM_DEFINE(E, ID, REGISTER)
//                           in one source file: the creation callback and
//                           its queue entry
// REGISTER (oFnRegisterMembers) runs at member registration (hook 4000): it
// names and labels the enumeration and adds its enumerators, in value order
// as the enumeration declares them. Before that the meta class exists, with
// size and alignment 4, but has no name.

template<class E>
struct oTMetaEnumGlue;

// Everything the enum creation needs of one enumeration.
struct oSMetaEnumDesc
{
    std::uint32_t m_uClassId;
    oFnRegisterMembers m_pfnRegisterMembers;
};

// The creation protocol: the first registered class with the identifier is
// stored in the static pointer; otherwise a new enum meta class with size
// and alignment 4 is registered with the registration function, then stored.
void oCreateEnumMetaClass(const oSMetaEnumDesc& a_rDesc, std::uintptr_t& a_ruStaticMetaClass);

// The registration of a table-form enumeration: enumerator i (0 to
// a_uCount - 1) gets the identifier a_uFirstId + i, the value i, the name
// a_pfnName(i) and the label a_pfnLabel(i) (either accessor may be null:
// then the other's text serves for both).
void oAddMetaEnumTable(oCEnumMetaClass* a_pEnum, std::uint32_t a_uFirstId, std::uint32_t a_uCount,
                       oSStringRef (*a_pfnName)(std::uint32_t), oSStringRef (*a_pfnLabel)(std::uint32_t));
// The whole registration of a table-form enumeration whose enumerator names
// are also their labels: the enumeration's name and label, then enumerator i
// with the identifier a_uFirstId + i, the value i and the name a_aNames[i]
// (texts of static storage).
void oRegisterMetaEnumNames(oIMetaClass* a_pClass, const char* a_szName, const char* a_szLabel,
                            std::uint32_t a_uFirstId, std::span<const char* const> a_aNames);

#define oMETA_ENUM_DECLARE(E)                                                                                          \
    template<>                                                                                                         \
    struct oTMetaEnumGlue<E>                                                                                           \
    {                                                                                                                  \
        oMETA_GLUE_RECORD_STATICS();                                                                                   \
    };                                                                                                                 \
    template<>                                                                                                         \
    struct oTMetaClassOf<E> : oTMetaClassRoute<oTMetaEnumGlue<E>>                                                      \
    {                                                                                                                  \
    }

#define oMETA_ENUM_DEFINE(E, ID, REGISTER)                                                                             \
    const std::uint32_t oTMetaEnumGlue<E>::StaticClassId = (ID);                                                       \
    void oTMetaEnumGlue<E>::CreateStaticMetaClass()                                                                    \
    {                                                                                                                  \
        static const oSMetaEnumDesc s_oDesc = {(ID), (REGISTER)};                                                      \
        oCreateEnumMetaClass(s_oDesc, s_uStaticMetaClass);                                                             \
    }                                                                                                                  \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueue oMETA_UNIQUE_NAME(oMetaEnumQueueEntryOf_)(&oTMetaEnumGlue<E>::CreateStaticMetaClass);  \
    }
