#include "Common/Files/oCLoaderHarvester.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oSClassRenameContext.h"

#include <cstring>

bool oCLoaderHarvester::HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                     std::uint32_t a_uMinor)
{
    if (m_iSkipCount > 0)
    {
        --m_iSkipCount;
        return true;
    }
    if (m_bDone)
        return true;
    return HarvestStoredClass(a_szName, a_uId, a_uMajor, a_uMinor);
}

bool oCLoaderHarvester::AskFixupClassName(oSClassRenameContext& a_rContext)
{
    a_rContext.m_pLoader = &m_rLoader;
    a_rContext.m_iSkipCount = m_iSkipCount;
    if (!m_pObject->FixupClassName(a_rContext))
        return false;
    m_iSkipCount = a_rContext.m_iSkipCount;
    return true;
}

bool oCLoaderHarvester::IsSameName(const oCTString<char>& a_rStored, const char* a_szName)
{
    const std::size_t uLength = std::strlen(a_szName);
    return a_rStored.Length() == uLength && std::memcmp(a_rStored.GetText(), a_szName, uLength) == 0;
}
