#include "Engine/World/GameObjects/Standard/oCTimerGo.h"

#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"
#include "Engine/World/GameObjects/Standard/oStandardGoLists.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCTimerGo, oCTimerGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCTimerGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterTimerGoMembers(a_pClass);
    RegisterMethods(a_pClass);
}

void oCTimerGo::GameUnregister()
{
    SetRunning(false);
    oIImmaterialGo::GameUnregister();
}

void oCTimerGo::SetRunning(bool a_bRunning)
{
    m_bRunning = a_bRunning;
    if (a_bRunning)
        oEnterSceneGoList(this, oESceneGoList::RunningTimers);
    else
        oLeaveSceneGoList(this, oESceneGoList::RunningTimers);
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
    m_uRunLoopsLeft = pState->m_uRunLoopsLeft;
    m_uRunLoopDone = pState->m_uRunLoopDone;
    m_fRunLoopsDuration = pState->m_fRunLoopsDuration;
    m_fCurrentLoopTimeLeft = pState->m_fCurrentLoopTimeLeft;
    if (m_fCurrentLoopTimeLeft > 0.0f && !m_bRunning)
        SetRunning(true);
}
