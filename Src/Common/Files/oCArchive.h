#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Containers/oCTPooledNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One resource archive: a folder of resources under the resource root, with
// the settings of its optional "\Archive.ini" (section "Updates",
// "WatchUpdates" and "LoadOnDemand"). Reflected and serialisable so that it
// can be created through the reflection system and shown in tools, but it
// stores nothing: saving one writes its class and no fields, and loading one
// gives an empty archive. The resource code fills and reads the fields.
//
// An archive maps names relative to its folders (Sub\File.png) to files: its
// entries, kept newest first in pooled nodes, and a hash index over them for
// lookups. Archives only grow: entries are added by scans and by the resource
// code, and removed all at once by ClearEntries. Address-bound: the entry
// nodes point back at the list head inside the archive, so an archive is
// never moved (archives live in list nodes or static storage). Main thread
// only; lookups of an on-demand archive scan it and so modify it.
class oCArchive : public oISerializable
{
    oMETA_CLASS_DECLARE(oCArchive);

public:
    static constexpr std::uint32_t ClassId = 5904;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // One entry of the hash index: the case-insensitive hash of an entry's
    // name and the entry.
    struct oSHashEntry
    {
        std::uint32_t m_uHash = 0;
        oSArchiveEntry* m_pEntry = nullptr;
    };

    oCArchive() = default;
    // Copies nothing of the source: the copy is a new, empty archive.
    oCArchive(const oCArchive& a_rSource);
    oCArchive& operator=(const oCArchive&) = delete;
    // Frees every entry.
    ~oCArchive() override;

    // Stores nothing; succeeds.
    bool Serialize(oISerializer& a_rSerializer) override;

    // --- Folders ---------------------------------------------------------------

    // Stores the main folder (a full path; '/' becomes '\\'), its folder name
    // (the last component with its trailing backslash, such as @Textures\\;
    // empty when the path holds no inner backslash) and its cooked folder
    // (resource root + "_Cooking\\" + folder name).
    void SetFolder(oSStringRef a_Path);
    // Appends the folder; scans it at once unless the archive is on-demand
    // and not yet scanned.
    void AddFolder(oSStringRef a_Path);
    // SetFolder, the two flags (scanned = not on-demand), then AddFolder.
    void Configure(oSStringRef a_Path, bool a_bWatchUpdates, bool a_bOnDemand);
    void SetName(oSStringRef a_Name, bool a_bAtPrefix);
    // An on-demand archive not yet scanned becomes scanned and scans every
    // folder. Every lookup and GetEntries call it first.
    void EnsureScanned();
    // Adds the folders "Include0", "Include1", ... of section "Include" of
    // the ini file, up to the first missing key. Each value is a folder
    // relative to a_RootPath; a value that leaves the root is refused, a
    // folder that does not exist is skipped. Returns how many were added.
    std::uint32_t ReadIncludes(oSStringRef a_ArchiveIniPath, oSStringRef a_RootPath);

    // --- Entries -----------------------------------------------------------------

    using oCEntryList = oCTNodeList<oSArchiveEntry, 0>;
    // EnsureScanned, then the entries, newest first.
    const oCEntryList& GetEntries();
    std::uint32_t GetEntryCount() const { return m_lEntries.m_oList.GetCount(); }
    // A new entry (newest first in the list); its pair goes into the hash
    // index after every pair of lower or equal hash.
    oSArchiveEntry* AddEntry(oSStringRef a_SourcePath, oSStringRef a_Name);
    // The entry of that name, '/' read as '\\', without regard to case; null
    // when missing. The hash index narrows the search; names are compared
    // within equal hashes, so two names of one hash are told apart.
    oSArchiveEntry* FindEntry(oSStringRef a_Name);
    // Linear search, newest first, for a name equal without regard to case.
    oSArchiveEntry* FindEntryByName(oSStringRef a_Name);
    // Newest first: the first entry whose name begins with a_Prefix (any
    // prefix when empty), ends with a_Name, whose first occurrence of a_Name
    // starts the name or follows a separator (all without regard to case), and
    // whose source file exists; null when none.
    oSArchiveEntry* FindEntryInSubPath(oSStringRef a_Name, oSStringRef a_Prefix);
    // Empties the entry list and the hash index.
    void ClearEntries();

    // The generated cooked path of an entry name without type and ".gen":
    // root + a_CookingFolderName + "\\" + folder name + the name, whose inner
    // backslashes after the first become '!', then every '#' becomes '_'.
    void GetGeneratedPath(oSStringRef a_Name, oSStringRef a_CookingFolderName, oCString& a_sOut) const;

    // The folders are scanned on the first lookup ("LoadOnDemand").
    bool m_bOnDemand = false;
    // "WatchUpdates" of the archive's settings.
    bool m_bWatchUpdates = false;
    // The folders have been scanned; set together with the on-demand flag,
    // as its inverse.
    bool m_bScanned = false;
    // The archive's folder name begins with '@' (the name is kept without it).
    bool m_bAtPrefix = true;
    // Sorted by hash, ascending.
    oCTVector<oSHashEntry> m_vHashIndex;
    // The folder name under which the archive is found, compared without
    // regard to case.
    oCString m_sName;
    // The archive this one overrides, and the one that overrides it; the
    // resource code pairs two archives through them.
    oCArchive* m_pBaseArchive = nullptr;
    oCArchive* m_pOverridingArchive = nullptr;
    // Every folder added, main folder first, each ending with a backslash.
    oCTVector<oCString> m_vsFolders;
    oCString m_sFolderPath;
    oCString m_sFolderName;
    oCString m_sCookedFolder;

private:
    // Lists every file under the folder and adds those whose name is new.
    void ScanFolder(oSStringRef a_Folder);

    oCTPooledNodeList<oSArchiveEntry> m_lEntries;
};

// The default archive: built on first use (thread-safe), destroyed at exit.
oCArchive& oGetDefaultArchive();
