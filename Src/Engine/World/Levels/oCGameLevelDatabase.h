#pragma once

#include "Common/Files/oISerializable.h"
#include "Engine/World/Levels/oCResourceUniqueId.h"

struct oSArchiveEntry;

// Every level file (".level.ot") of the mounted archives and folders, so
// that tools can offer levels by name. Built by the first query from the
// archive manager's list and never rebuilt; archives whose name is empty,
// the default archive and archives whose name starts with "_" are skipped.
// Not serialisable.
class oCGameLevelDatabase : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameLevelDatabase);

public:
    static constexpr std::uint32_t ClassId = 105552589;

    struct oSEntry
    {
        // {archive name, path in the archive}; the id is zero.
        oCResourceUniqueId m_oId;
        // The archive's file record; not owned.
        oSArchiveEntry* m_pFileRecord = nullptr;
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Always false: the database is never part of a file.
    bool Serialize(oISerializer&) override { return false; }

    const oCTVector<oSEntry>& GetEntries();
    const oSEntry* FindByKey(const oCResourceRef& a_rKey);
    const oSEntry* FindByResourceId(const std::uint32_t (&a_au32Id)[4]);
    const oSEntry* FindByFileRecord(const oSArchiveEntry* a_pRecord);
    // Splits a full resource path into archive and path first.
    const oSEntry* FindByPath(oSStringRef a_Path);
    bool IsBuilt() const { return m_bBuilt; }

private:
    void Build();
    void EnsureBuilt()
    {
        if (!m_bBuilt)
            Build();
    }

    bool m_bBuilt = false;
    oCTVector<oSEntry> m_vEntries;
};
