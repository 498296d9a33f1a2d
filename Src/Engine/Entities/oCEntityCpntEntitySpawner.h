#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/World/GameObjects/Periphery/oCSpawner.h"

#include <cstdint>

class oCEntitySettingsGo;

// Where an entity spawner puts what it spawns ("Entity Spawn Mode", stored
// as a signed 32-bit integer).
enum class oSEntityCpntEntitySpawnerMode : std::int32_t
{
    // At the spawn locator's world transform, under no node of the spawner.
    WorldSpawn = 0,
    // At the identity, its node hung below the local node.
    LocalSpawn = 1,
};
inline constexpr std::int32_t oEntityCpntEntitySpawnerModeCount = 2;

// The settings of an entity spawner (class 0xFF3B3AB, version 9, "Entity
// Spawner", no editor category): each activation spawns one entity of the
// template a settings game object holds. New settings auto-deactivate.
//
// Stored form (no member names), after the base part: the template's path;
// the spawn locator, the mode, the local-node picker, the launch locator and
// the launch-speed picker. Older files (versions 0 to 8) carry other
// layouts, read as far as they go (see Serialize); those that spawned under
// a node of their own leave a pending upgrade: when the template registers,
// it gains a 3D node component named "<spawner name> Local Node", placed
// like the old locator, that the spawner then names as its local node.
class oCEntityCpntEntitySpawnerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntEntitySpawnerSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFF3B3AB;
    static constexpr std::uint16_t VersionMinor = 9;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntEntitySpawnerSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The upgrade step joins the template's registration callbacks; the
    // template pointer is resolved when it names something; the defaults of
    // both locators' pickers and of the launch speed take their references.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // The reverse, in reverse order.
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The template pointer looked up again (not for "level:" paths).
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    // True while the path names nothing (empty, or a scope alone) or no game
    // object at present, and when the template is the one holding these
    // settings (a template that spawns itself cannot wait for itself);
    // otherwise the named template's resolved flag.
    bool IsResolved() const override;

    // The template the path designates now, or null.
    oCEntitySettings* GetTemplate() const { return m_oEntitySettingsGo.GetSettings(); }
    bool IsLocalNodeUpgradePending() const { return m_bLocalNodeUpgradePending; }

    oCEntitySettingsGoPtr m_oEntitySettingsGo;
    oCEntity3dLocatorSettings m_oSpawnLocator;
    oSEntityCpntEntitySpawnerMode m_eSpawnMode = oSEntityCpntEntitySpawnerMode::WorldSpawn;
    oCEntityCpntPicker m_oLocalNodePicker;
    oCEntity3dLocatorSettings m_oLaunchLocator;
    oCEntityCpntValuePicker m_oLaunchSpeedPicker;

private:
    static void OnTemplateRegistered(void* a_pThis, oCEntitySettings& a_rTemplate);
    // The pending upgrade, run once (see the class comment).
    void UpgradeLocalNode(oCEntitySettings& a_rTemplate);
    bool SerializeOld(oISerializer& a_rSerializer, std::uint32_t a_uVersion);

    bool m_bLocalNodeUpgradePending = false;
};

// The runtime (class 0xFF3B3A8). Each activation spawns one entity:
//   - nothing when the template pointer designates no template, without a
//     scene context, or when the spawn would nest more than MaxSpawnDepth
//     spawns deep (a template that spawns itself on start; refused with one
//     log line);
//   - owner: the component's own spawner, unless the mode is World and the
//     settings auto-deactivate, in which case the scene context's spawner
//     (the entity outlives the component);
//   - World: at the spawn locator's world transform; Local: at the identity,
//     its node then hung below the local node's node (the spawning entity's
//     own node when there is no local node);
//   - while the new entity creates its components, the created relays hear
//     it and it records the spawning entity as its parent; when it has
//     spawned, the spawned relays hear it;
//   - World mode with a launch speed above 0: an impulse along the launch
//     locator's Z axis times the speed, at its translation;
//   - the entity is tracked (in spawn order) until it despawns; the count
//     output (Int) follows every change;
//   - a start-up that destroys the scene context stops the spawn there: the
//     new entity, if it stays, is neither placed, launched nor tracked.
// Deactivation without auto-deactivation despawns and destroys what the own
// spawner holds, most recent first. Unresolving the links despawns what the
// own spawner holds and forgets the rest.
class oCEntityCpntEntitySpawner : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntEntitySpawner);

public:
    static constexpr std::uint32_t ClassId = 0xFF3B3A8;
    static constexpr std::uint32_t CountOutputId = 0x114FCA40;
    static constexpr std::uint32_t MaxSpawnDepth = 16;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntEntitySpawner(const oCEntityCpntEntitySpawnerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntEntitySpawner() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // Asked for (either option, or the settings' own switch): the spawn
    // locator's world transform as three axes of length DebugAxisLength,
    // X red, Y green, Z blue, their heads sized DebugAxisHeadSize.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    static constexpr float DebugAxisLength = 1.0f;
    static constexpr float DebugAxisHeadSize = 0.3f;

    // The entities spawned and not yet despawned, in spawn order.
    const oCTVector<oCEntity*>& GetTrackedEntities() const { return m_vpTracked; }
    oCSpawner& GetOwnSpawner() { return m_oSpawner; }
    oIEntityCpnt* GetLocalNode() const { return m_pLocalNode; }
    // Spawns refused for their depth since the program started.
    static std::uint32_t GetRefusedSpawnCount();

    // Heard by the users of the spawner while each new entity is set up.
    oCTEntitySignal<oCEntity&> m_oCreatedRelays;
    oCTEntitySignal<oCEntity&> m_oSpawnedRelays;

protected:
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntEntitySpawnerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntEntitySpawnerSettings*>(m_pSettings);
    }
    static void OnEntityCreated(void* a_pThis, oCEntity& a_rEntity);
    static void OnEntitySpawned(void* a_pThis, oCEntity& a_rEntity);
    static void OnTrackedDespawned(void* a_pThis, oCEntity& a_rEntity);
    void Spawn();
    void Untrack(oCEntity& a_rEntity);
    void ForgetTracked();
    // Despawns and destroys, most recent first, what the own spawner holds.
    void DespawnOwned();

    oCSpawner m_oSpawner;
    oCEntity3dLocator m_oSpawnLocatorRt;
    oCEntity3dLocator m_oLaunchLocatorRt;
    oCEntityCpntValueListener m_oLaunchSpeed;
    oIEntityCpnt* m_pLocalNode = nullptr;
    oCTVector<oCEntity*> m_vpTracked;
    oCEntityCpntOutput m_oCountOutput;
    // The context whose spawner list holds the own spawner, or null; held on
    // its life, since the context may go before the component (it reads as
    // null then, and there is no list to leave).
    oCHeldSceneContext m_pListedIn;
    // The entities being spawned now (nested spawns stack up), on Spawn's
    // stack: a spawner destroyed during a spawn disconnects the start-up
    // signals it gave the entities that outlive it.
    struct oSSpawning
    {
        oCEntity* m_pEntity;
        const oCLifeGuard* m_pAlive;
        oSSpawning* m_pOuter;
    };
    oSSpawning* m_pSpawning = nullptr;
};
