#include "Engine/Input/oSInputAction.h"

#include "Common/Kernel/Diagnostics/oAssertion.h"
#include "Engine/Input/oInputKeys.h"

oSInputAction::oSInputAction(uint16_t a_uCode, oSInputModifiers a_oModifiers)
{
    SetKey(0, a_uCode, a_oModifiers);
}

oSInputAction::oSInputAction(const char* a_pName, const char* a_pGroup)
{
    m_sName.AssignCStr(a_pName ? a_pName : "");
    m_sGroup.AssignCStr(a_pGroup ? a_pGroup : "");
}

oSInputAction::~oSInputAction()
{
    oASSERT(!IsActive(), "An input action is deactivated before it is destroyed");
}

void oSInputAction::SetKey(uint32_t a_uSlot, uint16_t a_uCode, oSInputModifiers a_oModifiers)
{
    oASSERT(a_uSlot < KeySlotCount, "Input actions have three key slots");
    if (a_uSlot >= KeySlotCount)
        return;
    m_aKeys[a_uSlot].m_uCode = a_uCode;
    m_aKeys[a_uSlot].m_oModifiers = a_oModifiers;
}

bool oSInputAction::HasKeyCode(uint16_t a_uCode) const
{
    for (const oSKeySlot& rSlot : m_aKeys)
        if (rSlot.HasKey() && rSlot.m_uCode == a_uCode)
            return true;
    return false;
}

bool oSInputAction::SharesKey(const oSInputAction& a_rOther) const
{
    for (const oSKeySlot& rMine : m_aKeys)
    {
        if (!rMine.HasKey())
            continue;
        for (const oSKeySlot& rTheirs : a_rOther.m_aKeys)
            if (rMine == rTheirs)
                return true;
    }
    return false;
}

void oSInputAction::DescribeKeys(oCString& a_rsOut) const
{
    bool bFirst = true;
    for (const oSKeySlot& rSlot : m_aKeys)
    {
        if (!rSlot.HasKey())
            continue;
        if (!bFirst)
            a_rsOut.AppendCStr(m_bAllKeys ? " + " : " / ");
        bFirst = false;
        const uint8_t uBits = rSlot.m_oModifiers.m_uBits;
        oAppendInputKeyText(a_rsOut, (uBits & oSInputModifiers::Ctrl) ? oEInputKey_Ctrl : 0,
                            (uBits & oSInputModifiers::Alt) ? oEInputKey_Alt : 0,
                            (uBits & oSInputModifiers::Shift) ? oEInputKey_Shift : 0, rSlot.m_uCode);
    }
}

void oSInputAction::ResetTrigger()
{
    m_bHeld = false;
    m_bJustStroke = false;
    m_bJustReleased = false;
    m_bConsumed = false;
    m_fTimeSincePress = -FLT_MAX;
    m_fPressTime = -FLT_MAX;
    m_fReleaseTime = -FLT_MAX;
}

namespace
{
oSInputModifiers InputActionCurrentModifiers()
{
    oSInputModifiers oModifiers;
    if (oGetInputKeyState(oEInputKey_Shift).IsHeld())
        oModifiers.m_uBits |= oSInputModifiers::Shift;
    if (oGetInputKeyState(oEInputKey_Ctrl).IsHeld())
        oModifiers.m_uBits |= oSInputModifiers::Ctrl;
    if (oGetInputKeyState(oEInputKey_Alt).IsHeld())
        oModifiers.m_uBits |= oSInputModifiers::Alt;
    return oModifiers;
}
} // namespace

bool oSInputAction::Evaluate() const
{
    const oSInputModifiers oCurrent = InputActionCurrentModifiers();
    bool bAny = false;
    for (const oSKeySlot& rSlot : m_aKeys)
    {
        if (!rSlot.HasKey())
            continue;
        const bool bHeld = rSlot.m_oModifiers == oCurrent && oGetInputKeyState(rSlot.m_uCode).IsHeld();
        if (m_bAllKeys && !bHeld)
            return false;
        if (!m_bAllKeys && bHeld)
            return true;
        bAny = true;
    }
    return m_bAllKeys && bAny;
}

bool oSInputAction::HasSuppressedKey() const
{
    for (const oSKeySlot& rSlot : m_aKeys)
        if (rSlot.HasKey() && oGetInputKeyState(rSlot.m_uCode).IsSuppressed())
            return true;
    return false;
}

void oSInputActionList::Activate(oSInputAction& a_rAction)
{
    oASSERT(!a_rAction.IsActive(), "An input action is activated once");
    if (a_rAction.m_uPriority > m_uHighestPriority)
        m_uHighestPriority = a_rAction.m_uPriority;

    a_rAction.m_pPrev = nullptr;
    a_rAction.m_pNext = m_pHead;
    if (m_pHead)
        m_pHead->m_pPrev = &a_rAction;
    else
        m_pTail = &a_rAction;
    m_pHead = &a_rAction;
    a_rAction.m_pOwningList = this;
    ++m_uCount;

    a_rAction.ResetTrigger();
    a_rAction.m_bHeld = a_rAction.Evaluate();
    a_rAction.m_bConsumed = a_rAction.HasSuppressedKey();
    a_rAction.m_bBlockedAtActivation = a_rAction.m_bConsumed;

    for (oSInputAction* pOther = m_pHead; pOther; pOther = pOther->m_pNext)
    {
        if (pOther == &a_rAction)
            continue;
        if (pOther->m_bMasksLower && a_rAction.m_uPriority < pOther->m_uPriority && pOther->SharesKey(a_rAction))
            a_rAction.m_bMasked = true;
        else if (a_rAction.m_bMasksLower && pOther->m_uPriority < a_rAction.m_uPriority &&
                 a_rAction.SharesKey(*pOther))
            pOther->m_bMasked = true;
    }
    a_rAction.m_bDisabledByMode = (a_rAction.m_uModeMask & m_uModeMask) == 0;
}

void oSInputActionList::Deactivate(oSInputAction& a_rAction)
{
    oASSERT(a_rAction.m_pOwningList == this, "Only an action of this list is deactivated");
    if (a_rAction.m_pOwningList != this)
        return;
    if (a_rAction.m_bMasksLower)
        for (oSInputAction* pOther = m_pHead; pOther; pOther = pOther->m_pNext)
            if (pOther != &a_rAction && pOther->m_bMasked && pOther->m_uPriority < a_rAction.m_uPriority &&
                a_rAction.SharesKey(*pOther))
                pOther->m_bMasked = false;

    a_rAction.ResetTrigger();
    a_rAction.m_bMasked = false;

    if (a_rAction.m_pPrev)
        a_rAction.m_pPrev->m_pNext = a_rAction.m_pNext;
    else
        m_pHead = a_rAction.m_pNext;
    if (a_rAction.m_pNext)
        a_rAction.m_pNext->m_pPrev = a_rAction.m_pPrev;
    else
        m_pTail = a_rAction.m_pPrev;
    a_rAction.m_pNext = nullptr;
    a_rAction.m_pPrev = nullptr;
    a_rAction.m_pOwningList = nullptr;
    --m_uCount;

    if (a_rAction.m_uPriority == m_uHighestPriority)
    {
        m_uHighestPriority = 0;
        for (const oSInputAction* pOther = m_pHead; pOther; pOther = pOther->m_pNext)
            if (pOther->m_uPriority > m_uHighestPriority)
                m_uHighestPriority = pOther->m_uPriority;
    }
}

oSInputActionList& oGetActiveInputActions()
{
    static oSInputActionList s_oList;
    return s_oList;
}
