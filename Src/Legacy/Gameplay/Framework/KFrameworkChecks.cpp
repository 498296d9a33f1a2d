/*
 * Turns a failed framework check into one line of text that names the object by class word and
 * index, prints it to stderr and keeps it as the thread's last error. KReportMissingRef words the
 * message and hands it to KFrameworkReport, which looks the index up through the loading manager.
 */
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"

#include <cstdio>

namespace
{
thread_local std::string s_sFrameworkLastError;

// The object's index among the loaded level's objects of its class; -1 when
// it is not one of them.
long FrameworkObjectIndex(const IKBaseClass* a_pObject)
{
    const CKLoadingManager* pLoader =
        KFindInPages<const CKLoadingManager>(&CKYellowPages::GetCurrentLoadingManager);
    if (!pLoader)
        pLoader = KFindInPages<const CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    const int iCategory = a_pObject->GetClassCategory(), iClassId = a_pObject->GetClassId();
    if (!pLoader || iCategory < 0 || iClassId < 0)
        return -1;
    const CKLoadingManager::oSClassRecord* pClass = pLoader->FindClass(std::uint32_t(iCategory), std::uint32_t(iClassId));
    if (!pClass || !pClass->m_bHasObjects)
        return -1;
    // A class with a mode set is searched over its whole capacity, another over its level count,
    // where 0 still means one slot.
    const std::uint32_t uEnd = pClass->m_uMode ? pClass->m_uCapacity : pClass->m_uLevelCount ? pClass->m_uLevelCount : 1;
    for (std::uint32_t i = 0; i < uEnd; ++i)
        if (pClass->At(i) == a_pObject)
            return long(i);
    return -1;
}
} // namespace

const std::string& KFrameworkLastError()
{
    return s_sFrameworkLastError;
}

void KFrameworkReport(const IKBaseClass* a_pOwner, const char* a_pWhat)
{
    char acText[160];
    // snprintf cuts the text at 159 characters, so a long a_pWhat loses its end.
    std::snprintf(acText, sizeof(acText), "legacy object %u #%ld: %s", unsigned(a_pOwner->GetClassWord()),
                  FrameworkObjectIndex(a_pOwner), a_pWhat);
    s_sFrameworkLastError = acText;
    std::fprintf(stderr, "%s\n", acText);
}

bool KReportMissingRef(const IKBaseClass* a_pOwner, const char* a_pFieldName)
{
    const std::string sWhat = std::string(a_pFieldName) + " names no object";
    KFrameworkReport(a_pOwner, sWhat.c_str());
    return false;
}
