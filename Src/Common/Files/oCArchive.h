#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Common/Kernel/Containers/oCTVector.h"

#include <cstdint>

struct oSArchiveEntry;

// One resource archive: a folder of resources under the resource root, with
// the settings of its optional "\Archive.ini" (section "Updates",
// "WatchUpdates" and "LoadOnDemand"). Reflected and serialisable so that it
// can be created through the reflection system and shown in tools, but it
// stores nothing: saving one writes its class and no fields, and loading one
// gives an empty archive. The resource code fills and reads the fields.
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
    ~oCArchive() override = default;

    // Stores nothing; succeeds.
    bool Serialize(oISerializer& a_rSerializer) override;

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
};

// The default archive: built on first use (thread-safe), destroyed at exit.
oCArchive& oGetDefaultArchive();
