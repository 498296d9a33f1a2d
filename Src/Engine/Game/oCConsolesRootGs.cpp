/*
 * Runs the start-up of the game as a chain of phases in m_iPhase, with pad disconnection messages
 * handled beside it. Enter sets phase 0, in which Update pushes no state. Phase 1 empties the
 * start-up queue, phase 2 pushes a pending state if there is one, and phase 3 waits for m_bReady
 * before PostUpdate offers the engagement state. Phase 4 lasts until that state pops, and in phase
 * 5 the next child to pop closes the root.
 */
#include "Engine/Game/oCConsolesRootGs.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oDeviceChangeListeners.h"
#include "Engine/Game/oCEngagementGs.h"
#include "Engine/Game/oCModalSystemMessageGs.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oInputDevices.h"

oMETA_CLASS_DEFINE_ABSTRACT(oCConsolesRootGs, 256742882, oIGameState, oEMetaRoute::Virtual)

void oRunSaveSystemStep(float a_fDeltaSeconds)
{
    oSSaveSystem::Get().Update(a_fDeltaSeconds);
}

namespace
{
// The input layer's devices; the input map has nothing to re-apply yet.
const oSRootInputRoad s_oRootDefaultInputRoad = {&oSetInputDeviceWatching, &oHasCurrentInputDevice,
                                                 &oLookForInputDevices, &oIsCurrentInputDevice, nullptr};
// Both pointers can be replaced and may be null, as may the functions in the road, so each use
// tests them before the call.
const oSRootInputRoad* s_pRootInputRoad = &s_oRootDefaultInputRoad;
oFnRootSaveStep s_pfnRootSaveStep = &oRunSaveSystemStep;
} // namespace

// The road is kept by address and not copied, so it must live as long as it is set. The previous
// one is returned so that a caller can put it back.
const oSRootInputRoad* oSetRootInputRoad(const oSRootInputRoad* a_pRoad)
{
    const oSRootInputRoad* pPrevious = s_pRootInputRoad;
    s_pRootInputRoad = a_pRoad;
    return pPrevious;
}

oFnRootSaveStep oSetRootSaveStep(oFnRootSaveStep a_pfnStep)
{
    const oFnRootSaveStep pfnPrevious = s_pfnRootSaveStep;
    s_pfnRootSaveStep = a_pfnStep;
    return pfnPrevious;
}

oCConsolesRootGs::oCConsolesRootGs()
    : m_sProfileTitle("Profile disco title not set")
    , m_sProfileMessage("Profile disco message not set")
    , m_sPadTitle("Pad disco title not set")
    , m_sPadMessage("Pad disco message not set")
    , m_pEngagementClass(oCEngagementGs::GetStaticMetaClass())
{
}

oCConsolesRootGs::~oCConsolesRootGs()
{
    // States never pushed are still the root's.
    for (oIGameState* pState : m_vpStartupQueue)
        oMetaDelete(pState);
    oMetaDelete(m_pPendingState);
    // Covers a root destroyed without a Leave, whose address would otherwise stay with the
    // listeners.
    if (m_bListening)
        oUnregisterDeviceChangeListener(oSCallback{this, &oCConsolesRootGs::OnDeviceChange});
}

void oCConsolesRootGs::ClearStartupQueue()
{
    for (oIGameState* pState : m_vpStartupQueue)
        oMetaDelete(pState);
    m_vpStartupQueue.Clear();
}

void oCConsolesRootGs::SetPendingState(oIGameState* a_pState)
{
    // The root owns the pending state and deletes the one it replaces. Setting the same state
    // again must not delete it, since it is kept.
    if (m_pPendingState != a_pState)
        oMetaDelete(m_pPendingState);
    m_pPendingState = a_pState;
}

void oCConsolesRootGs::SetPadDisconnectionTexts(oSStringRef a_Title, oSStringRef a_Message)
{
    m_sPadTitle = a_Title;
    m_sPadMessage = a_Message;
}

void oCConsolesRootGs::SetProfileDisconnectionTexts(oSStringRef a_Title, oSStringRef a_Message)
{
    m_sProfileTitle = a_Title;
    m_sProfileMessage = a_Message;
}

void oCConsolesRootGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    if (!m_bListening)
    {
        oRegisterDeviceChangeListener(this, &oCConsolesRootGs::OnDeviceChange);
        m_bListening = true;
    }
    if (s_pRootInputRoad && s_pRootInputRoad->m_pfnSetDeviceWatching)
        s_pRootInputRoad->m_pfnSetDeviceWatching(true);
    if (m_bApplyLanguage)
    {
        const oSStringRef sSlot(GetLanguageSettingName());
        const uint32_t uLanguage = oPickLanguage(sSlot);
        // When no language can be picked, the slot keeps its selection.
        if (uLanguage != kNoLanguage)
            oSetLanguage(sSlot, uLanguage);
    }
    m_iPhase = 0;
}

void oCConsolesRootGs::Leave(const oSTime& a_rTime)
{
    if (m_bListening)
    {
        oUnregisterDeviceChangeListener(oSCallback{this, &oCConsolesRootGs::OnDeviceChange});
        m_bListening = false;
    }
    if (s_pRootInputRoad && s_pRootInputRoad->m_pfnSetDeviceWatching)
        s_pRootInputRoad->m_pfnSetDeviceWatching(false);
    oIGameState::Leave(a_rTime);
}

void oCConsolesRootGs::Update(const oSTime& a_rTime)
{
    // Comes before the phase work, which can return early or destroy the root.
    if (s_pfnRootSaveStep)
        s_pfnRootSaveStep(a_rTime.m_fDelta);
    // While no device is current, searches are at least DeviceSearchInterval apart. With an
    // interval of 2 and a search at 10, the next one comes at the first update from 12 on.
    if (s_pRootInputRoad && s_pRootInputRoad->m_pfnHasCurrentDevice && !s_pRootInputRoad->m_pfnHasCurrentDevice() &&
        a_rTime.m_fTotal - m_fLastDeviceSearch >= DeviceSearchInterval)
    {
        m_fLastDeviceSearch = a_rTime.m_fTotal;
        if (s_pRootInputRoad->m_pfnLookForDevices)
            s_pRootInputRoad->m_pfnLookForDevices();
    }

    oIGame* pGame = GetGame();
    if (m_iPhase == 1)
    {
        // A pushed state covers the root, which then stops pushing until it
        // is the top again. Its hooks may pop the root or destroy it: nothing
        // of it is touched then.
        const oCLifeGuard oAlive(m_oLife);
        const oSGameStateStack* pStack = GetStack();
        while (pGame && MayUpdate() && !m_vpStartupQueue.IsEmpty())
        {
            oIGameState* pState = m_vpStartupQueue[0];
            // Taken out before the push: if the push destroys the root, the destructor deletes
            // whatever is still queued, which would include this state.
            m_vpStartupQueue.RemoveAt(0);
            if (!pGame->PushState(a_rTime, pState))
                oMetaDelete(pState);
            if (!oAlive.IsAlive() || GetStack() != pStack)
                return;
        }
        // With A and B queued, pushing A covers the root, so the loop stops with B still queued
        // and the phase stays 1. B follows once the root may update again.
        if (m_vpStartupQueue.IsEmpty())
            m_iPhase = 2;
    }
    else if (m_iPhase == 2 && MayUpdate())
    {
        // The phase stays 2 after a push, so a pending state set in the meantime is pushed too.
        // Only an update that finds none moves on to phase 3.
        if (m_pPendingState)
        {
            oIGameState* pState = m_pPendingState;
            // Cleared before the push for the same reason as in the queue: the destructor deletes
            // m_pPendingState.
            m_pPendingState = nullptr;
            if (!pGame || !pGame->PushState(a_rTime, pState))
                oMetaDelete(pState);
        }
        else
        {
            // Set before the hook, so a phase change made by an override is not overwritten.
            m_iPhase = 3;
            OnEngagementPhase(true);
        }
    }
}

oIGameState* oCConsolesRootGs::CreateEngagementInstance(const oSWindowDescGsSettings& a_rSettings)
{
    // The kind check makes the static_cast below valid, as the class can be any that was set. An
    // unset or unrelated class gives null.
    if (!m_pEngagementClass || !m_pEngagementClass->IsKindOf(oCEngagementGs::GetStaticMetaClass()))
        return nullptr;
    oCEngagementGs* pState = static_cast<oCEngagementGs*>(m_pEngagementClass->CreateInstance());
    if (pState)
        pState->SetSettings(a_rSettings);
    return pState;
}

void oCConsolesRootGs::PostUpdate(const oSTime& a_rTime)
{
    oIGameState::PostUpdate(a_rTime);
    if (m_iPhase != 3 || !m_bReady || !MayUpdate() || IsFinished() || GetPendingChild())
        return;
    oIGameState* pState = CreateEngagementInstance(m_oEngagementSettings);
    // The phase is still 3 here, so a failed creation is tried again in the next PostUpdate.
    if (!pState)
        return;
    m_iPhase = 4;
    // A player engaged beforehand does not skip the state: it is still offered as a child, already
    // marked done, so the phases run on as usual.
    if (m_bPreEngaged)
        static_cast<oCEngagementGs*>(pState)->SetDone(true);
    m_pEngagementState = pState;
    SetPendingChild(pState);
}

// Hangs a second engagement state, with its own settings, under the top state of the game and not
// under the root. It is not stored in m_pEngagementState, so OnChildPopping does not take it for
// the first one.
oIGameState* oCConsolesRootGs::CreateChainedState()
{
    oIGame* pGame = GetGame();
    oIGameState* pTop = pGame ? pGame->GetTopState() : nullptr;
    if (!pTop)
        return nullptr;
    oIGameState* pState = CreateEngagementInstance(m_oSecondSettings);
    if (!pState)
        return nullptr;
    // The hook runs before the state is attached, so an override can still prepare it.
    OnChainedStateCreated(pState);
    oMetaDelete(pTop->GetPendingChild());
    pTop->SetPendingChild(pState);
    return pState;
}

void oCConsolesRootGs::OnChildPopping(const oSTime& a_rTime)
{
    oIGameState::OnChildPopping(a_rTime);
    oIGameState* pLeaving = GetChild();
    // The null test is needed because m_pEngagementState is null outside phase 4, and two null
    // pointers would match.
    if (pLeaving && pLeaving == m_pEngagementState)
    {
        // The hook is called while m_pEngagementState still points to the leaving state, so an
        // override can read from it.
        OnEngagementClosed();
        m_pEngagementState = nullptr;
        m_iPhase = 5;
        m_bReady = false;
    }
    else if (m_iPhase == 5)
        RequestClose();
}

void oCConsolesRootGs::RestartToEngagement()
{
    // The engagement state closed here was given up, not engaged: its pop
    // must not end the start-up.
    m_pEngagementState = nullptr;
    if (oIGameState* pChild = GetChild())
        pChild->RequestClose();
    m_iPhase = 3;
    // False marks a restart, where Update passes true for the first arrival. Readiness is set
    // after the hook, so PostUpdate can offer a new engagement state whatever an override did to
    // the flag.
    OnEngagementPhase(false);
    m_bReady = true;
}

// The texts are passed as copies, so an override can change them for one message without touching
// the stored ones.
void oCConsolesRootGs::CustomiseDisconnectionTexts(std::uintptr_t, oCString&, oCString&)
{
}

void oCConsolesRootGs::OnEngagementPhase(bool)
{
}

void oCConsolesRootGs::OnChainedStateCreated(oIGameState*)
{
}

const char* oCConsolesRootGs::GetLanguageSettingName() const
{
    return "GAM";
}

// An event of 7 with data 0 goes on to the device check, while event 0 or data 1 is ignored. A
// message already recorded also ends the call, so repeated changes do not stack messages.
intptr_t oCConsolesRootGs::OnDeviceChange(void* a_pObject, void* a_pChange)
{
    oCConsolesRootGs* pRoot = static_cast<oCConsolesRootGs*>(a_pObject);
    const oSDeviceChange& rChange = *static_cast<const oSDeviceChange*>(a_pChange);
    // A non-zero value with zero data: the active pad is gone.
    if (rChange.m_uEvent == 0 || rChange.m_iData != 0 || pRoot->m_pMessageState)
        return 0;
    if (s_pRootInputRoad && s_pRootInputRoad->m_pfnIsPlayersDevice &&
        s_pRootInputRoad->m_pfnIsPlayersDevice(rChange.m_uEvent))
        pRoot->ShowPadDisconnection(rChange.m_uEvent);
    return 0;
}

void oCConsolesRootGs::ShowPadDisconnection(std::uintptr_t a_uValue)
{
    oIGame* pGame = GetGame();
    if (!pGame)
        return;
    oCString sTitle(m_sPadTitle);
    oCString sMessage(m_sPadMessage);
    CustomiseDisconnectionTexts(a_uValue, sTitle, sMessage);
    oCModalSystemMessageGs* pMessage = NewDisconnectionMessage();
    if (!pMessage)
        return;
    pMessage->SetTexts(sTitle, sMessage, 2);
    // The callback has to be in place before the push, because the message can finish within it.
    // m_pMessageState is then not yet set, and OnMessageResult finds no match.
    pMessage->m_oResult.m_pUser = this;
    pMessage->m_oResult.m_pfnResult = &oCConsolesRootGs::OnMessageResult;
    if (!pGame->PushState(pMessage))
    {
        // A refused message was not taken over by the game, so it is deleted here.
        oMetaDelete(pMessage);
        return;
    }
    // A message that finished in its Enter is gone already.
    if (pGame->FindStateOfClass(oCModalSystemMessageGs::GetStaticMetaClass()) == pMessage)
        m_pMessageState = pMessage;
}

oCModalSystemMessageGs* oCConsolesRootGs::NewDisconnectionMessage()
{
    return oMetaNew<oCModalSystemMessageGs>();
}

void oCConsolesRootGs::OnMessageResult(void* a_pUser, oCModalSystemMessageGs* a_pState, bool)
{
    oCConsolesRootGs* pRoot = static_cast<oCConsolesRootGs*>(a_pUser);
    // A result from a message other than the recorded one leaves the root's state unchanged.
    if (pRoot->m_pMessageState == a_pState)
        pRoot->OnDisconnectionClosed();
}

void oCConsolesRootGs::OnDisconnectionClosed()
{
    // Clearing the pointer lets the next device change show a message again. The default road has
    // no function to re-apply the input map, so that step is then skipped.
    m_pMessageState = nullptr;
    if (s_pRootInputRoad && s_pRootInputRoad->m_pfnReapplyInputMap)
        s_pRootInputRoad->m_pfnReapplyInputMap();
}
