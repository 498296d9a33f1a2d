#include "Common/Reflection/oMetaCopyRefusal.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCPlainMetaType.h"

#include <cstdio>
#include <typeinfo>

bool oMetaCanCopy(oIMetaType* a_pType)
{
    if (auto* pPlain = dynamic_cast<oCPlainMetaType*>(a_pType))
        a_pType = pPlain->GetClass();
    // Only the plain meta class of a reflected class copies through its
    // callback alone; the specialised ones (native values, strings,
    // containers, pointers) copy through their own operation.
    if (a_pType == nullptr || typeid(*a_pType) != typeid(oCMetaClass))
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
