#include "Engine/Game/oSGameStateStack.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oIGameState.h"

#include <cstdio>

bool oSGameStateStack::Push(const oSTime& a_rTime, oIGameState* a_pState)
{
    if (!a_pState)
        return false;
    if (m_uChanging)
    {
        m_vRequests.Add(oSRequest{oERequest::Push, a_pState});
        return true;
    }
    ++m_uChanging;
    const bool bPushed = PushNow(a_rTime, a_pState);
    --m_uChanging;
    ApplyRequests(a_rTime);
    return bPushed;
}

void oSGameStateStack::PopTop(const oSTime& a_rTime)
{
    if (m_uChanging)
    {
        m_vRequests.Add(oSRequest{oERequest::Pop, nullptr});
        return;
    }
    ++m_uChanging;
    PopNow(a_rTime);
    --m_uChanging;
    ApplyRequests(a_rTime);
}

void oSGameStateStack::PopAll(const oSTime& a_rTime)
{
    if (m_uChanging)
    {
        m_vRequests.Add(oSRequest{oERequest::PopAll, nullptr});
        return;
    }
    while (m_uCount)
        PopTop(a_rTime);
}

void oSGameStateStack::ApplyRequests(const oSTime& a_rTime)
{
    // Requests queue only while m_uChanging is set, so this loop runs in the
    // outermost change alone; requests added by the ones applied here go to
    // the end of the queue.
    while (!m_uChanging && !m_vRequests.IsEmpty())
    {
        const oSRequest oRequest = m_vRequests[0];
        m_vRequests.RemoveAt(0);
        switch (oRequest.m_eKind)
        {
        case oERequest::Push:
            ++m_uChanging;
            // The asker was told the push was taken: a refusal frees it.
            if (!PushNow(a_rTime, oRequest.m_pState))
                oMetaDelete(oRequest.m_pState);
            --m_uChanging;
            break;
        case oERequest::Pop:
            ++m_uChanging;
            PopNow(a_rTime);
            --m_uChanging;
            break;
        case oERequest::PopAll:
            while (m_uCount)
            {
                ++m_uChanging;
                PopNow(a_rTime);
                --m_uChanging;
            }
            break;
        }
    }
}

bool oSGameStateStack::PushNow(const oSTime& a_rTime, oIGameState* a_pState)
{
    if (m_uCount >= MaxStates)
    {
        std::fprintf(stderr, "Game state stack: %u states already, the push is refused\n", m_uCount);
        return false;
    }
    if (oIGameState* pTop = GetTop())
    {
        pTop->OnChildPushing(a_rTime);
        if (pTop->m_bActive)
        {
            pTop->m_bActive = false;
            pTop->RestoreCursor(a_rTime);
        }
        pTop->m_pChild = a_pState;
        a_pState->m_pParent = pTop;
        pTop->OnChildPushed(a_rTime);
    }
    m_apStates[m_uCount++] = a_pState;
    a_pState->m_pGame = m_pGame;
    a_pState->m_pStack = this;
    a_pState->Enter(a_rTime);
    if (!a_pState->m_bFinished && !IsEngineQuitting())
    {
        if (!a_pState->m_bActive)
        {
            a_pState->m_bActive = true;
            a_pState->ApplyCursor(a_rTime);
        }
    }
    else if (GetTop() == a_pState)
    {
        PopNow(a_rTime);
    }
    return true;
}

void oSGameStateStack::PopNow(const oSTime& a_rTime)
{
    if (!m_uCount)
        return;
    oIGameState* pTop = m_apStates[m_uCount - 1];
    oIGameState* pBelow = m_uCount > 1 ? m_apStates[m_uCount - 2] : nullptr;
    if (pBelow)
        pBelow->OnChildPopping(a_rTime);
    if (pTop->m_bActive)
    {
        pTop->m_bActive = false;
        pTop->RestoreCursor(a_rTime);
    }
    pTop->Leave(a_rTime);
    --m_uCount;
    m_apStates[m_uCount] = nullptr;
    pTop->m_pParent = nullptr;
    pTop->m_pStack = nullptr;
    pTop->m_pGame = nullptr;
    // A state the update walk holds is freed when the walk lets go of it.
    if (!pTop->m_uWalkHolds)
        oMetaDelete(pTop);
    if (pBelow)
    {
        if (!IsEngineQuitting() && !pBelow->m_bActive)
        {
            pBelow->m_bActive = true;
            pBelow->ApplyCursor(a_rTime);
        }
        pBelow->m_pChild = nullptr;
        pBelow->OnChildPopped(a_rTime);
    }
}

void oSGameStateStack::Update(const oSTime& a_rTime)
{
    if (m_uCount)
        UpdateState(m_apStates[0], a_rTime, 0);
}

bool oSGameStateStack::Unhold(oIGameState* a_pState)
{
    if (--a_pState->m_uWalkHolds || a_pState->m_pStack == this)
        return a_pState->m_pStack == this;
    oMetaDelete(a_pState);
    return false;
}

void oSGameStateStack::UpdateState(oIGameState* a_pState, const oSTime& a_rTime, uint32_t a_uDepth)
{
    // The recursion follows the stack's links, so it is at most MaxStates deep.
    if (a_uDepth >= MaxStates)
        return;
    if (a_pState->m_pPendingChild && (a_pState->m_bActive || IsModalWindowOpen()))
    {
        oIGameState* pChild = a_pState->m_pPendingChild;
        a_pState->m_pPendingChild = nullptr;
        // A refused push leaves the child to no one: it is freed here.
        if (!Push(a_rTime, pChild))
            oMetaDelete(pChild);
    }
    // Each hook may pop this state (see the walk rule in the header): it is
    // held through the call, and the walk goes on only while it is still on
    // the stack.
    ++a_pState->m_uWalkHolds;
    a_pState->Update(a_rTime);
    if (!Unhold(a_pState))
        return;
    if (oIGameState* pChild = a_pState->m_pChild)
    {
        if ((pChild->m_bFinished || IsEngineQuitting()) && (pChild->m_bActive || IsModalWindowOpen()))
        {
            PopTop(a_rTime);
        }
        else
        {
            ++a_pState->m_uWalkHolds;
            UpdateState(pChild, a_rTime, a_uDepth + 1);
            if (!Unhold(a_pState))
                return;
        }
    }
    ++a_pState->m_uWalkHolds;
    a_pState->PostUpdate(a_rTime);
    if (!Unhold(a_pState))
        return;
    if ((a_pState->m_bActive || IsModalWindowOpen()) && (a_pState->m_bFinished || IsEngineQuitting()))
        PopTop(a_rTime);
}

int32_t PopAllGameStates(oSGameStateStack& a_rStack, const oSTime& a_rTime)
{
    a_rStack.PopAll(a_rTime);
    return 0;
}

bool oSGameStateStack::IsEngineQuitting()
{
    const oIEngine* pEngine = oGetEngine();
    return pEngine && pEngine->IsQuitRequested();
}

bool oSGameStateStack::IsModalWindowOpen()
{
    const oSUIManager* pManager = oGetUIManager();
    return pManager && pManager->m_vpModalStack.Count() != 0;
}
