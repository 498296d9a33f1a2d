#include "Legacy/Services/GameManager/KGameInGameState.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"

namespace
{
CKInput* InGameInput()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}

bool InGamePressed(CKInput* a_pInput, const CKInputDico* a_pMap, int a_iAction)
{
    return a_pInput && a_pMap && (a_pInput->GetResult(a_pMap->ActionAt(a_iAction)) & 0x80) != 0;
}

void InGameCall(void (*a_pfn)(void*), void* a_pContext)
{
    if (a_pfn)
        a_pfn(a_pContext);
}
} // namespace

const std::uint8_t KGameInGameState::s_uInGameScreen = 9;

void KGameInGameState::Pause()
{
    InGameCall(m_oLinks.m_pfnHookPause, m_oLinks.m_pContext);
}

void KGameInGameState::FollowRequests()
{
    void* pContext = m_oLinks.m_pContext;
    std::uint32_t& rFlags = Flags();
    const bool bPaused = m_oLinks.m_pfnPaused && m_oLinks.m_pfnPaused(pContext);
    if (bPaused && !(rFlags & FlagPaused))
    {
        rFlags |= FlagPaused;
        Pause();
    }
    else if (!bPaused && rFlags & FlagPaused)
    {
        rFlags &= ~FlagPaused;
        if (IsMenuHook())
            InGameCall(m_oLinks.m_pfnHookResume, pContext);
    }
    // The requests: the flag bits, or the links' answers.
    const bool bA = (rFlags & FlagRequestA) || (m_oLinks.m_pfnRequestA && m_oLinks.m_pfnRequestA(pContext));
    if (bA && !(rFlags & FlagFollowedA))
    {
        rFlags |= FlagFollowedA;
        Pause();
    }
    else if (!bA && rFlags & FlagFollowedA)
    {
        rFlags &= ~FlagFollowedA;
        if (IsMenuHook())
            InGameCall(m_oLinks.m_pfnHookResume, pContext);
    }
    const bool bB = (rFlags & FlagRequestB) || (m_oLinks.m_pfnRequestB && m_oLinks.m_pfnRequestB(pContext));
    if (bB && !(rFlags & FlagFollowedB))
    {
        rFlags |= FlagFollowedB;
        if (IsMenuHook())
            InGameCall(m_oLinks.m_pfnHookEnter, pContext);
    }
    else if (!bB && rFlags & FlagFollowedB)
    {
        rFlags &= ~FlagFollowedB;
        if (IsMenuHook())
            InGameCall(m_oLinks.m_pfnHookLeave, pContext);
    }
}

void KGameInGameState::InGameState(int a_iCode, IKTime* a_pTime)
{
    CKInput* pInput = InGameInput();
    if (a_iCode == 1)
    {
        if (m_oLinks.m_pInterfaceHook)
            m_oLinks.m_pInterfaceHook->OnMessage(MessageLeave, const_cast<std::uint8_t*>(&s_uInGameScreen));
        if (pInput)
        {
            pInput->SetMappingEnabled(0, 1);
            pInput->SetMappingEnabled(1, 0);
        }
        return;
    }
    if (a_iCode != 0)
        return;
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    std::uint32_t& rFlags = Flags();
    void* pContext = m_oLinks.m_pContext;

    // 1. The frame and the heroes' action map.
    rFlags &= ~FlagFrame;
    const CKInputDico* pMap = pInput ? pInput->GetCell(pInput->FindActionByName(m_pHeroMapName), 0) : nullptr;
    // 2. The settings' countdowns and the timers.
    if (!(rFlags & FlagHeld))
    {
        for (int i = 0; i < 2; ++i)
        {
            float& rCountdown = m_oSettings.m_afCountdowns[i];
            if (rCountdown - fDt <= 0.0f)
            {
                if (rCountdown > 0.0f)
                    m_oSettings.m_auRunning[i] = 0;
                rCountdown = 0.0f;
            }
            else
                rCountdown -= fDt;
        }
        rFlags &= ~FlagCountdownTick;
        m_oTimers.StepCountdown(fDt);
        m_oTimers.StepActivePhase(fDt);
    }
    // 3. Play time and the interface hook.
    m_fPlayTime += fDt;
    if (m_oLinks.m_pInterfaceHook)
    {
        if (m_oLinks.m_pfnHookUpdate)
            m_oLinks.m_pfnHookUpdate(pContext, a_pTime);
    }
    else
    {
        if (m_oLinks.m_pSoundHook)
            m_oLinks.m_pSoundHook->OnMessage(MessageLeave, const_cast<std::uint8_t*>(&s_uInGameScreen));
        InGameCall(m_oLinks.m_pfnHookStop, pContext);
    }
    // 4. Pause and the two further requests.
    FollowRequests();
    // 5. The heroes' menu and pause actions.
    if (!(rFlags & (FlagPaused | FlagRequestA | FlagRequestB)))
    {
        rFlags &= ~FlagMenuAction;
        if (InGamePressed(pInput, pMap, ActionMenu))
            rFlags |= FlagMenuAction;
        if (InGamePressed(pInput, pMap, ActionPause) && m_oSettings.m_uMode != 0 && !(m_uState & 1u))
        {
            Pause();
            if (m_oLinks.m_pfnSwitchState)
                m_oLinks.m_pfnSwitchState(pContext, 2);
        }
    }
    // 6. The storm, while the mode is 0.
    if (m_oSettings.m_uMode == 0)
    {
        m_oTimers.m_uStaged = 0;
        m_oTimers.m_uCompanionWord = 0;
        m_oTimers.PickStage();
        m_oSettings.m_afCountdowns[1] = 0.0f;
        m_oStorm.StormEntry(a_pTime);
        if (!(rFlags & FlagHeld))
        {
            if (IsMenuHook())
                Pause();
            rFlags |= FlagHeld;
        }
        // The pending call waits while the storm runs: before its start or
        // after its end it goes ahead.
        if ((!m_oStorm.m_uStarted || m_oStorm.m_uEnding) && m_uPending)
        {
            m_uPending = 0;
            if (m_oLinks.m_pfnZadudeor)
                m_oLinks.m_pfnZadudeor(pContext, m_oSettings.m_uByte10);
        }
    }
}
