/*
 * Turns folders on disk into a set of named entries that can be looked up without regard to case.
 * AddFolder records a folder and ScanFolder lists its files, cuts the folder from each path and
 * passes names not yet known to AddEntry, which feeds both a list and an index sorted by hash.
 * FindEntry searches the index, while the other searches walk the list. An on-demand archive puts
 * the scan off until a lookup calls EnsureScanned, so the flags must be set before the first
 * folder is added, as Configure does.
 */
#include "Common/Files/oCArchive.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Hash/oHash.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCArchive, oCArchive::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// A class mark whose meaning belongs to the reflection core; archives carry
// it and register no member.
constexpr oEMetaItemFlag kArchiveClassMark = static_cast<oEMetaItemFlag>(0x10000u);
} // namespace

void oCArchive::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetFlag(kArchiveClassMark, true);
}

// Entries point back at their archive through m_pArchive, so only the base is copied and the
// fields take their defaults.
oCArchive::oCArchive(const oCArchive& a_rSource) : oISerializable(a_rSource) {}

bool oCArchive::Serialize(oISerializer&)
{
    return true;
}

oCArchive& oGetDefaultArchive()
{
    static oCArchive s_oDefault;
    return s_oDefault;
}

oCArchive::~oCArchive()
{
    ClearEntries();
}

namespace
{
std::string_view oArchiveView(const oSStringRef& a_Text)
{
    // The view borrows the text and carries its length, so it must not outlive the string behind
    // the reference.
    return std::string_view(a_Text.GetText(), a_Text.Length());
}

void oArchiveToBackslashes(std::string& a_rs)
{
    for (char& c : a_rs)
        if (c == '/')
            c = '\\';
}
} // namespace

void oCArchive::SetFolder(oSStringRef a_Path)
{
    std::string sPath(oArchiveView(a_Path));
    oArchiveToBackslashes(sPath);
    m_sFolderPath = oSStringRef(sPath);
    // The last component with its trailing backslash: the text after the
    // backslash that precedes the final character's component.
    std::string sFolderName;
    const std::size_t uEnd = sPath.empty() ? 0 : sPath.size() - 1;
    if (uEnd > 0)
    {
        const std::size_t uAt = sPath.rfind('\\', uEnd - 1);
        if (uAt != std::string::npos)
            sFolderName = sPath.substr(uAt + 1);
    }
    m_sFolderName = oSStringRef(sFolderName);
    // The root is joined without a separator, so it has to end with its own.
    std::string sCooked(oArchiveView(oGetResourceRootPath()));
    sCooked += "_Cooking\\";
    sCooked += sFolderName;
    m_sCookedFolder = oSStringRef(sCooked);
}

void oCArchive::AddFolder(oSStringRef a_Path)
{
    m_vsFolders.Add(oCString(a_Path));
    // The folder is recorded even when the scan is put off, because EnsureScanned later works from
    // m_vsFolders.
    if (!m_bOnDemand || m_bScanned)
        ScanFolder(a_Path);
}

void oCArchive::Configure(oSStringRef a_Path, bool a_bWatchUpdates, bool a_bOnDemand)
{
    SetFolder(a_Path);
    m_bOnDemand = a_bOnDemand;
    m_bScanned = !a_bOnDemand;
    m_bWatchUpdates = a_bWatchUpdates;
    AddFolder(a_Path);
}

void oCArchive::SetName(oSStringRef a_Name, bool a_bAtPrefix)
{
    m_sName = a_Name;
    m_bAtPrefix = a_bAtPrefix;
}

void oCArchive::EnsureScanned()
{
    if (!m_bOnDemand || m_bScanned)
        return;
    // Both flags change before the loop because ScanFolder calls FindEntry, which calls
    // EnsureScanned again. That inner call must return at once, or the scan would recurse without
    // end.
    m_bOnDemand = false;
    m_bScanned = true;
    // Scanning never adds folders, so the count is stable.
    for (std::uint32_t i = 0; i < m_vsFolders.Count(); ++i)
        ScanFolder(m_vsFolders[i]);
}

void oCArchive::ScanFolder(oSStringRef a_Folder)
{
    oCTVector<oSFileEntry> vFiles;
    oListFolderFilesRecursive(a_Folder, vFiles, "*", true);
    const std::string_view sFolder = oArchiveView(a_Folder);
    for (const oSFileEntry& rFile : vFiles)
    {
        std::string_view sName = oArchiveView(rFile.Path);
        // The listing builds its paths from the folder as given.
        sName.remove_prefix(std::min(sName.size(), sFolder.size()));
        // The first folder to supply a name keeps it: a file of the same name in a folder scanned
        // later is passed over, so the order of the folders sets their priority.
        if (!FindEntry(oSStringRef(sName)))
            AddEntry(rFile.Path, oSStringRef(sName));
    }
}

std::uint32_t oCArchive::ReadIncludes(oSStringRef a_ArchiveIniPath, oSStringRef a_RootPath)
{
    oSIniFile oIni;
    oIni.Path = a_ArchiveIniPath;
    std::uint32_t uAdded = 0;
    // Each key costs one read of the file; the count is bounded by the keys
    // the file can hold, since reading stops at the first missing one.
    for (std::uint32_t uIndex = 0;; ++uIndex)
    {
        char aKey[32];
        // The longest key is 7 letters, 10 digits and the terminator, 18 bytes in all, so the
        // buffer is never cut.
        std::snprintf(aKey, sizeof aKey, "Include%u", uIndex);
        oCString sValue;
        if (!oIni.GetString("Include", aKey, sValue))
            break;
        std::string sRelative(oArchiveView(sValue));
        oArchiveToBackslashes(sRelative);
        // ScanFolder cuts names by the folder's length, so the folder must include the closing
        // separator, or each name would begin with a backslash.
        if (sRelative.empty() || sRelative.back() != '\\')
            sRelative += '\\';
        oCString sFolder;
        if (!oJoinUnderRoot(a_RootPath, oSStringRef(sRelative), sFolder))
        {
            oResourceWarning("Archive.ini include leaves the resource root, ignored: %s", sRelative.c_str());
            // A refused or absent folder is not counted and does not end the list; the next index
            // is still read.
            continue;
        }
        if (!oFolderExists(sFolder))
            continue;
        AddFolder(sFolder);
        ++uAdded;
    }
    return uAdded;
}

const oCArchive::oCEntryList& oCArchive::GetEntries()
{
    EnsureScanned();
    return m_lEntries.m_oList;
}

oSArchiveEntry* oCArchive::AddEntry(oSStringRef a_SourcePath, oSStringRef a_Name)
{
    // No check for duplicates is made here; ScanFolder makes it beforehand. If a name is added
    // twice, FindEntry returns the older entry and FindEntryByName the newer. The name should use
    // backslashes, since FindEntry converts its argument before comparing.
    oSArchiveEntry* pEntry = m_lEntries.NewNode();
    oPushListNodeFront(m_lEntries.m_oList, pEntry);
    pEntry->m_pArchive = this;
    pEntry->m_sSourcePath = a_SourcePath;
    pEntry->m_sName = a_Name;
    pEntry->m_uNameHash = oStringHashNoCase(a_Name, oHASH_NOCASE);
    // After every pair of lower or equal hash: equal hashes keep their order.
    std::uint32_t uLow = 0, uHigh = m_vHashIndex.Count();
    // With hashes 10, 20, 20, 30 and a new 20, the middle 2 moves uLow to 3, the middle 3 moves
    // uHigh to 3, and the pair goes in at 3.
    while (uLow < uHigh)
    {
        const std::uint32_t uMiddle = uLow + (uHigh - uLow) / 2;
        if (m_vHashIndex[uMiddle].m_uHash <= pEntry->m_uNameHash)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    m_vHashIndex.Insert(uLow, oSHashEntry{pEntry->m_uNameHash, pEntry});
    return pEntry;
}

oSArchiveEntry* oCArchive::FindEntry(oSStringRef a_Name)
{
    EnsureScanned();
    if (a_Name.Contains('/'))
    {
        std::string sName(oArchiveView(a_Name));
        oArchiveToBackslashes(sName);
        // The converted name holds no '/', so this recursion goes one level deep.
        return FindEntry(oSStringRef(sName));
    }
    if (m_vHashIndex.IsEmpty())
        return nullptr;
    const std::uint32_t uHash = oStringHashNoCase(a_Name, oHASH_NOCASE);
    // The first pair of that hash, then every pair of the same hash in turn:
    // different names may share a hash, so the names decide.
    std::uint32_t uLow = 0, uHigh = m_vHashIndex.Count();
    // This search stops at the first equal hash: looking for 20 in 10, 20, 20, 30 ends at 1, and
    // the loop below then tries 1 and 2 and stops at 3.
    while (uLow < uHigh)
    {
        const std::uint32_t uMiddle = uLow + (uHigh - uLow) / 2;
        if (m_vHashIndex[uMiddle].m_uHash < uHash)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    for (std::uint32_t i = uLow; i < m_vHashIndex.Count() && m_vHashIndex[i].m_uHash == uHash; ++i)
        if (m_vHashIndex[i].m_pEntry->m_sName.EqualsNoCase(a_Name))
            return m_vHashIndex[i].m_pEntry;
    return nullptr;
}

oSArchiveEntry* oCArchive::FindEntryByName(oSStringRef a_Name)
{
    // Unlike FindEntry, this compares the name as given, without turning '/' into a backslash.
    for (oSArchiveEntry* pEntry : GetEntries())
        if (pEntry->m_sName.EqualsNoCase(a_Name))
            return pEntry;
    return nullptr;
}

oSArchiveEntry* oCArchive::FindEntryInSubPath(oSStringRef a_Name, oSStringRef a_Prefix)
{
    for (oSArchiveEntry* pEntry : GetEntries())
    {
        const oCString& sName = pEntry->m_sName;
        if (!a_Prefix.IsEmpty() && !sName.StartsWithNoCase(a_Prefix))
            continue;
        if (!sName.EndsWithNoCase(a_Name))
            continue;
        // Icon.png matches Sub\Icon.png, where a backslash precedes position 4, but not
        // Sub\BigIcon.png, where a 'g' precedes position 7.
        const int iAt = sName.IndexOfNoCase(a_Name);
        if (iAt > 0 && sName[iAt - 1] != '\\' && sName[iAt - 1] != '/')
            continue;
        // The file system is asked last, only for entries whose name already fits.
        if (pEntry->m_sSourcePath.IsEmpty() || !oFileExists(pEntry->m_sSourcePath))
            continue;
        return pEntry;
    }
    return nullptr;
}

void oCArchive::ClearEntries()
{
    // Entry pointers handed out earlier become invalid here. The scan flags stay as they are, so a
    // scanned archive is not scanned again by the next lookup.
    while (m_lEntries.m_oList.GetCount() != 0)
        m_lEntries.DeleteNode(oPopListNodeFront(m_lEntries.m_oList));
    m_vHashIndex.Clear();
}

void oCArchive::GetGeneratedPath(oSStringRef a_Name, oSStringRef a_CookingFolderName, oCString& a_sOut) const
{
    std::string sPath(oArchiveView(oGetResourceRootPath()));
    sPath += oArchiveView(a_CookingFolderName);
    sPath += '\\';
    sPath += oArchiveView(m_sFolderName);
    std::string sName(oArchiveView(a_Name));
    // The first backslash stays a folder separator and the later ones are flattened: Sub\Deep\A#1
    // ends up as Sub\Deep!A_1.
    const std::size_t uFirst = sName.find('\\');
    if (uFirst != std::string::npos)
        for (std::size_t i = uFirst + 1; i < sName.size(); ++i)
            if (sName[i] == '\\')
                sName[i] = '!';
    sPath += sName;
    for (char& c : sPath)
        if (c == '#')
            c = '_';
    a_sOut = oSStringRef(sPath);
}
