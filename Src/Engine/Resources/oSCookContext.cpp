/*
 * Works out which files belong to one cook and reads settings from them. Prepare derives the
 * cooked path and temporary folder from the archive entry and the cooking folder name, then has
 * oGetCookSettingsFiles collect the existing ini files, most specific first. oFindCookSetting
 * takes the first match in that list, so the order in which files are appended is the order of
 * precedence. Folder paths are compared through oCookFolderKey, while files are opened with their
 * original case.
 */
#include "Engine/Resources/oSCookContext.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Common/Files/oSIniFile.h"

#include <string>
#include <string_view>

const oCString g_sEditorSettingsSuffix("Editor");
oFnLevelMergeMeshStep oLevelMergeMeshStep = nullptr;

namespace
{
std::string_view oCookView(oSStringRef a_Text)
{
    // The view borrows the caller's text, so it must not outlive that string.
    return std::string_view(a_Text.GetText(), a_Text.Length());
}

// Backslashes only, lower case: how folder paths are compared here (data
// paths were authored on a case-insensitive file system).
std::string oCookFolderKey(std::string_view a_sPath)
{
    std::string s(a_sPath);
    for (char& c : s)
    {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    // The closing separator makes a prefix test match whole folder names: "c:\data\" is not a
    // prefix of "c:\database\".
    if (!s.empty() && s.back() != '\\')
        s += '\\';
    return s;
}

void oCookAddIfExists(oCTVector<oCString>& a_rvOut, const std::string& a_sPath)
{
    oAppendIfFileExists(a_rvOut, oSStringRef(a_sPath));
}

void oCookAddSuffixFiles(const oSArchiveEntry& a_rEntry, std::string_view a_sSuffix, oCTVector<oCString>& a_rvOut)
{
    std::string sSource(oCookView(a_rEntry.m_sSourcePath));
    for (char& c : sSource)
        if (c == '/')
            c = '\\';
    // The source keeps its extension: "a\b.fbx" gives "a\b.fbx_Editor.ini", or "a\b.fbx.ini" for
    // the empty suffix.
    oCookAddIfExists(a_rvOut, sSource + (a_sSuffix.empty() ? "" : "_") + std::string(a_sSuffix) + ".ini");
    const std::string sFileName = "oImport" + std::string(a_sSuffix) + ".ini";
    const std::string sRoot(oCookView(oGetResourceRootPath()));
    const std::string sRootKey = oCookFolderKey(sRoot);
    std::string sFolder = sSource.substr(0, sSource.rfind('\\') + 1);
    // Each step drops one component, so the walk ends; it stops below the
    // root, whose file is added last.
    while (!sFolder.empty())
    {
        const std::string sKey = oCookFolderKey(sFolder);
        // A folder equal to the root stops here too, otherwise its file would be listed twice.
        // Past this test sFolder has at least two characters, which the size() - 2 below relies
        // on.
        if (sRoot.empty() || sKey.size() <= sRootKey.size() || sKey.compare(0, sRootKey.size(), sRootKey) != 0)
            break;
        oCookAddIfExists(a_rvOut, sFolder + sFileName);
        bool bArchiveFolder = false;
        if (a_rEntry.m_pArchive)
            for (const oCString& rFolder : a_rEntry.m_pArchive->m_vsFolders)
                bArchiveFolder = bArchiveFolder || oCookFolderKey(oCookView(rFolder)) == sKey;
        if (bArchiveFolder)
            break;
        // Starts before the trailing separator: "c:\r\a\" becomes "c:\r\".
        const std::size_t uParent = sFolder.rfind('\\', sFolder.size() - 2);
        if (uParent == std::string::npos)
            break;
        sFolder.resize(uParent + 1);
    }
    if (!sRoot.empty())
        oCookAddIfExists(a_rvOut, sRoot + (sRoot.back() == '\\' || sRoot.back() == '/' ? "" : "\\") + sFileName);
}
} // namespace

void oGetCookSettingsFiles(const oSArchiveEntry& a_rEntry, oCTVector<oCString>& a_rvOut)
{
    if (a_rEntry.m_sSourcePath.IsEmpty())
        return;
    // The whole editor walk comes first, so an "oImportEditor.ini" in the root outranks a plain
    // ini beside the source.
    oCookAddSuffixFiles(a_rEntry, oCookView(g_sEditorSettingsSuffix), a_rvOut);
    oCookAddSuffixFiles(a_rEntry, std::string_view(), a_rvOut);
}

bool oFindCookSetting(const oCTVector<oCString>& a_rvFiles, oSStringRef a_Section, oSStringRef a_Key, oCString& a_rsOut)
{
    const std::string sKey(oCookView(a_Key));
    const std::string_view sSections = oCookView(a_Section);
    // Files are the outer loop: with section "A|B", a value under B in the first file wins over
    // one under A in the second.
    for (const oCString& rFile : a_rvFiles)
    {
        oSIniFile oIni;
        oIni.Path = rFile;
        for (std::size_t uStart = 0;;)
        {
            const std::size_t uBar = sSections.find('|', uStart);
            const std::string sSection(sSections.substr(uStart, uBar == std::string_view::npos ? uBar : uBar - uStart));
            oCString sValue;
            if (oIni.GetString(sSection.c_str(), sKey.c_str(), sValue))
            {
                a_rsOut = sValue;
                return true;
            }
            if (uBar == std::string_view::npos)
                break;
            uStart = uBar + 1;
        }
    }
    return false;
}

// Uses m_sCookingFolderName as it stands, so set another name before the call. A null entry leaves
// the cooked path and settings list empty but still yields a temporary folder.
void oSCookContext::Prepare(oSArchiveEntry* a_pEntry, const oIMetaClass* a_pClass)
{
    m_pEntry = a_pEntry;
    m_sCookedPath.Reset();
    m_vsSettingsFiles.Clear();
    if (a_pEntry)
        a_pEntry->GetCookedPath(a_pClass, oSStringRef(".gen"), m_sCookingFolderName, m_sCookedPath);
    std::string sName(oCookView(m_sCookingFolderName));
    // Searches from the start after each removal, because erasing can join a new match: "...\.\"
    // becomes "..\", which is erased in turn.
    for (std::size_t u; (u = sName.find("..\\")) != std::string::npos;)
        sName.erase(u, 3);
    std::erase(sName, '\\');
    std::string sTemp(oCookView(oGetResourceRootPath()));
    sTemp += "_Temp\\" + sName + "\\";
    m_sTempFolder = oSStringRef(sTemp);
    if (a_pEntry)
        oGetCookSettingsFiles(*a_pEntry, m_vsSettingsFiles);
}

oCString oSCookContext::GetTempFilePath(oSStringRef a_Suffix, oSStringRef a_Extension) const
{
    if (!oFolderExists(m_sTempFolder))
        oCreateFolderRecursive(m_sTempFolder, false);
    std::string sName;
    if (m_pEntry && m_pEntry->m_pArchive)
        sName += oCookView(m_pEntry->m_pArchive->m_sName);
    sName += '_';
    if (m_pEntry)
        sName += oCookView(m_pEntry->m_sName);
    sName += '_';
    sName += oCookView(a_Suffix);
    // Archive "Ui", entry "Menus\A" and suffix "x" give "Ui_Menus_A_x". The extension is appended
    // later and is not altered.
    for (char& c : sName)
        if (c == '\\' || c == '/')
            c = '_';
    std::string sPath(oCookView(m_sTempFolder));
    sPath += sName;
    sPath += oCookView(a_Extension);
    return oCString(oSStringRef(sPath));
}

bool oCopyCookedFile(oSStringRef a_Source, oSStringRef a_Destination)
{
    if (!oFileExists(a_Source))
        return false;
    if (oFileExists(a_Destination) && oIsReadOnly(a_Destination) && !oClearReadOnly(a_Destination))
        return false;
    if (!oCopyFile(true, a_Source, a_Destination))
        return false;
    // A failed touch returns false although the new contents are already in place.
    return oTouchFile(a_Destination);
}
