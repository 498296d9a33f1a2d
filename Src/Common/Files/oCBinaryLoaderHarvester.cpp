#include "Common/Files/oCBinaryLoaderHarvester.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oSClassRenameContext.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <cstring>

bool oCBinaryLoaderHarvester::HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                           std::uint32_t a_uMinor)
{
    if (m_iSkipCount > 0)
    {
        --m_iSkipCount;
        return true;
    }
    if (m_bDone)
        return true;

    oSClassRenameContext oContext;
    if (!m_rLoader.SerializeString(&m_sStoredName, "ClassName"))
        return false;
    if (m_rLoader.GetFormatVersion().m_u16Minor >= 5 && !m_rLoader.SerializeUInt32(&oContext.m_uStoredId, nullptr))
        return false;
    if (!m_rLoader.SerializeUInt32(&oContext.m_oStoredVersion.m_uMajor, nullptr) ||
        !m_rLoader.SerializeUInt32(&oContext.m_oStoredVersion.m_uMinor, nullptr))
        return false;

    const std::size_t uNameLength = std::strlen(a_szName);
    const bool bIdStored = oContext.m_uStoredId != 0;
    const bool bNameDiffers = m_sStoredName.Length() != uNameLength ||
                              std::memcmp(m_sStoredName.GetText(), a_szName, uNameLength) != 0;
    if (!bIdStored && bNameDiffers)
    {
        if (oIMetaClass* pStored = oFindMetaClassByName(m_sStoredName.c_str()))
            m_rLoader.RecordClassVersion(pStored->GetId(), oContext.m_oStoredVersion);
        oContext.m_pLoader = &m_rLoader;
        oContext.m_sStoredName.Assign(m_sStoredName);
        oContext.m_sCurrentName.AssignCStr(a_szName);
        oContext.m_uCurrentId = a_uId;
        oContext.m_iSkipCount = m_iSkipCount;
        if (!m_pObject->FixupClassName(oContext))
            return false;
        m_iSkipCount = oContext.m_iSkipCount;
        if (oContext.m_sStoredName.Length() != uNameLength ||
            std::memcmp(oContext.m_sStoredName.GetText(), a_szName, uNameLength) != 0)
            m_bDone = true;
    }
    if (!oIsStoredVersionReadable(a_uMajor, a_uMinor, oContext.m_oStoredVersion.m_uMajor,
                                  oContext.m_oStoredVersion.m_uMinor))
        return false;
    if (bIdStored)
        m_rLoader.RecordClassVersion(oContext.m_uStoredId, oContext.m_oStoredVersion);
    else if (!bNameDiffers)
        // Files without ids name the class itself: its Serialize asks for
        // its stored version by its own id.
        m_rLoader.RecordClassVersion(a_uId, oContext.m_oStoredVersion);
    return true;
}
