/*
 * Switches groups of components on and off as a state starts and stops, and keeps a set of states
 * exclusive by stopping the others when one starts. The settings store pickers; linking resolves
 * them into lists of raw component pointers, which the state walks through RequestList and the
 * machine watches through activating callbacks. A request can destroy the component that made it,
 * so each path checks its life afterward or makes the request its last act.
 */
#include "Engine/Entities/oCEntityCpntState.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntStateSettings, oCEntityCpntStateSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntState, oCEntityCpntState::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntStateMachineSettings, oCEntityCpntStateMachineSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntStateMachine, oCEntityCpntStateMachine::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// The components the pickers find, in order; missing ones leave no gap.
void ResolveList(const oCTVector<oCEntityCpntPicker>& a_rvPickers, const oCEntity* a_pEntity,
                 oCTVector<oIEntityCpnt*>& a_rvOut)
{
    // Cleared first so that linking again replaces the list. If the second of three pickers finds
    // nothing, the third one's component lands at index 1, so positions here need not match the
    // settings, and the machine's first state is the first one found.
    a_rvOut.Clear();
    for (const oCEntityCpntPicker& r : a_rvPickers)
        if (oIEntityCpnt* p = r.Resolve(a_pEntity))
            a_rvOut.Add(p);
}

// False when a request destroyed the list's owner (a_rOwnerLife): the
// caller stands on a freed component and returns at once.
bool RequestList(const oCTVector<oIEntityCpnt*>& a_rv, bool a_bActivate, const oCLifeAnchor& a_rOwnerLife)
{
    // By index: a request may run other components, never change this list;
    // it may destroy the list with its owner (the entity despawned).
    const oCLifeGuard oAlive(a_rOwnerLife);
    // The list lives inside the guarded owner, so the life check has to come before the loop reads
    // Count again.
    for (std::uint32_t i = 0; i < a_rv.Count(); ++i)
    {
        oSetEntityCpntActive(a_rv[i], a_bActivate);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void OwnPickers(oCTVector<oCEntityCpntPicker>& a_rv, oIEntityCpntSettings* a_pOwner)
{
    // Reaches only the pickers in the list at the time of the call.
    for (oCEntityCpntPicker& r : a_rv)
        r.m_pOwner = a_pOwner;
}
} // namespace

// --- state -------------------------------------------------------------------

void oCEntityCpntStateSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("State"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntStateSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // A version 0 file holds this flag and then six lists, a version 1 file the six lists alone,
    // and later ones a seventh list. Writing skips both version tests, so it stores no flag and
    // all seven lists.
    if (!bWriting && uVersion == 0 && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    // This is the stored order, which differs from the order in SetOwner; swapping two lists here
    // would load existing files into the wrong ones.
    if (!oTSerializeVector(a_rSerializer, m_voActivateOnActivation, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_voDeactivateOnActivation, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_voActivateOnInitialActivation, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_voActivateOnLaterActivation, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_voActivateOnDeactivation, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_voDeactivateOnDeactivation, nullptr))
        return false;
    // An older file is complete at this point, so this is a success and m_voActiveWhileActive
    // keeps what it had.
    if (!bWriting && uVersion < 2)
        return true;
    return oTSerializeVector(a_rSerializer, m_voActiveWhileActive, nullptr);
}

oIMetaClass* oCEntityCpntStateSettings::GetCpntMetaClass() const { return oCEntityCpntState::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntStateSettings::CreateCpnt() const { return new oCEntityCpntState(this); }

void oCEntityCpntStateSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCTVector<oCEntityCpntPicker>* p :
         {&m_voActivateOnActivation, &m_voActivateOnInitialActivation, &m_voActivateOnLaterActivation,
          &m_voDeactivateOnActivation, &m_voActivateOnDeactivation, &m_voDeactivateOnDeactivation,
          &m_voActiveWhileActive})
        OwnPickers(*p, this);
}

void oCEntityCpntState::_ResolveLinks()
{
    const oCEntityCpntStateSettings& r = *static_cast<const oCEntityCpntStateSettings*>(m_pSettings);
    // Each index has to pair with the settings list of the same name, since activation and
    // deactivation reach the lists by index alone.
    ResolveList(r.m_voActivateOnActivation, m_pEntity, m_avpLists[ActivateOnActivation]);
    ResolveList(r.m_voActivateOnInitialActivation, m_pEntity, m_avpLists[ActivateOnInitialActivation]);
    ResolveList(r.m_voActivateOnLaterActivation, m_pEntity, m_avpLists[ActivateOnLaterActivation]);
    ResolveList(r.m_voDeactivateOnActivation, m_pEntity, m_avpLists[DeactivateOnActivation]);
    ResolveList(r.m_voActivateOnDeactivation, m_pEntity, m_avpLists[ActivateOnDeactivation]);
    ResolveList(r.m_voDeactivateOnDeactivation, m_pEntity, m_avpLists[DeactivateOnDeactivation]);
    ResolveList(r.m_voActiveWhileActive, m_pEntity, m_avpLists[ActiveWhileActive]);
}

void oCEntityCpntState::_UnresolveLinks()
{
    for (oCTVector<oIEntityCpnt*>& rv : m_avpLists)
        rv.Clear();
}

void oCEntityCpntState::_OnActivate()
{
    // Of the initial and later lists exactly one is used; a null entity counts as later.
    const bool bInitial = m_pEntity != nullptr && m_pEntity->IsResuming();
    // Deactivations go first, so a component in both lists ends with the request to activate. The
    // && chain matters for memory too: once RequestList returns false, this component is gone, and
    // short-circuiting keeps m_avpLists and GetLife() from being touched.
    if (RequestList(m_avpLists[DeactivateOnActivation], false, GetLife()) &&
        RequestList(m_avpLists[ActivateOnActivation], true, GetLife()) &&
        RequestList(m_avpLists[bInitial ? ActivateOnInitialActivation : ActivateOnLaterActivation], true, GetLife()))
        RequestList(m_avpLists[ActiveWhileActive], true, GetLife());
}

void oCEntityCpntState::_OnDeactivate()
{
    // Undoes the last group of _OnActivate first. After a false result even the m_pEntity test
    // below would read a freed component, hence the return.
    if (!RequestList(m_avpLists[ActiveWhileActive], false, GetLife()) ||
        !RequestList(m_avpLists[DeactivateOnDeactivation], false, GetLife()))
        return;
    // Nothing is started on an entity that is being destroyed. The result can be ignored because
    // no member is used afterward.
    if (m_pEntity == nullptr || !m_pEntity->IsBeingDestroyed())
        RequestList(m_avpLists[ActivateOnDeactivation], true, GetLife());
}

// --- state machine -----------------------------------------------------------

void oCEntityCpntStateMachineSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetScriptingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("State Machine"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntStateMachineSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_voStates, nullptr);
}

oIMetaClass* oCEntityCpntStateMachineSettings::GetCpntMetaClass() const
{
    return oCEntityCpntStateMachine::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntStateMachineSettings::CreateCpnt() const { return new oCEntityCpntStateMachine(this); }

void oCEntityCpntStateMachineSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    OwnPickers(m_voStates, this);
}

void oCEntityCpntStateMachine::LeaveStates()
{
    // A component picked twice is in the list twice and gets connected twice, so the loop runs
    // until no connection is left; the second visit then finds none.
    for (oIEntityCpnt* p : m_vpStates)
        while (p->m_oActivatingCallbacks.IsConnected(this, &OnStateActivatingThunk))
            p->m_oActivatingCallbacks.Disconnect(this, &OnStateActivatingThunk);
}

void oCEntityCpntStateMachine::_ResolveLinks()
{
    ResolveList(static_cast<const oCEntityCpntStateMachineSettings*>(m_pSettings)->m_voStates, m_pEntity, m_vpStates);
}

void oCEntityCpntStateMachine::_UnresolveLinks()
{
    // Has to come before the Clear, because LeaveStates finds the connected components through
    // m_vpStates.
    LeaveStates();
    m_vpStates.Clear();
}

void oCEntityCpntStateMachine::_OnActivate()
{
    // All states are connected before the first one is started, so that its activation can already
    // reach OnStateActivating.
    for (oIEntityCpnt* p : m_vpStates)
        p->m_oActivatingCallbacks.Connect(this, &OnStateActivatingThunk);
    // The last call: the first state's activation may destroy the machine.
    if (!m_vpStates.IsEmpty() && m_vpStates[0]->GetEntity() != nullptr &&
        !m_vpStates[0]->GetEntity()->IsBeingDestroyed())
        m_vpStates[0]->RequestActivate();
}

// Only the watching ends here: no state is asked to deactivate, so an active one outlasts the
// machine's own activation.
void oCEntityCpntStateMachine::_OnDeactivate() { LeaveStates(); }

void oCEntityCpntStateMachine::OnStateActivating(oIEntityCpnt& a_rState)
{
    // A state's deactivation may destroy the machine (its entity despawned).
    const oCLifeGuard oAlive(GetLife());
    // With states A, B and C and B activating, A and C get the request. The comparison is by
    // address, so a state listed twice is spared at both positions.
    for (std::uint32_t i = 0; i < m_vpStates.Count(); ++i)
        if (m_vpStates[i] != &a_rState)
        {
            m_vpStates[i]->RequestDeactivate();
            if (!oAlive.IsAlive())
                return;
        }
}

void oCEntityCpntStateMachine::OnStateActivatingThunk(void* a_pThis, oIEntityCpnt& a_rState)
{
    // The cast must name the class whose this pointer was given to Connect, as a void* carries no
    // type to convert from.
    static_cast<oCEntityCpntStateMachine*>(a_pThis)->OnStateActivating(a_rState);
}
