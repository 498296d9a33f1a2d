/*
 * Checks one class of an object against the loader's class table. m_uExpectedId names the entry to
 * compare and moves to that entry's parent after each success, so successive calls climb the
 * stored chain.
 */
#include "Common/Files/oCClassInfoLoaderHarvester.h"

#include "Common/Files/oSClassRenameContext.h"

bool oCClassInfoLoaderHarvester::HarvestStoredClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                                                    std::uint32_t a_uMinor)
{
    const oSClassInfo* pEntry = m_rLoader.FindClassEntry(m_uExpectedId);
    // No entry under the expected id, as when the stored chain has run out, fails the check.
    if (!pEntry)
        return false;
    oSStoredVersion oVersion{pEntry->m_uVersionMaj, pEntry->m_uVersionMin};
    const bool bNameDiffers = !IsSameName(pEntry->m_sName, a_szName);
    const bool bIdDiffers = pEntry->m_uId != a_uId;
    if (bNameDiffers || bIdDiffers)
    {
        oSClassRenameContext oContext;
        oContext.m_sStoredName.Assign(pEntry->m_sName);
        oContext.m_sCurrentName.AssignCStr(a_szName);
        oContext.m_uStoredId = pEntry->m_uId;
        oContext.m_uCurrentId = a_uId;
        oContext.m_oStoredVersion = oVersion;
        // Set before asking, so it holds even when the hook refuses.
        m_bUsedHook = true;
        if (!AskFixupClassName(oContext))
            return false;
        const bool bNameFixed = bNameDiffers && IsSameName(oContext.m_sStoredName, a_szName);
        const bool bIdFixed = bIdDiffers && oContext.m_uStoredId == a_uId;
        // One repaired mismatch is enough: if both differ and the hook corrects just the id, the
        // check goes on.
        if (!bNameFixed && !bIdFixed)
            EndCheck();
        oVersion = oContext.m_oStoredVersion;
    }
    if (!oIsStoredVersionReadable(a_uMajor, a_uMinor, oVersion.m_uMajor, oVersion.m_uMinor))
        return false;
    // Filed under the current id, even where the stored id differs.
    m_rLoader.RecordClassVersion(a_uId, oVersion);
    m_rLoader.UpdateClassIndex();
    m_uExpectedId = pEntry->m_uParentId;
    return true;
}
