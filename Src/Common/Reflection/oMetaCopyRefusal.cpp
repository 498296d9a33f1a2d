#include "Common/Reflection/oMetaCopyRefusal.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCPlainMetaType.h"

#include <cstdio>
#include <typeinfo>

bool oMetaCanCopy(oIMetaType* a_pType)
{
    // Asked on every reflected copy (each result of a reflected call): the
    // kind tells a plain type without a dynamic cast.
    if (a_pType != nullptr && a_pType->GetKind() == oEMetaItemKind::PlainType)
        a_pType = static_cast<oCPlainMetaType*>(a_pType)->GetClass();
    // Only the plain meta class of a reflected class copies through its
    // callback alone; the specialised ones (native values, strings,
    // containers, pointers) copy through their own operation. The type
    // records are compared by address: oCMetaClass has a key function (its
    // destructor, defined in oCMetaClass.cpp), so its record is emitted once
    // and every object of exactly that class points at it. Comparing the
    // records themselves compares their names (a string comparison on every
    // reflected copy, a third of a clamped field write).
    if (a_pType == nullptr || &typeid(*a_pType) != &typeid(oCMetaClass))
        return true;
    return static_cast<const oCMetaClass*>(a_pType)->GetCopyConstructCallback() != nullptr;
}

void oMetaReportCopyRefused(oIMetaType* a_pType)
{
    const char* pName = a_pType != nullptr ? a_pType->GetNameText() : nullptr;
    std::fprintf(stderr, "Reflection: copy refused: values of class %s are never copied; nothing was built\n",
                 pName != nullptr && *pName != '\0' ? pName : "(unnamed)");
    std::fflush(stderr);
}

bool oMetaCheckCopy(oIMetaType* a_pType)
{
    if (oMetaCanCopy(a_pType))
        return true;
    oMetaReportCopyRefused(a_pType);
    return false;
}
