/*
 * Ties one signal to the object's life cycle: registration prepares it, GameStart may fire it and
 * may join the update step, and updates fire it until the object leaves that step. JoinUpdateStep
 * and LeaveUpdateStep share m_bUpdating, which keeps the object in the step at most once. The
 * saved state holds the enabled flag but not the step membership.
 */
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicSignalGo, oCBasicSignalGo::ClassId, oIImmaterialGo, oEMetaRoute::Static)

namespace
{
using oCBasicSignalStep = oCTGameAtomArrayScheduleStep<oCBasicSignalGo, &oCBasicSignalGo::GameUpdateSignal,
                                                       oCBasicSignalGo::UpdatePriority, oCBasicSignalGo::ClassId,
                                                       false>;
} // namespace

void oCBasicSignalGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterBasicSignalGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

bool oCBasicSignalGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the highest number, so both version tests below pass and every field is stored.
    // Reading minor version 1 takes the every-update trigger and stops before the first-update
    // one.
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bActiveOnStart, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bTriggerSignalOnStart, nullptr) || !m_oSignal.SerializeMember(a_rSerializer))
        return false;
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bTriggerEveryFrame, nullptr))
        return false;
    return uMinor < 2 || a_rSerializer.SerializeBool(&m_bTriggerOnFirstUpdate, nullptr);
}

void oCBasicSignalGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // Code added below must stay behind this test, since a false answer means this object is gone.
    if (!m_oSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
}

void oCBasicSignalGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    if (!m_oSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCBasicSignalGo::GameUnregister()
{
    (void)m_oSignal.CancelPending(); // a teardown goes on
    // An object unregistered without a stop must not stay in the step.
    LeaveUpdateStep();
    oIImmaterialGo::GameUnregister();
}

void oCBasicSignalGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    if (!m_oSignal.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
}

void oCBasicSignalGo::GameStart()
{
    oIImmaterialGo::GameStart();
    m_bActive = m_bActiveOnStart;
    if (m_bTriggerSignalOnStart)
        Fire();
    if (m_bTriggerEveryFrame || m_bTriggerOnFirstUpdate)
        JoinUpdateStep();
}

void oCBasicSignalGo::GameStop()
{
    oIImmaterialGo::GameStop();
    LeaveUpdateStep();
}

oIMetaClass* oCBasicSignalGo::GetSaveStateClass() const
{
    return oCGoStateBasicSignalGo::GetStaticMetaClass();
}

void oCBasicSignalGo::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked, so the state must come from the class named by GetSaveStateClass.
    static_cast<oCGoStateBasicSignalGo*>(a_pState)->m_bActive = m_bActive;
}

void oCBasicSignalGo::LoadState(oIGoState* a_pState)
{
    m_bActive = static_cast<const oCGoStateBasicSignalGo*>(a_pState)->m_bActive;
    if (!m_bActive)
        LeaveUpdateStep();
}

void oCBasicSignalGo::GameUpdateSignal(const oSTime& /*a_rTime*/)
{
    Fire();
    // Read at each update: clearing the trigger while the object is in the step still gives one
    // more firing. With both triggers set, the every-update one decides and the object stays.
    if (!m_bTriggerEveryFrame)
        LeaveUpdateStep();
}

void oCBasicSignalGo::Fire()
{
    m_oSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}

void oCBasicSignalGo::JoinUpdateStep()
{
    // Without a scene the flag stays false, so a later call can still join.
    if (m_bUpdating || !GetScene())
        return;
    m_bUpdating = true;
    oCBasicSignalStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCBasicSignalGo::LeaveUpdateStep()
{
    // Makes repeated calls harmless, as when GameStop is followed by GameUnregister.
    if (!m_bUpdating)
        return;
    // Cleared even without a scene, so the flag does not block a later join.
    m_bUpdating = false;
    if (GetScene())
        oCBasicSignalStep::Unschedule(GetScene()->GetMainScheduler(), this);
}
