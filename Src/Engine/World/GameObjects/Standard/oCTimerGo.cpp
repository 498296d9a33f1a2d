#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCTimerGo, oCTimerGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
using oCTimerStep =
    oCTGameAtomArrayScheduleStep<oCTimerGo, &oCTimerGo::_GameUpdate, oCTimerGo::UpdatePriority, oCTimerGo::ClassId,
                                 false>;
} // namespace

void oCTimerGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterTimerGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

bool oCTimerGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeFloat(&m_fLoopDuration, nullptr) ||
        !a_rSerializer.SerializeUInt32(&m_uLoopsCount, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bBeginOnGameStart, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bLog, nullptr) ||
        !m_oOneLoopEndSignal.SerializeMember(a_rSerializer) ||
        !m_oAllLoopsEndSignal.SerializeMember(a_rSerializer))
        return false;
    // As for a loaded state: a stored duration that is not finite would give
    // a run that never ends (NaN never falls to 0) or a loop without end.
    if (!a_rSerializer.IsWriting() && !std::isfinite(m_fLoopDuration))
    {
        const std::string sLine = std::string("Warning: timer '") + GetName().GetText() +
                                  "' stores a loop duration that is not finite; the default " +
                                  std::to_string(DefaultLoopDuration) + " s is used\n";
        oConsolePrint(sLine.c_str());
        m_fLoopDuration = DefaultLoopDuration;
    }
    return true;
}

void oCTimerGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    if (!m_oOneLoopEndSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
    if (!m_oAllLoopsEndSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
}

void oCTimerGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    if (!m_oOneLoopEndSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
    if (!m_oAllLoopsEndSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCTimerGo::GameUnregister()
{
    // A timer unregistered without a stop must not stay in the step.
    LeaveUpdateStep();
    (void)m_oOneLoopEndSignal.CancelPending(); // a teardown goes on
    (void)m_oAllLoopsEndSignal.CancelPending(); // a teardown goes on
    oIImmaterialGo::GameUnregister();
}

void oCTimerGo::GameStart()
{
    oIImmaterialGo::GameStart();
    Sc_End();
    if (m_bBeginOnGameStart)
        Sc_Begin();
}

void oCTimerGo::GameStop()
{
    Sc_End();
    oIImmaterialGo::GameStop();
}

oIMetaClass* oCTimerGo::GetSaveStateClass() const
{
    return oCTimerGoState::GetStaticMetaClass();
}

void oCTimerGo::SaveState(oIGoState* a_pState)
{
    auto* pState = static_cast<oCTimerGoState*>(a_pState);
    pState->m_uRunLoopsLeft = m_uRunLoopsLeft;
    pState->m_uRunLoopDone = m_uRunLoopDone;
    pState->m_fRunLoopsDuration = m_fRunLoopsDuration;
    pState->m_fCurrentLoopTimeLeft = m_fCurrentLoopTimeLeft;
}

void oCTimerGo::LoadState(oIGoState* a_pState)
{
    const auto* pState = static_cast<const oCTimerGoState*>(a_pState);
    // A time that is not a number never falls to 0, an infinite one never
    // either, and an infinite duration restarts every loop for ever; time
    // left without loops left is no run. Such a state is no run to restore.
    const bool bTimeLeft = pState->m_fCurrentLoopTimeLeft > 0.0f;
    if (!std::isfinite(pState->m_fCurrentLoopTimeLeft) || !std::isfinite(pState->m_fRunLoopsDuration) ||
        (bTimeLeft && pState->m_uRunLoopsLeft == 0))
    {
        Sc_End();
        return;
    }
    m_uRunLoopsLeft = pState->m_uRunLoopsLeft;
    m_uRunLoopDone = pState->m_uRunLoopDone;
    m_fRunLoopsDuration = pState->m_fRunLoopsDuration;
    m_fCurrentLoopTimeLeft = pState->m_fCurrentLoopTimeLeft;
    if (bTimeLeft)
        JoinUpdateStep();
}

void oCTimerGo::_GameUpdate(const oSTime& a_rTime)
{
    if (m_uRunLoopsLeft == 0)
        return;
    m_fCurrentLoopTimeLeft -= a_rTime.m_fDelta;
    if (!(m_fCurrentLoopTimeLeft <= 0.0f))
        return;
    ++m_uRunLoopDone;
    --m_uRunLoopsLeft;
    Fire(m_oOneLoopEndSignal);
    if (m_uRunLoopsLeft != 0)
    {
        m_fCurrentLoopTimeLeft = m_fRunLoopsDuration;
        return;
    }
    Fire(m_oAllLoopsEndSignal);
    LeaveUpdateStep();
    SetIdle();
}

void oCTimerGo::SetIdle()
{
    m_uRunLoopsLeft = 0;
    m_uRunLoopDone = 0;
    m_fRunLoopsDuration = -1.0f;
    m_fCurrentLoopTimeLeft = 0.0f;
}

void oCTimerGo::Fire(oCGameCallSignal& a_rSignal)
{
    a_rSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}

void oCTimerGo::JoinUpdateStep()
{
    if (m_bUpdating || !GetScene())
        return;
    m_bUpdating = true;
    oCTimerStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCTimerGo::LeaveUpdateStep()
{
    if (!m_bUpdating)
        return;
    m_bUpdating = false;
    if (GetScene())
        oCTimerStep::Unschedule(GetScene()->GetMainScheduler(), this);
}
