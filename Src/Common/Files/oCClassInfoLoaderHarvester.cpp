#include "Common/Files/oCClassInfoLoaderHarvester.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oSClassRenameContext.h"

#include <cstring>

bool oCClassInfoLoaderHarvester::HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                              std::uint32_t a_uMinor)
{
    if (m_iSkipCount > 0)
    {
        --m_iSkipCount;
        return true;
    }
    if (m_bDone)
        return true;
    const oSClassInfo* pEntry = m_rLoader.FindClassEntry(m_uExpectedId);
    if (!pEntry)
        return false;
    oSStoredVersion oVersion{pEntry->m_uVersionMaj, pEntry->m_uVersionMin};
    const std::size_t uNameLength = std::strlen(a_szName);
    const bool bNameDiffers =
        pEntry->m_sName.Length() != uNameLength || std::memcmp(pEntry->m_sName.GetText(), a_szName, uNameLength) != 0;
    const bool bIdDiffers = pEntry->m_uId != a_uId;
    if (bNameDiffers || bIdDiffers)
    {
        oSClassRenameContext oContext;
        oContext.m_pLoader = &m_rLoader;
        oContext.m_sStoredName.Assign(pEntry->m_sName);
        oContext.m_sCurrentName.AssignCStr(a_szName);
        oContext.m_uStoredId = pEntry->m_uId;
        oContext.m_uCurrentId = a_uId;
        oContext.m_oStoredVersion = oVersion;
        oContext.m_iSkipCount = m_iSkipCount;
        m_bUsedHook = true;
        if (!m_pObject->FixupClassName(oContext))
            return false;
        m_iSkipCount = oContext.m_iSkipCount;
        const bool bNameFixed = bNameDiffers && oContext.m_sStoredName.Length() == uNameLength &&
                                std::memcmp(oContext.m_sStoredName.GetText(), a_szName, uNameLength) == 0;
        const bool bIdFixed = bIdDiffers && oContext.m_uStoredId == a_uId;
        if (!bNameFixed && !bIdFixed)
            m_bDone = true;
        oVersion = oContext.m_oStoredVersion;
    }
    if (!oIsStoredVersionReadable(a_uMajor, a_uMinor, oVersion.m_uMajor, oVersion.m_uMinor))
        return false;
    m_rLoader.RecordClassVersion(a_uId, oVersion);
    m_rLoader.UpdateClassIndex();
    m_uExpectedId = pEntry->m_uParentId;
    return true;
}
