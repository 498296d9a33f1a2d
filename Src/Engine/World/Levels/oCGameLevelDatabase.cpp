/*
 * Builds an index of level files once, on demand, and answers lookups from it. Every query first
 * goes through EnsureBuilt, which runs Build while m_bBuilt is false; Build walks the archive
 * manager's list and appends one entry per matching file. The finders are linear scans that return
 * the first match or null. Their pointers lead into m_vEntries, which nothing here changes after
 * the build.
 */
#include "Engine/World/Levels/oCGameLevelDatabase.h"

#include "Common/Files/oSArchiveEntry.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCGameLevelDatabase, oCGameLevelDatabase::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGameLevelDatabase::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game level database"));
    a_pClass->SetVersion(1, 0);
}

void oCGameLevelDatabase::Build()
{
    // Set whatever the scan finds, so an empty result also counts as built and is not scanned for
    // again.
    m_bBuilt = true;
    m_vEntries.Clear();
    static constexpr char s_acSuffix[] = ".level.ot";
    // Leaves out the terminating zero, giving 9 characters.
    constexpr std::uint32_t uSuffix = sizeof(s_acSuffix) - 1;
    oCArchiveList& rArchives = oSArchiveManager::Get().m_lArchives;
    for (oCArchive* pArchive = rArchives.GetFirst(); pArchive; pArchive = rArchives.GetNext(pArchive))
    {
        const oCString& rsName = pArchive->m_sName;
        if (rsName.IsEmpty() || rsName.Equals(oSStringRef(oSArchiveManager::DefaultArchiveName))
            || rsName.GetText()[0] == '_')
            continue;
        for (oSArchiveEntry* pEntry : pArchive->GetEntries())
        {
            const oCString& rsFile = pEntry->m_sName;
            // The length test must come first, as the unsigned subtraction would wrap for a
            // shorter name. For "a.level.ot" (10 characters) the comparison starts at offset 1.
            // Case counts.
            if (rsFile.Length() < uSuffix
                || std::memcmp(rsFile.GetText() + rsFile.Length() - uSuffix, s_acSuffix, uSuffix) != 0)
                continue;
            oSEntry* pNew = m_vEntries.InsertDefault(m_vEntries.Count(), 1);
            pNew->m_oId.m_oRef = oCResourceRef(rsName, rsFile, oCGameStream::GetStaticMetaClass());
            pNew->m_pFileRecord = pEntry;
        }
    }
}

const oCTVector<oCGameLevelDatabase::oSEntry>& oCGameLevelDatabase::GetEntries()
{
    EnsureBuilt();
    return m_vEntries;
}

const oCGameLevelDatabase::oSEntry* oCGameLevelDatabase::FindByKey(const oCResourceRef& a_rKey)
{
    EnsureBuilt();
    for (const oSEntry& rEntry : m_vEntries)
        if (rEntry.m_oId.m_oRef == a_rKey)
            return &rEntry;
    return nullptr;
}

const oCGameLevelDatabase::oSEntry* oCGameLevelDatabase::FindByResourceId(const std::uint32_t (&a_au32Id)[4])
{
    EnsureBuilt();
    // The parameter is a reference to an array, so sizeof covers all 16 bytes and not just a
    // pointer.
    for (const oSEntry& rEntry : m_vEntries)
        if (std::memcmp(rEntry.m_oId.m_au32Id, a_au32Id, sizeof(a_au32Id)) == 0)
            return &rEntry;
    return nullptr;
}

const oCGameLevelDatabase::oSEntry* oCGameLevelDatabase::FindByFileRecord(const oSArchiveEntry* a_pRecord)
{
    EnsureBuilt();
    for (const oSEntry& rEntry : m_vEntries)
        if (rEntry.m_pFileRecord == a_pRecord)
            return &rEntry;
    return nullptr;
}

const oCGameLevelDatabase::oSEntry* oCGameLevelDatabase::FindByPath(oSStringRef a_Path)
{
    oCResourceRef oKey;
    // A path that cannot be split returns null before the database is built.
    if (!oKey.SetFromFilePath(a_Path))
        return nullptr;
    return FindByKey(oKey);
}
