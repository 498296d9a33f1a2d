#pragma once

#include "Common/Files/oCArchive.h"
#include "Common/Files/oCArchiveList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

struct oSCommandLine;

// One "-override@A@B" switch: archive A overrides archive B. The archives are
// filled in when archives of those names are created.
struct oSArchiveOverride
{
    oCString m_sFirstName;
    oCString m_sSecondName;
    oCArchive* m_pFirstArchive = nullptr;
    oCArchive* m_pSecondArchive = nullptr;
};

// The one archive manager: the archives under the resource root, the
// overrides of the command line and the cooking mode. Built empty before
// start-up; Init finds the root (start-up), InitCooking loads the archives
// (engine start), Shutdown empties everything. Main thread only.
//
// Every path that comes from data (an "Archive.ini" include, a line of the
// resource cache) is refused when it leaves the resource root.
struct oSArchiveManager
{
    // The name of the default archive, never part of the list.
    static constexpr const char* DefaultArchiveName = ">DEFARCHIVE";
    // The resource root's name unless "-ord=" names another.
    static constexpr const char* DefaultRootFolderName = "Korvel1Resources\\";
    static constexpr const char* ResourceCacheFileName = "UsedRscCache.ot.PC";

    oCArchiveList m_lArchives;
    oCTVector<oSArchiveOverride> m_vOverrides;
    bool m_bUseCookEntries = false;
    bool m_bUseResourceCache = false;
    bool m_bLoadSourceFolders = false;

    // --- Start-up ------------------------------------------------------------------

    // The first existing folder of: a_ExeFolder + name, a_WorkFolder + name,
    // a_ExeFolder + "..\\..\\" + name, a_ExeFolder + "..\\..\\..\\" + name; else
    // a_ExeFolder + "..\\..\\..\\..\\" + name unchecked. Both folders end with
    // a separator; the result is normalised and ends with a backslash.
    static oCString FindRoot(oSStringRef a_ExeFolder, oSStringRef a_WorkFolder, oSStringRef a_RootFolderName);
    // Finds the root from the executable's and the working folder, clears the
    // cooking flags, sets load-source-folders, names the default archive and
    // appends the overrides of the switches.
    void Init(oSStringRef a_RootFolderName, const oSCommandLine& a_rCommandLine);
    // Init with the folder that "-ord=" names (a separator is added when it
    // has none), else DefaultRootFolderName.
    void InitFromCommandLine(const oSCommandLine& a_rCommandLine);
    // Init with explicit folders (tests, tools).
    void InitWithFolders(oSStringRef a_ExeFolder, oSStringRef a_WorkFolder, oSStringRef a_RootFolderName,
                         const oSCommandLine& a_rCommandLine);
    // Appends one override per "-override@A@B" argument with two non-empty names.
    void AddOverrides(const oSCommandLine& a_rCommandLine);
    // Chooses the mode from the settings file (may be empty) and the
    // switches "-usecache", "-usenocache", "-UseCookEntries",
    // "-UseNoCookEntries" and "-DoNotLoadNotCooked", then loads the archives.
    void InitCooking(oSStringRef a_EngineSettingsPath, const oSCommandLine& a_rCommandLine);
    // The mode only.
    void ChooseCookingMode(oSStringRef a_EngineSettingsPath, const oSCommandLine& a_rCommandLine);
    // Empties the default archive, resets the root path and destroys every archive.
    void Shutdown();

    // --- Loading -------------------------------------------------------------------

    // Nothing (false) when the root folder does not exist. Cache mode: reads
    // the cache (true). Otherwise the source folders and the cook entries as
    // the flags say; true when an archive was configured or an entry added.
    bool LoadArchives(oSStringRef a_RootPath);
    // Every first-level folder of the root except "_Cooking*" becomes or
    // feeds an archive; true when one was configured.
    bool LoadSourceFolders(oSStringRef a_RootPath);
    // The files under the sub-folders of root + "_Cooking\\" become entries.
    bool LoadCookEntries();
    // Reads root + "UsedRscCache.ot.PC": records of three lines (archive,
    // entry name, cooked path under "_Cooking\\"). Reading stops, with a
    // warning, at a line of more than 1023 characters or a short record; a
    // record whose names leave the root is skipped with a warning. Returns
    // the number of records taken.
    std::uint32_t ReadResourceCache(oSStringRef a_RootPath);

    // --- Archives ------------------------------------------------------------------

    // ">DEFARCHIVE" gives the default archive; otherwise the archive created
    // last whose name equals a_Name without regard to case, then, with
    // a_bFollowOverrides, the archive that overrides it, and so on. Null when
    // none has that name.
    oCArchive* FindArchive(oSStringRef a_Name, bool a_bFollowOverrides) const;
    oCArchive& GetDefaultArchive() const;
    oCArchive* CreateArchive();
    oCArchive* CreateArchive(oSStringRef a_Name, bool a_bAtPrefix);
    void RemoveArchive(oCArchive* a_pArchive);
    void Clear();

    // --- Searches over all archives (newest archive and entry first) ------------

    // The first entry whose name is a_Name or ends with a separator followed
    // by a_Name, without regard to case.
    oSArchiveEntry* FindEntryBySuffix(oSStringRef a_Name);
    // The first entry whose source path equals a_Path without regard to case.
    oSArchiveEntry* FindEntryBySourcePath(oSStringRef a_Path);
    // FindArchive(category, true), then its FindEntry(path).
    oSArchiveEntry* FindEntryOfReference(oSStringRef a_Category, oSStringRef a_Path);

    // --- Root ------------------------------------------------------------------------

    static const oCString& GetRootPath();
    static bool IsRootSet();
    static oCString GetCookingPlatformsPath(); // root + "oCookingPlatforms.ini"
    static oCString GetUsedResourceCachePath(); // root + "UsedRscCache.ot"

    // The reverse of the cooked-name mapping, in place: a name ending with
    // ".gen" loses it and then everything from its last '.'; then every '!'
    // becomes '\\'.
    static void StripGeneratedName(oCString& a_rsName);
    // Creates the folder that holds the file, with its missing parents.
    static bool EnsureFileFolder(oSStringRef a_FilePath);

    // The manager.
    static oSArchiveManager& Get();

private:
    // Links every override whose two archives exist.
    void LinkOverrides();
    // Notes a new archive in the first override that names it.
    void AttachToOverride(oCArchive* a_pArchive);
};

// A category names a real archive: not empty, not ">DEFARCHIVE" and not
// beginning with '_'.
bool oIsArchiveCategory(oSStringRef a_Category);
