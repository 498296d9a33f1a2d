/*
 * Reconciles the class name stored in a file with the registered one while an object is read. An
 * alias rule rewrites the stored name and id in the shared context, and its resetting form also
 * changes the version and skip count. That form and AcceptStoredClass both end in DeclareClass,
 * which hands the registered version to the loader.
 */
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

bool oSClassAlias::Match(oSClassRenameContext& a_rContext) const
{
    // Both names must fit before anything is written, so a list of rules can be tried in turn on
    // one context.
    if (!m_szStoredName || !m_szCurrentName || !oEqualsText(a_rContext.m_sStoredName, m_szStoredName) ||
        !oEqualsText(a_rContext.m_sCurrentName, m_szCurrentName))
        return false;
    a_rContext.m_sStoredName.AssignCStr(m_szCurrentName);
    oIMetaClass* pClass = oFindMetaClassByName(m_szCurrentName);
    a_rContext.m_uStoredId = pClass ? pClass->GetId() : a_rContext.m_uCurrentId;
    return true;
}

bool oSClassAlias::MatchAndResetVersion(oSClassRenameContext& a_rContext, bool a_bKeepChecking) const
{
    if (!Match(a_rContext))
        return false;
    a_rContext.m_oStoredVersion = {1, 0};
    // Match has already overwritten the context's stored name, so the old name must come from the
    // rule.
    a_rContext.DeclareClass(m_szStoredName);
    if (!a_bKeepChecking)
        ++a_rContext.m_iSkipCount;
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
    // The low 16 bits go first: 0x00030002 is recorded as {2, 3}.
    const std::uint32_t uVersion = pClass->GetVersion();
    m_pLoader->RecordClassVersion(pClass->GetId(), {uVersion & 0xFFFFu, uVersion >> 16});
}
