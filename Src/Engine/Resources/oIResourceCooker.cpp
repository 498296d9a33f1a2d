/*
 * Decides which extension a resource's cooked file gets and whether that file is still current,
 * and cooks by plain copying. The extension comes from layered settings, where the first layer
 * that answers ends the search. Freshness rests on file times alone, and any doubt about the
 * source or cooked file counts as out of date. The lookups keep no state between calls, so
 * settings are consulted anew each time.
 */
#include "Engine/Resources/oIResourceCooker.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Common/Files/oSIniFile.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Resources/oSCookContext.h"

#include <string>
#include <string_view>

namespace
{
// Key T of section a_Platform, then of "Default", of one settings chain.
bool oCookerLookup(const oCTVector<oCString>& a_rvFiles, oSStringRef a_Platform, oSStringRef a_Key, oCString& a_rsOut)
{
    // The short circuit makes "Default" a fallback only: it is not consulted once the platform's
    // own section has the key.
    return oFindCookSetting(a_rvFiles, a_Platform, a_Key, a_rsOut)
        || oFindCookSetting(a_rvFiles, oSStringRef("Default"), a_Key, a_rsOut);
}
} // namespace

bool oIResourceCooker::GetCookedExtension(oSStringRef a_Platform, const oCResourceRef& a_rRef,
                                          const oCTVector<oCString>* a_pvSettingsFiles, oCString& a_rsOut) const
{
    // Set before any lookup because the early return and the last lookup, whose result is ignored,
    // both rely on it.
    a_rsOut = oCString(".gen");
    const oSStringRef sType = m_pResourceMetaClass ? oSStringRef(m_pResourceMetaClass->GetNameText()) : oSStringRef();
    // A hit in the caller's settings files skips the platforms file entirely, including its list
    // of always generated references.
    if (!a_pvSettingsFiles || !oCookerLookup(*a_pvSettingsFiles, a_Platform, sType, a_rsOut))
    {
        const oCString sPlatformsPath = oSArchiveManager::GetCookingPlatformsPath();
        if (!oFileExists(sPlatformsPath))
            return true;
        oCTVector<oCString> vPlatforms;
        vPlatforms.Add(sPlatformsPath);
        std::string sGenKey(sType.GetText(), sType.Length());
        sGenKey += "_gen";
        oCString sGenerated;
        if (oFindCookSetting(vPlatforms, a_Platform, oSStringRef(sGenKey), sGenerated) && !sGenerated.IsEmpty())
        {
            std::string sReference(a_rRef.GetCategory().GetText(), a_rRef.GetCategory().Length());
            sReference += '\\';
            sReference.append(a_rRef.GetPath().GetText(), a_rRef.GetPath().Length());
            const std::string_view sList(sGenerated.GetText(), sGenerated.Length());
            // Compares whole list items exactly, without trimming blanks. For "a\x,b\y" the first
            // pass takes 3 characters from 0, the second starts at 4 and, finding no comma, takes
            // the rest and ends the loop.
            for (std::size_t uStart = 0;;)
            {
                const std::size_t uComma = sList.find(',', uStart);
                if (sList.substr(uStart, uComma == std::string_view::npos ? uComma : uComma - uStart) == sReference)
                {
                    a_rsOut = oCString(".gen");
                    return true;
                }
                if (uComma == std::string_view::npos)
                    break;
                uStart = uComma + 1;
            }
        }
        oCookerLookup(vPlatforms, a_Platform, sType, a_rsOut);
    }
    // The dot is tested apart from IsGeneratedName, so an override that accepts more names still
    // cannot make a dotless extension count as generated.
    return a_rsOut.Contains('.') && IsGeneratedName(a_rsOut);
}

bool oIResourceCooker::IsGeneratedName(oSStringRef a_Extension) const
{
    return a_Extension.Equals(oSStringRef(".gen"));
}

bool oIResourceCooker::IsUpToDate(const oCResourceRef&, const oSCookContext& a_rContext) const
{
    if (!a_rContext.m_pEntry || a_rContext.m_pEntry->m_sSourcePath.IsEmpty())
        return false;
    return IsUpToDateWithPaths(a_rContext.m_pEntry->m_sSourcePath, a_rContext.m_sCookedPath,
                               a_rContext.m_vsSettingsFiles);
}

bool oIResourceCooker::IsUpToDateWithPaths(oSStringRef a_Source, oSStringRef a_Cooked,
                                           const oCTVector<oCString>& a_rvSettingsFiles) const
{
    if (!oFileExists(a_Source) || !oFileExists(a_Cooked))
        return false;
    // Last-write times alone: a change of mode or owner changes no content.
    std::int32_t iCooked = 0, iSource = 0;
    if (!oGetFileTime(a_Cooked, &iCooked) || !oGetFileTime(a_Source, &iSource))
        return false;
    // A settings file whose time cannot be read is passed over and does not make the cooked file
    // stale.
    for (std::uint32_t i = 0; i < a_rvSettingsFiles.Count(); ++i)
    {
        std::int32_t iSettings = 0;
        if (oGetFileTime(oSStringRef(a_rvSettingsFiles[i]), &iSettings) && iSettings > iCooked)
            return false;
    }
    // Equal times count as current: source 100 and cooked 100 pass, but a settings file at 101 has
    // already failed the test above.
    return iCooked >= iSource;
}

bool oCCopyResourceCooker::Cook(const oCResourceRef&, oSCookContext& a_rContext)
{
    if (!a_rContext.m_pEntry || !oFileExists(a_rContext.m_pEntry->m_sSourcePath))
        return false;
    return oCopyCookedFile(a_rContext.m_pEntry->m_sSourcePath, a_rContext.m_sCookedPath);
}
