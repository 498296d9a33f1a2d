#include "Common/Files/oSClassRenameContext.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <cstring>

namespace
{
bool oEqualsText(const oCTString<char>& a_rString, const char* a_szText)
{
    const std::size_t uLength = a_szText ? std::strlen(a_szText) : 0;
    return a_rString.Length() == uLength && std::memcmp(a_rString.GetText(), a_szText, uLength) == 0;
}
} // namespace

bool oSClassRenameContext::RenameStoredClass(const char* a_szOld, const char* a_szNew)
{
    if (!a_szOld || !a_szNew || !oEqualsText(m_sStoredName, a_szOld) || !oEqualsText(m_sCurrentName, a_szNew))
        return false;
    m_sStoredName.AssignCStr(a_szNew);
    oIMetaClass* pClass = oFindMetaClassByName(a_szNew);
    m_uStoredId = pClass ? pClass->GetId() : m_uCurrentId;
    return true;
}

bool oSClassRenameContext::ReplaceStoredClass(const char* a_szOld, const char* a_szNew, bool a_bKeepChecking)
{
    if (!RenameStoredClass(a_szOld, a_szNew))
        return false;
    m_oStoredVersion = {1, 0};
    DeclareClass(a_szOld);
    if (!a_bKeepChecking)
        ++m_iSkipCount;
    return true;
}

bool oSClassRenameContext::AcceptStoredClass(const char* a_szName)
{
    if (!a_szName || !oEqualsText(m_sStoredName, a_szName))
        return false;
    DeclareClass(a_szName);
    return true;
}

void oSClassRenameContext::DeclareClass(const char* a_szName)
{
    oIMetaClass* pClass = a_szName ? oFindMetaClassByName(a_szName) : nullptr;
    if (!pClass || !m_pLoader || m_pLoader->FindClassEntry(pClass->GetId()))
        return;
    const std::uint32_t uVersion = pClass->GetVersion();
    m_pLoader->RecordClassVersion(pClass->GetId(), {uVersion & 0xFFFFu, uVersion >> 16});
}
