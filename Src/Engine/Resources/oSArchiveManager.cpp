/*
 * Finds the resource root folder and fills the list of archives that resource lookups search.
 * Start-up runs in a fixed order: the root and the override pairs are set, then the cooking mode
 * is chosen, then archives are loaded, either from the cache file or from the source folders, the
 * cooked folder or both. Loading source folders also links overriding archives to their bases.
 * Searches walk that shared list, newest archive first, and FindArchive can follow the links to
 * the archive on top. Shutdown drops the archives, the default archive's entries and the root
 * path.
 */
#include "Engine/Resources/oSArchiveManager.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace
{
std::string_view oManagerView(const oSStringRef& a_Text)
{
    return std::string_view(a_Text.GetText(), a_Text.Length());
}

// "%d" of the key, a_iDefault when the accessor is empty, the key missing or
// the value not a number.
int oManagerReadInt(const oSIniFile& a_rIni, const char* a_pSection, const char* a_pKey, int a_iDefault)
{
    int iValue = a_iDefault;
    return a_rIni.GetInt(a_pSection, a_pKey, &iValue) ? iValue : a_iDefault;
}

// The longest cache line: 1023 characters, a carriage return and a line feed.
constexpr int kCacheLineCapacity = 1026;

enum class oECacheLine
{
    Text,  // a line was read (maybe empty)
    End,   // the end of the file
    Overlong
};

oECacheLine oReadCacheLine(FILE** a_ppFile, std::string& a_rsOut)
{
    char aBuffer[kCacheLineCapacity];
    bool bAtEof = false;
    if (!oReadFileLine(a_ppFile, aBuffer, sizeof aBuffer, &bAtEof))
        return bAtEof ? oECacheLine::End : oECacheLine::Overlong;
    a_rsOut.assign(aBuffer);
    while (!a_rsOut.empty() && (a_rsOut.back() == '\n' || a_rsOut.back() == '\r'))
        a_rsOut.pop_back();
    // The buffer leaves room for a two-character line end, so 1024 characters followed by a lone
    // line feed still fit (1025 plus the terminator); this check turns them down.
    if (a_rsOut.size() > 1023)
        return oECacheLine::Overlong;
    return oECacheLine::Text;
}
} // namespace

// The empty test comes first so that reading the first character is valid. Names starting with
// '_', such as "_Cooking", are refused.
bool oIsArchiveCategory(oSStringRef a_Category)
{
    return !a_Category.IsEmpty() && !a_Category.Equals(oSStringRef(oSArchiveManager::DefaultArchiveName))
        && a_Category[0] != '_';
}

oSArchiveManager& oSArchiveManager::Get()
{
    static oSArchiveManager s_oManager;
    return s_oManager;
}

// --- Start-up --------------------------------------------------------------------------

oCString oSArchiveManager::FindRoot(oSStringRef a_ExeFolder, oSStringRef a_WorkFolder, oSStringRef a_RootFolderName)
{
    const std::string sName(oManagerView(a_RootFolderName));
    const std::string sExe(oManagerView(a_ExeFolder));
    // Tried in order: beside the executable, in the working folder, then two, three and four
    // levels above the executable. The parts are joined as they are, so both folders must end with
    // a separator: "C:\Game\Bin\x64\" with "Data\" reaches "C:\Game\Data\" at the third try.
    const std::string asCandidates[] = {sExe + sName, std::string(oManagerView(a_WorkFolder)) + sName,
                                        sExe + "..\\..\\" + sName, sExe + "..\\..\\..\\" + sName,
                                        sExe + "..\\..\\..\\..\\" + sName};
    oCString sPath;
    for (const std::string& sCandidate : asCandidates)
    {
        std::string s = sCandidate;
        for (char& c : s)
            if (c == '/')
                c = '\\';
        oToSystemPath(oSStringRef(s), sPath);
        // Paths are later built by appending straight to the root, which needs the trailing
        // backslash.
        if (!sPath.EndsWithChar('\\'))
            sPath.AppendChar('\\');
        // When no candidate exists, the last one, four levels up, is returned; LoadArchives tests
        // the folder again before it reads.
        if (oFolderExists(sPath))
            break;
    }
    return sPath;
}

void oSArchiveManager::Init(oSStringRef a_RootFolderName, const oSCommandLine& a_rCommandLine)
{
    std::string sExe;
    if (!oPlatformGetExecutableFolder(sExe))
        sExe.clear();
    std::string sWork;
    std::error_code oError;
    // The error_code form reports a failure instead of throwing; the executable folder then serves
    // as working folder too.
    const std::filesystem::path oCurrent = std::filesystem::current_path(oError);
    if (oError)
        sWork = sExe;
    else
        sWork = oPlatformToEnginePath(oCurrent.string()) + "\\";
    InitWithFolders(oSStringRef(sExe), oSStringRef(sWork), a_RootFolderName, a_rCommandLine);
}

void oSArchiveManager::InitFromCommandLine(const oSCommandLine& a_rCommandLine)
{
    std::string sName = DefaultRootFolderName;
    if (const char* pName = a_rCommandLine.GetValue("-ord="))
    {
        sName = pName;
        // A name given without a separator gets one: "-ord=Data" looks for "Data\".
        if (sName.empty() || (sName.back() != '\\' && sName.back() != '/'))
            sName += '\\';
    }
    Init(oSStringRef(sName), a_rCommandLine);
}

void oSArchiveManager::InitWithFolders(oSStringRef a_ExeFolder, oSStringRef a_WorkFolder,
                                       oSStringRef a_RootFolderName, const oSCommandLine& a_rCommandLine)
{
    oGetResourceRootPath() = FindRoot(a_ExeFolder, a_WorkFolder, a_RootFolderName);
    // ChooseCookingMode can turn this flag on but never off, so it has to start from false here.
    m_bUseCookEntries = false;
    m_bUseResourceCache = false;
    m_bLoadSourceFolders = true;
    GetDefaultArchive().SetName(oSStringRef(DefaultArchiveName), false);
    // Must come before loading: LoadSourceFolders attaches new archives to the pairs recorded
    // here.
    AddOverrides(a_rCommandLine);
}

void oSArchiveManager::AddOverrides(const oSCommandLine& a_rCommandLine)
{
    oCTVector<oCString> vRests;
    a_rCommandLine.GetValues("-override@", vRests);
    for (const oCString& sRest : vRests)
    {
        const std::string_view sText = oManagerView(sRest);
        // Splits at the first '@': "-override@Mod@Base" leaves "Mod@Base", which makes Mod the
        // archive on top and Base the one it overrides. A rest with no '@' or with an empty side
        // is skipped.
        const std::size_t uAt = sText.find('@');
        if (uAt == std::string_view::npos || uAt == 0 || uAt + 1 == sText.size())
            continue;
        oSArchiveOverride* pOverride = m_vOverrides.Add(oSArchiveOverride());
        pOverride->m_sFirstName = oSStringRef(sText.substr(0, uAt));
        pOverride->m_sSecondName = oSStringRef(sText.substr(uAt + 1));
    }
}

void oSArchiveManager::ChooseCookingMode(oSStringRef a_EngineSettingsPath, const oSCommandLine& a_rCommandLine)
{
    oSIniFile oIni;
    oIni.Path = a_EngineSettingsPath;
    // The cache is on when the key is missing; "-usecache" turns it on over a 0 in the file, and
    // "-usenocache" beats both.
    const bool bCacheWanted =
        oManagerReadInt(oIni, "Debug", "UseRscCache", 1) != 0 || a_rCommandLine.HasArg("-usecache");
    m_bUseResourceCache = bCacheWanted && !a_rCommandLine.HasArg("-usenocache");
    if (m_bUseResourceCache)
        return;
    const bool bLoadCooking = oManagerReadInt(oIni, "Resource", "LoadCooking", 1) != 0;
    // The switches outrank the setting, and "-UseCookEntries" wins when both are given. With
    // neither, LoadCooking decides and counts as 1 when missing.
    if (a_rCommandLine.HasArg("-UseCookEntries"))
        m_bUseCookEntries = true;
    else if (!a_rCommandLine.HasArg("-UseNoCookEntries") && bLoadCooking)
        m_bUseCookEntries = true;
    m_bLoadSourceFolders = !a_rCommandLine.HasArg("-DoNotLoadNotCooked");
}

void oSArchiveManager::InitCooking(oSStringRef a_EngineSettingsPath, const oSCommandLine& a_rCommandLine)
{
    // LoadArchives branches on the flags chosen here, and the root path must already have been set
    // by one of the Init methods.
    ChooseCookingMode(a_EngineSettingsPath, a_rCommandLine);
    LoadArchives(GetRootPath());
}

void oSArchiveManager::Shutdown()
{
    // The default archive is not in the list Clear empties, so its entries are dropped separately.
    GetDefaultArchive().ClearEntries();
    oGetResourceRootPath().Reset();
    Clear();
}

// --- Loading -----------------------------------------------------------------------------

bool oSArchiveManager::LoadArchives(oSStringRef a_RootPath)
{
    if (!oFolderExists(a_RootPath))
        return false;
    // The cache replaces both folder scans. The record count is not passed on: the answer is true
    // once the root folder exists.
    if (m_bUseResourceCache)
    {
        ReadResourceCache(a_RootPath);
        return true;
    }
    bool bLoaded = false;
    if (m_bLoadSourceFolders)
        bLoaded = LoadSourceFolders(a_RootPath);
    // The call stands left of || so that it runs even when source folders were loaded. It comes
    // second so that cooked files join the archives and entries already there.
    if (m_bUseCookEntries)
        bLoaded = LoadCookEntries() || bLoaded;
    return bLoaded;
}

bool oSArchiveManager::LoadSourceFolders(oSStringRef a_RootPath)
{
    oCTVector<oSFileEntry> vFolders;
    oListFolders(a_RootPath, vFolders);
    bool bConfigured = false;
    for (const oSFileEntry& rFolder : vFolders)
    {
        const std::string_view sListed = oManagerView(rFolder.Name);
        // Compares the first eight characters, so "_Cooking" and also a folder such as
        // "_CookingOld" are left out.
        if (sListed.substr(0, 8) == "_Cooking")
            continue;
        const bool bAtPrefix = !sListed.empty() && sListed.front() == '@';
        const oSStringRef sName(sListed.substr(bAtPrefix ? 1 : 0));
        // Overrides are not followed: the folder belongs to the archive of that name, not to the
        // one on top of it.
        oCArchive* pArchive = FindArchive(sName, false);
        if (!pArchive)
        {
            pArchive = CreateArchive(sName, bAtPrefix);
            AttachToOverride(pArchive);
        }
        // A folder X and a folder @X both name archive X: the first listed wins.
        if (!pArchive->m_vsFolders.IsEmpty())
            continue;
        std::string sIni(oManagerView(a_RootPath));
        sIni += sListed;
        sIni += "\\Archive.ini";
        const bool bHasIni = oFileExists(oSStringRef(sIni));
        int iWatchUpdates = 1, iOnDemand = 1;
        if (bHasIni)
        {
            oSIniFile oIni;
            oIni.Path = oSStringRef(sIni);
            iWatchUpdates = oManagerReadInt(oIni, "Updates", "WatchUpdates", 1);
            iOnDemand = oManagerReadInt(oIni, "Updates", "LoadOnDemand", 1);
        }
        pArchive->Configure(rFolder.Path, iWatchUpdates != 0, iOnDemand != 0);
        bConfigured = true;
        if (bHasIni)
            pArchive->ReadIncludes(oSStringRef(sIni), a_RootPath);
        // Run after each configured folder because either side of a pair may appear first; pairs
        // already linked are skipped.
        LinkOverrides();
    }
    return bConfigured;
}

void oSArchiveManager::AttachToOverride(oCArchive* a_pArchive)
{
    for (oSArchiveOverride& rOverride : m_vOverrides)
    {
        // The second side is tested first, and the search stops at the first pair that names the
        // archive, so a call fills one slot at most.
        const bool bSecond = rOverride.m_sSecondName.EqualsNoCase(a_pArchive->m_sName);
        if (!bSecond && !rOverride.m_sFirstName.EqualsNoCase(a_pArchive->m_sName))
            continue;
        (bSecond ? rOverride.m_pSecondArchive : rOverride.m_pFirstArchive) = a_pArchive;
        return;
    }
}

void oSArchiveManager::LinkOverrides()
{
    for (oSArchiveOverride& rOverride : m_vOverrides)
    {
        oCArchive* pFirst = rOverride.m_pFirstArchive;
        oCArchive* pSecond = rOverride.m_pSecondArchive;
        if (!pFirst || !pSecond || pFirst->m_pBaseArchive == pSecond)
            continue;
        // A link that closes a loop (-override@A@A, or A over B and B over A)
        // would make every lookup that follows overrides run forever.
        bool bLoop = pFirst == pSecond;
        std::uint32_t uSteps = 0;
        // Climbs from the first archive through those above it; meeting the second means the new
        // link would close a ring. With B already over A, a pair putting A over B starts at A,
        // steps to B and is refused.
        for (oCArchive* p = pFirst->m_pOverridingArchive; p && !bLoop && uSteps <= m_lArchives.GetCount();
             p = p->m_pOverridingArchive, ++uSteps)
            bLoop = p == pSecond;
        if (bLoop)
        {
            oResourceWarning("Override of %s by %s would loop, ignored", pSecond->m_sName.GetText(),
                             pFirst->m_sName.GetText());
            continue;
        }
        // The links are kept in both directions: FindArchive climbs by the overriding pointer, and
        // the base pointer marks the pair as done.
        pFirst->m_pBaseArchive = pSecond;
        pSecond->m_pOverridingArchive = pFirst;
    }
}

bool oSArchiveManager::LoadCookEntries()
{
    std::string sCooking(oManagerView(GetRootPath()));
    sCooking += "_Cooking\\";
    if (!oFolderExists(oSStringRef(sCooking)))
        return false;
    oCTVector<oSFileEntry> vFolders;
    oListFolders(oSStringRef(sCooking), vFolders);
    bool bAdded = false;
    for (const oSFileEntry& rFolder : vFolders)
    {
        const std::string_view sListed = oManagerView(rFolder.Name);
        const bool bAtPrefix = !sListed.empty() && sListed.front() == '@';
        const oSStringRef sName(sListed.substr(bAtPrefix ? 1 : 0));
        oCArchive* pArchive = FindArchive(sName, false);
        if (!pArchive)
        {
            pArchive = CreateArchive(sName, bAtPrefix);
            // The folder is set to where the archive's sources would lie: directly under the root,
            // with the '@' kept, not under "_Cooking".
            std::string sFolder(oManagerView(GetRootPath()));
            sFolder += sListed;
            sFolder += '\\';
            pArchive->SetFolder(oSStringRef(sFolder));
        }
        oCTVector<oSFileEntry> vFiles;
        oListFolderFilesRecursive(rFolder.Path, vFiles, "*", true);
        const std::string_view sFolderPath = oManagerView(rFolder.Path);
        for (const oSFileEntry& rFile : vFiles)
        {
            std::string sFile(oManagerView(rFile.Path));
            // Cuts the folder path out of the full path to leave a name relative to the archive.
            // The empty check matters because an empty text is found everywhere and erasing it
            // would never end.
            for (std::size_t uAt = sFile.find(sFolderPath); uAt != std::string::npos && !sFolderPath.empty();
                 uAt = sFile.find(sFolderPath, uAt))
                sFile.erase(uAt, sFolderPath.size());
            oCString sEntry{oSStringRef(sFile)};
            StripGeneratedName(sEntry);
            // A ',' stands for a folder separator; the name is looked up in
            // its final form so a file cooked under both spellings is added once.
            std::string sFinal(oManagerView(sEntry));
            for (char& c : sFinal)
                if (c == ',')
                    c = '\\';
            // An entry that a source folder already supplied is kept as it is and does not count
            // as added.
            if (pArchive->FindEntry(oSStringRef(sFinal)))
                continue;
            pArchive->AddEntry(oSStringRef(), oSStringRef(sFinal));
            bAdded = true;
        }
    }
    return bAdded;
}

// Reads records of three non-empty lines: archive name, entry name and cooked file path below
// "_Cooking". Reading stops at an empty line, an overlong line or the end of the file, and records
// read before that are kept. The result counts accepted records, repeated entries included; 0 also
// stands for a file that cannot be opened.
std::uint32_t oSArchiveManager::ReadResourceCache(oSStringRef a_RootPath)
{
    std::string sPath(oManagerView(a_RootPath));
    sPath += ResourceCacheFileName;
    FILE* pFile = nullptr;
    if (!oOpenFileHandle(&pFile, sPath.c_str(), oSFileOpenMode(oEFileCreation::Existing, oEFileAccess::Read, false)))
    {
        oResourceWarning("The resource cache %s cannot be read", sPath.c_str());
        return 0;
    }
    std::uint32_t uRecords = 0, uLine = 0;
    std::string asLines[3];
    for (;;)
    {
        bool bStop = false;
        for (int i = 0; i < 3 && !bStop; ++i)
        {
            ++uLine;
            const oECacheLine eLine = oReadCacheLine(&pFile, asLines[i]);
            if (eLine == oECacheLine::Overlong)
            {
                oResourceWarning("%s line %u is longer than 1023 characters; the rest is not read", sPath.c_str(),
                                 uLine);
                bStop = true;
            }
            else if (eLine == oECacheLine::End || asLines[i].empty())
            {
                // The file ends at its end or at an empty first line; a record
                // cut short is an incomplete file.
                if (i != 0)
                    oResourceWarning("%s ends inside a record at line %u; the rest is not read", sPath.c_str(),
                                     uLine);
                bStop = true;
            }
        }
        if (bStop)
            break;
        const std::string& sArchive = asLines[0];
        // Entry names are kept with backslashes, the form lookups search for.
        std::string sName = asLines[1];
        for (char& c : sName)
            if (c == '/')
                c = '\\';
        const std::string& sCooked = asLines[2];
        // The cooked path tells whether the archive's folder carries the '@': archive "Tex" with
        // "@Tex\Rock.otex" gives folder "@Tex\" and cooked path "_Cooking\@Tex\Rock.otex". The
        // line is not empty here, so front() is valid.
        const bool bAtPrefix = sCooked.front() == '@';
        std::string sFolderRelative = (bAtPrefix ? "@" : "") + sArchive + "\\";
        std::string sCookedRelative = "_Cooking\\" + sCooked;
        oCString sFolder, sCookedPath, sEntryPath;
        // Names must stay inside the root: an archive name is one folder, an
        // entry name stays under its archive's folder.
        if (sArchive.find_first_of("\\/") != std::string::npos
            || !oJoinUnderRoot(a_RootPath, oSStringRef(sFolderRelative), sFolder)
            || !oJoinUnderRoot(a_RootPath, oSStringRef(sCookedRelative), sCookedPath)
            || !oJoinUnderRoot(sFolder, oSStringRef(sName), sEntryPath)
            || !sFolder.StartsWith(oSStringRef(oManagerView(a_RootPath))) || sFolder.Length() <= a_RootPath.Length())
        {
            oResourceWarning("%s record at line %u leaves the resource root, ignored", sPath.c_str(), uLine - 2);
            continue;
        }
        oCArchive* pArchive = FindArchive(oSStringRef(sArchive), false);
        if (!pArchive)
        {
            pArchive = CreateArchive(oSStringRef(sArchive), bAtPrefix);
            std::string sArchiveFolder(oManagerView(a_RootPath));
            sArchiveFolder += sFolderRelative;
            pArchive->SetFolder(oSStringRef(sArchiveFolder));
            // Listed, never scanned: on-demand and scanned both stay false.
            pArchive->m_vsFolders.Add(oCString(oSStringRef(sArchiveFolder)));
        }
        // The first record of an entry wins; a repeat leaves its cooked path unchanged.
        if (!pArchive->FindEntry(oSStringRef(sName)))
        {
            oSArchiveEntry* pEntry = pArchive->AddEntry(oSStringRef(), oSStringRef(sName));
            std::string sRecorded(oManagerView(a_RootPath));
            sRecorded += sCookedRelative;
            pEntry->m_sCookedPath = oSStringRef(sRecorded);
        }
        ++uRecords;
    }
    std::fclose(pFile);
    return uRecords;
}

// --- Archives ------------------------------------------------------------------------------

oCArchive* oSArchiveManager::FindArchive(oSStringRef a_Name, bool a_bFollowOverrides) const
{
    // The default archive lives outside the list and is returned before any override is
    // considered.
    if (a_Name.Equals(oSStringRef(DefaultArchiveName)))
        return &GetDefaultArchive();
    oCArchive* pFound = nullptr;
    // New archives are put at the front, so if two share a name the newest one is found; case is
    // ignored.
    for (oCArchive* p = m_lArchives.GetFirst(); p; p = m_lArchives.GetNext(p))
        if (p->m_sName.EqualsNoCase(a_Name))
        {
            pFound = p;
            break;
        }
    // Links never loop (LinkOverrides refuses loops); the walk is bounded all
    // the same, since archive fields are public.
    for (std::uint32_t uSteps = 0; a_bFollowOverrides && pFound && pFound->m_pOverridingArchive
                                   && uSteps <= m_lArchives.GetCount();
         ++uSteps)
        pFound = pFound->m_pOverridingArchive;
    return pFound;
}

oCArchive& oSArchiveManager::GetDefaultArchive() const
{
    return oGetDefaultArchive();
}

oCArchive* oSArchiveManager::CreateArchive()
{
    return m_lArchives.InsertFront();
}

oCArchive* oSArchiveManager::CreateArchive(oSStringRef a_Name, bool a_bAtPrefix)
{
    oCArchive* pArchive = m_lArchives.InsertFront();
    pArchive->SetName(a_Name, a_bAtPrefix);
    return pArchive;
}

void oSArchiveManager::RemoveArchive(oCArchive* a_pArchive)
{
    // Pointers to the archive are cleared before it is removed, or the override pairs and linked
    // archives would keep dangling ones. The pair's names stay, so a later archive of the same
    // name can be attached again.
    for (oSArchiveOverride& rOverride : m_vOverrides)
    {
        if (rOverride.m_pFirstArchive == a_pArchive)
            rOverride.m_pFirstArchive = nullptr;
        if (rOverride.m_pSecondArchive == a_pArchive)
            rOverride.m_pSecondArchive = nullptr;
    }
    for (oCArchive* p = m_lArchives.GetFirst(); p; p = m_lArchives.GetNext(p))
    {
        if (p->m_pBaseArchive == a_pArchive)
            p->m_pBaseArchive = nullptr;
        if (p->m_pOverridingArchive == a_pArchive)
            p->m_pOverridingArchive = nullptr;
    }
    m_lArchives.Remove(a_pArchive);
}

void oSArchiveManager::Clear()
{
    for (oSArchiveOverride& rOverride : m_vOverrides)
        rOverride.m_pFirstArchive = rOverride.m_pSecondArchive = nullptr;
    m_lArchives.Clear();
}

// --- Searches -------------------------------------------------------------------------------

oSArchiveEntry* oSArchiveManager::FindEntryBySuffix(oSStringRef a_Name)
{
    // Case is ignored, and the default archive is not searched. Equal lengths are accepted before
    // the preceding character is looked at, since its index would wrap below zero for them.
    const std::uint32_t uLength = a_Name.Length();
    for (oCArchive* pArchive = m_lArchives.GetFirst(); pArchive; pArchive = m_lArchives.GetNext(pArchive))
        for (oSArchiveEntry* pEntry : pArchive->GetEntries())
        {
            const oCString& sName = pEntry->m_sName;
            if (!sName.EndsWithNoCase(a_Name))
                continue;
            // Only whole file or folder names: "ock.png" is not "Rock.png".
            if (sName.Length() == uLength || sName[sName.Length() - uLength - 1] == '\\'
                || sName[sName.Length() - uLength - 1] == '/')
                return pEntry;
        }
    return nullptr;
}

oSArchiveEntry* oSArchiveManager::FindEntryBySourcePath(oSStringRef a_Path)
{
    for (oCArchive* pArchive = m_lArchives.GetFirst(); pArchive; pArchive = m_lArchives.GetNext(pArchive))
        for (oSArchiveEntry* pEntry : pArchive->GetEntries())
            if (pEntry->m_sSourcePath.EqualsNoCase(a_Path))
                return pEntry;
    return nullptr;
}

oSArchiveEntry* oSArchiveManager::FindEntryOfReference(oSStringRef a_Category, oSStringRef a_Path)
{
    // Follows overrides, so with Mod over Base a reference to Base is looked up starting from Mod.
    oCArchive* pArchive = FindArchive(a_Category, true);
    return pArchive ? pArchive->FindEntry(a_Path) : nullptr;
}

// --- Root -------------------------------------------------------------------------------------

const oCString& oSArchiveManager::GetRootPath()
{
    return oGetResourceRootPath();
}

bool oSArchiveManager::IsRootSet()
{
    return !oGetResourceRootPath().IsEmpty();
}

oCString oSArchiveManager::GetCookingPlatformsPath()
{
    // Relies on the trailing backslash FindRoot leaves on the root.
    return oCString(oGetResourceRootPath(), oSStringRef("oCookingPlatforms.ini"));
}

oCString oSArchiveManager::GetUsedResourceCachePath()
{
    return oCString(oGetResourceRootPath(), oSStringRef("UsedRscCache.ot"));
}

void oSArchiveManager::StripGeneratedName(oCString& a_rsName)
{
    std::string sName(oManagerView(a_rsName));
    constexpr std::string_view kGen = ".gen";
    // Only names ending in ".gen" lose their endings: "Rocks!Wall.png.otex.gen" drops ".gen", then
    // the last extension, and ends as "Rocks\Wall.png". The size test keeps the subtraction from
    // wrapping.
    if (sName.size() >= kGen.size() && std::string_view(sName).substr(sName.size() - kGen.size()) == kGen)
    {
        sName.resize(sName.size() - kGen.size());
        const std::size_t uDot = sName.rfind('.');
        if (uDot != std::string::npos)
            sName.resize(uDot);
    }
    for (char& c : sName)
        if (c == '!')
            c = '\\';
    a_rsName = oSStringRef(sName);
}

bool oSArchiveManager::EnsureFileFolder(oSStringRef a_FilePath)
{
    std::string sPath(oManagerView(a_FilePath));
    for (char& c : sPath)
        if (c == '/')
            c = '\\';
    const std::size_t uAt = sPath.rfind('\\');
    // A bare file name has no folder to create, which counts as success; "Out/Tex/Rock.otex" goes
    // on and asks for "Out\Tex\".
    if (uAt == std::string::npos)
        return true;
    sPath.resize(uAt + 1);
    return oCreateFolderRecursive(oSStringRef(sPath), false);
}
