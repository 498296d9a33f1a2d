#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaRegistry.h"

class oIMetaClass;

// The edition restriction of a game-object class, kept in a user-data record
// of kind 13246: an empty text means unrestricted (as does a class without
// the record).
class oCGameObjectEdition
{
public:
    oCGameObjectEdition() = default;
    explicit oCGameObjectEdition(const oSStringRef& a_rEdition) : m_sEdition(a_rEdition) {}

    oCTString<char> m_sEdition;
};

// The restriction of classes that only the engine itself may place:
// "Internal", except in a development run, where it is the empty text so
// that such classes are listed like any other.
const oCGameObjectEdition& oGetInternalGameObjectEdition();

// Whether editor class listings show the class: not Abstract, not Hidden, and
// no edition record of its own with a non-empty text.
bool oIsMetaClassListed(oIMetaClass* a_pClass);
// oForEachDerivedMetaClass restricted to the listed classes.
std::uint32_t oForEachListedDerivedMetaClass(oIMetaClass* a_pBase, oFnForEachMetaClass a_pfn, void* a_pUser);
