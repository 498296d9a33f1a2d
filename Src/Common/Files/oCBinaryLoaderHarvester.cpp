/*
 * Checks one class of an object's chain against the record at the loader's read position: name, id
 * where the format has one, then version. Each call consumes one record, so calls must follow the
 * stored order. A version that passes is recorded on the loader, and the rename hook is asked only
 * when no id was stored and the names differ.
 */
#include "Common/Files/oCBinaryLoaderHarvester.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

bool oCBinaryLoaderHarvester::HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                                 std::uint32_t a_uMinor)
{
    oSClassRenameContext oContext;
    if (!m_rLoader.SerializeString(&m_sStoredName, "ClassName"))
        return false;
    // Minor 4 and below hold no id word; reading one there would take the major version for the
    // id.
    if (m_rLoader.GetFormatVersion().m_u16Minor >= 5 && !m_rLoader.SerializeUInt32(&oContext.m_uStoredId, nullptr))
        return false;
    if (!m_rLoader.SerializeUInt32(&oContext.m_oStoredVersion.m_uMajor, nullptr) ||
        !m_rLoader.SerializeUInt32(&oContext.m_oStoredVersion.m_uMinor, nullptr))
        return false;

    const bool bIdStored = oContext.m_uStoredId != 0;
    const bool bNameDiffers = !IsSameName(m_sStoredName, a_szName);
    if (!bIdStored && bNameDiffers)
    {
        // Recorded before the hook runs, under the id of the class registered with the stored
        // name.
        if (oIMetaClass* pStored = oFindMetaClassByName(m_sStoredName.c_str()))
            m_rLoader.RecordClassVersion(pStored->GetId(), oContext.m_oStoredVersion);
        oContext.m_sStoredName.Assign(m_sStoredName);
        oContext.m_sCurrentName.AssignCStr(a_szName);
        oContext.m_uCurrentId = a_uId;
        if (!AskFixupClassName(oContext))
            return false;
        if (!IsSameName(oContext.m_sStoredName, a_szName))
            EndCheck();
    }
    // Tests the version left in the context, after any hook call.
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
