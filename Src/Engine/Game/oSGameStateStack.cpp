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
        PopTop(a_rTime);
    }
    return true;
}

void oSGameStateStack::PopTop(const oSTime& a_rTime)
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
    a_pState->Update(a_rTime);
    if (oIGameState* pChild = a_pState->m_pChild)
    {
        if ((pChild->m_bFinished || IsEngineQuitting()) && (pChild->m_bActive || IsModalWindowOpen()))
            PopTop(a_rTime);
        else
            UpdateState(pChild, a_rTime, a_uDepth + 1);
    }
    a_pState->PostUpdate(a_rTime);
    if ((a_pState->m_bActive || IsModalWindowOpen()) && (a_pState->m_bFinished || IsEngineQuitting()))
        PopTop(a_rTime);
}

int32_t PopAllGameStates(oSGameStateStack& a_rStack, const oSTime& a_rTime)
{
    while (a_rStack.m_uCount)
        a_rStack.PopTop(a_rTime);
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
