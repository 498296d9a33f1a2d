#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oContainerElements.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

class oCMonoStateStoreGo;

// Marks the game objects that are state stores.
class oIGoStateStore
{
public:
    virtual ~oIGoStateStore() = default;
};

// One object of a mono state store: a pointer whose path starts in the
// level scope ("level:<name>"), resolved through the store (the entry's
// relay). The back pointer and the relay are set by the store when it
// takes the entry (a read, AddEntryFor); a fresh entry has neither.
class oCMonoStateStoreGoEntry : public oISerializable, public oCGoPtrOwnerRelay
{
    oMETA_CLASS_DECLARE(oCMonoStateStoreGoEntry);

public:
    static constexpr std::uint32_t ClassId = 0x06B438EA;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMonoStateStoreGoEntry();
    oCMonoStateStoreGoEntry(const oCMonoStateStoreGoEntry&) = delete;
    oCMonoStateStoreGoEntry& operator=(const oCMonoStateStoreGoEntry&) = delete;

    // The target pointer only.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The target's path.
    void AppendLabel(oCString& a_rsOut) const override;

    void SetStore(oCMonoStateStoreGo* a_pStore);
    oCMonoStateStoreGo* GetStore() const { return m_pStore; }

    oCTGoPtrImpl<oCGameObject> m_pTarget;

private:
    oCMonoStateStoreGo* m_pStore = nullptr;
};

oCONTAINER_OBJECT_POINTER(oCMonoStateStoreGoEntry);

// Lists the game objects whose own states a save keeps (oCStateSave reads
// the list). Registered stores sit in their scene's list of mono stores,
// the newest first. With m_sRestrictToLevel set, every entry must point
// into that level ("<level>:<name>"); the save check reports the others.
// Owns its entries. Not copied through reflection.
class oCMonoStateStoreGo : public oIImmaterialGo, public oCTNodeListNode<oCMonoStateStoreGo, 0>, public oIGoStateStore
{
    oMETA_CLASS_DECLARE(oCMonoStateStoreGo);

public:
    static constexpr std::uint32_t ClassId = 0x06B44A3C;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMonoStateStoreGo() = default;
    oCMonoStateStoreGo(const oCMonoStateStoreGo&) = delete;
    oCMonoStateStoreGo& operator=(const oCMonoStateStoreGo&) = delete;
    // Leaves the scene's list when still in it; destroys the entries.
    ~oCMonoStateStoreGo() override;

    // The game object, the entries (owned references), then the level
    // filter, which data of class version 1.0 lacks (it reads as empty).
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    // Every entry's back pointer and relay.
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;

    // The object's registration, then the front of the scene's list.
    void GameRegister() override;
    // Out of the scene's list, then the object's unregistration.
    void GameUnregister() override;
    // The object's checks; at level 2 with a filter, severity 2 for every
    // entry whose path lies outside the filter's level.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    // A new entry with the path, taken by the store (null when it cannot be
    // made).
    oCMonoStateStoreGoEntry* AddEntry(const oSStringRef& a_rPath);

    // --- Editor operations on the entries ------------------------------------------
    // A new entry naming the object by its level: "<level>:<name>", the level
    // being the name the scene's look-ups know the object's level by. Null,
    // nothing added, when there is no object, the object has no level (or no
    // level name in its scene), or the store's level filter names another
    // level.
    oCMonoStateStoreGoEntry* AddEntryFor(const oCGameObject* a_pObject);
    // Destroys the first entry whose target resolves to the object; false
    // when none does.
    bool RemoveEntryOf(const oCGameObject* a_pObject);
    // An entry of this store whose path starts with "scene:" and resolves
    // takes the level form of its target ("<level>:<name>"); true when the
    // path changed. Other paths, and targets without a level name, stay.
    bool ConvertScenePath(oCMonoStateStoreGoEntry* a_pEntry);

    // Whether a_rsPath lies in the level a_rsFilter names: it starts with
    // the filter immediately followed by ':'.
    static bool MatchesLevelFilter(const oCString& a_rsPath, const oCString& a_rsFilter);

    const oCTVector<oCMonoStateStoreGoEntry*>& GetEntries() const { return m_vpEntries; }

    oCString m_sRestrictToLevel;

private:
    void AdoptEntries();
    void DestroyEntries();

    oCTVector<oCMonoStateStoreGoEntry*> m_vpEntries;
};
