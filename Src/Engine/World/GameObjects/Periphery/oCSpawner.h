#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCSpawnData;
class oCSpawner;
class oIGameScene;

// An object a spawner created and owns while it is attached: linked in the
// spawner's list, first attached first, from AttachSpawned until
// RemoveFromSpawner destroys it. Spawnables come from oMetaNew (or their
// meta class): removal frees them that way. Address-bound while attached.
class oCSpawnable : public oCTNodeListNode<oCSpawnable, 0>
{
    oMETA_CLASS_DECLARE(oCSpawnable);

public:
    static constexpr std::uint32_t ClassId = 0xC3A5FAA;

    oCSpawnable() = default;
    oCSpawnable(const oCSpawnable&) = delete;
    oCSpawnable& operator=(const oCSpawnable&) = delete;
    virtual ~oCSpawnable();

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    // Called once the spawnable is linked (its spawner and neighbours are
    // set); entities place themselves here. Nothing in the base.
    virtual void Spawn(const oCSpawnData* /*a_pData*/) {}
    // Called when it leaves its spawner, before it is destroyed.
    virtual void Despawn() {}
    // Back into, and out of, the scene (the sector holding its spawner is
    // enabled or disabled); nothing in the base.
    virtual void AttachToScene() {}
    virtual void DetachFromScene() {}
    // A notification the scene's entity context forwards to what it
    // spawned; nothing in the base.
    virtual void OnContextNotify(std::uint32_t /*a_uA*/, std::uint32_t /*a_uB*/) {}

    // Unlinks, despawns, destroys and frees this spawnable: it no longer
    // exists after the call. Nothing happens while it is detached.
    void RemoveFromSpawner();

    oCSpawner* GetSpawner() const { return m_pSpawner; }
    // Ends with the spawnable: a walk of its spawner's list running
    // meanwhile passes it over (oWalkLinkedElements), and does not take a
    // spawnable built in its storage for it.
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }
    // The spawner's scene while linked, null otherwise.
    oIGameScene* GetScene() const { return m_pScene; }
    std::uint32_t GetContextWord() const { return m_uContextWord; }
    // The spawner's count of attached spawnables; null while detached.
    const std::uint32_t* GetSpawnerCount() const { return m_puSpawnerCount; }

private:
    friend class oCSpawner;
    friend void oUnlinkAndDeleteListNode(oCSpawner* a_pSpawner, oCSpawnable* a_pSpawnable);

    const std::uint32_t* m_puSpawnerCount = nullptr;
    std::uint32_t m_uContextWord = 0;
    oCLifeAnchor m_oListEntry;
    oCSpawner* m_pSpawner = nullptr;
    oIGameScene* m_pScene = nullptr;
};

// Owns the spawnables it attached, in attachment order, and hands each the
// context word and the scene it was given. A spawner that goes removes what
// it still holds. Registers no members.
//
// Destruction can be deferred: a spawnable that must not be deleted now
// (it runs inside a phase) is queued with QueueDestroy and deleted by the
// owner's next DestroyPending. A spawnable removed by any other way leaves
// the pending array too, so the array never holds a deleted object.
class oCSpawner
{
    oMETA_CLASS_DECLARE(oCSpawner);

public:
    static constexpr std::uint32_t ClassId = 0xC3BAA69;

    oCSpawner() = default;
    explicit oCSpawner(std::uint32_t a_uContextWord) : m_uContextWord(a_uContextWord) {}
    oCSpawner(const oCSpawner&) = delete;
    oCSpawner& operator=(const oCSpawner&) = delete;
    ~oCSpawner();

    // Links the (detached) spawnable last, hands it the context word, the
    // scene and this spawner, then calls its Spawn with the data.
    void AttachSpawned(oCSpawnable* a_pSpawnable, const oCSpawnData* a_pData);

    // Despawns and deletes, first to last, the spawnables held when it is
    // called; those a Despawn handler spawns meanwhile stay (so a handler
    // that spawns again cannot keep the call running). Then the pending
    // array is emptied. A handler may remove other spawnables; a nested
    // call takes the list as it stands then and ends the outer one.
    void DespawnAll();
    // Despawns and deletes the spawnables queued when it is called, in queue
    // order; those queued meanwhile wait for the next call. Both stop when a
    // despawn destroyed the spawner.
    void DestroyPending();
    // Queues a spawnable of this spawner for DestroyPending (nothing for one
    // of another spawner).
    void QueueDestroy(oCSpawnable* a_pSpawnable);
    std::uint32_t GetPendingCount() const { return m_vpPending.Count(); }

    void SetScene(oIGameScene* a_pScene) { m_pScene = a_pScene; }
    oIGameScene* GetScene() const { return m_pScene; }

    const oCTNodeList<oCSpawnable, 0>& GetSpawned() const { return m_oSpawned; }
    std::uint32_t GetCount() const { return m_oSpawned.GetCount(); }
    std::uint32_t GetContextWord() const { return m_uContextWord; }

private:
    friend void oUnlinkAndDeleteListNode(oCSpawner* a_pSpawner, oCSpawnable* a_pSpawnable);

    std::uint32_t m_uContextWord = 0;
    oIGameScene* m_pScene = nullptr;
    oCTNodeList<oCSpawnable, 0> m_oSpawned;
    oCTVector<oCSpawnable*> m_vpPending;
    // The last spawnable a running DespawnAll deletes; moved to its previous
    // neighbour when a handler removes it (compared, never read).
    oCSpawnable* m_pDespawnEnd = nullptr;
    // A despawn's handlers may destroy this spawner (with the object owning
    // it): the loops that delete spawnables learn it here and stop.
    oCLifeAnchor m_oLife;
};

// Takes the spawnable out of the spawner's list, clears its links, despawns,
// destroys and frees it.
void oUnlinkAndDeleteListNode(oCSpawner* a_pSpawner, oCSpawnable* a_pSpawnable);
