#pragma once

#include "Kernel/Containers/oCTReentrantList.h"

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Periphery/oCSpawner.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

#include <cstdint>

class oCEntity;
class oCEntitySceneContext;
class oCEntitySectorGo;

// The saved run-time state of one entity spawner (class 0xD699021): whether
// it wanted its entity and copies of its components' persistent data. A
// spawner that resets on restore saves the flag alone.
//
// Stored form: reset on restore (Bool), m_bSpawned (Bool), then the records
// as an array of owned objects.
class oCEntitySpawnerGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCEntitySpawnerGoState);

public:
    static constexpr std::uint32_t ClassId = 0xD699021;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntitySpawnerGoState() = default;
    // Both flags and a deep copy of every record.
    oCEntitySpawnerGoState(const oCEntitySpawnerGoState& a_rOther);
    oCEntitySpawnerGoState& operator=(const oCEntitySpawnerGoState& a_rOther);
    ~oCEntitySpawnerGoState() override { Clear(); }

    bool Serialize(oISerializer& a_rSerializer) override;
    // Destroys the records held.
    void Clear();

    bool m_bResetOnRestore = false;
    bool m_bSpawned = true;
    oCTVector<oCEntityCpntPersistentData*> m_vpPersistentDatas;
};

// The game object that puts one entity into a level (class 0xD3A4778,
// "Entity Spawner"). It embeds the entity's template, a scale, the spawn at
// start choice, an optional sector (oCEntitySectorGo) and the initial
// persistent data of the template's components; at run time it spawns the
// entity through its scene's entity context, forwards its placement,
// visibility and named events to it, and fires its despawn signal when the
// entity goes (on a script despawn or on its own, not at a stop, a restart
// or an unregistration whose queued calls are cancelled).
//
// Spawn wish: set by a start with spawn at start, "Sc_Spawn" or a restored
// state; cleared by "Sc_Despawn" and when the entity despawns on its own. The
// entity exists while the wish is set and the sector lets it (a script spawn
// does not ask the sector); a disabled sector suspends it.
//
// Live persistent data: one record per persistent component of the
// template, in template order, then the initial records that matched none;
// built when the template is ready or lazily before the entity creates its
// components. Saved states are matched to it by component hash and class.
//
// Stored form (class version 1.3, no member keys): the position-rotation
// part, reset on restore, flag B, the sector's path, the template, spawn at
// start, the initial persistent data, the despawn signal; from 1.1 the
// scale (three floats), from 1.2 uniform scale, from 1.3 flag C. Flags B
// and C are kept, never read.
class oCEntitySpawnerGo : public oCPosRotGo, public oCTNodeListNode<oCEntitySpawnerGo, 0>
{
    oMETA_CLASS_DECLARE(oCEntitySpawnerGo);

public:
    static constexpr std::uint32_t ClassId = 0xD3A4778;
    static constexpr std::uint16_t VersionMinor = 3;
    // The debug-draw switch of spawners.
    static constexpr std::uint32_t DebugFlagId = 0x1206E142;

    using oFnSpawnCallback = void (*)(void* a_pUser, oCEntitySpawnerGo& a_rSpawner);
    struct oSSpawnCallback
    {
        void* m_pUser = nullptr;
        oFnSpawnCallback m_pfn = nullptr;
        bool operator==(const oSSpawnCallback&) const = default;
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    static void RegisterMethods(oCMetaClass* a_pClass);

    oCEntitySpawnerGo();
    oCEntitySpawnerGo(const oCEntitySpawnerGo&) = delete;
    oCEntitySpawnerGo& operator=(const oCEntitySpawnerGo&) = delete;
    ~oCEntitySpawnerGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The name; for an unnamed spawner the class label and the template's.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void GameStart() override;
    void GameStop() override;
    void SetVisible(bool a_bVisible) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    void GetBounds(oCBox3&) const override {}
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // The entity's placement while it exists, else the stored one.
    oCVec3 GetWorldPosition() const override;
    void SetWorldPosition(const oCVec3& a_rv3Position) override;
    oCQuaternion GetWorldRotation() const override;
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;

    // --- Script methods ---------------------------------------------------
    // Nothing while the wish is set; else a fresh restart, the wish, the
    // entity (whatever the sector says).
    void Sc_Spawn();
    // The wish cleared and the entity despawned (the despawn signal fires).
    void Sc_Despawn();
    bool Sc_IsSpawned() const { return m_pEntity != nullptr; }

    // --- Sector -----------------------------------------------------------
    // Called after the sector-enabled flag was set: the entity spawns when
    // there is none, else resumes; OnSectorDisabled suspends it.
    void OnSectorEnabled();
    void OnSectorDisabled();
    void SetSectorEnabled(bool a_bEnabled) { m_bSectorEnabled = a_bEnabled; }
    bool IsSectorEnabled() const { return m_bSectorEnabled; }
    // The sector whose list holds the spawner, or null.
    oCEntitySectorGo* GetListSector() const { return m_pListSector; }
    // The spawner's place in its sector's list: it ends when the spawner
    // leaves the list, so a sector's walk passes over a spawner that left
    // (and one that joined again waits for the next walk).
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }
    // The sector is going: the spawner leaves its list and forgets it.
    void ForgetSector();
    oCTGoPtrImpl<oCEntitySectorGo>& GetSectorPointer() { return m_oSector; }

    // --- Persistent data ----------------------------------------------------
    // Hashes of the live records that are not 0, appended.
    void ListPersistentDataIds(oCTVector<std::uint32_t>& a_rOut) const;
    oCEntityCpntPersistentData* FindPersistentData(std::uint32_t a_uHash) const;
    // The record's component name; a_rOut is left alone when none matches.
    void GetPersistentDataName(std::uint32_t a_uHash, oSStringRef& a_rOut) const;
    const oCEntityCpntPersistentDataList& GetLivePersistentData() const { return m_vpLiveData; }
    oCTVector<oCEntityCpntPersistentData*>& GetInitialPersistentData() { return m_vpInitialData; }

    // --- Scale --------------------------------------------------------------
    // The entity's while it exists, else the stored one.
    oCVec3 GetScale() const;
    void SetScale(const oCVec3& a_v3Scale) { m_v3Scale = a_v3Scale; }
    void SetScaleUniformAware(const oCVec3& a_v3Scale);
    void ScaleBy(const oCVec3& a_v3Factors);
    void SetUniformScale(float a_fScale) { m_v3Scale = oCVec3(a_fScale, a_fScale, a_fScale); }

    void AddPreSpawnCallback(const oSSpawnCallback& a_r) { m_vPreSpawn.Add(a_r); }
    void RemovePreSpawnCallback(const oSSpawnCallback& a_r) { m_vPreSpawn.Remove(a_r); }
    void AddPostSpawnCallback(const oSSpawnCallback& a_r) { m_vPostSpawn.Add(a_r); }
    void RemovePostSpawnCallback(const oSSpawnCallback& a_r) { m_vPostSpawn.Remove(a_r); }

    oCEntity* GetEntity() const { return m_pEntity; }
    bool GetSpawnWish() const { return m_bSpawned; }
    oCSpawner& GetSpawnerRecord() { return m_oSpawner; }
    oCEntitySettings& GetSettings() { return m_oSettings; }
    oCGameCallSignal& GetDespawnSignal() { return m_oDespawnSignal; }

    // Stored options.
    bool m_bFlagC = false;
    bool m_bResetOnRestore = false;
    bool m_bFlagB = false;
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    bool m_bUniformScale = false;
    bool m_bSpawnAtStart = true;

private:
    // Null also when a spawn callback destroyed this spawner (nothing of it
    // is touched then); their callers call them last.
    [[nodiscard]] oCEntity* EnsureSpawned();
    oCEntity* SpawnEntity();
    void Forget();
    // False when a spawn callback destroyed this spawner.
    [[nodiscard]] bool Restart(const oCEntitySpawnerGoState* a_pState);
    void Reset();
    void ApplyState(const oCEntitySpawnerGoState& a_rState);
    void BuildPersistentData();
    void ClearLiveData();
    void JoinSector();
    void LeaveSector();
    void Hook(oCEntity& a_rEntity);
    void Unhook(oCEntity& a_rEntity);
    // Every spawnable of the record as it stood at the start, in list order,
    // detached from (or attached to) the scene; one that left meanwhile is
    // passed over, one spawned meanwhile waits. False when one of them
    // destroyed this spawner: touch nothing of it then.
    [[nodiscard]] bool SuspendAll(bool a_bSuspend);
    // False when a callback destroyed this spawner: touch nothing of it then.
    [[nodiscard]] bool CallSpawnCallbacks(oCTReentrantList<oSSpawnCallback>& a_rlCallbacks);
    oCEntitySceneContext* GetEntityContext() const;

    static const oCEntityCpntPersistentDataList* LiveData(void* a_pThis);
    static void OnEntityCreatingComponents(void* a_pThis, oCEntity& a_rEntity);
    static void OnEntityDespawned(void* a_pThis, oCEntity& a_rEntity);

    oCSpawner m_oSpawner;
    oCEntity* m_pEntity = nullptr;
    bool m_bSpawned = false;
    bool m_bSectorEnabled = true;
    bool m_bDataOutdated = false;
    oCTVector<oCEntityCpntPersistentData*> m_vpLiveData;
    oCTGoPtrImpl<oCEntitySectorGo> m_oSector;
    bool m_bSectorTried = false;
    oCEntitySectorGo* m_pListSector = nullptr;
    oCLifeAnchor m_oListEntry;
    oCEntitySettings m_oSettings;
    oCTVector<oCEntityCpntPersistentData*> m_vpInitialData;
    oCGameCallSignal m_oDespawnSignal;
    // Called in the order added; a callback may remove or add callbacks (one
    // added, also one removed and added again, is called from the next spawn
    // on) or destroy this spawner.
    oCTReentrantList<oSSpawnCallback> m_vPreSpawn;
    oCTReentrantList<oSSpawnCallback> m_vPostSpawn;
};
