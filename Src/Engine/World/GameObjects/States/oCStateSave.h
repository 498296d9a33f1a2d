#pragma once

#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"
#include "Common/Files/oISerializable.h"

#include <cstdint>

class oCGameScene;
class oCMonoStateSaveEntry;
class oCMonoStateStoreGo;
class oCMultiStateStoreGo;
class oCStateSave;
class oIGoState;
struct oSCheckReport;

// The saved switch position of one multi state store, found by the path
// "scene:<store name>". Its pointer questions go to the state save (the
// relay, set when the save takes the entry).
class oCMultiStateSaveEntry : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCMultiStateSaveEntry);

public:
    static constexpr std::uint32_t ClassId = 0x6ADD675;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiStateSaveEntry();
    oCMultiStateSaveEntry(const oCMultiStateSaveEntry&) = delete;
    oCMultiStateSaveEntry& operator=(const oCMultiStateSaveEntry&) = delete;

    // The store pointer, then the state index.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The store pointer's path.
    void AppendLabel(oCString& a_rsOut) const override;

    void SetOwner(oCStateSave* a_pOwner);
    oCStateSave* GetOwner() const { return m_pOwner; }

    oCTGoPtrImpl<oCMultiStateStoreGo> m_pStore;
    std::uint32_t m_uState = 0;
    // Its place in the save: ends with the entry (oCStateSave::Apply's walk).
    oCLifeAnchor m_oPlace;

private:
    oCStateSave* m_pOwner = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCMultiStateSaveEntry);

// The saved state of one object of a mono store: the object's path and the
// state (owned, null until a capture; stored as an object of its own class).
class oCMonoStateSaveEntryItem : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCMonoStateSaveEntryItem);

public:
    static constexpr std::uint32_t ClassId = 0x6B4678F;

    oMETA_CLASS_VIRTUALS()

    oCMonoStateSaveEntryItem();
    oCMonoStateSaveEntryItem(const oCMonoStateSaveEntryItem&) = delete;
    oCMonoStateSaveEntryItem& operator=(const oCMonoStateSaveEntryItem&) = delete;
    ~oCMonoStateSaveEntryItem() override;

    // The object pointer, then a reference to the state; a stored object
    // that is no state fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The object pointer's path.
    void AppendLabel(oCString& a_rsOut) const override;

    void SetEntry(oCMonoStateSaveEntry* a_pEntry);
    oCMonoStateSaveEntry* GetEntry() const { return m_pEntry; }

    oCTGoPtrImpl<oCGameObject> m_pObject;
    oIGoState* m_pState = nullptr;
    // Its place in the entry: ends with the item (oCMonoStateSaveEntry::Apply's walk).
    oCLifeAnchor m_oPlace;

private:
    oCMonoStateSaveEntry* m_pEntry = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCMonoStateSaveEntryItem);

// The saved states of the objects of one mono state store, found by the
// path "scene:<store name>"; one item per object, matched by the object the
// item's path finds.
class oCMonoStateSaveEntry : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCMonoStateSaveEntry);

public:
    static constexpr std::uint32_t ClassId = 0x6B45F88;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMonoStateSaveEntry();
    oCMonoStateSaveEntry(const oCMonoStateSaveEntry&) = delete;
    oCMonoStateSaveEntry& operator=(const oCMonoStateSaveEntry&) = delete;
    ~oCMonoStateSaveEntry() override { ClearItems(); }

    // The store pointer, then the items (owned references).
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    // Every item's back pointer and relay.
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;
    // "<store path>: <items holding a state>/<items> entries saved".
    void AppendLabel(oCString& a_rsOut) const override;

    // Captures the store's objects into the items. Nothing when the store
    // is not found, or when a_rsLevel is not empty and the store is
    // restricted to another level. A non-empty a_rsLevel limits the capture
    // to the objects whose paths start with "<a_rsLevel>:". An object
    // without state class keeps its item without state; a state of another
    // class than the object's is replaced.
    void Store(const oCString& a_rsLevel);
    // Restores every item's object from its state when the object is found
    // (and, with a_rsLevel, its path starts with "<a_rsLevel>:") and the
    // state is of the object's state class or derived from it. A state's
    // load may destroy items (one not reached is passed over, also one built
    // in its storage), store again (items added wait for the next Apply) or
    // destroy the entry or its save (the walk ends).
    void Apply(const oCString& a_rsLevel);
    void ClearItems();
    // Severity 2 for items in the "scene" scope, severity 0 for every
    // object of the store that no item names by its exact path.
    void Check(oSCheckReport& a_rReport);

    void SetOwner(oCStateSave* a_pOwner);
    oCStateSave* GetOwner() const { return m_pOwner; }
    const oCTVector<oCMonoStateSaveEntryItem*>& GetItems() const { return m_vpItems; }

    oCTGoPtrImpl<oCMonoStateStoreGo> m_pStore;
    // Its place in the save: ends with the entry, and when the save drops it
    // (oCStateSave::Apply's walk; also the life its own item walk stands on).
    oCLifeAnchor m_oPlace;

private:
    void AdoptItems();
    oCMonoStateStoreGo* FindStore() const;

    oCTVector<oCMonoStateSaveEntryItem*> m_vpItems;
    oCStateSave* m_pOwner = nullptr;

    friend class oCStateSave;
};

oCONTAINER_OBJECT_POINTER(oCMonoStateSaveEntry);

// The saved states of a game scene's state stores: one entry per named
// multi state store (its switch position) and per named mono state store
// (the states of the objects it lists). Entries find their stores, and
// items their objects, by path through the scene the save is attached to
// ("scene" the scene's objects, any other scope the loaded level of that
// name), so a save holds no live links, can be read before its objects
// exist and is applied to whichever objects the paths then find. Owns its
// entries. Main thread only.
class oCStateSave : public oISerializable, public oIGoPtrOwner
{
    oMETA_CLASS_DECLARE(oCStateSave);

public:
    static constexpr std::uint32_t ClassId = 0x6ADCA68;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCStateSave() = default;
    oCStateSave(const oCStateSave&) = delete;
    oCStateSave& operator=(const oCStateSave&) = delete;
    // Detaches from the scene; destroys the entries.
    ~oCStateSave() override;

    // The multi entries, then the mono entries (owned references). Data of
    // class version 1.1 or older may name one store in several mono
    // entries: only the last entry of each store path is kept.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    // Every entry's owner.
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;

    // Binds the save to the scene and listens to its level changes (a
    // previous scene is left first); Detach undoes both.
    void AttachToScene(oCGameScene* a_pScene);
    void DetachFromScene();
    oCGameScene* GetScene() const { return m_pScene; }

    // Adds an entry "scene:<name>" for every named store of the scene's two
    // lists that no entry finds yet (multi stores first).
    void Collect();
    // Captures the switch positions and the mono stores' objects; an empty
    // level name means every level (oCMonoStateSaveEntry::Store).
    void Store(const oCString& a_rsLevel);
    // Gives every found multi store its saved position and applies it, then
    // restores the mono stores' objects. What the stores and states call may
    // clear or destroy entries (one not reached is passed over, also one
    // built in its storage), add entries (they wait for the next Apply) or
    // destroy this save (the walk ends, nothing of it is touched).
    void Apply(const oCString& a_rsLevel);
    void ClearEntries();
    // Gives this save a_rOther's entries and a_rOther this save's, each
    // owned by its new save; the scenes stay where they are. Cannot fail,
    // so a copy made ahead into a scratch save is taken whole, unless either
    // save is being applied (what an Apply calls may ask for the swap): then
    // nothing changes and the answer is false.
    [[nodiscard]] bool SwapEntries(oCStateSave& a_rOther);
    // Whether an Apply of this save is running (a state's load is inside it).
    bool IsApplied() const { return m_uApplies != 0; }
    // Multi entries' pointers (scene-scope note), then every mono entry's
    // Check.
    void CheckData(oSCheckReport& a_rReport);

    // Set by the scene's level changes, cleared by Collect.
    bool IsReResolvePending() const { return m_bReResolve; }

    const oCTVector<oCMultiStateSaveEntry*>& GetMultiEntries() const { return m_vpMultiEntries; }
    const oCTVector<oCMonoStateSaveEntry*>& GetMonoEntries() const { return m_vpMonoEntries; }

    // --- Pointer owner: the attached scene's scopes -------------------------
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

private:
    static void OnLevelChange(void* a_pUser);
    void AdoptEntries();
    void DropDuplicateMonoEntries(oISerializer& a_rSerializer);

    oCTVector<oCMultiStateSaveEntry*> m_vpMultiEntries;
    oCTVector<oCMonoStateSaveEntry*> m_vpMonoEntries;
    oCGameScene* m_pScene = nullptr;
    bool m_bReResolve = false;
    // The Applies of this save running (they nest).
    std::uint32_t m_uApplies = 0;
    oCLifeAnchor m_oLife;
};
