#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Entities/oCEntitySceneContext.h"

#include <cstdint>

// The least form of the entity runtime that components rely on, until the
// entity system is there: an entity with a position, a velocity and named
// float outputs; components that are
// activated and deactivated and may follow the last-update phase; a locator
// that places a component at an offset from its entity.

class oCEntity;
class oCEntitySettings;

// The base of the runtime components: activation (a one-shot setting is
// deactivated at once after its activation), deactivation requests carried
// out at the entity's next update, the last-update phase.
class oIEntityCpnt
{
public:
    explicit oIEntityCpnt(const oIEntityCpntSettings* a_pSettings) : m_pSettings(a_pSettings) {}
    oIEntityCpnt(const oIEntityCpnt&) = delete;
    oIEntityCpnt& operator=(const oIEntityCpnt&) = delete;
    virtual ~oIEntityCpnt();

    // Links to the entity (which forgets its components when it goes first).
    void ResolveLinks(oCEntity* a_pEntity);
    // The component's own unresolving, then a deactivation when active.
    void UnresolveLinks();
    void Activate();
    void Deactivate();
    void RequestDeactivate();
    // Activates now, or once the deactivation waiting for the entity's
    // update has run; ignored while the entity is being destroyed and for a
    // component without entity.
    void RequestActivate();
    // Switched off: a component waiting for its deactivation, or inactive,
    // counts one more pending request (an inactive one only below the
    // limit); an active one is deactivated.
    void SwitchOff();
    bool IsActive() const { return m_bActive; }
    // A deactivation request waits for the entity's update.
    bool IsDeactivating() const;
    std::uint8_t GetPendingCount() const { return m_u8PendingCount; }
    std::uint8_t GetPendingLimit() const { return m_u8PendingLimit; }
    void SetPendingLimit(std::uint8_t a_u8Limit) { m_u8PendingLimit = a_u8Limit; }
    bool IsOneShot() const { return m_pSettings != nullptr && m_pSettings->m_bOneShot; }
    oCEntity* GetEntity() const { return m_pEntity; }
    virtual void OnLastUpdate() {}

protected:
    friend class oCEntity;
    // The entity created the component (before its links are resolved) and
    // is about to destroy it.
    virtual void _OnSpawn(oCEntity& /*a_rEntity*/) {}
    virtual void _OnDespawn() {}
    virtual void _ResolveLinks() {}
    virtual void _UnresolveLinks() {}
    virtual void _OnActivate() {}
    virtual void _OnDeactivate() {}
    void RegisterLastUpdate();
    void UnregisterLastUpdate();

    const oIEntityCpntSettings* m_pSettings = nullptr;
    oCEntity* m_pEntity = nullptr;
    bool m_bActive = false;
    bool m_bActivateAfterDeactivation = false;
    std::uint8_t m_u8PendingCount = 0;
    std::uint8_t m_u8PendingLimit = 1;
};

// The activation request of a component (RequestActivate); nothing for
// null.
void oRequestEntityCpntActivate(oIEntityCpnt* a_pCpnt);

// A spawned entity (made by its scene context's CreateEntity and owned by
// the spawner it is linked to): world position, velocity, named float
// outputs (what pickers read), its scene's context.
//
// Motion: the velocity is the sum of the vector modifiers of the holder
// named "Velocity". While the holder holds any, the entity is in its
// context's velocity step (step scheduler, priority 500, id ClassId, run
// serially), which moves it by velocity x slice x time scale every slice.
//
// Despawn: RequestDespawn posts a call to the entity's relay in the
// context's deferred queue, so it is safe from inside any phase. The call
// queues the entity in its spawner once (the relay is unbound then, so a
// second request does nothing) and the spawner deletes it at the end of the
// next last or unscaled phase.
class oCEntity : public oCSpawnable, public oIEntityValueSource
{
    oMETA_CLASS_DECLARE(oCEntity);

public:
    static constexpr std::uint32_t ClassId = 0x5146457;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    using oFnMoved = void (*)(void* a_pUser, const oCVec3& a_rOld, const oCVec3& a_rNew);
    struct oSMovedListener
    {
        void* m_pUser = nullptr;
        oFnMoved m_pfnMoved = nullptr;
        bool operator==(const oSMovedListener&) const = default;
    };

    oCEntity() = default;
    // An entity of the template (which must outlive it).
    explicit oCEntity(oCEntitySettings* a_pSettings) : m_pSettings(a_pSettings) {}
    oCEntity(const oCEntity&) = delete;
    oCEntity& operator=(const oCEntity&) = delete;
    ~oCEntity() override;

    // Takes the spawner's scene's entity context (unless one is set), the
    // placement of an oCEntitySpawnData, and sets up the velocity holder in
    // the context's step scheduler.
    void Spawn(const oCSpawnData* a_pData) override;
    // Withdraws the queued calls of the relay, clears the velocity
    // temporaries and leaves the velocity step.
    void Despawn() override;
    void RequestDespawn();
    bool IsDespawning() const { return m_bDespawning; }

    // Moves by the delta; nothing when the position does not change. The
    // moved listeners hear (old, new).
    void Translate(const oCVec3& a_v3Delta);
    void AddMovedListener(const oSMovedListener& a_rListener) { m_vMovedListeners.Add(a_rListener); }
    void RemoveMovedListener(const oSMovedListener& a_rListener) { m_vMovedListeners.Remove(a_rListener); }
    oCEntityModifiersHolder& GetVelocityModifiers() { return m_oVelocityModifiers; }
    bool IsInVelocityStep() const { return m_bVelocityRegistered; }
    // The velocity step's member: recombines the velocity, then moves.
    void _VelocityUpdate(const oSTime& a_rTime);

    bool GetOutput(const oCString& a_rsName, oCEntityValueUnion& a_rOut) const override;
    void SetOutput(const oCString& a_rsName, float a_fValue);

    // Deactivations requested since the last update (then the activations
    // requested while they waited), then every component registered for
    // the last-update phase.
    void Update();
    // From now on the entity is being destroyed: activation requests are
    // ignored (the destructor sets it first).
    void BeginDestroy() { m_bDestroying = true; }
    bool IsBeingDestroyed() const { return m_bDestroying; }

    oCVec3 m_v3Position;
    oCVec3 m_v3Velocity;
    float m_fTimeScale = 1.0f;
    oCEntitySceneContext* m_pSceneContext = nullptr;

    oCEntitySettings* GetSettings() const { return m_pSettings; }

private:
    static void OnVelocityModifiersChanged(void* a_pThis, oCEntityModifiersHolder& a_rHolder);
    static intptr_t OnDespawnCall(void* a_pThis, void* a_pArguments);
    void LeaveVelocityStep();

    oCEntitySettings* m_pSettings = nullptr;
    oCEntityModifiersHolder m_oVelocityModifiers;
    oCMessageRelay m_oRelay{this, &OnDespawnCall};
    oCTVector<oSMovedListener> m_vMovedListeners;
    oSScheduler* m_pVelocityScheduler = nullptr;
    bool m_bVelocityRegistered = false;
    bool m_bDespawning = false;
    friend class oIEntityCpnt;
    struct oSOutput
    {
        oCString m_sName;
        float m_fValue = 0.0f;
    };
    oCTVector<oSOutput> m_vOutputs;
    oCTVector<oIEntityCpnt*> m_vpResolved;
    oCTVector<oIEntityCpnt*> m_vpLastUpdate;
    oCTVector<oIEntityCpnt*> m_vpDeactivations;
    bool m_bDestroying = false;
};

// The older locator settings (class 0xFA7401D, "Graphic Object Locator"),
// least form: an offset from the entity; no stored form of its own yet.
class oCEntity3dNodeCpntLocatorSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntity3dNodeCpntLocatorSettings);

public:
    static constexpr std::uint32_t ClassId = 0xFA7401D;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer&) override { return true; }

    oCVec3 m_v3Offset;
};

// Locator settings (class 0x1189C06B, "Entity 3d Locator"), least form: the
// position offset from the entity; no stored form of its own yet.
class oCEntity3dLocatorSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntity3dLocatorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1189C06B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer&) override { return true; }
    // Takes the older settings' offset.
    void CopyFrom(const oCEntity3dNodeCpntLocatorSettings& a_rOld) { m_v3Offset = a_rOld.m_v3Offset; }

    oCVec3 m_v3Offset;
};

// The locator bound to an entity and settings: its world position.
class oCEntity3dLocator
{
public:
    void Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings);
    void Reset();
    bool IsBound() const { return m_pSettings != nullptr; }
    // The entity's position plus the offset (the offset alone unbound).
    oCVec3 GetWorldPosition() const;

private:
    const oCEntity* m_pEntity = nullptr;
    const oCEntity3dLocatorSettings* m_pSettings = nullptr;
};
