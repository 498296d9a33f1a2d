/*
 * Runs the life of entities and the switching of their components. An entity's spawn hangs its
 * node below the scene root, takes its placement and enters the running state once its settings
 * are resolved; that state creates the components, resolves their links and switches them on, and
 * leaving it undoes this in reverse. Components switch each other through requests, which are
 * queued while a switch is under way and limited in nesting depth. Most steps call out to
 * listeners or hooks that may destroy the caller, so life guards and false results end the work
 * early, and members must not be touched after either.
 */
#include "Engine/Entities/oCEntity.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Kernel/Memory/oCLifeGuardArray.h"

#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/Scene/oIGameScene.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"

#include <cmath>
#include <cstdio>
#include <optional>

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpnt, oIEntityCpnt::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntity, oCEntity::ClassId, oCSpawnable, oEMetaRoute::Virtual)

namespace
{
// The switches running now, nested, of components outside any scene
// context (main thread only); those of a scene count in its context.
std::uint32_t s_uUnscopedTransitionDepth = 0;
// Shared by scene and unscoped switches; EnterTransition raises it and GetRefusedTransitionCount
// reads it.
std::uint32_t s_uRefusedTransitions = 0;

// Leaves the depth a switch entered; the depth's owner (the scene context)
// may go during the switch, and then there is nothing to leave.
struct oSTransitionScope
{
    // Does not raise the depth: EnterTransition must have done so already. Without an owner the
    // guard watches the static anchor, so the unscoped depth is lowered too.
    explicit oSTransitionScope(std::uint32_t& a_ruDepth, const oCLifeAnchor* a_pOwnerLife)
        : m_ruDepth(a_ruDepth), m_oOwnerAlive(a_pOwnerLife != nullptr ? *a_pOwnerLife : s_oNoOwner)
    {
    }
    ~oSTransitionScope()
    {
        if (m_oOwnerAlive.IsAlive())
            --m_ruDepth;
    }
    static inline oCLifeAnchor s_oNoOwner;
    std::uint32_t& m_ruDepth;
    const oCLifeGuard m_oOwnerAlive;
};
} // namespace

// Takes the component out of whatever may still hold its pointer: the schedulers, the persistent
// data's callback and the entity's resolved list. An entity that goes first must have cleared
// m_pEntity, or the last step would reach freed memory.
oIEntityCpnt::~oIEntityCpnt()
{
    UnregisterAllPhases();
    if (m_pPersistentData != nullptr)
        m_pPersistentData->Unbind();
    if (m_pEntity != nullptr)
        m_pEntity->m_vpResolved.Remove(this);
}

// Wraps the value in a temporary union and hands back Publish's result; the other overloads differ
// only in the type stored.
bool oCEntityCpntOutput::PublishNew(bool a_bValue) const
{
    const oCEntityValueUnion oValue(a_bValue);
    return Publish(oValue);
}

bool oCEntityCpntOutput::PublishNew(float a_fValue) const
{
    const oCEntityValueUnion oValue(a_fValue);
    return Publish(oValue);
}

bool oCEntityCpntOutput::PublishNew(std::int32_t a_iValue) const
{
    const oCEntityValueUnion oValue(a_iValue);
    return Publish(oValue);
}

bool oCEntityCpntOutput::PublishNew(const oCVec3& a_v3Value) const
{
    oCEntityValueUnion oValue;
    oValue.SetVec3(a_v3Value);
    return Publish(oValue);
}

// Drops the height and scales the rest to length 1: (3, 7, 4) has a square of 25 and gives (0.6,
// 0, 0.8).
oCVec3 oEntityFlatForward(const oCVec3& a_v3Direction)
{
    const float fSquare = a_v3Direction.m_fX * a_v3Direction.m_fX + a_v3Direction.m_fZ * a_v3Direction.m_fZ;
    // A direction that is nearly vertical (flat length below about 0.0017) has no usable heading
    // and gives +Z. Written as a negated test, so that a NaN, which fails every comparison, takes
    // this way as well.
    if (!(fSquare > 0.000003f))
        return oCVec3(0.0f, 0.0f, 1.0f);
    const float fLength = std::sqrt(fSquare);
    return oCVec3(a_v3Direction.m_fX / fLength, 0.0f, a_v3Direction.m_fZ / fLength);
}

// Height is ignored: from (0, 5, 0) to (3, -2, 4) the distance is 5.
float oEntityHorizontalDistance(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    const float fX = a_v3B.m_fX - a_v3A.m_fX, fZ = a_v3B.m_fZ - a_v3A.m_fZ;
    return std::sqrt(fX * fX + fZ * fZ);
}

std::uint32_t oIEntityCpnt::GetRefusedTransitionCount() { return s_uRefusedTransitions; }

// A reference, so that EnterTransition can raise the counter and the scope object lower the same
// one. Components of one scene share its context's counter, and a runaway loop there does not use
// up the depth of another scene.
std::uint32_t& oIEntityCpnt::TransitionDepth() const
{
    if (m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr)
        return m_pEntity->m_pSceneContext->m_uTransitionDepth;
    return s_uUnscopedTransitionDepth;
}

// On true the depth is raised and the caller must create an oSTransitionScope to lower it again.
// On false nothing was raised, so the caller must return before making one, and the component
// keeps its state.
bool oIEntityCpnt::EnterTransition(const char* a_pWhat)
{
    std::uint32_t& ruDepth = TransitionDepth();
    if (ruDepth >= MaxTransitionDepth)
    {
        ++s_uRefusedTransitions;
        oCString sName;
        if (m_pSettings != nullptr)
            m_pSettings->GetDisplayName(sName);
        char ac[512];
        // The name is cut at 300 characters to leave room in the buffer for the reason that
        // follows it; snprintf truncates whatever still does not fit.
        std::snprintf(ac, sizeof ac, "%sEntity component [%.300s]: %s refused, %u switches nested (a loop of links or outputs?)\n",
                      oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), sName.GetText(), a_pWhat,
                      unsigned(ruDepth));
        oConsolePrint(ac);
        return false;
    }
    ++ruDepth;
    return true;
}

// Sets the entity and the persistent data before anything calls out, so that listeners and the
// hook find them in place. Links are not resolved here; ResolveLinks does that once the entity's
// other components exist.
void oIEntityCpnt::Spawn(oCEntity& a_rEntity)
{
    m_pEntity = &a_rEntity;
    m_bSpawned = true;
    m_pPersistentData =
        a_rEntity.FindPersistentData(nullptr, m_pSettings != nullptr ? m_pSettings->GetNameId() : 0u);
    // Publishes the switched-off state as the starting value. A false result is taken as the
    // component being gone, so the hook is skipped.
    if (!m_oActivatedOutput.PublishBool(false) || !m_oDeactivatedOutput.PublishBool(true))
        return;
    _OnSpawn(a_rEntity);
}

// Undoes Spawn but does not switch the component off: in the entity's normal teardown SuspendAll
// and UnresolveAllLinks have run before it.
void oIEntityCpnt::Despawn()
{
    // The hook may delete the entity (its despawn handlers remove it from
    // its spawner): the component then forgets it.
    std::optional<oCLifeGuard> oEntityAlive;
    if (m_pEntity != nullptr)
        oEntityAlive.emplace(m_pEntity->GetLife());
    _OnDespawn();
    if (oEntityAlive && !oEntityAlive->IsAlive())
        m_pEntity = nullptr;
    // Works without the entity, because each phase remembers the scheduler it joined.
    UnregisterAllPhases();
    if (m_pPersistentData != nullptr)
        m_pPersistentData->Unbind();
    m_pPersistentData = nullptr;
    if (m_pEntity != nullptr)
        m_pEntity->m_vpResolved.Remove(this);
    m_pEntity = nullptr;
    m_bSpawned = false;
}

// Needs the entity's other components to exist, since the pickers look up their targets through
// the entity. An entity set by Spawn is kept; the argument only fills in a missing one.
void oIEntityCpnt::ResolveLinks(oCEntity* a_pEntity)
{
    if (m_pEntity == nullptr)
        m_pEntity = a_pEntity;
    // Entered before anything else, so that an entity destroyed later can clear this component's
    // pointer to it.
    if (m_pEntity != nullptr)
        m_pEntity->m_vpResolved.FindOrAppend(this);
    if (m_pSettings != nullptr)
        SetLinks(m_pSettings->m_oActivateOnActivationPicker.Resolve(m_pEntity),
                 m_pSettings->m_oActivateOnDeactivationPicker.Resolve(m_pEntity),
                 m_pSettings->m_oLinkedActivationPicker.Resolve(m_pEntity));
    // Bound after the links are set, so a change of the saved state that arrives from now on
    // switches with the links in place.
    if (m_pPersistentData != nullptr)
        m_pPersistentData->Bind(this, &OnPersistentDataChanged);
    // Set before the hook, which therefore already sees the component as resolved.
    m_bLinksResolved = true;
    _ResolveLinks();
}

// The reverse of ResolveLinks. The kind's hook and the deactivation come before the links are
// cleared, so a component still active can pass its switch-off on to the linked one.
void oIEntityCpnt::UnresolveLinks()
{
    if (m_pEntity == nullptr)
        return;
    // The kind's unresolving (a spawner despawning its children) and the
    // deactivation may destroy the component.
    const oCLifeGuard oAlive(m_oLife);
    _UnresolveLinks();
    if (!oAlive.IsAlive())
        return;
    // Normally SuspendAll has switched it off by now; this catches a component that is still
    // active, for example when an entity is deleted while it runs.
    if (m_bActive)
        Deactivate();
    if (!oAlive.IsAlive())
        return;
    SetLinks(nullptr, nullptr, nullptr);
    if (m_pPersistentData != nullptr)
        m_pPersistentData->Unbind();
    m_bLinksResolved = false;
    m_pEntity->m_vpResolved.Remove(this);
}

// The callback given to Bind in ResolveLinks, where a_pCpnt is the component that was bound.
void oIEntityCpnt::OnPersistentDataChanged(void* a_pCpnt, bool a_bActivate)
{
    static_cast<oIEntityCpnt*>(a_pCpnt)->SetActivation(a_bActivate);
}

// Every step of a switch may destroy the component (a handler despawns its
// entity, a spawned child removes its spawner...): each call out is followed
// by a liveness test, and a dead component is left at once.
void oIEntityCpnt::Activate()
{
    // The raw switch: it does not test whether the component is active already or the entity is
    // going, which RequestActivate does before calling it. A refused switch leaves the flags as
    // they were.
    if (!EnterTransition("activation"))
        return;
    const oSTransitionScope oScope(TransitionDepth(), m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr
                                                          ? &m_pEntity->m_pSceneContext->GetLife()
                                                          : nullptr);
    const oCLifeGuard oAlive(m_oLife);
    // Read once at the start, since the calls below may change the entity's state or destroy it.
    const bool bResuming = m_pEntity != nullptr && m_pEntity->IsResuming();
    // Both flags are set before the first call out. A request made from a callback then sees an
    // active component in the middle of a switch and is queued instead of starting a second switch
    // inside this one.
    m_bActivating = true;
    m_bActive = true;
    if (!m_oActivatingCallbacks.Emit(*this) || !m_oActivatedOutput.PublishBool(true) ||
        !m_oDeactivatedOutput.PublishBool(false))
        return;
    // A resume restores a state and does not change it, so the saved flag is left alone.
    if (m_pPersistentData != nullptr && !bResuming)
        m_pPersistentData->m_bActivated = true;
    _OnActivate();
    if (!oAlive.IsAlive())
        return;
    // This target is only ever started from here, while the linked component below also follows
    // the deactivation.
    oRequestEntityCpntActivate(m_pOnActivationCpnt);
    if (!oAlive.IsAlive())
        return;
    oRequestEntityCpntActivate(m_pLinkedCpnt);
    if (!oAlive.IsAlive() || !m_oActivatedCallbacks.Emit(*this))
        return;
    // From here a deactivation request acts at once; those made earlier are waiting in
    // m_uPendingDeactivations.
    m_bActivating = false;
    // A component that switches itself off does so through the same queue, as if a request had
    // arrived during the activation.
    if (IsAutoDeactivate())
        ++m_uPendingDeactivations;
    if (m_uPendingDeactivations == 0)
        return;
    // Replays the queued requests, which alternate. Off, on, off during the activation leaves 2
    // deactivations and 1 activation: this Deactivate lowers the first to 1, its end runs Activate
    // and lowers the second to 0, and that one's end deactivates for good. With no activation
    // queued, several deactivations collapse into one.
    m_uPendingDeactivations = m_uPendingActivations == 0 ? 0 : m_uPendingDeactivations - 1;
    // Runs inside this switch's scope, so a chain of replays counts as nesting and an endless one
    // is stopped by MaxTransitionDepth.
    Deactivate();
}

void oIEntityCpnt::Deactivate()
{
    if (!EnterTransition("deactivation"))
        return;
    const oSTransitionScope oScope(TransitionDepth(), m_pEntity != nullptr && m_pEntity->m_pSceneContext != nullptr
                                                          ? &m_pEntity->m_pSceneContext->GetLife()
                                                          : nullptr);
    const oCLifeGuard oAlive(m_oLife);
    // While the entity suspends, the outputs, the saved flag and the links are left out. The
    // component stops working, but what it was stays recorded for the next resume.
    const bool bSuspending = m_pEntity != nullptr && m_pEntity->IsSuspending();
    m_bDeactivating = true;
    // Cleared before the callbacks, so that a request to activate made from them is queued through
    // m_bDeactivating.
    m_bActive = false;
    if (!m_oDeactivatingCallbacks.Emit(*this))
        return;
    if (!bSuspending)
    {
        // The opposite order of values to Activate but the same order of outputs: the activated
        // one is told first.
        if (!m_oActivatedOutput.PublishBool(false) || !m_oDeactivatedOutput.PublishBool(true))
            return;
        if (m_pPersistentData != nullptr)
            m_pPersistentData->m_bActivated = false;
    }
    _OnDeactivate();
    if (!oAlive.IsAlive())
        return;
    if (!bSuspending)
    {
        // The linked component is stopped before the one that starts on deactivation is switched
        // on.
        oRequestEntityCpntDeactivate(m_pLinkedCpnt);
        if (!oAlive.IsAlive())
            return;
        oRequestEntityCpntActivate(m_pOnDeactivationCpnt);
        if (!oAlive.IsAlive())
            return;
    }
    if (!m_oDeactivatedCallbacks.Emit(*this))
        return;
    m_bDeactivating = false;
    if (m_uPendingActivations == 0)
        return;
    // The mirror of the replay in Activate: one activation is used up if deactivations are queued
    // behind it, otherwise the whole count is dropped.
    m_uPendingActivations = m_uPendingDeactivations == 0 ? 0 : m_uPendingActivations - 1;
    Activate();
}

// The guarded way to switch on, used by links and by ResumeAll. It acts at once only when the
// component is off and not in the middle of switching off.
void oIEntityCpnt::RequestActivate()
{
    // Refused while the entity goes or suspends, so that a teardown cannot bring a component back
    // that was just switched off.
    if (m_pEntity == nullptr || m_pEntity->IsBeingDestroyed() || m_pEntity->IsSuspending())
        return;
    if (m_bActive)
    {
        // An active component needs the request only if a queued deactivation would undo it. With
        // none queued the counts are equal and the request is dropped.
        if (m_uPendingActivations < m_uPendingDeactivations)
            ++m_uPendingActivations;
    }
    else if (!m_bDeactivating)
        Activate();
    else
        ++m_uPendingActivations;
}

// Has no test of the entity, unlike RequestActivate, because the teardown itself switches
// components off through it.
void oIEntityCpnt::RequestDeactivate()
{
    if (m_bActive)
    {
        if (!m_bActivating)
            Deactivate();
        else
            ++m_uPendingDeactivations;
    }
    else if (m_uPendingDeactivations < m_uPendingActivations)
        ++m_uPendingDeactivations;
}

// Persistent data, when there is any, overrides the settings' start flag in both directions. With
// neither, the component starts off.
bool oIEntityCpnt::IsActiveAtStart() const
{
    if (m_pPersistentData != nullptr)
        return m_pPersistentData->m_bActivated;
    return m_pSettings != nullptr && m_pSettings->m_bActivatedOnStart;
}

// Repeats the current state without a switch. ResumeAll calls it so that the outputs carry the
// state of a component that was not switched on as well.
void oIEntityCpnt::EmitActivationState()
{
    if (m_oActivatedOutput.PublishBool(m_bActive))
        (void)m_oDeactivatedOutput.PublishBool(!m_bActive); // nothing follows
}

// Knows the two activation outputs; any other id gives null.
oCEntityCpntOutput* oIEntityCpnt::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == ActivatedOutputId)
        return &m_oActivatedOutput;
    if (a_uId == DeactivatedOutputId)
        return &m_oDeactivatedOutput;
    return nullptr;
}

// Accepts null, so the switches can pass their link pointers on without testing whether a link is
// set.
void oRequestEntityCpntActivate(oIEntityCpnt* a_pCpnt)
{
    if (a_pCpnt != nullptr)
        a_pCpnt->RequestActivate();
}

void oRequestEntityCpntDeactivate(oIEntityCpnt* a_pCpnt)
{
    if (a_pCpnt != nullptr)
        a_pCpnt->RequestDeactivate();
}

void oSetEntityCpntActive(oIEntityCpnt* a_pCpnt, bool a_bActive)
{
    if (a_pCpnt != nullptr)
        a_pCpnt->SetActivation(a_bActive);
}

namespace
{
// The update method is a template argument because the schedule step is built on it at compile
// time. The overload below turns the phase value, known only at run time, into the matching
// instance.
template <void (oIEntityCpnt::*TMethod)(const oSTime&)>
void oSchedulePhase(oSScheduler& a_rScheduler, oIEntityCpnt* a_pCpnt, std::int32_t a_iPriority, bool a_bJoin)
{
    if (a_bJoin)
        oCEntitySceneContext::ScheduleCpntStep<oIEntityCpnt, TMethod>(a_rScheduler, a_pCpnt, a_iPriority);
    else
        oCEntitySceneContext::UnscheduleCpntStep<oIEntityCpnt, TMethod>(a_rScheduler, a_pCpnt, a_iPriority);
}

// Joining and leaving share this mapping, so a phase leaves with the same method it joined with.
void oSchedulePhase(oIEntityCpnt::oEPhase a_ePhase, oSScheduler& a_rScheduler, oIEntityCpnt* a_pCpnt,
                    std::int32_t a_iPriority, bool a_bJoin)
{
    switch (a_ePhase)
    {
    case oIEntityCpnt::oEPhase::Pre:
        oSchedulePhase<&oIEntityCpnt::_PreUpdate>(a_rScheduler, a_pCpnt, a_iPriority, a_bJoin);
        break;
    case oIEntityCpnt::oEPhase::Step:
        oSchedulePhase<&oIEntityCpnt::_StepUpdate>(a_rScheduler, a_pCpnt, a_iPriority, a_bJoin);
        break;
    case oIEntityCpnt::oEPhase::Post:
        oSchedulePhase<&oIEntityCpnt::_PostUpdate>(a_rScheduler, a_pCpnt, a_iPriority, a_bJoin);
        break;
    case oIEntityCpnt::oEPhase::Last:
        oSchedulePhase<&oIEntityCpnt::_LastUpdate>(a_rScheduler, a_pCpnt, a_iPriority, a_bJoin);
        break;
    case oIEntityCpnt::oEPhase::Unscaled:
        oSchedulePhase<&oIEntityCpnt::_UnscaledUpdate>(a_rScheduler, a_pCpnt, a_iPriority, a_bJoin);
        break;
    }
}

// Must pair each phase with the scheduler meant for it, in step with the mapping of update methods
// above.
oSScheduler* oPhaseScheduler(oCEntitySceneContext& a_rContext, oIEntityCpnt::oEPhase a_ePhase)
{
    switch (a_ePhase)
    {
    case oIEntityCpnt::oEPhase::Pre:
        return &a_rContext.m_oPreScheduler;
    case oIEntityCpnt::oEPhase::Step:
        return &a_rContext.m_oStepScheduler;
    case oIEntityCpnt::oEPhase::Post:
        return &a_rContext.m_oPostScheduler;
    case oIEntityCpnt::oEPhase::Last:
        return &a_rContext.m_oLastScheduler;
    case oIEntityCpnt::oEPhase::Unscaled:
        return &a_rContext.m_oUnscaledScheduler;
    }
    // Reached only by a value outside the listed phases. RegisterPhase dereferences the result, so
    // it must be given a listed one.
    return nullptr;
}
} // namespace

// Does nothing for a phase already joined, even with another priority: to change the priority,
// unregister first. Without an entity in a scene context there is no scheduler to join and the
// call has no effect.
void oIEntityCpnt::RegisterPhase(oEPhase a_ePhase, std::int32_t a_iPriority)
{
    const std::uint32_t u = std::uint32_t(a_ePhase);
    if (m_abInPhase[u] || m_pEntity == nullptr || m_pEntity->m_pSceneContext == nullptr)
        return;
    oSScheduler* pScheduler = oPhaseScheduler(*m_pEntity->m_pSceneContext, a_ePhase);
    oSchedulePhase(a_ePhase, *pScheduler, this, a_iPriority, true);
    m_abInPhase[u] = true;
    // Leaving needs the same priority and scheduler as joining, and may happen after the entity
    // pointer was cleared, so both are kept here.
    m_aiPhasePriority[u] = a_iPriority;
    m_apPhaseScheduler[u] = pScheduler;
}

// Does nothing for a phase that was not joined, which lets UnregisterAllPhases run over the whole
// range and be called again by the destructor after a despawn.
void oIEntityCpnt::UnregisterPhase(oEPhase a_ePhase)
{
    const std::uint32_t u = std::uint32_t(a_ePhase);
    if (!m_abInPhase[u])
        return;
    oSchedulePhase(a_ePhase, *m_apPhaseScheduler[u], this, m_aiPhasePriority[u], false);
    m_abInPhase[u] = false;
    m_apPhaseScheduler[u] = nullptr;
}

void oIEntityCpnt::UnregisterAllPhases()
{
    for (std::uint32_t u = 0; u < PhaseCount; ++u)
        UnregisterPhase(oEPhase(u));
}

oSTime oIEntityCpnt::ScaledTime(const oSTime& a_rTime) const
{
    const float fScale = m_pEntity != nullptr ? m_pEntity->GetTimeScale() : 1.0f;
    return oSTime{a_rTime.m_fDelta * fScale, a_rTime.m_fTotal};
}

// Keeps the time as the scheduler gave it in m_oTime and passes the scaled one to the hook. The
// step, post and last updates work alike.
void oIEntityCpnt::_PreUpdate(const oSTime& a_rTime)
{
    m_oTime = a_rTime;
    OnPreUpdate(ScaledTime(a_rTime));
}

void oIEntityCpnt::_StepUpdate(const oSTime& a_rTime)
{
    m_oTime = a_rTime;
    OnStepUpdate(ScaledTime(a_rTime));
}

void oIEntityCpnt::_PostUpdate(const oSTime& a_rTime)
{
    m_oTime = a_rTime;
    OnPostUpdate(ScaledTime(a_rTime));
}

void oIEntityCpnt::_LastUpdate(const oSTime& a_rTime)
{
    m_oTime = a_rTime;
    OnLastUpdate(ScaledTime(a_rTime));
}

void oIEntityCpnt::_UnscaledUpdate(const oSTime& a_rTime)
{
    m_oTime = a_rTime;
    // The one phase whose hook gets the raw time, so it keeps its pace when the entity is slowed
    // down.
    OnUnscaledUpdate(a_rTime);
}

namespace
{
using oCVelocityStep = oCTArrayScheduleStep<oCEntity, &oCEntity::_VelocityUpdate>;

// Exact comparison, without a tolerance: the setters use it to skip values that did not change,
// and even the smallest real move must still count.
bool oSameVec3(const oCVec3& a_rA, const oCVec3& a_rB)
{
    return a_rA.m_fX == a_rB.m_fX && a_rA.m_fY == a_rB.m_fY && a_rA.m_fZ == a_rB.m_fZ;
}

// Compares the numbers, not the rotations: q and -q turn alike but count as different here, and
// listeners hear such a change.
bool oSameQuaternion(const oCQuaternion& a_rA, const oCQuaternion& a_rB)
{
    return a_rA.m_fX == a_rB.m_fX && a_rA.m_fY == a_rB.m_fY && a_rA.m_fZ == a_rB.m_fZ && a_rA.m_fW == a_rB.m_fW;
}
} // namespace

void oCEntity::Spawn(const oCSpawnData* a_pData)
{
    // A context that is already set is kept; otherwise the scene's own is taken.
    if (m_pSceneContext == nullptr && GetScene() != nullptr)
        m_pSceneContext = static_cast<oCEntitySceneContext*>(GetScene()->m_pEntityContext);
    if (oI3dGraphNode* pRoot = GetRootNode())
        if (!pRoot->AddChild(&m_oNode))
            return;
    // Spawn data of another class is ignored, and the entity keeps the placement it has.
    if (a_pData && oIsKindOfMetaClass(a_pData->GetMetaClass(), oCEntitySpawnData::GetStaticMetaClass()))
    {
        const oCEntitySpawnData* pData = static_cast<const oCEntitySpawnData*>(a_pData);
        // Listeners connected before the spawn hear each step; one may
        // destroy the entity.
        if (!SetOrientation(pData->m_qOrientation) || !SetPosition(pData->m_v3Position) ||
            !SetScale(pData->m_v3Scale))
            return;
        // Must be set before the state below is entered, because components look up their
        // persistent data during their own spawn.
        m_pPersistentDataSource = pData->m_pPersistentDataSource;
        m_pfnPersistentData = pData->m_pfnPersistentData;
    }
    m_pVelocityScheduler = m_pSceneContext ? &m_pSceneContext->m_oStepScheduler : nullptr;
    m_oVelocityModifiers.Init(m_pVelocityScheduler, oSStringRef("Velocity"), 0);
    // The listener joins the step scheduler when a modifier appears, so an entity without velocity
    // costs no update.
    m_oVelocityModifiers.AddListener(this, &OnVelocityModifiersChanged);
    if (m_pSettings != nullptr && !m_bSettingsFollowed)
    {
        // The flag keeps a repeated spawn from adding the listener twice and tells Despawn and the
        // destructor whether there is one to remove.
        m_pSettings->AddResolvedListener({this, &OnSettingsResolved});
        m_bSettingsFollowed = true;
    }
    {
        // Leaving a state calls out: the entity may be gone after it.
        const oCLifeGuard oAlive(m_oLife);
        // Leaves whatever state the entity is still in, so components of an earlier run are torn
        // down before new ones are made.
        ExitState(0);
        if (!oAlive.IsAlive())
            return;
    }
    // An entity without settings counts as resolved and runs without components from a template.
    if (m_pSettings == nullptr || m_pSettings->IsResolved())
        SetState(0, &oCEntity::_StateRunning);
    else
        SetState(0, &oCEntity::_StateWaitSettings);
}

void oCEntity::Despawn()
{
    if (m_bSettingsFollowed)
    {
        // Removed first, so that settings resolving during the teardown cannot put the entity back
        // into a running state.
        m_pSettings->RemoveResolvedListener({this, &OnSettingsResolved});
        m_bSettingsFollowed = false;
    }
    // The components' teardown and the despawned signal's listeners may
    // delete the entity (a despawn hook that removes it from its spawner).
    const oCLifeGuard oAlive(m_oLife);
    // If the entity was running, its leave step switches off, unresolves and destroys the
    // components here.
    ExitState(0);
    if (!oAlive.IsAlive())
        return;
    // Comes after the components are gone, so they could still use the parent during their
    // teardown.
    SetParentEntity(nullptr);
    if (!m_oDespawnedSignal.Emit(*this))
        return;
    m_pPersistentDataSource = nullptr;
    m_pfnPersistentData = nullptr;
    if (m_pSceneContext)
        oCMessageRelay::RemoveReceiver(m_pSceneContext->GetDeferredCalls(), &m_oRelay);
    m_oVelocityModifiers.RemoveListener(this, &OnVelocityModifiersChanged);
    m_oVelocityModifiers.ClearTemporaryModifiers();
    // Called directly, because the listener that would leave the step once the modifiers are gone
    // was removed two steps earlier.
    LeaveVelocityStep();
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
}

// Only sends a message into the scene's deferred calls; the despawning state is entered when
// OnDespawnCall runs. Without a scene context nothing happens.
void oCEntity::RequestDespawn()
{
    if (m_pSceneContext)
        m_oRelay.Send(m_pSceneContext->GetDeferredCalls());
}

intptr_t oCEntity::OnDespawnCall(void* a_pThis, void*)
{
    oCEntity* pThis = static_cast<oCEntity*>(a_pThis);
    // Several requests lead to one change of state, so the entity is not queued with its spawner
    // again.
    if (!pThis->IsDespawning())
        pThis->SetState(0, &oCEntity::_StateDespawning);
    return 0;
}

// Follows the settings while the entity lives. Unresolving leaves the running state and so
// destroys the components; the next resolve creates new ones from the template as it is then.
void oCEntity::OnSettingsResolved(void* a_pThis, oCEntitySettings&, bool a_bResolved)
{
    oCEntity* pThis = static_cast<oCEntity*>(a_pThis);
    if (pThis->IsDespawning())
        return;
    if (a_bResolved)
        pThis->SetState(0, &oCEntity::_StateRunning);
    else
        pThis->SetState(0, &oCEntity::_StateWaitSettings);
}

// Holds the entity without components until OnSettingsResolved moves it on, with the relay bound
// as in the running state.
void oCEntity::_StateWaitSettings(std::int32_t a_iEvent, std::int32_t)
{
    if (a_iEvent == EventEnter)
        BindRelay();
    else if (a_iEvent == EventLeave)
        UnbindRelay();
}

void oCEntity::_StateRunning(std::int32_t a_iEvent, std::int32_t)
{
    // Each step calls out (listeners, components); the entity may be
    // despawned by any of them, and then nothing more of it is touched.
    const oCLifeGuard oAlive(m_oLife);
    if (a_iEvent == EventEnter)
    {
        if (!m_oPreCreateListeners.Emit(*this))
            return;
        BindRelay();
        // Creation, link resolving and activation are separate passes over the components: a link
        // may point to a component created later, and a component switched on may at once pass the
        // switch to a linked one.
        CreateCpnts();
        if (!oAlive.IsAlive())
            return;
        ResolveAllLinks();
        if (!oAlive.IsAlive() || !m_oPostCreateListeners.Emit(*this))
            return;
        ResumeAll();
        if (oAlive.IsAlive())
            (void)m_oEnabledSignal.Emit(*this); // the last step: nothing follows
    }
    else if (a_iEvent == EventLeave)
    {
        // Told first, while the components still exist; child entities use this signal to let go
        // of their parent.
        if (!m_oTeardownSignal.Emit(*this))
            return;
        // The entering passes in reverse: switch off, unresolve, then destroy, so no component is
        // deleted while another still works with it.
        SuspendAll();
        if (!oAlive.IsAlive() || !m_oDisabledSignal.Emit(*this))
            return;
        UnresolveAllLinks();
        if (!oAlive.IsAlive())
            return;
        DestroyCpnts();
        if (oAlive.IsAlive())
            UnbindRelay();
    }
}

void oCEntity::_StateDespawning(std::int32_t a_iEvent, std::int32_t)
{
    // Destruction is left to the spawner's queue, because deleting the entity here would free the
    // object whose state handler is running.
    if (a_iEvent == EventEnter && GetSpawner() != nullptr)
        GetSpawner()->QueueDestroy(this);
}

void oCEntity::CreateCpnts()
{
    if (m_pSettings == nullptr)
        return;
    const oCTVector<oIEntityCpntSettings*>& rvpFlattened = m_pSettings->GetFlattened();
    // A copy: a creation filter or a component may change the template.
    const oCTVector<oIEntityCpntSettings*> vpSettings = rvpFlattened;
    m_vpCpnts.SetCapacity(m_vpCpnts.Count() + vpSettings.Count());
    const oCLifeGuard oAlive(m_oLife);
    for (oIEntityCpntSettings* pSettings : vpSettings)
    {
        // Settings that are disabled or turned down by the template's filter get no component, so
        // lookups by those settings later find null.
        if (!pSettings->IsEnabled() || !m_pSettings->AcceptsCpnt(*pSettings, *this))
            continue;
        oIEntityCpnt* pCpnt = pSettings->CreateCpnt();
        if (pCpnt == nullptr)
            continue;
        // Spawned before it is listed: during its own spawn hook the Find methods do not see this
        // component, nor those that come after it.
        pCpnt->Spawn(*this);
        if (!oAlive.IsAlive())
        {
            // The entity went during the spawn, before it listed the
            // component: the component goes too, knowing no entity.
            pCpnt->m_pEntity = nullptr;
            delete pCpnt;
            return;
        }
        m_vpCpnts.Add(pCpnt);
    }
}

void oCEntity::DestroyCpnts()
{
    oCTVector<oIEntityCpnt*> vpCpnts;
    // The list is emptied before the first despawn. If a hook deletes the entity, its destructor
    // then finds nothing here to delete a second time.
    vpCpnts.MoveAssign(m_vpCpnts);
    // A component's despawn may delete the entity (a spawner component
    // whose children's handlers remove it, a despawn hook): the components
    // not reached are then deleted without their despawn, knowing no entity,
    // as the entity's destructor deletes the ones it still holds.
    const oCLifeGuard oAlive(m_oLife);
    for (oIEntityCpnt* pCpnt : vpCpnts)
    {
        if (oAlive.IsAlive())
            pCpnt->Despawn();
        else
            pCpnt->m_pEntity = nullptr;
        delete pCpnt;
    }
}

// A copy of the list is walked, so that the list may grow meanwhile; each
// component of it while it lives (DestroyCpnts destroys them all, and one
// built in a destroyed one's storage is another), the entity while it lives.
template <class F> bool oCEntity::ForEachCpnt(F&& a_fnVisit)
{
    const oCLifeGuard oAlive(m_oLife);
    const oCTVector<oIEntityCpnt*> vpCpnts(m_vpCpnts);
    // One guard for each component, taken before the first visit, since a visit may destroy
    // components further along.
    oCLifeGuardArray oHeld(vpCpnts.Count());
    for (std::uint32_t u = 0; u < vpCpnts.Count(); ++u)
        oHeld.Guard(u, vpCpnts[u]->GetLife());
    for (std::uint32_t u = 0; u < vpCpnts.Count(); ++u)
    {
        if (!oHeld.IsAlive(u))
            continue;
        a_fnVisit(*vpCpnts[u]);
        // False tells the caller that the entity is gone and that none of its members may be
        // touched.
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oCEntity::ResolveAllLinks()
{
    (void)ForEachCpnt([this](oIEntityCpnt& a_rCpnt) { a_rCpnt.ResolveLinks(this); }); // the last step
}

void oCEntity::UnresolveAllLinks()
{
    (void)ForEachCpnt([](oIEntityCpnt& a_rCpnt) { a_rCpnt.UnresolveLinks(); }); // the last step
}

void oCEntity::SuspendAll()
{
    m_bCpntsActive = false;
    // While this is set, RequestActivate refuses, and Deactivate leaves outputs, saved flags and
    // links alone.
    m_bSuspending = true;
    // The flag is lowered only if the entity survived; otherwise it lies in freed memory.
    if (ForEachCpnt([](oIEntityCpnt& a_rCpnt) { a_rCpnt.RequestDeactivate(); }))
        m_bSuspending = false;
}

// Asks each component for its start state again and does not remember what was active before a
// suspend: persistent data decides if there is any, else the settings.
void oCEntity::ResumeAll()
{
    m_bCpntsActive = true;
    m_bResuming = true;
    const bool bAlive = ForEachCpnt([this](oIEntityCpnt& a_rCpnt) {
        const oCLifeGuard oCpntAlive(a_rCpnt.GetLife());
        if (a_rCpnt.IsActiveAtStart() && !m_bSuspending)
            a_rCpnt.RequestActivate();
        // Also reached by components that stay off, so that their outputs are published as well.
        if (oCpntAlive.IsAlive())
            a_rCpnt.EmitActivationState();
    });
    if (bAlive)
        m_bResuming = false;
}

void oCEntity::Suspend()
{
    // The components' switches may despawn the entity.
    const oCLifeGuard oAlive(m_oLife);
    SuspendAll();
    if (oAlive.IsAlive())
        (void)m_oDisabledSignal.Emit(*this); // the last step: nothing follows
}

void oCEntity::Resume()
{
    const oCLifeGuard oAlive(m_oLife);
    ResumeAll();
    if (oAlive.IsAlive())
        (void)m_oEnabledSignal.Emit(*this); // the last step: nothing follows
}

oCEntityCpntPersistentData* oCEntity::FindPersistentData(oIMetaClass* a_pClass, std::uint32_t a_uNameId) const
{
    if (m_pfnPersistentData == nullptr)
        return nullptr;
    // The spawn data supplied both the function and its argument; the list is asked for anew at
    // each lookup.
    const oCEntityCpntPersistentDataList* pList = m_pfnPersistentData(m_pPersistentDataSource);
    if (pList == nullptr)
        return nullptr;
    // The first match wins, and a record with name id 0 fits any name. Looking for 7 in records
    // with ids 5, 0 and 7 gives the second, so general records belong behind specific ones.
    for (oCEntityCpntPersistentData* pData : *pList)
        if (pData != nullptr && (a_pClass == nullptr || oIsKindOfMetaClass(pData->GetMetaClass(), a_pClass)) &&
            (pData->GetNameId() == 0 || pData->GetNameId() == a_uNameId))
            return pData;
    return nullptr;
}

// Compares the settings by address, so a copy with equal contents is not found.
oIEntityCpnt* oCEntity::FindCpntBySettings(const oIEntityCpntSettings* a_pSettings) const
{
    for (oIEntityCpnt* pCpnt : m_vpCpnts)
        if (pCpnt->m_pSettings == a_pSettings)
            return pCpnt;
    return nullptr;
}

oIEntityCpnt* oCEntity::FindCpntByName(std::uint32_t a_uNameId) const
{
    for (oIEntityCpnt* pCpnt : m_vpCpnts)
        if (a_uNameId == 0 || (pCpnt->m_pSettings != nullptr && pCpnt->m_pSettings->GetNameId() == a_uNameId))
            return pCpnt;
    return nullptr;
}

// Each filter can be left open with a null class, key 0 or false, and the first component in
// creation order that passes the others is returned. With all of them open that is simply the
// first one.
oIEntityCpnt* oCEntity::FindCpnt(oIMetaClass* a_pClass, std::uint32_t a_uKey, bool a_bActiveOnly) const
{
    for (oIEntityCpnt* pCpnt : m_vpCpnts)
    {
        if (a_bActiveOnly && !pCpnt->IsActive())
            continue;
        if (a_pClass != nullptr && !oIsKindOfMetaClass(pCpnt->GetMetaClass(), a_pClass))
            continue;
        if (a_uKey != 0 && (pCpnt->m_pSettings == nullptr || pCpnt->m_pSettings->GetNameId() != a_uKey))
            continue;
        return pCpnt;
    }
    return nullptr;
}

// Adds to the list without clearing it, so results of several calls can be gathered; inactive
// components are included.
void oCEntity::CollectCpnts(oCTVector<oIEntityCpnt*>& a_rvOut, oIMetaClass* a_pClass) const
{
    for (oIEntityCpnt* pCpnt : m_vpCpnts)
        if (a_pClass == nullptr || oIsKindOfMetaClass(pCpnt->GetMetaClass(), a_pClass))
            a_rvOut.Add(pCpnt);
}

oI3dGraphNode* oCEntity::GetRootNode() const { return m_pSceneContext ? m_pSceneContext->GetRootNode() : nullptr; }

void oCEntity::DetachFromScene()
{
    if (m_bDisabled)
        return;
    // Set before the calls out, so a second detach made from one of them does nothing.
    m_bDisabled = true;
    const oCLifeGuard oAlive(m_oLife);
    // The components are switched off while the node still hangs in the scene.
    Suspend();
    if (oAlive.IsAlive())
        (void)m_oNode.RemoveFromParent(); // a teardown goes on
}

void oCEntity::AttachToScene()
{
    if (!m_bDisabled)
        return;
    // The node goes back first, so the components switch on inside the scene. If adding it fails,
    // the entity stays marked as detached.
    if (oI3dGraphNode* pRoot = GetRootNode())
        if (!pRoot->AddChild(&m_oNode))
            return;
    m_bDisabled = false;
    Resume();
}

void oCEntity::SendNamedEvent(const oCString& a_rsName)
{
    // The entity owns the event until it is delivered.
    m_vpPendingEvents.Add(new oCGameNamedEvent(a_rsName));
    // A delivery is already running further up the stack and will reach the new event in its turn.
    // If a receiver of A sends B, B waits at index 1, moves to 0 once A is removed and is sent
    // then, so receivers hear the events in the order they were sent.
    if (m_iEventCursor != -1)
        return;
    while (!m_vpPendingEvents.IsEmpty())
    {
        oCGameNamedEvent* pEvent = m_vpPendingEvents[0];
        m_iEventCursor = 0;
        // A receiver may destroy the entity: its pending events go with it.
        if (!m_oNamedEvents.Emit(*pEvent))
            return;
        m_iEventCursor = -1;
        m_vpPendingEvents.RemoveAt(0);
        delete pEvent;
    }
}

// A hit reported while another is being told is dropped, not queued as named events are.
void oCEntity::EmitHit(const oSEntityHit& a_rHit)
{
    if (!m_oHitSignal.IsEmitting())
        (void)m_oHitSignal.Emit(a_rHit); // the last step: nothing follows
}

// Keeps only the entity link and the teardown connection; the scene node is not moved here.
// Setting the same parent again returns early, which avoids a second connection.
void oCEntity::SetParentEntity(oCEntity* a_pParent)
{
    if (a_pParent == m_pParent)
        return;
    if (m_pParent != nullptr)
        m_pParent->m_oTeardownSignal.Disconnect(this, &OnParentTeardown);
    m_pParent = a_pParent;
    if (m_pParent != nullptr)
        m_pParent->m_oTeardownSignal.Connect(this, &OnParentTeardown);
}

void oCEntity::OnParentTeardown(void* a_pThis, oCEntity& a_rParent)
{
    oCEntity* pThis = static_cast<oCEntity*>(a_pThis);
    // Disconnected by hand, since SetParentEntity is not involved and the child would otherwise
    // stay connected to a parent it no longer knows.
    a_rParent.m_oTeardownSignal.Disconnect(pThis, &OnParentTeardown);
    pThis->m_pParent = nullptr;
    pThis->LeaveParentNodes();
}

// Moves the node back below the scene root if it hangs under some other node, so that it does not
// go with the parent's nodes. A node without a parent is left as it is.
void oCEntity::LeaveParentNodes()
{
    oI3dGraphNode* pRoot = GetRootNode();
    oI3dGraphNode* pUp = m_oNode.GetParent();
    if (pUp == nullptr || pUp == pRoot)
        return;
    if (!m_oNode.RemoveFromParent())
        return;
    if (pRoot != nullptr)
        if (!pRoot->AddChild(&m_oNode))
            return;
}

// Returns false when a listener ended the walk, after which the entity must not be touched. An
// unchanged position tells nobody and returns true. The listeners connected through
// m_vMovedListeners are not told; only MoveTo does that.
bool oCEntity::SetPosition(const oCVec3& a_v3Position, const char*)
{
    if (oSameVec3(a_v3Position, m_v3Position))
        return true;
    m_v3Position = a_v3Position;
    // Skipped when the node already stands there, which is the case when the node moved first and
    // the entity follows it.
    if (!oSameVec3(m_oNode.GetTranslation(), a_v3Position))
        m_oNode.SetTranslation(a_v3Position);
    return m_oPositionListeners.Emit(m_v3Position);
}

bool oCEntity::SetOrientation(const oCQuaternion& a_qOrientation)
{
    if (oSameQuaternion(a_qOrientation, m_qOrientation))
        return true;
    m_qOrientation = a_qOrientation;
    m_oNode.SetRotation(a_qOrientation);
    return m_oOrientationListeners.Emit(m_qOrientation);
}

bool oCEntity::SetScale(const oCVec3& a_v3Scale)
{
    if (oSameVec3(a_v3Scale, m_v3Scale))
        return true;
    m_v3Scale = a_v3Scale;
    if (!oSameVec3(m_oNode.m_v3Scale, a_v3Scale))
    {
        m_oNode.m_v3Scale = a_v3Scale;
        // The scale is written straight into the node's field, so the node has to be marked by
        // hand.
        m_oNode.MarkDirty();
    }
    return m_oScaleListeners.Emit(m_v3Scale);
}

bool oCEntity::Translate(const oCVec3& a_v3Delta, const char* a_pLabel)
{
    if (a_v3Delta.m_fX == 0.0f && a_v3Delta.m_fY == 0.0f && a_v3Delta.m_fZ == 0.0f)
        return true;
    const oCVec3 v3Old = m_v3Position;
    return MoveTo(oCVec3(v3Old.m_fX + a_v3Delta.m_fX, v3Old.m_fY + a_v3Delta.m_fY, v3Old.m_fZ + a_v3Delta.m_fZ),
                  a_pLabel);
}

// SetPosition plus the moved listeners, which get both the old and the new position.
bool oCEntity::MoveTo(const oCVec3& a_v3Position, const char* a_pLabel)
{
    if (oSameVec3(a_v3Position, m_v3Position))
        return true;
    const oCVec3 v3Old = m_v3Position;
    if (!SetPosition(a_v3Position, a_pLabel))
        return false;
    // Read again, since a position listener may have moved the entity further. Both positions are
    // copies, so they stay valid if a listener destroys the entity.
    const oCVec3 v3New = m_v3Position;
    // A listener may remove others, add some (they hear the next move) or
    // destroy the entity (the list goes with it and ends the walk).
    return m_vMovedListeners.ForEach([&v3Old, &v3New](const oSMovedListener& r) {
        if (r.m_pfnMoved)
            r.m_pfnMoved(r.m_pUser, v3Old, v3New);
    });
}

bool oCEntity::Rotate(const oCQuaternion& a_qDelta)
{
    const oCQuaternion& c = m_qOrientation;
    const oCQuaternion& d = a_qDelta;
    // Only the exact identity is skipped.
    if (d.m_fX == 0.0f && d.m_fY == 0.0f && d.m_fZ == 0.0f && d.m_fW == 1.0f)
        return true;
    // The product of the orientation and the delta, in that order, so the delta turns about the
    // entity's own axes. Two quarter turns about Y, (0, 0.7071, 0, 0.7071) each, give (0, 1, 0,
    // 0), a half turn.
    const oCQuaternion qNew(c.m_fW * d.m_fX + c.m_fX * d.m_fW + c.m_fY * d.m_fZ - c.m_fZ * d.m_fY,
                            c.m_fW * d.m_fY - c.m_fX * d.m_fZ + c.m_fY * d.m_fW + c.m_fZ * d.m_fX,
                            c.m_fW * d.m_fZ + c.m_fX * d.m_fY - c.m_fY * d.m_fX + c.m_fZ * d.m_fW,
                            c.m_fW * d.m_fW - c.m_fX * d.m_fX - c.m_fY * d.m_fY - c.m_fZ * d.m_fZ);
    // Copied because the argument may belong to something an orientation listener destroys.
    const oCQuaternion qDelta = a_qDelta;
    return SetOrientation(qNew) && m_oRotationListeners.Emit(qDelta);
}

bool oCEntity::Teleport(const oCVec3& a_v3Position, const oCQuaternion& a_qOrientation)
{
    // Each step tells listeners, which may destroy the entity.
    return SetPosition(a_v3Position, "Entity::Teleport") && SetOrientation(a_qOrientation) &&
           m_oTeleportListeners.Emit(*this);
}

void oCEntity::ApplyImpulse(const oCVec3& a_v3Velocity, const oCVec3& a_v3Origin)
{
    (void)m_oImpulseListeners.Emit(a_v3Velocity, a_v3Origin); // the last step: nothing follows
}

void oCEntity::SetVisible(bool a_bVisible)
{
    // The listeners below are told even when the visibility did not change.
    m_oNode.SetEnabled(a_bVisible);
    (void)m_oVisibilityListeners.Emit(a_bVisible); // the last step: nothing follows
}

void oCEntity::_VelocityUpdate(const oSTime& a_rTime)
{
    oCEntityModifierVec3AddComputer oSum;
    m_oVelocityModifiers.ComputeModifiers(oSum);
    // Stored before the test for zero, so the velocity also reads as zero when the modifiers
    // cancel out.
    m_v3Velocity = oSum.m_v3Result;
    if (m_v3Velocity.m_fX == 0.0f && m_v3Velocity.m_fY == 0.0f && m_v3Velocity.m_fZ == 0.0f)
        return;
    // A velocity of (3, 0, 0) with a step of 0.02 and a time scale of 0.5 moves the entity by 0.03
    // along X.
    const float fScale = a_rTime.m_fDelta * m_fTimeScale;
    // The last step: nothing follows.
    (void)Translate(oCVec3(m_v3Velocity.m_fX * fScale, m_v3Velocity.m_fY * fScale, m_v3Velocity.m_fZ * fScale),
                    "Entity::_VelocityUpdate");
}

void oCEntity::OnVelocityModifiersChanged(void* a_pThis, oCEntityModifiersHolder& a_rHolder)
{
    oCEntity* pThis = static_cast<oCEntity*>(a_pThis);
    // Joins the step with the first modifier and leaves it with the last; the flag keeps further
    // modifiers from scheduling it again.
    if (a_rHolder.HasModifiers() && !pThis->m_bVelocityRegistered && pThis->m_pVelocityScheduler)
    {
        oCVelocityStep::Schedule(*pThis->m_pVelocityScheduler, pThis, 500, ClassId, false);
        pThis->m_bVelocityRegistered = true;
    }
    else if (!a_rHolder.HasModifiers())
        pThis->LeaveVelocityStep();
}

void oCEntity::LeaveVelocityStep()
{
    if (!m_bVelocityRegistered)
        return;
    // The priority and the class id have to be the ones used when the step was scheduled.
    oCVelocityStep::Unschedule(*m_pVelocityScheduler, this, 500, ClassId);
    m_bVelocityRegistered = false;
}

oCEntity::~oCEntity()
{
    oLiveCountAdd(oELiveCount::Entities, -1);
    // From here RequestActivate refuses, so nothing can be switched on during the teardown.
    m_bDestroying = true;
    // Children that joined after the teardown of the running state (spawned
    // while their parent went) forget it now, so that none keeps a pointer
    // to the freed entity.
    m_oTeardownSignal.DisconnectAllOf(&OnParentTeardown, [](void* a_pChild) {
        oCEntity* pChild = static_cast<oCEntity*>(a_pChild);
        pChild->m_pParent = nullptr;
        pChild->LeaveParentNodes();
    });
    // Still set only if the entity is deleted without its despawn; the settings would otherwise
    // keep a pointer to it.
    if (m_bSettingsFollowed)
        m_pSettings->RemoveResolvedListener({this, &OnSettingsResolved});
    // An entity deleted while it runs, without its despawn, still has
    // resolved components: each unresolves (and switches off) first, so that
    // none keeps a link to another component of this entity while they are
    // deleted one by one. A component switched on again is refused now.
    if (!m_vpResolved.IsEmpty())
        UnresolveAllLinks();
    SetParentEntity(nullptr);
    LeaveVelocityStep();
    if (m_pSceneContext)
        oCMessageRelay::RemoveReceiver(m_pSceneContext->GetDeferredCalls(), &m_oRelay);
    // Whatever is still listed did not unresolve above, such as a component resolved against this
    // entity but not held in its list, and must forget the entity before it is freed.
    for (oIEntityCpnt* p : m_vpResolved)
        p->m_pEntity = nullptr;
    m_vpResolved.Clear();
    DestroyCpnts();
    // Includes the event being delivered if a receiver destroyed the entity, since SendNamedEvent
    // returns then without deleting it.
    for (oCGameNamedEvent* p : m_vpPendingEvents)
        delete p;
}

