/*
 * Keeps an owned list of entries, each a path to one game object, and links the store into its
 * scene's list while registered. An entry resolves its path through the store, so SetStore has to
 * run after each read or creation; Serialize, OnPostLoad and AddEntry see to that. AddEntryFor
 * enforces the level filter and CheckData reports entries outside it, while AddEntry takes the
 * path as given.
 */
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMonoStateStoreGoEntry, oCMonoStateStoreGoEntry::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMonoStateStoreGo, oCMonoStateStoreGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCMonoStateStoreGoEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Mono state store entry"));
}

oCMonoStateStoreGoEntry::oCMonoStateStoreGoEntry()
    : m_pTarget(static_cast<oIGoPtrOwner*>(this), oEGoPtrScope::Level)
{
}

bool oCMonoStateStoreGoEntry::Serialize(oISerializer& a_rSerializer)
{
    return m_pTarget.Serialize(a_rSerializer);
}

void oCMonoStateStoreGoEntry::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.Append(m_pTarget.GetPath());
}

void oCMonoStateStoreGoEntry::SetStore(oCMonoStateStoreGo* a_pStore)
{
    m_pStore = a_pStore;
    // The back pointer and the relay change together, so passing null clears both.
    SetRelayTarget(a_pStore ? static_cast<oIGoPtrOwner*>(a_pStore) : nullptr);
}

void oCMonoStateStoreGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptStructureMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Mono state store"));
    a_pClass->SetVersion(1, 1);
}

oCMonoStateStoreGo::~oCMonoStateStoreGo()
{
    // The node itself knows the list it is in, so unlinking here does not depend on m_pScene and
    // is skipped for a store that is in no list.
    if (oCTNodeList<oCMonoStateStoreGo, 0>* pList = oListNodeOf<0>(this).m_pList)
        oUnlinkListNode(*pList, this);
    DestroyEntries();
}

void oCMonoStateStoreGo::DestroyEntries()
{
    for (oCMonoStateStoreGoEntry* pEntry : m_vpEntries)
        oDestroySerializable(pEntry);
    m_vpEntries.Clear();
}

void oCMonoStateStoreGo::AdoptEntries()
{
    for (oCMonoStateStoreGoEntry* pEntry : m_vpEntries)
        if (pEntry)
            pEntry->SetStore(this);
}

bool oCMonoStateStoreGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        DestroyEntries();
    const bool bEntries = oTSerializeOwnedVector(a_rSerializer, m_vpEntries, nullptr);
    // Runs before the result is checked, so entries that arrived ahead of a failed read are linked
    // to this store too.
    if (!bWriting)
        AdoptEntries();
    if (!bEntries)
        return false;
    // Minor version 0 has no filter in its data, so reading one would consume bytes that belong to
    // whatever follows. The reset drops a filter left from before the read.
    if (!bWriting && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
    {
        m_sRestrictToLevel.Reset();
        return true;
    }
    return a_rSerializer.SerializeString(&m_sRestrictToLevel, nullptr);
}

void oCMonoStateStoreGo::OnPostLoad(oISerializerPostLoad& a_rSerializer)
{
    oIImmaterialGo::OnPostLoad(a_rSerializer);
    AdoptEntries();
}

void oCMonoStateStoreGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // The link test keeps a repeated registration from inserting the same node twice.
    if (m_pScene && !oListNodeOf<0>(this).IsLinked())
        oPushListNodeFront<0>(m_pScene->GetMonoStateStores(), this);
}

void oCMonoStateStoreGo::GameUnregister()
{
    if (oCTNodeList<oCMonoStateStoreGo, 0>* pList = oListNodeOf<0>(this).m_pList)
        oUnlinkListNode(*pList, this);
    oIImmaterialGo::GameUnregister();
}

bool oCMonoStateStoreGo::MatchesLevelFilter(const oCString& a_rsPath, const oCString& a_rsFilter)
{
    const std::uint32_t uLength = a_rsFilter.Length();
    // The filter "town" accepts "town:door" but not "town2:door", whose character at index 4 is
    // '2'. The length test comes first, so that index lies inside the path. An empty filter would
    // match only paths starting with ':', which is why callers test for emptiness themselves.
    return a_rsPath.Length() > uLength && a_rsPath.StartsWith(a_rsFilter) && a_rsPath.GetText()[uLength] == ':';
}

void oCMonoStateStoreGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    if (a_uLevel != 2 || m_sRestrictToLevel.IsEmpty())
        return;
    for (const oCMonoStateStoreGoEntry* pEntry : m_vpEntries)
    {
        if (!pEntry || MatchesLevelFilter(pEntry->m_pTarget.GetPath(), m_sRestrictToLevel))
            continue;
        oCString sText("Save entry '");
        sText.Append(pEntry->m_pTarget.GetPath());
        sText.Append(oSStringRef("' do not match filter '"));
        sText.Append(m_sRestrictToLevel);
        sText.Append(oSStringRef("'"));
        a_rReport.AddEntry(2, sText, 0, this);
    }
}

oCMonoStateStoreGoEntry* oCMonoStateStoreGo::AddEntry(const oSStringRef& a_rPath)
{
    auto* pEntry =
        static_cast<oCMonoStateStoreGoEntry*>(oCreateSerializable(oCMonoStateStoreGoEntry::GetStaticMetaClass()));
    if (!pEntry)
        return nullptr;
    pEntry->SetStore(this);
    pEntry->m_pTarget.SetPath(a_rPath);
    m_vpEntries.Add(pEntry);
    return pEntry;
}

namespace oMonoStateStoreDetail
{
// "<level>:<name>" of an object whose level has a name in its scene; the
// empty text otherwise.
oCString LevelPathOf(const oCGameObject* a_pObject)
{
    oCString sPath;
    if (!a_pObject)
        return sPath;
    // The name is appended with no separator, so the prefix has to bring its own ':': "town:" and
    // "door" give "town:door".
    a_pObject->GetLevelScopePrefix(sPath);
    if (!sPath.IsEmpty())
        sPath.Append(a_pObject->GetName());
    return sPath;
}
} // namespace oMonoStateStoreDetail

oCMonoStateStoreGoEntry* oCMonoStateStoreGo::AddEntryFor(const oCGameObject* a_pObject)
{
    const oCString sPath = oMonoStateStoreDetail::LevelPathOf(a_pObject);
    if (sPath.IsEmpty())
        return nullptr;
    if (!m_sRestrictToLevel.IsEmpty() && !MatchesLevelFilter(sPath, m_sRestrictToLevel))
        return nullptr;
    return AddEntry(oSStringRef(sPath));
}

bool oCMonoStateStoreGo::RemoveEntryOf(const oCGameObject* a_pObject)
{
    if (!a_pObject)
        return false;
    for (std::uint32_t i = 0; i < m_vpEntries.Count(); ++i)
    {
        oCMonoStateStoreGoEntry* pEntry = m_vpEntries[i];
        // Compares the resolved object and not the path text, so an entry matches whichever scope
        // its path is written in.
        if (pEntry && pEntry->m_pTarget.LookUp() == a_pObject)
        {
            // Taken out of the list before it is destroyed, so the list holds no pointer to a dead
            // entry.
            m_vpEntries.RemoveAt(i);
            oDestroySerializable(pEntry);
            return true;
        }
    }
    return false;
}

bool oCMonoStateStoreGo::ConvertScenePath(oCMonoStateStoreGoEntry* a_pEntry)
{
    // Membership is tested before the path is read, so a pointer that is not in this store's list
    // is not followed.
    if (!a_pEntry || !m_vpEntries.Find(a_pEntry) || !a_pEntry->m_pTarget.GetPath().StartsWith(oSStringRef("scene:")))
        return false;
    // "scene:door" whose target lies in level "town" becomes "town:door". When the look-up fails,
    // the entry keeps its old path.
    const oCString sPath = oMonoStateStoreDetail::LevelPathOf(a_pEntry->m_pTarget.LookUp());
    if (sPath.IsEmpty())
        return false;
    a_pEntry->m_pTarget.SetPath(oSStringRef(sPath));
    return true;
}
