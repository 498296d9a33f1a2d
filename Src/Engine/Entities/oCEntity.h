#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Diagnostics/oLiveCounts.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Entities/oCHeldSceneContext.h"
#include "Engine/Game/oCTStateObject.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"

#include <cstdint>
#include <tuple>

// The spawned entity (oCEntity), the run-time component base it creates
// from its template (activation, its request counters, links, outputs and
// its five update phases) and a locator that places a component at an
// offset from its entity.

class oCBasicDamage;
class oCBasicDamageFeedback;
class oCEntity;
class oCEntitySettings;
class oCGameNamedEvent;
class oCGraphic3dObject;
class oI3dGraphNode;
class oIDebugDrawer;

// A signal: {user, function(user, arguments)} slots called in connection
// order, on the kernel's re-entrant callback vector. A slot may disconnect
// itself or others while it is called (every running emission, nested ones
// too, keeps its place; a slot disconnected before its turn is not called);
// a slot connected meanwhile is called by the emissions already running,
// after the others (so a slot that connects again from its own call makes
// the emission endless). Each connection is a slot of its own: a user
// rebuilt in a disconnected one's storage and connected again is a new slot.
// A slot may destroy the signal (its owner): every running emission stops
// at once. Emit returns false then, and the caller, standing on that
// owner, returns too. A slot that throws ends the emissions it runs in.
template <class... A> class oCTEntitySignal
{
public:
    using oFn = void (*)(void* a_pUser, A... a_Args);

    oCTEntitySignal() = default;
    oCTEntitySignal(const oCTEntitySignal&) = delete;
    oCTEntitySignal& operator=(const oCTEntitySignal&) = delete;
    ~oCTEntitySignal();

    void Connect(void* a_pUser, oFn a_pfn);
    // Of the slots connected under {user, fn} and still connected, the one
    // connected first; nothing when there is none.
    void Disconnect(void* a_pUser, oFn a_pfn);
    // Every slot in order (see the class comment for changes meanwhile);
    // false when a slot destroyed the signal.
    [[nodiscard]] bool Emit(A... a_Args);
    // Disconnects every slot of the function (running emissions keep their
    // place), then hands each one's user to a_fnVisit, which must not reach
    // the signal.
    template <class V> void DisconnectAllOf(oFn a_pfn, V&& a_fnVisit);
    bool IsEmitting() const { return m_oSlots.m_pPass != nullptr; }
    std::uint32_t Count() const { return m_oSlots.m_aEntries.Count(); }
    bool IsConnected(void* a_pUser, oFn a_pfn) const { return Find(a_pUser, a_pfn) != nullptr; }

private:
    // A connection; the vector's entry is {the slot, CallSlot}, so entries
    // are told apart by the slot, never by the pair.
    struct oSSlot
    {
        void* m_pUser;
        oFn m_pfn;
    };
    using oArgs = std::tuple<A&...>;
    static std::intptr_t CallSlot(void* a_pSlot, void* a_pArgs);
    const oSCallback* Find(void* a_pUser, oFn a_pfn) const;

    oSCallbackVector m_oSlots; // each entry's object an oSSlot the signal owns
};

template <class... A> oCTEntitySignal<A...>::~oCTEntitySignal()
{
    for (const oSCallback& rEntry : m_oSlots.m_aEntries)
        delete static_cast<oSSlot*>(rEntry.m_pObject);
}

template <class... A> void oCTEntitySignal<A...>::Connect(void* a_pUser, oFn a_pfn)
{
    oSubscribeCallback(m_oSlots, new oSSlot{a_pUser, a_pfn}, &CallSlot);
}

template <class... A> void oCTEntitySignal<A...>::Disconnect(void* a_pUser, oFn a_pfn)
{
    const oSCallback* pEntry = Find(a_pUser, a_pfn);
    if (pEntry == nullptr)
        return;
    const oSCallback oEntry = *pEntry;
    oRemoveCallback(m_oSlots, oEntry);
    // A slot being called copied itself first: nothing reads it any more.
    delete static_cast<oSSlot*>(oEntry.m_pObject);
}

template <class... A> bool oCTEntitySignal<A...>::Emit(A... a_Args)
{
    if (m_oSlots.m_aEntries.IsEmpty())
        return true;
    // The vector dies with the signal: its guard answers for the owner.
    const oCLifeGuard oAlive(m_oSlots.m_oLife);
    oArgs oArguments(a_Args...);
    if (!oCallAllReentrant(m_oSlots, &oArguments))
        return false;
    return oAlive.IsAlive();
}

template <class... A>
template <class V>
void oCTEntitySignal<A...>::DisconnectAllOf(oFn a_pfn, V&& a_fnVisit)
{
    oCTVector<void*> vpUsers;
    for (const oSCallback& rEntry : m_oSlots.m_aEntries)
        if (static_cast<const oSSlot*>(rEntry.m_pObject)->m_pfn == a_pfn)
            vpUsers.Add(static_cast<const oSSlot*>(rEntry.m_pObject)->m_pUser);
    for (void* pUser : vpUsers)
        Disconnect(pUser, a_pfn);
    for (void* pUser : vpUsers)
        a_fnVisit(pUser);
}

template <class... A> std::intptr_t oCTEntitySignal<A...>::CallSlot(void* a_pSlot, void* a_pArgs)
{
    // A copy: the call may disconnect the slot (and free it).
    const oSSlot oSlot = *static_cast<const oSSlot*>(a_pSlot);
    std::apply([&oSlot](A&... a_rArgs) { oSlot.m_pfn(oSlot.m_pUser, a_rArgs...); },
               *static_cast<oArgs*>(a_pArgs));
    return 0;
}

template <class... A> const oSCallback* oCTEntitySignal<A...>::Find(void* a_pUser, oFn a_pfn) const
{
    for (const oSCallback& rEntry : m_oSlots.m_aEntries)
    {
        const oSSlot& rSlot = *static_cast<const oSSlot*>(rEntry.m_pObject);
        if (rSlot.m_pUser == a_pUser && rSlot.m_pfn == a_pfn)
            return &rEntry;
    }
    return nullptr;
}

// One receiver of a component output: called with every value published.
struct oSEntityCpntOutputReceiver
{
    using oFn = void (*)(void* a_pUser, const oCEntityValueUnion& a_rValue);
    void* m_pUser = nullptr;
    oFn m_pfn = nullptr;
    bool operator==(const oSEntityCpntOutputReceiver&) const = default;
};

// An output of a component: its receivers, called in binding order with one
// value each time the component publishes. The typed publishers build one
// temporary value for the call (none when nobody listens) and destroy it
// on the way out, also when a receiver throws; a receiver that needs the
// value later copies it. A receiver bound twice hears every value twice.
//
// Receivers may bind and unbind (themselves or others) and destroy the
// output's component while they are called: every receiver bound when a
// publication starts and still bound when its turn comes hears the value;
// one bound meanwhile hears the next publication. Publishing returns false
// when a receiver destroyed the output (its component): the publisher
// stands on a freed object and returns at once.
class oCEntityCpntOutput
{
public:
    void Add(const oSEntityCpntOutputReceiver& a_rReceiver) { m_vReceivers.Add(a_rReceiver); }
    // The first equal receiver; nothing when there is none.
    void Remove(const oSEntityCpntOutputReceiver& a_rReceiver) { m_vReceivers.Remove(a_rReceiver); }
    std::uint32_t Count() const { return m_vReceivers.Size(); }
    bool Contains(const oSEntityCpntOutputReceiver& a_rReceiver) const { return m_vReceivers.Contains(a_rReceiver); }
    // Every receiver in order (see the class comment for changes meanwhile);
    // false when a receiver destroyed the output.
    [[nodiscard]] bool Publish(const oCEntityValueUnion& a_rValue) const;
    // Nothing but the test when nobody listens (outputs without receivers
    // are the common case in a frame's steps); the value is built out of line.
    [[nodiscard]] bool PublishBool(bool a_bValue) const { return m_vReceivers.IsEmpty() || PublishNew(a_bValue); }
    [[nodiscard]] bool PublishFloat(float a_fValue) const { return m_vReceivers.IsEmpty() || PublishNew(a_fValue); }
    [[nodiscard]] bool PublishInt(std::int32_t a_iValue) const
    {
        return m_vReceivers.IsEmpty() || PublishNew(a_iValue);
    }
    [[nodiscard]] bool PublishVec3(const oCVec3& a_v3Value) const
    {
        return m_vReceivers.IsEmpty() || PublishNew(a_v3Value);
    }

private:
    [[nodiscard]] bool PublishNew(bool a_bValue) const;
    [[nodiscard]] bool PublishNew(float a_fValue) const;
    [[nodiscard]] bool PublishNew(std::int32_t a_iValue) const;
    [[nodiscard]] bool PublishNew(const oCVec3& a_v3Value) const;

    // Mutable: a publication marks and compacts, the receivers stay the same.
    mutable oCTReentrantList<oSEntityCpntOutputReceiver> m_vReceivers;
};

inline bool oCEntityCpntOutput::Publish(const oCEntityValueUnion& a_rValue) const
{
    // The list dies with the output: its walk's guard answers for both.
    return m_vReceivers.ForEach([&a_rValue](const oSEntityCpntOutputReceiver& a_rReceiver) {
        // A copy: the pair stays valid, but the call may unbind it.
        const oSEntityCpntOutputReceiver oReceiver = a_rReceiver;
        oReceiver.m_pfn(oReceiver.m_pUser, a_rValue);
    });
}

// The flat forward direction of a direction: (x, 0, z) normalised, or
// (0, 0, 1) when x² + z² is not above 0.000003.
oCVec3 oEntityFlatForward(const oCVec3& a_v3Direction);
// The distance between two points seen from above (x and z only).
float oEntityHorizontalDistance(const oCVec3& a_v3A, const oCVec3& a_v3B);

// The base of the runtime components (class 0xC60832C, abstract). A
// component is inactive or active; between the two it is activating or
// deactivating, and requests that arrive meanwhile are counted and replayed
// one at a time once the switch ends (a run of one kind against none of the
// other collapses into one switch).
//
// Activate: activating callbacks; Bool true on the activated output (id
// ActivatedOutputId), false on the deactivated one (DeactivatedOutputId);
// the persistent activated flag set (not during the entity's resume pass);
// _OnActivate; activation requests to link A, then link C; activated
// callbacks; an auto-deactivating settings queues a deactivation; a queued
// deactivation runs. Deactivate mirrors it (false/true, flag cleared,
// _OnDeactivate, a deactivation request to link C, an activation request
// to link B), except that during the entity's suspend pass the outputs,
// the flag and the links are left alone.
//
// A switch nested more than MaxTransitionDepth switches deep (components
// that activate one another through links or outputs without end) is
// refused and logged; the component stays as it is.
//
// The entity drives the life: Spawn (before the links), ResolveLinks (the
// three links found through the settings' pickers), UnresolveLinks,
// Despawn. A kind joins the entity scene context's phases with the
// _Register*Update calls (one array step per phase and priority, id
// oCEntitySceneContext::CpntStepId); the phase hooks receive the frame time
// with its delta scaled by the entity's time scale (the unscaled phase:
// as it came). Every phase still joined is left when the component is
// destroyed. Main thread only.
class oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oIEntityCpnt);

public:
    static constexpr std::uint32_t ClassId = 0xC60832C;
    static constexpr std::uint32_t ActivatedOutputId = 0xFD2832A;
    static constexpr std::uint32_t DeactivatedOutputId = 0xFD2833C;
    static constexpr std::uint32_t MaxTransitionDepth = 64;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }

    oIEntityCpnt() = default;
    explicit oIEntityCpnt(const oIEntityCpntSettings* a_pSettings) : m_pSettings(a_pSettings) {}
    oIEntityCpnt(const oIEntityCpnt&) = delete;
    oIEntityCpnt& operator=(const oIEntityCpnt&) = delete;
    virtual ~oIEntityCpnt();

    virtual void SetSettings(const oIEntityCpntSettings* a_pSettings) { m_pSettings = a_pSettings; }

    // The entity created the component: its persistent data is looked up
    // by the settings' name id and the inactive state announced on both
    // outputs; then _OnSpawn.
    void Spawn(oCEntity& a_rEntity);
    // _OnDespawn, then persistent data and entity forgotten.
    void Despawn();
    // Links to the entity (when not spawned yet), finds links A, B and C
    // through the settings' pickers (components of any kind) and binds the
    // persistent data, then _ResolveLinks.
    void ResolveLinks(oCEntity* a_pEntity);
    // The component's own unresolving, a deactivation when still active,
    // the links and the persistent data's binding dropped.
    void UnresolveLinks();

    // The switches; the requests below decide when they run.
    void Activate();
    void Deactivate();
    // Ignored without entity, while the entity runs its suspend pass or is
    // being destroyed. Active: counts one activation when it cancels a
    // counted deactivation. Inactive: activates now, or counts one when
    // deactivating.
    void RequestActivate();
    // Active: deactivates now, or counts one when activating. Inactive:
    // counts one when it cancels a counted activation.
    void RequestDeactivate();
    void SetActivation(bool a_bActive)
    {
        if (a_bActive)
            RequestActivate();
        else
            RequestDeactivate();
    }
    // The saved flag when there is persistent data, else the settings'.
    bool IsActiveAtStart() const;
    // Bool(active) on the activated output, Bool(!active) on the other.
    virtual void EmitActivationState();
    // The output with the id, or null; kinds add theirs and ask the base
    // for the others.
    virtual oCEntityCpntOutput* GetOutput(std::uint32_t a_uId);
    // The scene-graph node a locator naming this component starts from
    // (3D node components); null for the others.
    virtual oI3dGraphNode* GetLocatorNode() { return nullptr; }
    // The graphic object in which a locator naming this component finds a
    // named locator or a bone, with the node that carries it (a_rpNode);
    // null for components that show none.
    virtual oCGraphic3dObject* GetLocatorGraphicObject(oI3dGraphNode*& /*a_rpNode*/) { return nullptr; }
    // Draws the component's debug shapes; the two options are the caller's
    // draw switches (either set asks for the shapes whatever the settings'
    // own switch says). Nothing in the base.
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, bool /*a_bOptionA*/, bool /*a_bOptionB*/) {}

    bool IsActive() const { return m_bActive; }
    bool IsActivating() const { return m_bActivating; }
    bool IsDeactivating() const { return m_bDeactivating; }
    bool IsSpawned() const { return m_bSpawned; }
    bool AreLinksResolved() const { return m_bLinksResolved; }
    std::uint32_t GetPendingActivations() const { return m_uPendingActivations; }
    std::uint32_t GetPendingDeactivations() const { return m_uPendingDeactivations; }
    bool IsAutoDeactivate() const { return m_pSettings != nullptr && m_pSettings->m_bAutoDeactivate; }
    oCEntity* GetEntity() const { return m_pEntity; }
    const oIEntityCpntSettings* GetSettings() const { return m_pSettings; }
    oCEntityCpntPersistentData* GetPersistentData() const { return m_pPersistentData; }

    // Link A is asked to activate when this one activates, link B when it
    // deactivates; link C follows both switches. Set by link resolution;
    // null for none.
    void SetLinks(oIEntityCpnt* a_pOnActivation, oIEntityCpnt* a_pOnDeactivation, oIEntityCpnt* a_pLinked)
    {
        m_pOnActivationCpnt = a_pOnActivation;
        m_pOnDeactivationCpnt = a_pOnDeactivation;
        m_pLinkedCpnt = a_pLinked;
    }
    oIEntityCpnt* GetOnActivationCpnt() const { return m_pOnActivationCpnt; }
    oIEntityCpnt* GetOnDeactivationCpnt() const { return m_pOnDeactivationCpnt; }
    oIEntityCpnt* GetLinkedCpnt() const { return m_pLinkedCpnt; }

    // Switches refused for their depth since the program started.
    static std::uint32_t GetRefusedTransitionCount();

    // Dies with the component: code that calls out while standing on a
    // component guards on it (oCLifeGuard) and returns once it died.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    // The phases, in the order of oEPhase.
    enum class oEPhase : std::uint8_t
    {
        Pre,
        Step,
        Post,
        Last,
        Unscaled,
    };
    static constexpr std::uint32_t PhaseCount = 5;
    bool IsInPhase(oEPhase a_ePhase) const { return m_abInPhase[std::uint32_t(a_ePhase)]; }
    // The frame time the last phase that ran the component received.
    const oSTime& GetTime() const { return m_oTime; }

    // The entry points the phase steps call: the time stored, its delta
    // scaled by the entity's time scale (not for the unscaled phase), then
    // the hook.
    void _PreUpdate(const oSTime& a_rTime);
    void _StepUpdate(const oSTime& a_rTime);
    void _PostUpdate(const oSTime& a_rTime);
    void _LastUpdate(const oSTime& a_rTime);
    void _UnscaledUpdate(const oSTime& a_rTime);

    oCTEntitySignal<oIEntityCpnt&> m_oActivatingCallbacks;
    oCTEntitySignal<oIEntityCpnt&> m_oActivatedCallbacks;
    oCTEntitySignal<oIEntityCpnt&> m_oDeactivatingCallbacks;
    oCTEntitySignal<oIEntityCpnt&> m_oDeactivatedCallbacks;

protected:
    friend class oCEntity;
    virtual void _OnSpawn(oCEntity& /*a_rEntity*/) {}
    virtual void _OnDespawn() {}
    virtual void _ResolveLinks() {}
    virtual void _UnresolveLinks() {}
    virtual void _OnActivate() {}
    virtual void _OnDeactivate() {}
    // The phase hooks; nothing in the base.
    virtual void OnPreUpdate(const oSTime& /*a_rTime*/) {}
    virtual void OnStepUpdate(const oSTime& /*a_rTime*/) {}
    virtual void OnPostUpdate(const oSTime& /*a_rTime*/) {}
    virtual void OnLastUpdate(const oSTime& /*a_rTime*/) {}
    virtual void OnUnscaledUpdate(const oSTime& /*a_rTime*/) {}
    // Joins or leaves the phase's step of that priority in the entity's
    // scene context (nothing without one). Joining a phase already joined
    // does nothing; leaving one not joined does nothing either.
    void _RegisterPreUpdate(std::int32_t a_iPriority) { RegisterPhase(oEPhase::Pre, a_iPriority); }
    void _UnregisterPreUpdate() { UnregisterPhase(oEPhase::Pre); }
    void _RegisterStepUpdate(std::int32_t a_iPriority) { RegisterPhase(oEPhase::Step, a_iPriority); }
    void _UnregisterStepUpdate() { UnregisterPhase(oEPhase::Step); }
    void _RegisterPostUpdate(std::int32_t a_iPriority) { RegisterPhase(oEPhase::Post, a_iPriority); }
    void _UnregisterPostUpdate() { UnregisterPhase(oEPhase::Post); }
    void _RegisterLastUpdate(std::int32_t a_iPriority) { RegisterPhase(oEPhase::Last, a_iPriority); }
    void _UnregisterLastUpdate() { UnregisterPhase(oEPhase::Last); }
    void _RegisterUnscaledUpdate(std::int32_t a_iPriority) { RegisterPhase(oEPhase::Unscaled, a_iPriority); }
    void _UnregisterUnscaledUpdate() { UnregisterPhase(oEPhase::Unscaled); }

    const oIEntityCpntSettings* m_pSettings = nullptr;
    oCEntity* m_pEntity = nullptr;
    oCEntityCpntPersistentData* m_pPersistentData = nullptr;

private:
    static void OnPersistentDataChanged(void* a_pCpnt, bool a_bActivate);
    // The count of switches running now, nested, that bounds this one: its
    // scene context's, or one shared by the components outside any scene.
    std::uint32_t& TransitionDepth() const;
    // False (logged) when the switch would nest too deep.
    bool EnterTransition(const char* a_pWhat);
    void RegisterPhase(oEPhase a_ePhase, std::int32_t a_iPriority);
    void UnregisterPhase(oEPhase a_ePhase);
    void UnregisterAllPhases();
    oSTime ScaledTime(const oSTime& a_rTime) const;

    oIEntityCpnt* m_pOnActivationCpnt = nullptr;
    oIEntityCpnt* m_pOnDeactivationCpnt = nullptr;
    oIEntityCpnt* m_pLinkedCpnt = nullptr;
    oCEntityCpntOutput m_oActivatedOutput;
    oCEntityCpntOutput m_oDeactivatedOutput;
    std::uint32_t m_uPendingActivations = 0;
    std::uint32_t m_uPendingDeactivations = 0;
    bool m_bActive = false;
    bool m_bActivating = false;
    bool m_bDeactivating = false;
    bool m_bLinksResolved = false;
    bool m_bSpawned = false;
    bool m_abInPhase[PhaseCount] = {};
    // The priority each joined phase was joined at, and the scheduler it
    // was joined in (the entity may leave before the component).
    std::int32_t m_aiPhasePriority[PhaseCount] = {};
    oSScheduler* m_apPhaseScheduler[PhaseCount] = {};
    oSTime m_oTime;
    oCLifeAnchor m_oLife;
};

// The activation request of a component (RequestActivate); nothing for
// null. The same for deactivation, and either by the flag.
void oRequestEntityCpntActivate(oIEntityCpnt* a_pCpnt);
void oRequestEntityCpntDeactivate(oIEntityCpnt* a_pCpnt);
void oSetEntityCpntActive(oIEntityCpnt* a_pCpnt, bool a_bActive);

// A hit a damage-dealing component delivers through its entity's hit
// signal, on the deliverer's stack for the time of the delivery: what the
// hit is (not owned), where receivers say what it did (not owned; may be
// null), who delivers it, where it struck, the normal there (pointing back
// toward the attacker: the attack goes along its opposite) and the
// attacker's transform. A copy takes every field.
struct oSEntityHit
{
    oCBasicDamage* m_pDamage = nullptr;
    oCBasicDamageFeedback* m_pFeedback = nullptr;
    oIEntityCpnt* m_pAttacker = nullptr;
    oCVec3 m_v3Position;
    oCVec3 m_v3Normal;
    oCMatrix4 m_m4AttackerTransform;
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
class oCEntity : public oCSpawnable, public oCTStateObject<oCEntity, std::int32_t>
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
    oCEntity() { oLiveCountAdd(oELiveCount::Entities, 1); }
    // An entity of the template (which must outlive it).
    explicit oCEntity(oCEntitySettings* a_pSettings) : m_pSettings(a_pSettings) { oLiveCountAdd(oELiveCount::Entities, 1); }
    oCEntity(const oCEntity&) = delete;
    oCEntity& operator=(const oCEntity&) = delete;
    // Components still held are destroyed without signals; those still
    // resolved (an entity deleted while it runs, not despawned) unresolve
    // and switch off first.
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
    // A listener may destroy the entity: each setter answers false then, and
    // the caller, standing on the entity, stops.
    virtual const oCVec3& GetPosition() const { return m_v3Position; }
    [[nodiscard]] virtual bool SetPosition(const oCVec3& a_v3Position, const char* a_pLabel = "");
    virtual const oCQuaternion& GetOrientation() const { return m_qOrientation; }
    [[nodiscard]] virtual bool SetOrientation(const oCQuaternion& a_qOrientation);
    virtual const oCVec3& GetScale() const { return m_v3Scale; }
    [[nodiscard]] virtual bool SetScale(const oCVec3& a_v3Scale);
    // The moves below answer false, as the setters do, when a listener of
    // any of their steps destroyed the entity (the later steps are not
    // made); true otherwise, also when nothing changes.
    // Moves by the delta; nothing when the position does not change. The
    // moved listeners hear (old, new).
    [[nodiscard]] bool Translate(const oCVec3& a_v3Delta, const char* a_pLabel = "");
    // The same for an absolute position.
    [[nodiscard]] bool MoveTo(const oCVec3& a_v3Position, const char* a_pLabel = "");
    // Orientation = current x delta; the rotation listeners hear the delta.
    // Nothing for the identity.
    [[nodiscard]] bool Rotate(const oCQuaternion& a_qDelta);
    // Position, then orientation, then the teleport listeners; the moved
    // listeners hear nothing.
    [[nodiscard]] bool Teleport(const oCVec3& a_v3Position, const oCQuaternion& a_qOrientation);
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
    // Dies with the entity: code that calls out while standing on an entity
    // guards on it (oCLifeGuard) and returns once it died.
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    // The first component made from the settings, or null.
    oIEntityCpnt* FindCpntBySettings(const oIEntityCpntSettings* a_pSettings) const;
    // The first component whose settings' name id is the id (the first
    // component for 0), or null.
    oIEntityCpnt* FindCpntByName(std::uint32_t a_uNameId) const;
    // The first component, in list order, whose runtime class is the class
    // or derives from it (any kind for null), whose settings carry the key
    // as their name id (any name for 0) and, with the switch, that is
    // active; null when none.
    oIEntityCpnt* FindCpnt(oIMetaClass* a_pClass, std::uint32_t a_uKey, bool a_bActiveOnly) const;
    template <class T> T* FindCpnt(std::uint32_t a_uKey = 0, bool a_bActiveOnly = false) const
    {
        return static_cast<T*>(FindCpnt(T::GetStaticMetaClass(), a_uKey, a_bActiveOnly));
    }
    // Appends every component whose runtime class is the class or derives
    // from it (every component for null), in list order.
    void CollectCpnts(oCTVector<oIEntityCpnt*>& a_rvOut, oIMetaClass* a_pClass) const;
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

    // From now on the entity is being destroyed: activation requests are
    // ignored (the destructor sets it first).
    void BeginDestroy() { m_bDestroying = true; }
    bool IsBeingDestroyed() const { return m_bDestroying; }

    oCEntitySettings* GetSettings() const { return m_pSettings; }
    void* GetPersistentDataSource() const { return m_pPersistentDataSource; }
    // The saved state a component of this entity keeps with the entity's
    // source (copied from the spawn data at Spawn, dropped at Despawn after
    // the despawned signal): the first record of the source's list of the
    // class (or derived; any class for null) whose name id is 0 or
    // a_uNameId; null without a source or a list.
    oCEntityCpntPersistentData* FindPersistentData(oIMetaClass* a_pClass, std::uint32_t a_uNameId) const;

    // The states (event 0 enters, 1 leaves).
    virtual void _StateWaitSettings(std::int32_t a_iEvent, std::int32_t a_iStep);
    virtual void _StateRunning(std::int32_t a_iEvent, std::int32_t a_iStep);
    virtual void _StateDespawning(std::int32_t a_iEvent, std::int32_t a_iStep);

    oCVec3 m_v3Position;
    oCVec3 m_v3Velocity;
    float m_fTimeScale = 1.0f;
    // The context it runs in (none once it went: see oCHeldSceneContext).
    oCHeldSceneContext m_pSceneContext;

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
    // A child placed under its parent's nodes (a local spawn) goes back under
    // the scene's root before the parent's nodes go: they would free its
    // node with them, also while the child itself is being despawned.
    void LeaveParentNodes();
    void LeaveVelocityStep();
    void BindRelay() { m_oRelay.SetCallback(this, &OnDespawnCall); }
    void UnbindRelay() { m_oRelay.SetCallback(nullptr, nullptr); }
    void CreateCpnts();
    void DestroyCpnts();
    void SuspendAll();
    void ResumeAll();
    // Calls a_fnVisit on each component held when it is called, in order,
    // while it lives (components destroyed meanwhile are passed over, also
    // when the list is built again; those created meanwhile wait for the
    // next walk); false when the entity died.
    template <class F> [[nodiscard]] bool ForEachCpnt(F&& a_fnVisit);
    oI3dGraphNode* GetRootNode() const;

    oCEntitySettings* m_pSettings = nullptr;
    oCTVector<oIEntityCpnt*> m_vpCpnts;
    void* m_pPersistentDataSource = nullptr;
    oCEntitySpawnData::oFnPersistentData m_pfnPersistentData = nullptr;
    oCQuaternion m_qOrientation;
    oCVec3 m_v3Scale{0.0f, 0.0f, 0.0f};
    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    oCEntityModifiersHolder m_oVelocityModifiers;
    oCMessageRelay m_oRelay;
    // Walked while listeners run (MoveTo): removed ones are passed over,
    // added ones wait for the next move.
    oCTReentrantList<oSMovedListener> m_vMovedListeners;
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
    oCTVector<oIEntityCpnt*> m_vpResolved;
    bool m_bDestroying = false;
    oCLifeAnchor m_oLife;
};

