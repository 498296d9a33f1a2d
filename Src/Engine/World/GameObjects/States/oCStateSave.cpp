/*
 * Captures the switch positions and object states of a scene's state stores and later puts them
 * back. Collect adds entries for stores not yet covered, Store fills the entries from the live
 * objects, and Apply writes them back. No links are kept: each use looks its path up again, and
 * the question travels from item to entry to save, which answers from its attached scene. Apply
 * runs code that may destroy items, entries or the save, so its walks rely on the life anchors
 * these objects carry.
 */
#include "Engine/World/GameObjects/States/oCStateSave.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include <utility>
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/World/GameObjects/States/oCMultiStateStoreGo.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMultiStateSaveEntry, oCMultiStateSaveEntry::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMonoStateSaveEntryItem, oCMonoStateSaveEntryItem::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCMonoStateSaveEntry, oCMonoStateSaveEntry::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCStateSave, oCStateSave::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCMultiStateSaveEntry*)
oMETA_COLLECTION_DEFINE(oCMonoStateSaveEntry*)
oMETA_COLLECTION_DEFINE(oCMonoStateSaveEntryItem*)

namespace oStateSaveDetail
{
// Whether the path lies in the level: "<level>:" starts it. Every path
// does for the empty level name.
bool InLevel(const oCString& a_rsPath, const oCString& a_rsLevel)
{
    return a_rsLevel.IsEmpty() || oCMonoStateStoreGo::MatchesLevelFilter(a_rsPath, a_rsLevel);
}

// The path the save finds a store by.
void SetScenePath(oIGoPtr& a_rPointer, const oCString& a_rsName)
{
    // A store named "Door" becomes "scene:Door". Collect uses this for both kinds of store, so
    // only named stores can be given an entry.
    oCString sPath("scene:");
    sPath.Append(a_rsName);
    a_rPointer.SetPath(sPath);
}
} // namespace oStateSaveDetail

// --- Multi entries ------------------------------------------------------------------------

void oCMultiStateSaveEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Progress Entry"));
}

oCMultiStateSaveEntry::oCMultiStateSaveEntry() : m_pStore(static_cast<oIGoPtrOwner*>(this)) {}

bool oCMultiStateSaveEntry::Serialize(oISerializer& a_rSerializer)
{
    return m_pStore.Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uState, nullptr);
}

void oCMultiStateSaveEntry::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.Append(m_pStore.GetPath());
}

void oCMultiStateSaveEntry::SetOwner(oCStateSave* a_pOwner)
{
    // The back pointer and the relay target change together; otherwise the store pointer would go
    // on asking the former save's scene. Null cuts the entry off from its save.
    m_pOwner = a_pOwner;
    SetRelayTarget(a_pOwner);
}

// --- Items ------------------------------------------------------------------------------------

oCMonoStateSaveEntryItem::oCMonoStateSaveEntryItem() : m_pObject(static_cast<oIGoPtrOwner*>(this), oEGoPtrScope::Level) {}

oCMonoStateSaveEntryItem::~oCMonoStateSaveEntryItem()
{
    oDestroySerializable(m_pState);
}

bool oCMonoStateSaveEntryItem::Serialize(oISerializer& a_rSerializer)
{
    if (!m_pObject.Serialize(a_rSerializer))
        return false;
    if (a_rSerializer.IsWriting())
    {
        // SerializeReference takes the address of an oISerializable pointer, which the address of
        // m_pState is not, so a local copy is passed. Writing leaves m_pState unchanged.
        oISerializable* pState = m_pState;
        return a_rSerializer.SerializeReference(&pState, nullptr);
    }
    // The old state is destroyed and the member nulled before the read, so each early return below
    // leaves an item without state and the destructor has nothing to destroy twice.
    oDestroySerializable(m_pState);
    m_pState = nullptr;
    oISerializable* pRead = nullptr;
    if (!a_rSerializer.SerializeReference(&pRead, nullptr))
        return false;
    // A null reference is valid data: the item was written before a state had been captured for
    // it.
    if (!pRead)
        return true;
    auto* pState = dynamic_cast<oIGoState*>(pRead);
    if (!pState)
    {
        // An object of another class is handed back to the serializer, since the item has not
        // taken it over.
        a_rSerializer.ReturnReference(pRead);
        return false;
    }
    if (!a_rSerializer.TakeReference(pRead))
        return false;
    // The member is set only after TakeReference has succeeded, so m_pState never points to a
    // state the item does not own.
    m_pState = pState;
    return true;
}

void oCMonoStateSaveEntryItem::AppendLabel(oCString& a_rsOut) const
{
    a_rsOut.Append(m_pObject.GetPath());
}

void oCMonoStateSaveEntryItem::SetEntry(oCMonoStateSaveEntry* a_pEntry)
{
    m_pEntry = a_pEntry;
    // With this relay the object pointer's lookups pass through the entry to the save; an item
    // without an entry has no such route to the scene.
    SetRelayTarget(a_pEntry);
}

// --- Mono entries -----------------------------------------------------------------------------

void oCMonoStateSaveEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMonoStateSaveEntry;
    a_pClass->SetLabel(oSStringRef("Store entry"));
    oCreateMetaAttribute<oCTVector<oCMonoStateSaveEntryItem*>, C>(0, "m_vpItems", oMETA_OFFSETOF(C, m_vpItems));
}

oCMonoStateSaveEntry::oCMonoStateSaveEntry() : m_pStore(static_cast<oIGoPtrOwner*>(this)) {}

bool oCMonoStateSaveEntry::Serialize(oISerializer& a_rSerializer)
{
    if (!m_pStore.Serialize(a_rSerializer))
        return false;
    // Reading replaces the items, so the old ones are destroyed first. Adoption also runs after a
    // failed read, so that whatever items the vector then holds point back to this entry. Writing
    // touches neither.
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        ClearItems();
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpItems, nullptr);
    if (!bWriting)
        AdoptItems();
    return bRead;
}

void oCMonoStateSaveEntry::OnPostLoad(oISerializerPostLoad& a_rSerializer)
{
    oISerializable::OnPostLoad(a_rSerializer);
    AdoptItems();
}

void oCMonoStateSaveEntry::AdoptItems()
{
    for (oCMonoStateSaveEntryItem* pItem : m_vpItems)
        if (pItem)
            pItem->SetEntry(this);
}

void oCMonoStateSaveEntry::AppendLabel(oCString& a_rsOut) const
{
    // Three items of which two hold a state give "2/3 entries saved". The second number is the
    // vector's size, so a null slot would count in it too.
    std::uint32_t uWithState = 0;
    for (const oCMonoStateSaveEntryItem* pItem : m_vpItems)
        if (pItem && pItem->m_pState)
            ++uWithState;
    oFormat(a_rsOut, "{0}: {1}/{2} entries saved", m_pStore.GetPath(), uWithState, m_vpItems.Count());
}

void oCMonoStateSaveEntry::SetOwner(oCStateSave* a_pOwner)
{
    m_pOwner = a_pOwner;
    SetRelayTarget(a_pOwner);
}

void oCMonoStateSaveEntry::ClearItems()
{
    // The items are destroyed before the vector is emptied, as it holds the only owning pointers
    // to them. A running Apply notices the loss through each item's m_oPlace, not through the
    // vector.
    for (oCMonoStateSaveEntryItem* pItem : m_vpItems)
        oDestroySerializable(pItem);
    m_vpItems.Clear();
}

oCMonoStateStoreGo* oCMonoStateSaveEntry::FindStore() const
{
    // The result is null both when the path finds nothing and when it finds an object of another
    // class, so callers need a single test. It is not kept, because a level change may remove the
    // store.
    return dynamic_cast<oCMonoStateStoreGo*>(m_pStore.LookUp());
}

void oCMonoStateSaveEntry::Store(const oCString& a_rsLevel)
{
    oCMonoStateStoreGo* pStore = FindStore();
    if (!pStore)
        return;
    // The store is passed over only if both names are set and differ. For level "Hub", a store
    // restricted to "Cave" is left out, while an unrestricted store goes on and has its objects
    // filtered one by one.
    if (!a_rsLevel.IsEmpty() && !pStore->m_sRestrictToLevel.IsEmpty() &&
        !pStore->m_sRestrictToLevel.Equals(a_rsLevel))
        return;
    // Items are matched by the object their path finds now; the paths are
    // looked up once, and no item keeps a link afterwards.
    oCTVector<oCGameObject*> vpItemObjects;
    // A null slot adds a null so that vpItemObjects[i] always belongs to m_vpItems[i]; the search
    // below relies on equal indices, and a new item is therefore added to both vectors.
    for (oCMonoStateSaveEntryItem* pItem : m_vpItems)
        vpItemObjects.Add(pItem ? pItem->m_pObject.LookUp() : nullptr);
    for (const oCMonoStateStoreGoEntry* pStoreEntry : pStore->GetEntries())
    {
        if (!pStoreEntry || !oStateSaveDetail::InLevel(pStoreEntry->m_pTarget.GetPath(), a_rsLevel))
            continue;
        // An object that cannot be found now, for instance because its level is not loaded, is
        // skipped, and its item keeps the state of an earlier capture.
        oCGameObject* pObject = pStoreEntry->m_pTarget.LookUp();
        if (!pObject)
            continue;
        oCMonoStateSaveEntryItem* pItem = nullptr;
        // The match is by object, not by path text, so two paths leading to one object share an
        // item. Items that found nothing hold null here and cannot match, as pObject is not null.
        for (std::uint32_t i = 0; i < vpItemObjects.Count() && !pItem; ++i)
            if (vpItemObjects[i] == pObject)
                pItem = m_vpItems[i];
        if (!pItem)
        {
            pItem = static_cast<oCMonoStateSaveEntryItem*>(
                oCreateSerializable(oCMonoStateSaveEntryItem::GetStaticMetaClass()));
            if (!pItem)
                continue;
            pItem->SetEntry(this);
            pItem->m_pObject.SetPath(pStoreEntry->m_pTarget.GetPath());
            m_vpItems.Add(pItem);
            // Recording the object at once lets a later store entry that names the same object
            // reuse this item instead of adding a second one.
            vpItemObjects.Add(pObject);
        }
        if (oIGoState* pState = oPrepareGoState(pObject, pItem->m_pState))
            pObject->SaveState(pState);
    }
}

void oCMonoStateSaveEntry::Apply(const oCString& a_rsLevel)
{
    // The level name is the caller's, which may be a store's own: copied.
    const oCString sLevel(a_rsLevel);
    (void)oWalkLifeGuarded( // the entry went: nothing of it is touched
        m_vpItems.Data(), m_vpItems.Count(), m_oPlace,
        [](oCMonoStateSaveEntryItem& a_rItem) -> const oCLifeAnchor& { return a_rItem.m_oPlace; },
        [&sLevel](oCMonoStateSaveEntryItem& a_rItem)
        {
            // The store is not consulted here: its level restriction plays no part and the items
            // are restored even if it is gone. The object is looked up only when its turn comes,
            // so changes made by an earlier item's load are taken into account.
            if (a_rItem.m_pState && oStateSaveDetail::InLevel(a_rItem.m_pObject.GetPath(), sLevel))
                oLoadGoStateChecked(a_rItem.m_pObject.LookUp(), a_rItem.m_pState);
        });
}

void oCMonoStateSaveEntry::Check(oSCheckReport& a_rReport)
{
    // One scene reference is enough for the note, so the loop stops at the first and an entry adds
    // at most one such line. This part needs no live store, unlike the comparison below.
    for (const oCMonoStateSaveEntryItem* pItem : m_vpItems)
        if (pItem && pItem->m_pObject.GetPath().StartsWith(oSStringRef("scene:")))
        {
            oCString sText;
            oFormat(sText, "Found scene references in {0}", m_pStore.GetPath());
            a_rReport.AddEntry(2, sText, 0, nullptr);
            break;
        }
    oCMonoStateStoreGo* pStore = FindStore();
    if (!pStore)
        return;
    for (const oCMonoStateStoreGoEntry* pStoreEntry : pStore->GetEntries())
    {
        if (!pStoreEntry || !pStoreEntry->m_pTarget.LookUp())
            continue;
        bool bFound = false;
        // Paths are compared as text here, while Store compares the objects found. An item that
        // reaches the same object by a different path therefore still yields a "Save misses entry"
        // line.
        for (const oCMonoStateSaveEntryItem* pItem : m_vpItems)
            if (pItem && pItem->m_pObject.GetPath().Equals(pStoreEntry->m_pTarget.GetPath()))
            {
                bFound = true;
                break;
            }
        if (bFound)
            continue;
        oCString sText;
        oFormat(sText, "Save misses entry for {0} of {1}", pStoreEntry->m_pTarget.GetPath(), m_pStore.GetPath());
        a_rReport.AddEntry(0, sText, 0, nullptr);
    }
}

// --- State save ---------------------------------------------------------------------------------

void oCStateSave::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCStateSave;
    a_pClass->SetLabel(oSStringRef("Save state"));
    // The minor version 2 goes with the test in Serialize: data of version 1.1 has its duplicate
    // mono entries dropped, data of version 1.2 is taken as it is.
    a_pClass->SetVersion(1, 2);
    oCreateMetaAttribute<oCTVector<oCMultiStateSaveEntry*>, C>(0, "m_vpMultiEntries",
                                                               oMETA_OFFSETOF(C, m_vpMultiEntries));
    oCreateMetaAttribute<oCTVector<oCMonoStateSaveEntry*>, C>(0, "m_vpMonoEntries",
                                                              oMETA_OFFSETOF(C, m_vpMonoEntries));
}

oCStateSave::~oCStateSave()
{
    // The scene holds this save's address as a listener, so the save signs off before anything of
    // it is torn down.
    DetachFromScene();
    ClearEntries();
}

bool oCStateSave::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
        ClearEntries();
    // The mono entries follow the multi entries in the data and are not attempted if those fail.
    // After a read, even a failed one, the entries present are adopted; duplicates are dropped
    // only after a complete read.
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpMultiEntries, nullptr) &&
                       oTSerializeOwnedVector(a_rSerializer, m_vpMonoEntries, nullptr);
    if (bWriting)
        return bRead;
    AdoptEntries();
    if (bRead && a_rSerializer.GetClassVersion(ClassId).m_uMinor <= 1)
        DropDuplicateMonoEntries(a_rSerializer);
    return bRead;
}

// Going from back to front, a removal shifts only slots already visited, and the last entry of
// each path stays. For the paths A, B, A the entry at 2 has none after it and stays, B stays, and
// the entry at 0 finds A again at 2 and goes, leaving B, A.
void oCStateSave::DropDuplicateMonoEntries(oISerializer& a_rSerializer)
{
    // The dropped entries may wait for their post-load hook: the loader
    // destroys them after it has run the hooks.
    for (std::uint32_t i = m_vpMonoEntries.Count(); i-- > 0;)
    {
        oCMonoStateSaveEntry* pEntry = m_vpMonoEntries[i];
        if (!pEntry)
            continue;
        bool bLater = false;
        for (std::uint32_t j = i + 1; j < m_vpMonoEntries.Count() && !bLater; ++j)
            bLater = m_vpMonoEntries[j] && m_vpMonoEntries[j]->m_pStore.GetPath().Equals(pEntry->m_pStore.GetPath());
        if (!bLater)
            continue;
        // The entry leaves the vector before the serializer takes it over, so the save no longer
        // destroys it. Because its memory lives on for a while, its anchor is ended by hand to
        // make a running walk pass it over, and the null owner stops it from asking this save.
        m_vpMonoEntries.RemoveAt(i);
        pEntry->m_oPlace.Invalidate();
        pEntry->SetOwner(nullptr);
        a_rSerializer.AdoptObject(pEntry);
    }
}

void oCStateSave::OnPostLoad(oISerializerPostLoad& a_rSerializer)
{
    oISerializable::OnPostLoad(a_rSerializer);
    AdoptEntries();
}

// Runs after a read, after the post-load hook and after a swap, the points at which entries may
// sit in a save they do not yet name as owner. Null slots are passed over.
void oCStateSave::AdoptEntries()
{
    for (oCMultiStateSaveEntry* pEntry : m_vpMultiEntries)
        if (pEntry)
            pEntry->SetOwner(this);
    for (oCMonoStateSaveEntry* pEntry : m_vpMonoEntries)
        if (pEntry)
            pEntry->SetOwner(this);
}

void oCStateSave::ClearEntries()
{
    for (oCMultiStateSaveEntry* pEntry : m_vpMultiEntries)
        oDestroySerializable(pEntry);
    m_vpMultiEntries.Clear();
    for (oCMonoStateSaveEntry* pEntry : m_vpMonoEntries)
        oDestroySerializable(pEntry);
    m_vpMonoEntries.Clear();
}

bool oCStateSave::SwapEntries(oCStateSave& a_rOther)
{
    // An Apply's walks stand on the entries it started with: swapped under
    // it, it would go on with the other save's and leave out the new ones.
    if (IsApplied() || a_rOther.IsApplied())
        return false;
    // Only the vectors change hands; the entries stay where they are in memory. Their owner and
    // relay still name the old save, so both saves must adopt, or lookups would go to the other
    // save's scene.
    std::swap(m_vpMultiEntries, a_rOther.m_vpMultiEntries);
    std::swap(m_vpMonoEntries, a_rOther.m_vpMonoEntries);
    AdoptEntries();
    a_rOther.AdoptEntries();
    return true;
}

void oCStateSave::OnLevelChange(void* a_pUser)
{
    // The user pointer is the one AttachToScene registered, an oCStateSave, which makes the cast
    // from void valid. A flag is enough, as there are no links to repair.
    static_cast<oCStateSave*>(a_pUser)->m_bReResolve = true;
}

void oCStateSave::AttachToScene(oCGameScene* a_pScene)
{
    // Leaving first means that attaching to the same scene again does not register the listener
    // twice. A null scene simply leaves the save detached.
    DetachFromScene();
    m_pScene = a_pScene;
    if (m_pScene)
        m_pScene->AddLevelChangeListener(&oCStateSave::OnLevelChange, this);
}

void oCStateSave::DetachFromScene()
{
    // Removal must name the same function and user pointer as the registration. The scene is
    // called here, so it must still exist at this point; nulling the pointer afterwards makes a
    // second call do nothing.
    if (m_pScene)
        m_pScene->RemoveLevelChangeListener(&oCStateSave::OnLevelChange, this);
    m_pScene = nullptr;
}

void oCStateSave::Collect()
{
    // Entries are looked up afresh whenever they are used, so nothing is
    // held across the level changes the flag records.
    m_bReResolve = false;
    if (!m_pScene)
        return;
    oCTVector<oCGameObject*> vpFound;
    // The existing entries are resolved first, so stores are compared as objects. If "scene:Door"
    // finds its store, that store is skipped, and a store "Lamp" that no entry finds gets
    // "scene:Lamp". Entries that find nothing stay in the save.
    for (oCMultiStateSaveEntry* pEntry : m_vpMultiEntries)
        vpFound.Add(pEntry ? pEntry->m_pStore.LookUp() : nullptr);
    for (oCMultiStateStoreGo* pStore : m_pScene->GetMultiStateStores())
    {
        // A store without a name has no path by which it could be found again, so it gets no
        // entry.
        if (pStore->GetName().IsEmpty() || vpFound.Find(pStore))
            continue;
        auto* pEntry =
            static_cast<oCMultiStateSaveEntry*>(oCreateSerializable(oCMultiStateSaveEntry::GetStaticMetaClass()));
        if (!pEntry)
            continue;
        pEntry->SetOwner(this);
        oStateSaveDetail::SetScenePath(pEntry->m_pStore, pStore->GetName());
        m_vpMultiEntries.Add(pEntry);
        vpFound.Add(pStore);
    }
    // The list is emptied and filled again from the mono entries, since the second pass asks which
    // mono stores are covered.
    vpFound.Clear();
    for (oCMonoStateSaveEntry* pEntry : m_vpMonoEntries)
        vpFound.Add(pEntry ? pEntry->m_pStore.LookUp() : nullptr);
    for (oCMonoStateStoreGo* pStore : m_pScene->GetMonoStateStores())
    {
        if (pStore->GetName().IsEmpty() || vpFound.Find(pStore))
            continue;
        auto* pEntry =
            static_cast<oCMonoStateSaveEntry*>(oCreateSerializable(oCMonoStateSaveEntry::GetStaticMetaClass()));
        if (!pEntry)
            continue;
        pEntry->SetOwner(this);
        oStateSaveDetail::SetScenePath(pEntry->m_pStore, pStore->GetName());
        m_vpMonoEntries.Add(pEntry);
        vpFound.Add(pStore);
    }
}

void oCStateSave::Store(const oCString& a_rsLevel)
{
    // The level name narrows only the mono entries; the switch positions are captured for every
    // multi store found. An entry whose store is not found keeps its former m_uState.
    for (oCMultiStateSaveEntry* pEntry : m_vpMultiEntries)
        if (pEntry)
            if (auto* pStore = dynamic_cast<oCMultiStateStoreGo*>(pEntry->m_pStore.LookUp()))
                pEntry->m_uState = pStore->GetCurrentState();
    for (oCMonoStateSaveEntry* pEntry : m_vpMonoEntries)
        if (pEntry)
            pEntry->Store(a_rsLevel);
}

void oCStateSave::Apply(const oCString& a_rsLevel)
{
    // The name is copied because the caller's string may belong to an object that the applied
    // states destroy.
    const oCString sLevel(a_rsLevel);
    // A counter is used because Applies nest: when an inner one ends, 2 becomes 1 and IsApplied
    // still holds for the outer one, so SwapEntries goes on refusing.
    ++m_uApplies;
    const bool bStands = oWalkLifeGuarded(
        m_vpMultiEntries.Data(), m_vpMultiEntries.Count(), m_oLife,
        [](oCMultiStateSaveEntry& a_rEntry) -> const oCLifeAnchor& { return a_rEntry.m_oPlace; },
        [](oCMultiStateSaveEntry& a_rEntry)
        {
            auto* pStore = dynamic_cast<oCMultiStateStoreGo*>(a_rEntry.m_pStore.LookUp());
            if (!pStore)
                return;
            // Read before the store calls out: the entry may go meanwhile.
            const std::uint32_t uState = a_rEntry.m_uState;
            // The position is set before the states run, because they may read it and may also
            // destroy the store.
            pStore->Select(uState);
            pStore->Apply(uState);
        });
    if (!bStands)
        return; // the save went
    // The mono entries come second, so for an object touched by both kinds of store the
    // individually saved state has the last word. An entry destroyed during its own Apply ends
    // only its item walk; this walk goes on as long as the save stands.
    if (!oWalkLifeGuarded(
            m_vpMonoEntries.Data(), m_vpMonoEntries.Count(), m_oLife,
            [](oCMonoStateSaveEntry& a_rEntry) -> const oCLifeAnchor& { return a_rEntry.m_oPlace; },
            [&sLevel](oCMonoStateSaveEntry& a_rEntry) { a_rEntry.Apply(sLevel); }))
        return; // the save went: nothing of it is touched
    --m_uApplies;
}

void oCStateSave::CheckData(oSCheckReport& a_rReport)
{
    // The multi entries are checked for the scope of their pointer only; the mono entries also
    // compare their items with the live store.
    for (const oCMultiStateSaveEntry* pEntry : m_vpMultiEntries)
        if (pEntry)
            pEntry->m_pStore.ReportSceneScope(a_rReport, nullptr);
    for (oCMonoStateSaveEntry* pEntry : m_vpMonoEntries)
        if (pEntry)
            pEntry->Check(a_rReport);
}

const oCTVector<oCGameObject*>& oCStateSave::GetScopeRoot(const oSStringRef& a_rScope)
{
    // The relays of items and entries end here. The scene is read at each question, so attaching
    // the save to another scene redirects the lookups of its entries and items without changing a
    // path.
    return oGetGoScopeRoot(nullptr, m_pScene, a_rScope);
}

oCGameObject* oCStateSave::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return oFindGoInScope(nullptr, m_pScene, a_rName, a_rScope);
}

void oCStateSave::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    oListGoScopeContexts(m_pScene, a_rLister);
}
