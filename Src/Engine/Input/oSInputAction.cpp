/*
 * Turns key states into pressed, held and released events for bound actions, and keeps the list of
 * active actions that may receive them. Activation links an action into the list and indexes it by
 * key code and priority. Each list Update then evaluates the listed actions and calls their
 * delegates. An action that masks lower ones silences those of lower priority sharing a binding
 * with it. The key index keeps that search short. Key or priority changes on a listed action must
 * go through the setters, which refresh the index and, for priority, the masks. Keys and modifiers
 * must be up to date before Update runs.
 */
#include "Engine/Input/oSInputAction.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Engine/Input/oInputKeys.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <vector>

oSInputAction::oSInputAction(uint16_t a_uCode, oSInputModifiers a_oModifiers)
{
    SetKey(0, a_uCode, a_oModifiers);
}

// A null name or group is stored as empty text. No key is bound here, so Evaluate stays false
// until SetKey or a pending trigger.
oSInputAction::oSInputAction(const char* a_pName, const char* a_pGroup)
{
    m_sName.AssignCStr(a_pName ? a_pName : "");
    m_sGroup.AssignCStr(a_pGroup ? a_pGroup : "");
}

oSInputAction::~oSInputAction()
{
    // A running Update of this action stops after the delegate it is in
    // (its guard on m_oLife). The list would keep pointing at freed memory.
    if (m_pOwningList)
        m_pOwningList->Deactivate(*this);
}

// Replaces one slot; an index past the last slot changes nothing. On a listed action the key index
// is rebuilt at once, because Consume and the mask searches find actions by the codes listed
// there.
void oSInputAction::SetKey(uint32_t a_uSlot, uint16_t a_uCode, oSInputModifiers a_oModifiers)
{
    oASSERT(a_uSlot < KeySlotCount, "Input actions have three key slots");
    if (a_uSlot >= KeySlotCount)
        return;
    m_aKeys[a_uSlot].m_uCode = a_uCode;
    m_aKeys[a_uSlot].m_oModifiers = a_oModifiers;
    if (m_pOwningList)
        m_pOwningList->Reindex(*this);
}

// A modifier key used as the binding itself gets its own bit. While Shift is down the frame's
// modifiers contain Shift, and Evaluate wants an exact match, so a Shift binding without that bit
// would not fire.
void oSInputAction::SetKey(uint32_t a_uSlot, uint16_t a_uCode, bool a_bShift, bool a_bCtrl, bool a_bAlt)
{
    oSInputModifiers oModifiers;
    if (a_bShift || a_uCode == oEInputKey_Shift)
        oModifiers.m_uBits |= oSInputModifiers::Shift;
    if (a_bCtrl || a_uCode == oEInputKey_Ctrl)
        oModifiers.m_uBits |= oSInputModifiers::Ctrl;
    if (a_bAlt || a_uCode == oEInputKey_Alt)
        oModifiers.m_uBits |= oSInputModifiers::Alt;
    SetKey(a_uSlot, a_uCode, oModifiers);
}

bool oSInputAction::HasAnyKey() const
{
    for (const oSKeySlot& rSlot : m_aKeys)
        if (rSlot.HasKey())
            return true;
    return false;
}

// Compares the code alone: a slot bound with Ctrl matches the same key asked for without it.
bool oSInputAction::HasKeyCode(uint16_t a_uCode) const
{
    for (const oSKeySlot& rSlot : m_aKeys)
        if (rSlot.HasKey() && rSlot.m_uCode == a_uCode)
            return true;
    return false;
}

// True when a non-empty slot here equals any slot of the other action. This is the test for
// masking, stricter than sharing a key code, which only narrows the candidates.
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

void oSInputAction::Activate()
{
    oGetActiveInputActions().Activate(*this);
}

// Takes a priority one above the highest listed, so with a highest of 7 the action gets 8, and in
// an empty list 1. An action already active keeps its place and priority.
void oSInputAction::ActivateOnTop()
{
    if (IsActive())
        return;
    oSInputActionList& rList = oGetActiveInputActions();
    m_uPriority = rList.m_uHighestPriority + 1;
    rList.Activate(*this);
}

void oSInputAction::Deactivate()
{
    if (m_pOwningList)
        m_pOwningList->Deactivate(*this);
}

void oSInputAction::SetActive(bool a_bActive)
{
    if (a_bActive)
        ActivateOnTop();
    else
        Deactivate();
}

void oSInputAction::SetPriority(uint32_t a_uPriority)
{
    if (a_uPriority == m_uPriority)
        return;
    // Unmask picks its targets by the current priority and the listed codes, so it has to run
    // before the priority changes. Mask follows once the new one is in place. Raising a masking
    // action from 5 to 8 first frees the actions below 5, then masks those below 8 that share a
    // binding.
    const bool bRemask = m_bMasksLower && m_pOwningList;
    if (bRemask)
        m_pOwningList->Unmask(*this);
    m_uPriority = a_uPriority;
    if (m_pOwningList)
        m_pOwningList->Reindex(*this);
    if (bRemask)
        m_pOwningList->Mask(*this);
}

void oSInputAction::SetMasksLower(bool a_bMasksLower)
{
    if (a_bMasksLower == m_bMasksLower)
        return;
    if (!m_pOwningList)
    {
        m_bMasksLower = a_bMasksLower;
        return;
    }
    if (a_bMasksLower)
    {
        m_bMasksLower = true;
        m_pOwningList->Mask(*this);
    }
    else
    {
        // Unmask returns at once when m_bMasksLower is off, so the flag is cleared only
        // afterwards. In the other order the lower actions would stay masked.
        m_pOwningList->Unmask(*this);
        m_bMasksLower = false;
    }
}

// The action is enabled when its mask has a bit in common with the list's: 6 against 1 disables
// it, 6 against 2 does not. An unlisted action is measured against the active list, and Activate
// works the flag out again.
void oSInputAction::SetModeMask(uint32_t a_uMask)
{
    m_uModeMask = a_uMask;
    const uint32_t uModuleMask = m_pOwningList ? m_pOwningList->m_uModeMask : oGetActiveInputActions().m_uModeMask;
    m_bDisabledByMode = (a_uMask & uModuleMask) == 0;
}

// Marks this action and every listed action with one of its key codes, whatever their modifiers:
// consuming a key with Ctrl also consumes the plain key. Each mark lasts until that action's next
// Update or reset, which sets the flag anew.
void oSInputAction::Consume()
{
    m_bConsumed = true;
    const oSInputActionList& rList = m_pOwningList ? *m_pOwningList : oGetActiveInputActions();
    for (const oSKeySlot& rSlot : m_aKeys)
    {
        if (!rSlot.HasKey())
            continue;
        const oCTVector<oSInputAction*>& rvWithKey = rList.GetActionsWithKey(rSlot.m_uCode);
        for (uint32_t i = 0; i < rvWithKey.Count(); ++i)
            rvWithKey[i]->m_bConsumed = true;
    }
}

// Appends to the text already there. Slots for A and F5 read "A / F5" when either will do and "A +
// F5" when all are required. A slot bound to a modifier key passes that key twice, and
// oAppendInputKeyText drops the repeat.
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

void oSInputAction::DescribeKeys(oCWString& a_rsOut) const
{
    oCString sNarrow;
    DescribeKeys(sNarrow);
    a_rsOut.AppendWidened(sNarrow);
}

void oSInputAction::AppendStateText(oCString& a_rsOut) const
{
    a_rsOut.AppendCStr("[P:");
    a_rsOut.AppendCStr(IsPressed() ? "true" : "false");
    a_rsOut.AppendCStr("|JS:");
    a_rsOut.AppendCStr(IsJustStroke() ? "true" : "false");
    a_rsOut.AppendCStr("|JR:");
    a_rsOut.AppendCStr(IsJustReleased() ? "true" : "false");
    a_rsOut.AppendChar(']');
}

void oSInputAction::AppendStateText(oCWString& a_rsOut) const
{
    oCString sNarrow;
    AppendStateText(sNarrow);
    a_rsOut.AppendWidened(sNarrow);
}

// The times go to -FLT_MAX to mark that nothing was pressed or released yet. m_fHeldDuration is
// left alone; the next press sets it to 0.
void oSInputAction::ResetTrigger()
{
    m_bHeld = false;
    m_bJustStroke = false;
    m_bJustReleased = false;
    m_bConsumed = false;
    m_fCurrentTime = 0.0f;
    m_fTimeSincePress = -FLT_MAX;
    m_fPressTime = -FLT_MAX;
    m_fReleaseTime = -FLT_MAX;
}

// Whether the action is down now. A pending trigger counts as down for a single evaluation and is
// used up by it, so the following Update sees a release unless the keys are held.
bool oSInputAction::Evaluate()
{
    if (m_bPendingTrigger)
    {
        m_bPendingTrigger = false;
        return true;
    }
    oSInputModifiers oCurrent;
    oCurrent.m_uBits = oGetInputModifiers();
    bool bAny = false;
    for (const oSKeySlot& rSlot : m_aKeys)
    {
        if (!rSlot.HasKey())
            continue;
        // The modifiers must match exactly: a slot with Ctrl is not held while Ctrl and Shift are
        // both down.
        const bool bHeld = rSlot.m_oModifiers == oCurrent && oGetInputKeyState(rSlot.m_uCode).IsHeld();
        if (m_bAllKeys && !bHeld)
            return false;
        if (!m_bAllKeys && bHeld)
            return true;
        bAny = true;
    }
    // Reached in any-key mode only when no slot was held, and in all-keys mode only when none
    // failed. bAny keeps an all-keys action without keys from counting as held.
    return m_bAllKeys && bAny;
}

bool oSInputAction::HasSuppressedKey() const
{
    for (const oSKeySlot& rSlot : m_aKeys)
        if (rSlot.HasKey() && oGetInputKeyState(rSlot.m_uCode).IsSuppressed())
            return true;
    return false;
}

// Compares the new state with m_bHeld from the previous evaluation to find the edges, then calls
// the delegates in the order pressed, held, released.
void oSInputAction::Update(float a_fFrameTime, float a_fTotalTime)
{
    m_bConsumed = HasSuppressedKey();
    m_bMaskedAtUpdate = m_bMasked;
    m_fCurrentTime = a_fTotalTime;
    const bool bNow = Evaluate();
    const bool bBefore = m_bHeld;
    if (bBefore)
    {
        m_bJustStroke = false;
        m_fTimeSincePress = a_fTotalTime - m_fPressTime;
        m_fHeldDuration += a_fFrameTime;
        if (!bNow)
        {
            // The held delegate is not called on this frame, as bNow is false; only the released
            // one is.
            m_bJustReleased = true;
            m_fReleaseTime = a_fTotalTime;
        }
        else if (m_fRepeatDelay >= 0.0f && (m_fTimeSincePress > 0.0f ? m_fTimeSincePress : 0.0f) >= m_fRepeatDelay)
        {
            // A repeat counts as a release and a new press in one frame. With a delay of 0.5, a
            // press at 10.0 repeats at the first update from 10.5 on, and the next wait starts
            // from that update's time. m_fHeldDuration keeps growing across repeats. A negative
            // delay turns repeating off.
            m_bJustStroke = true;
            m_bJustReleased = true;
            m_fTimeSincePress = 0.0f;
            m_fPressTime = m_fReleaseTime = a_fTotalTime;
        }
        else
            m_bJustReleased = false;
    }
    else
    {
        m_bJustReleased = false;
        if (bNow)
        {
            m_bJustStroke = true;
            m_fTimeSincePress = 0.0f;
            m_fHeldDuration = 0.0f;
            m_fPressTime = a_fTotalTime;
        }
    }
    // Stored before the masked and disabled test, so the state follows the keys even while no
    // delegate is called. An action unmasked while its key is down then does not mistake it for a
    // new press.
    m_bHeld = bNow;
    if (m_bMasked || m_bDisabledByMode)
        return;
    // A delegate may destroy this action: then nothing more of it is touched.
    const oCLifeGuard oAlive(m_oLife);
    const auto fnCall = [this, &oAlive](const oSDelegate& a_rDelegate) {
        a_rDelegate.Call(*this);
        return oAlive.IsAlive();
    };
    if (m_bJustStroke && !fnCall(m_oOnPressed))
        return;
    if (bNow && !fnCall(m_oOnHeld))
        return;
    // Read from the member after the earlier delegates ran: one that deactivated the action has
    // cleared it through ResetTrigger, and no release is reported.
    if (m_bJustReleased)
        (void)fnCall(m_oOnReleased);
}

namespace
{
// The distinct key codes of an action's non-empty slots (0 for the others).
void InputActionDistinctCodes(const oSInputAction& a_rAction, uint16_t (&a_auCodes)[oSInputAction::KeySlotCount])
{
    // Codes 10, 10, 20 give 10, 0, 20. Without this an action would enter a key's list twice,
    // while Unindex takes out one entry per listed code.
    for (uint32_t i = 0; i < oSInputAction::KeySlotCount; ++i)
    {
        const oSInputAction::oSKeySlot& rSlot = a_rAction.m_aKeys[i];
        uint16_t uCode = rSlot.HasKey() ? rSlot.m_uCode : 0;
        for (uint32_t j = 0; j < i && uCode != 0; ++j)
            if (a_auCodes[j] == uCode)
                uCode = 0;
        a_auCodes[i] = uCode;
    }
}
} // namespace

const oCTVector<oSInputAction*>& oSInputActionList::GetActionsWithKey(uint16_t a_uCode) const
{
    // Codes past the last one fall back to list 0, which stays empty because Index skips code 0.
    return m_avByKey[a_uCode <= oSInputAction::LastKeyCode ? a_uCode : 0];
}

// Returns the position of a_uPriority, or where it would be inserted. With 1, 3, 5 listed, 4 gives
// 2, 2 gives 1 and 6 gives 3, the count. Callers must check the entry found, since it may hold a
// higher priority.
uint32_t oSInputActionList::FindPriority(uint32_t a_uPriority) const
{
    // Ascending priorities: the first not below a_uPriority, by binary
    // search unless it is the highest (the usual case: actions come and go
    // on top).
    const uint32_t uCount = m_vPriorities.Count();
    if (uCount == 0 || m_vPriorities[uCount - 1].m_uPriority < a_uPriority)
        return uCount;
    if (uCount == 1 || m_vPriorities[uCount - 2].m_uPriority < a_uPriority)
        return uCount - 1;
    uint32_t uLow = 0, uHigh = uCount - 1;
    while (uLow < uHigh)
    {
        const uint32_t uMiddle = uLow + (uHigh - uLow) / 2;
        if (m_vPriorities[uMiddle].m_uPriority < a_uPriority)
            uLow = uMiddle + 1;
        else
            uHigh = uMiddle;
    }
    return uLow;
}

// Copies the codes and priority it files the action under into the action. SetKey and SetPriority
// change the live values before Reindex, so Unindex needs these copies to find the old entries.
void oSInputActionList::Index(oSInputAction& a_rAction)
{
    InputActionDistinctCodes(a_rAction, a_rAction.m_auListedCodes);
    for (uint16_t uCode : a_rAction.m_auListedCodes)
        if (uCode != 0)
            m_avByKey[uCode].Add(&a_rAction);
    a_rAction.m_uListedPriority = a_rAction.m_uPriority;
    const uint32_t uLow = FindPriority(a_rAction.m_uPriority);
    // Actions of equal priority share one entry with a count; the entry goes when the last of them
    // leaves.
    if (uLow < m_vPriorities.Count() && m_vPriorities[uLow].m_uPriority == a_rAction.m_uPriority)
        ++m_vPriorities[uLow].m_uCount;
    else
        *m_vPriorities.InsertOne(uLow) = oSPriorityCount{a_rAction.m_uPriority, 1};
    m_uHighestPriority = m_vPriorities[m_vPriorities.Count() - 1].m_uPriority;
}

// Undoes Index from the listed copies and clears them. The highest priority falls back to that of
// the last remaining entry, or 0 when none is left.
void oSInputActionList::Unindex(oSInputAction& a_rAction)
{
    for (uint16_t& ruCode : a_rAction.m_auListedCodes)
    {
        if (ruCode != 0)
        {
            // Listed once; the newest (at the end) usually goes first.
            oCTVector<oSInputAction*>& rvWithKey = m_avByKey[ruCode];
            for (uint32_t i = rvWithKey.Count(); i-- > 0;)
                if (rvWithKey[i] == &a_rAction)
                {
                    rvWithKey.RemoveAt(i);
                    break;
                }
        }
        ruCode = 0;
    }
    const uint32_t uLow = FindPriority(a_rAction.m_uListedPriority);
    if (uLow < m_vPriorities.Count() && m_vPriorities[uLow].m_uPriority == a_rAction.m_uListedPriority &&
        --m_vPriorities[uLow].m_uCount == 0)
        m_vPriorities.RemoveAt(uLow);
    m_uHighestPriority = m_vPriorities.Count() ? m_vPriorities[m_vPriorities.Count() - 1].m_uPriority : 0;
}

void oSInputActionList::Reindex(oSInputAction& a_rAction)
{
    if (a_rAction.m_pOwningList != this)
        return;
    Unindex(a_rAction);
    Index(a_rAction);
}

bool oSInputActionList::Activate(oSInputAction& a_rAction)
{
    if (a_rAction.IsActive())
        return false;

    // Linked in at the head, so Update and the mode walk meet the newest action first.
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
    // Starting from the present key state means a key already down when the action becomes active
    // is not taken for a new stroke by the next Update's edge test.
    a_rAction.m_bHeld = a_rAction.Evaluate();
    a_rAction.m_bMaskedAtUpdate = false;
    a_rAction.m_bConsumed = a_rAction.HasSuppressedKey();
    a_rAction.m_bBlockedAtActivation = a_rAction.m_bConsumed;

    // Only actions with one of its key codes can share a binding with it.
    uint16_t auCodes[oSInputAction::KeySlotCount];
    // m_auListedCodes is filled only by Index below, so the codes are worked out separately here.
    // Searching before Index also keeps the action from meeting itself in the lists.
    InputActionDistinctCodes(a_rAction, auCodes);
    for (uint16_t uCode : auCodes)
    {
        if (uCode == 0)
            continue;
        const oCTVector<oSInputAction*>& rvWithKey = m_avByKey[uCode];
        for (uint32_t i = 0; i < rvWithKey.Count(); ++i)
        {
            oSInputAction* pOther = rvWithKey[i];
            // Masking works both ways: an older action may cover the new one, or the new one an
            // older one. The comparison is strict, so actions of equal priority do not mask each
            // other.
            if (pOther->m_bMasksLower && a_rAction.m_uPriority < pOther->m_uPriority && pOther->SharesKey(a_rAction))
                a_rAction.m_bMasked = true;
            else if (a_rAction.m_bMasksLower && pOther->m_uPriority < a_rAction.m_uPriority &&
                     a_rAction.SharesKey(*pOther))
                pOther->m_bMasked = true;
        }
    }
    Index(a_rAction);
    a_rAction.m_bDisabledByMode = (a_rAction.m_uModeMask & m_uModeMask) == 0;
    return true;
}

// Flags the lower actions that share a binding. It reads the listed codes, so the action must be
// indexed, and it does not test m_bMasksLower; that is left to the callers.
void oSInputActionList::Mask(const oSInputAction& a_rAction)
{
    for (uint16_t uCode : a_rAction.m_auListedCodes)
    {
        if (uCode == 0)
            continue;
        const oCTVector<oSInputAction*>& rvWithKey = m_avByKey[uCode];
        for (uint32_t i = 0; i < rvWithKey.Count(); ++i)
        {
            oSInputAction* pOther = rvWithKey[i];
            if (pOther != &a_rAction && pOther->m_uPriority < a_rAction.m_uPriority && a_rAction.SharesKey(*pOther))
                pOther->m_bMasked = true;
        }
    }
}

// Frees the actions this one masked unless another still covers them. If priorities 5 and 7 both
// mask an action of 3 on the same binding, removing the 5 leaves it masked by the 7. Needs the old
// priority, the listed codes and m_bMasksLower still in place.
void oSInputActionList::Unmask(const oSInputAction& a_rAction)
{
    if (!a_rAction.m_bMasksLower)
        return;
    for (uint16_t uCode : a_rAction.m_auListedCodes)
    {
        if (uCode == 0)
            continue;
        const oCTVector<oSInputAction*>& rvWithKey = m_avByKey[uCode];
        for (uint32_t i = 0; i < rvWithKey.Count(); ++i)
        {
            oSInputAction* pOther = rvWithKey[i];
            if (pOther == &a_rAction || !pOther->m_bMasked || pOther->m_uPriority >= a_rAction.m_uPriority ||
                !a_rAction.SharesKey(*pOther))
                continue;
            // The single flag does not count its maskers: look for another
            // one among the actions with one of its keys.
            bool bStillMasked = false;
            for (uint16_t uOtherCode : pOther->m_auListedCodes)
            {
                if (uOtherCode == 0)
                    continue;
                // From the newest: masking actions come on top.
                const oCTVector<oSInputAction*>& rvMaskers = m_avByKey[uOtherCode];
                for (uint32_t j = rvMaskers.Count(); j-- > 0 && !bStillMasked;)
                {
                    const oSInputAction* pMasker = rvMaskers[j];
                    bStillMasked = pMasker != &a_rAction && pMasker != pOther && pMasker->m_bMasksLower &&
                                   pOther->m_uPriority < pMasker->m_uPriority && pMasker->SharesKey(*pOther);
                }
            }
            if (!bStillMasked)
                pOther->m_bMasked = false;
        }
    }
}

void oSInputActionList::Deactivate(oSInputAction& a_rAction)
{
    if (a_rAction.m_pOwningList != this)
        return;
    // Comes before Unindex, which clears the listed codes that Unmask searches by.
    Unmask(a_rAction);

    a_rAction.ResetTrigger();
    a_rAction.m_bMasked = false;
    a_rAction.m_bMaskedAtUpdate = false;

    // Update's walk is guarded by m_oListed, so an action deactivated by another's delegate before
    // its turn is passed over, even if it has been destroyed.
    a_rAction.m_oListed.Invalidate();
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
    Unindex(a_rAction);
}

oSInputActionList::~oSInputActionList()
{
    // Deactivating clears each action's m_pOwningList, so actions that outlive the list do not
    // call back into it from their destructors.
    while (m_pHead)
        Deactivate(*m_pHead);
}

void oSInputActionList::Update(float a_fFrameTime, float a_fTotalTime)
{
    // Walks a copy because delegates may activate and deactivate actions, which relinks m_pNext.
    // An action activated during the walk is first updated on the next call.
    std::vector<oSInputAction*> vpActive;
    vpActive.reserve(m_uCount);
    for (oSInputAction* pAction = m_pHead; pAction; pAction = pAction->m_pNext)
        vpActive.push_back(pAction);
    // The active list is the process's and outlives its delegates: nothing
    // of it is touched after the walk, so its answer is not needed.
    (void)oWalkLifeGuarded(
        vpActive.data(), static_cast<uint32_t>(vpActive.size()), m_oLife,
        [](oSInputAction& a_rAction) -> const oCLifeAnchor& { return a_rAction.m_oListed; },
        [a_fFrameTime, a_fTotalTime](oSInputAction& a_rAction) { a_rAction.Update(a_fFrameTime, a_fTotalTime); });
}

void oSInputActionList::SetModeMask(uint32_t a_uMask)
{
    if (a_uMask == m_uModeMask)
        return;
    m_uModeMask = a_uMask;
    // Only the disabled flag changes; held state and masks stay, so an action enabled again
    // carries on from its current state.
    for (oSInputAction* pAction = m_pHead; pAction; pAction = pAction->m_pNext)
        pAction->m_bDisabledByMode = (pAction->m_uModeMask & a_uMask) == 0;
}

// With a mask of 5, switching bit 2 on gives 7 and switching bit 4 off gives 1.
void oSInputActionList::SetModeBits(uint32_t a_uBits, bool a_bOn)
{
    SetModeMask(a_bOn ? (m_uModeMask | a_uBits) : (m_uModeMask & ~a_uBits));
}

oSInputActionList& oGetActiveInputActions()
{
    // Built on first use, so actions activated during static initialisation already find a working
    // list.
    static oSInputActionList s_oList;
    return s_oList;
}
