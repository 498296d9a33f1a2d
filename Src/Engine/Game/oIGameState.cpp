/*
 * Gives game states their default behaviour: input actions that switch on and off with the state,
 * a cursor request that is saved and put back, and searches along the parent and child links.
 * Action nodes join their state's list when constructed and drop out when destroyed, while Enter
 * and Leave walk that list. The stack runs ApplyCursor and RestoreCursor as a pair around an
 * active period, so the saved mode is kept in the state between them.
 */
#include "Engine/Game/oIGameState.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Game/oSGameStateStack.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameState, 5790, oCNullClass, oEMetaRoute::Virtual)

oCGameStateInputAction::oCGameStateInputAction(oIGameState& a_rState, uint16_t a_uCode,
                                               oSInputModifiers a_oModifiers, const char* a_pName)
    : m_oAction(a_uCode, a_oModifiers)
    , m_pState(&a_rState)
{
    if (a_pName)
        m_oAction.m_sName.AssignCStr(a_pName);
    // Inserting at the head makes Enter activate the newest node first; the tail moves only when
    // the list was empty.
    m_pNext = a_rState.m_pFirstAction;
    if (m_pNext)
        m_pNext->m_pPrev = this;
    else
        a_rState.m_pLastAction = this;
    a_rState.m_pFirstAction = this;
    ++a_rState.m_uActionCount;
}

oCGameStateInputAction::~oCGameStateInputAction()
{
    // A still active action must leave its owning list before the memory that embeds it goes away.
    if (m_oAction.IsActive())
        m_oAction.m_pOwningList->Deactivate(m_oAction);
    if (m_pPrev)
        m_pPrev->m_pNext = m_pNext;
    else
        m_pState->m_pFirstAction = m_pNext;
    if (m_pNext)
        m_pNext->m_pPrev = m_pPrev;
    else
        m_pState->m_pLastAction = m_pPrev;
    --m_pState->m_uActionCount;
}

oIGameState::~oIGameState()
{
    // The stack clears this pointer while popping, before it frees the state.
    oASSERT(!m_pStack, "A state is destroyed only off the stack");
    // A child that was never pushed belongs to no stack: it goes with its
    // parent.
    oMetaDelete(m_pPendingChild);
}

bool oIGameState::CanClose()
{
    return true;
}

// Actions already active are skipped, so none is activated twice. An override must call this
// version to keep its actions working.
void oIGameState::Enter(const oSTime&)
{
    oSInputActionList& rActive = oGetActiveInputActions();
    for (oCGameStateInputAction* pNode = m_pFirstAction; pNode; pNode = pNode->m_pNext)
        if (!pNode->m_oAction.IsActive())
            rActive.Activate(pNode->m_oAction);
}

void oIGameState::Leave(const oSTime&)
{
    for (oCGameStateInputAction* pNode = m_pFirstAction; pNode; pNode = pNode->m_pNext)
        if (pNode->m_oAction.IsActive())
            pNode->m_oAction.m_pOwningList->Deactivate(pNode->m_oAction);
}

void oIGameState::OnChildPushing(const oSTime&)
{
}

void oIGameState::OnChildPushed(const oSTime&)
{
}

void oIGameState::OnChildPopping(const oSTime&)
{
}

void oIGameState::OnChildPopped(const oSTime&)
{
}

void oIGameState::RestoreCursor(const oSTime&)
{
    if (m_iCursorMode == CursorUnchanged)
        return;
    // The engine's mode 0 shows the cursor; the system is called only when
    // the shown state changes.
    oSetCursorHiddenRequest(m_iSavedCursorMode);
}

// State modes and engine requests run opposite ways: CursorHide (0) sends request 1, CursorShow
// (1) sends request 0, and CursorUnchanged sends none.
void oIGameState::ApplyCursor(const oSTime&)
{
    m_iSavedCursorMode = oGetCursorHiddenRequest();
    if (m_iCursorMode == CursorShow)
        oSetCursorHiddenRequest(0);
    else if (m_iCursorMode == CursorHide)
        oSetCursorHiddenRequest(1);
}

void oIGameState::Update(const oSTime&)
{
}

void oIGameState::PostUpdate(const oSTime&)
{
}

void oIGameState::HandleEvent(int32_t)
{
}

void oIGameState::OnQuitRequested()
{
}

// A covered state is inactive, yet it passes here while a modal window is open.
bool oIGameState::MayUpdate() const
{
    return m_bActive || oSGameStateStack::IsModalWindowOpen();
}

void oIGameState::RequestClose()
{
    // Bounded by the stack's depth: children are states of the stack above.
    for (oIGameState* pState = this; pState; pState = pState->m_pChild)
        pState->m_bFinished = true;
}

// The search starts at the parent, so a state never finds itself.
oIGameState* oIGameState::FindStateBelow(const oIMetaClass* a_pClass) const
{
    for (oIGameState* pState = m_pParent; pState; pState = pState->m_pParent)
        if (pState->GetMetaClass() == a_pClass)
            return pState;
    return nullptr;
}
