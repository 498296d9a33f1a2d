#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Game/oCTStateObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Common/Kernel/Math/oCQuaternion.h"

#include <cstdint>

// The spawned entity (oCEntity) and, in their least form until the
// component base is there, the run-time component base it creates from its
// template (activated and deactivated, may follow the last-update phase)
// and a locator that places a component at an offset from its entity.

class oCEntity;
class oCEntitySettings;
class oCGameNamedEvent;
class oI3dGraphNode;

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
    const oIEntityCpntSettings* GetSettings() const { return m_pSettings; }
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

// A signal: {user, function(user, arguments)} slots called in connection
// order. A slot may disconnect itself or others while it is called (every
// running emission, nested ones too, keeps its place); a slot connected
// meanwhile is called by the emissions already running, after the others.
template <class... A> class oCTEntitySignal
{
public:
    using oFn = void (*)(void* a_pUser, A... a_Args);
    struct oSSlot
    {
        void* m_pUser = nullptr;
        oFn m_pfn = nullptr;
        bool operator==(const oSSlot&) const = default;
    };

    oCTEntitySignal() = default;
    oCTEntitySignal(const oCTEntitySignal&) = delete;
    oCTEntitySignal& operator=(const oCTEntitySignal&) = delete;

    void Connect(void* a_pUser, oFn a_pfn) { m_vSlots.Add(oSSlot{a_pUser, a_pfn}); }
    // The first equal slot; nothing when there is none.
    void Disconnect(void* a_pUser, oFn a_pfn)
    {
        std::uint32_t uIndex = 0;
        if (!m_vSlots.Find(oSSlot{a_pUser, a_pfn}, &uIndex))
            return;
        m_vSlots.RemoveAt(uIndex);
        for (oSEmission* p = m_pEmission; p != nullptr; p = p->m_pOuter)
            if (p->m_uNext > uIndex)
                --p->m_uNext;
    }
    void Emit(A... a_Args)
    {
        oSEmission oEmission{0, m_pEmission};
        m_pEmission = &oEmission;
        while (oEmission.m_uNext < m_vSlots.Count())
        {
            const oSSlot oSlot = m_vSlots[oEmission.m_uNext++];
            oSlot.m_pfn(oSlot.m_pUser, a_Args...);
        }
        m_pEmission = oEmission.m_pOuter;
    }
    bool IsEmitting() const { return m_pEmission != nullptr; }
    std::uint32_t Count() const { return m_vSlots.Count(); }
    bool IsConnected(void* a_pUser, oFn a_pfn) const { return m_vSlots.Find(oSSlot{a_pUser, a_pfn}); }

private:
    struct oSEmission
    {
        std::uint32_t m_uNext;
        oSEmission* m_pOuter;
    };
    oCTVector<oSSlot> m_vSlots;
    oSEmission* m_pEmission = nullptr;
};

// What a damage-dealing component reports through its entity's hit signal.
struct oSEntityHit
{
    oCEntity* m_pSource = nullptr;
    oCVec3 m_v3Position;
    oCVec3 m_v3Direction;
    float m_fAmount = 0.0f;
};

// A spawned entity, made from a template (oCEntitySettings) by the
// template's CreateSpawnable or its scene context's CreateEntity, owned by
// the spawner it is linked to. It carries a transform on its own graph node,
// the components its template gives it, a velocity from modifiers, a time
// scale and the signals through which components follow its life.
//
// Life: Spawn places it and waits for the template: while the template is
// unresolved the entity has no components (_StateWaitSettings); once it is
// resolved the components are created (_StateRunning: the template's
// flattened settings that are enabled, accepted by the creation filters and
// of a run-time kind), their links resolved and their resume pass run. A
// template that becomes unresolved destroys them again. A despawn request
// switches to _StateDespawning, which queues the entity in its spawner;
// leaving _StateRunning tears the components down (teardown signal, suspend
// pass, disabled signal, unresolve, despawn, delete).
//
// Motion: the velocity is the sum of the vector modifiers of the holder
// named "Velocity". While the holder holds any, the entity is in its
// context's velocity step (step scheduler, priority 500, id ClassId, run
// serially), which moves it by velocity x slice x time scale every slice.
//
// Despawn: RequestDespawn posts a call to the entity's relay in the
// context's deferred queue, so it is safe from inside any phase. The relay
// is bound only in the waiting and running states, so a second request
// does nothing, and the spawner deletes the entity at the end of the next
// last or unscaled phase.
//
// Main thread only.
class oCEntity : public oCSpawnable, public oCTStateObject<oCEntity, std::int32_t>, public oIEntityValueSource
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
    using oFnNamedEvent = void (*)(void* a_pUser, const oCGameNamedEvent& a_rEvent);

    // No template: an entity that runs without components.
    oCEntity() = default;
    // An entity of the template (which must outlive it).
    explicit oCEntity(oCEntitySettings* a_pSettings) : m_pSettings(a_pSettings) {}
    oCEntity(const oCEntity&) = delete;
    oCEntity& operator=(const oCEntity&) = delete;
    // Components still held are destroyed without signals.
    ~oCEntity() override;

    // Into the scene's root node; orientation, position and scale of an
    // oCEntitySpawnData and its persistent-data source; the velocity holder
    // in the context's step scheduler; then running or waiting for the
    // template.
    void Spawn(const oCSpawnData* a_pData) override;
    // Leaves the template's signal and the current state (components go),
    // drops the parent link, fires the despawned signal, withdraws the
    // relay's queued calls, clears the velocity temporaries and leaves the
    // graph.
    void Despawn() override;
    // Out of the scene: suspend pass, disabled signal, node out of the
    // graph; back: node under the root, resume pass, enabled signal. Each
    // only once until the other.
    void DetachFromScene() override;
    void AttachToScene() override;
    void OnContextNotify(std::uint32_t, std::uint32_t) override {}
    void RequestDespawn();
    bool IsDespawning() const { return IsInState(&oCEntity::_StateDespawning); }
    bool IsRunning() const { return IsInState(&oCEntity::_StateRunning); }
    bool IsDisabled() const { return m_bDisabled; }

    // --- Transform ------------------------------------------------------
    // Each setter does nothing when the value is the stored one (exact
    // comparison); otherwise it stores it, hands it to the node and calls
    // its listeners with it. The label names the caller in diagnostics.
    virtual const oCVec3& GetPosition() const { return m_v3Position; }
    virtual void SetPosition(const oCVec3& a_v3Position, const char* a_pLabel = "");
    virtual const oCQuaternion& GetOrientation() const { return m_qOrientation; }
    virtual void SetOrientation(const oCQuaternion& a_qOrientation);
    virtual const oCVec3& GetScale() const { return m_v3Scale; }
    virtual void SetScale(const oCVec3& a_v3Scale);
    // Moves by the delta; nothing when the position does not change. The
    // moved listeners hear (old, new).
    void Translate(const oCVec3& a_v3Delta, const char* a_pLabel = "");
    // The same for an absolute position.
    void MoveTo(const oCVec3& a_v3Position, const char* a_pLabel = "");
    // Orientation = current x delta; the rotation listeners hear the delta.
    // Nothing for the identity.
    void Rotate(const oCQuaternion& a_qDelta);
    // Position, then orientation, then the teleport listeners; the moved
    // listeners hear nothing.
    void Teleport(const oCVec3& a_v3Position, const oCQuaternion& a_qOrientation);
    // The impulse listeners hear (velocity, origin).
    void ApplyImpulse(const oCVec3& a_v3Velocity, const oCVec3& a_v3Origin);
    // The node's switch, then the visibility listeners.
    void SetVisible(bool a_bVisible);
    oCBasic3dGraphNode& GetNode() { return m_oNode; }
    void AddMovedListener(const oSMovedListener& a_rListener) { m_vMovedListeners.Add(a_rListener); }
    void RemoveMovedListener(const oSMovedListener& a_rListener) { m_vMovedListeners.Remove(a_rListener); }

    oCEntityModifiersHolder& GetVelocityModifiers() { return m_oVelocityModifiers; }
    bool IsInVelocityStep() const { return m_bVelocityRegistered; }
    float GetTimeScale() const { return m_fTimeScale; }
    const oCVec3& GetVelocity() const { return m_v3Velocity; }
    // The velocity step's member: recombines the velocity, then moves.
    void _VelocityUpdate(const oSTime& a_rTime);

    // --- Components -----------------------------------------------------
    const oCTVector<oIEntityCpnt*>& GetCpnts() const { return m_vpCpnts; }
    // The first component made from the settings, or null.
    oIEntityCpnt* FindCpntBySettings(const oIEntityCpntSettings* a_pSettings) const;
    // The suspend pass (every component deactivated), then the disabled
    // signal; the resume pass (components active at start activated), then
    // the enabled signal.
    void Suspend();
    void Resume();
    bool IsSuspending() const { return m_bSuspending; }
    bool IsResuming() const { return m_bResuming; }
    bool AreCpntsActive() const { return m_bCpntsActive; }
    void ResolveAllLinks();
    void UnresolveAllLinks();

    // --- Events ---------------------------------------------------------
    // Queued; delivered to every receiver in order unless a delivery runs,
    // in which case it follows the current event.
    void SendNamedEvent(const oCString& a_rsName);
    void AddNamedEventReceiver(void* a_pUser, oFnNamedEvent a_pfn) { m_oNamedEvents.Connect(a_pUser, a_pfn); }
    void RemoveNamedEventReceiver(void* a_pUser, oFnNamedEvent a_pfn) { m_oNamedEvents.Disconnect(a_pUser, a_pfn); }
    // Nothing while the hit signal is already emitting.
    void EmitHit(const oSEntityHit& a_rHit);

    // The entity this one is attached to; cleared when that one tears its
    // components down and at despawn.
    void SetParentEntity(oCEntity* a_pParent);
    oCEntity* GetParentEntity() const { return m_pParent; }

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

    oCEntitySettings* GetSettings() const { return m_pSettings; }
    void* GetPersistentDataSource() const { return m_pPersistentDataSource; }
    // The saved state a component of this entity keeps with the entity's
    // source (copied from the spawn data at Spawn, dropped at Despawn after
    // the despawned signal): the first record of the source's list whose
    // name id is 0 or a_uNameId; null without a source or a list.
    oCEntityCpntPersistentData* GetPersistentData(std::uint32_t a_uNameId) const;

    // The states (event 0 enters, 1 leaves).
    virtual void _StateWaitSettings(std::int32_t a_iEvent, std::int32_t a_iStep);
    virtual void _StateRunning(std::int32_t a_iEvent, std::int32_t a_iStep);
    virtual void _StateDespawning(std::int32_t a_iEvent, std::int32_t a_iStep);

    oCVec3 m_v3Position;
    oCVec3 m_v3Velocity;
    float m_fTimeScale = 1.0f;
    oCEntitySceneContext* m_pSceneContext = nullptr;

    oCTEntitySignal<const oCVec3&> m_oPositionListeners;
    oCTEntitySignal<const oCQuaternion&> m_oOrientationListeners;
    oCTEntitySignal<const oCQuaternion&> m_oRotationListeners;
    oCTEntitySignal<const oCVec3&> m_oScaleListeners;
    oCTEntitySignal<oCEntity&> m_oTeleportListeners;
    oCTEntitySignal<const oCVec3&, const oCVec3&> m_oImpulseListeners;
    oCTEntitySignal<bool> m_oVisibilityListeners;
    oCTEntitySignal<const oSEntityHit&> m_oHitSignal;
    oCTEntitySignal<oCEntity&> m_oDespawnedSignal;
    oCTEntitySignal<oCEntity&> m_oTeardownSignal;
    oCTEntitySignal<oCEntity&> m_oDisabledSignal;
    oCTEntitySignal<oCEntity&> m_oEnabledSignal;
    oCTEntitySignal<oCEntity&> m_oPreCreateListeners;
    oCTEntitySignal<oCEntity&> m_oPostCreateListeners;

private:
    static void OnVelocityModifiersChanged(void* a_pThis, oCEntityModifiersHolder& a_rHolder);
    static intptr_t OnDespawnCall(void* a_pThis, void* a_pArguments);
    static void OnSettingsResolved(void* a_pThis, oCEntitySettings& a_rSettings, bool a_bResolved);
    static void OnParentTeardown(void* a_pThis, oCEntity& a_rParent);
    void LeaveVelocityStep();
    void BindRelay() { m_oRelay.SetCallback(this, &OnDespawnCall); }
    void UnbindRelay() { m_oRelay.SetCallback(nullptr, nullptr); }
    void CreateCpnts();
    void DestroyCpnts();
    void SuspendAll();
    void ResumeAll();
    oI3dGraphNode* GetRootNode() const;

    oCEntitySettings* m_pSettings = nullptr;
    oCTVector<oIEntityCpnt*> m_vpCpnts;
    void* m_pPersistentDataSource = nullptr;
    oCEntitySpawnData::oFnPersistentData m_pfnPersistentData = nullptr;
    oCQuaternion m_qOrientation;
    oCVec3 m_v3Scale{0.0f, 0.0f, 0.0f};
    oCBasic3dGraphNode m_oNode;
    oCEntityModifiersHolder m_oVelocityModifiers;
    oCMessageRelay m_oRelay;
    oCTVector<oSMovedListener> m_vMovedListeners;
    oCTEntitySignal<const oCGameNamedEvent&> m_oNamedEvents;
    oCTVector<oCGameNamedEvent*> m_vpPendingEvents;
    std::int32_t m_iEventCursor = -1;
    oCEntity* m_pParent = nullptr;
    oSScheduler* m_pVelocityScheduler = nullptr;
    bool m_bVelocityRegistered = false;
    bool m_bResuming = false;
    bool m_bSuspending = false;
    bool m_bDisabled = false;
    bool m_bCpntsActive = false;
    bool m_bSettingsFollowed = false;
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
