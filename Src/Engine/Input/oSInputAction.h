#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oFormat.h"

#include <cfloat>
#include <cstdint>

struct oSInputActionList;

// The modifier keys a binding needs, as three bits.
struct oSInputModifiers
{
    enum : uint8_t
    {
        Shift = 1u << 0,
        Ctrl = 1u << 1,
        Alt = 1u << 2,
    };
    uint8_t m_uBits = 0;

    bool operator==(const oSInputModifiers& a_rOther) const { return (m_uBits & 7u) == (a_rOther.m_uBits & 7u); }
};

// A named command bound to up to three keys. Its owner (a game state, the
// engine, a controller) keeps it and activates it while it is in force: an
// active action sits in the process-wide active list (oGetActiveInputActions)
// and is updated there once a frame by the input module's step, reporting
// held, just stroke and just released and calling its delegates. An action
// that masks lower masks every active action of lower priority that shares
// one of its bindings (same code, same modifiers), so that a menu over the
// game takes its keys without the game reacting to them.
//
// An active action is address-bound: the list points to it. Activating an
// active action is refused (it stays where it is); destroying an active
// action deactivates it first.
struct oSInputAction
{
    static constexpr uint32_t KeySlotCount = 3;
    // Key codes of the input module's key table run from 1 to 262; 0 is an
    // empty slot.
    static constexpr uint16_t LastKeyCode = 262;

    struct oSKeySlot
    {
        uint16_t m_uCode = 0;
        oSInputModifiers m_oModifiers;

        bool HasKey() const { return m_uCode >= 1 && m_uCode <= LastKeyCode; }
        // Same code and identical modifier bits.
        bool operator==(const oSKeySlot& a_rOther) const
        {
            return m_uCode == a_rOther.m_uCode && m_oModifiers == a_rOther.m_oModifiers;
        }
        bool operator!=(const oSKeySlot& a_rOther) const { return !(*this == a_rOther); }
    };

    // Called with the action; a delegate whose two parts are null is not called.
    struct oSDelegate
    {
        void* m_pObject = nullptr;
        void (*m_pfnCall)(void* a_pObject, oSInputAction& a_rAction) = nullptr;
        void Call(oSInputAction& a_rAction) const
        {
            if (m_pfnCall)
                m_pfnCall(m_pObject, a_rAction);
        }
    };

    oSInputAction() = default;
    oSInputAction(uint16_t a_uCode, oSInputModifiers a_oModifiers);
    oSInputAction(const char* a_pName, const char* a_pGroup);
    ~oSInputAction();
    oSInputAction(const oSInputAction&) = delete;
    oSInputAction& operator=(const oSInputAction&) = delete;

    void SetKey(uint32_t a_uSlot, uint16_t a_uCode, oSInputModifiers a_oModifiers);
    // The modifier set also gets Shift for code 75, Ctrl for 76 and Alt for
    // 77, so that a binding to a modifier key matches while it is held.
    void SetKey(uint32_t a_uSlot, uint16_t a_uCode, bool a_bShift, bool a_bCtrl, bool a_bAlt);
    void ClearKey(uint32_t a_uSlot) { SetKey(a_uSlot, 0, oSInputModifiers()); }
    uint16_t GetKeyCode(uint32_t a_uSlot) const { return a_uSlot < KeySlotCount ? m_aKeys[a_uSlot].m_uCode : 0; }
    bool HasKey(uint32_t a_uSlot) const { return a_uSlot < KeySlotCount && m_aKeys[a_uSlot].HasKey(); }
    bool HasAnyKey() const;
    bool HasKeyCode(uint16_t a_uCode) const;
    // Some non-empty slot of this action equals (code and modifiers) some
    // slot of the other.
    bool SharesKey(const oSInputAction& a_rOther) const;

    void SetAllKeys(bool a_bAllKeys) { m_bAllKeys = a_bAllKeys; }
    void SetEngineAction() { m_bEngineAction = true; }
    bool IsEngineAction() const { return m_bEngineAction; }

    // Activation in the process-wide list (oGetActiveInputActions).
    // ActivateOnTop gives it the highest active priority plus 1 first.
    void Activate();
    void ActivateOnTop();
    void Deactivate();
    void SetActive(bool a_bActive);
    // Keep the masking of an active action right (a masking action unmasks
    // what it masked before the change and masks again after it).
    void SetPriority(uint32_t a_uPriority);
    void SetMasksLower(bool a_bMasksLower);
    // Disabled while the mask shares no bit with the module's mode mask.
    void SetModeMask(uint32_t a_uMask);

    bool IsActive() const { return m_pOwningList != nullptr; }
    // Queries: false while masked (as of the last update), consumed or
    // disabled by the mode mask.
    bool IsPressed() const { return m_bHeld && IsReporting(); }
    bool IsJustStroke() const { return m_bJustStroke && IsReporting(); }
    bool IsJustReleased() const { return m_bJustReleased && IsReporting(); }
    float GetRepeatDelay() const { return m_fRepeatDelay; }
    // A negative delay means no repeat.
    void SetRepeatDelay(float a_fDelay) { m_fRepeatDelay = a_fDelay; }
    bool HasRepeat() const { return m_fRepeatDelay > 0.0f; }
    // Marks this action consumed, and every other active action with a slot
    // of the same key code (any modifiers), until the next update.
    void Consume();
    void ConsumeIf(bool a_bConsume)
    {
        if (a_bConsume)
            Consume();
    }
    // A fresh press is taken by its reader: true (and consumed) once.
    bool TakeJustStroke()
    {
        if (!IsJustStroke())
            return false;
        Consume();
        return true;
    }

    // Clears the held and stroke state; the current time becomes 0 and the
    // other times the lowest float.
    void ResetTrigger();
    // Whether the keys are held now in the key table: a pending trigger, or
    // one non-empty slot (every one with all-keys) whose key is held while
    // exactly its modifiers are (the module's modifier set).
    bool Evaluate();
    // Some non-empty slot's key is suppressed this frame.
    bool HasSuppressedKey() const;
    // The frame update (the module's step, once per active action). Its
    // delegates may destroy this action or any other: a destroyed action
    // is not deferred but guarded, its update returning right after the
    // delegate that destroyed it without touching it again; the active
    // list's walk moves on past a destroyed or deactivated action.
    void Update(float a_fFrameTime, float a_fTotalTime);
    // Appends the keys of every slot whose code is 1 to 262, joined by
    // " + " with all-keys set and by " / " otherwise; a slot shows its
    // modifiers and key joined by "+" in the order Ctrl, Alt, Shift, key
    // (oAppendInputKeyText), so Ctrl+S gives "Ctrl+S".
    void DescribeKeys(oCString& a_rsOut) const;
    void DescribeKeys(oCWString& a_rsOut) const;
    // "[P:<pressed>|JS:<just stroke>|JR:<just released>]" with "true" or
    // "false"; the form the placeholder formatter prints.
    void AppendStateText(oCString& a_rsOut) const;
    void AppendStateText(oCWString& a_rsOut) const;

    // List links (the active list's; null while inactive).
    oSInputAction* m_pNext = nullptr;
    oSInputAction* m_pPrev = nullptr;
    oSInputActionList* m_pOwningList = nullptr;
    // Its place in the active list: ends when it leaves the list (and with
    // the action), so that a walk of the list passes over an action that
    // left, also when it came back or another was built in its storage.
    oCLifeAnchor m_oListed;

    oSKeySlot m_aKeys[KeySlotCount];
    float m_fRepeatDelay = -1.0f;
    oSDelegate m_oOnHeld;
    oSDelegate m_oOnPressed;
    oSDelegate m_oOnReleased;
    oCString m_sName;
    oCString m_sGroup;
    uint32_t m_uModeMask = 1;
    uint32_t m_uPriority = 0;
    bool m_bMasksLower = false;
    bool m_bEngineAction = false;
    bool m_bAllKeys = false;     // all non-empty slots must be held
    bool m_bHeld = false;
    bool m_bJustStroke = false;
    bool m_bJustReleased = false;
    bool m_bConsumed = false;
    bool m_bMasked = false;      // shadowed by a masking action of higher priority
    bool m_bMaskedAtUpdate = false;
    bool m_bPendingTrigger = false; // one simulated press
    bool m_bBlockedAtActivation = false;
    bool m_bDisabledByMode = false;
    float m_fCurrentTime = 0.0f;
    float m_fTimeSincePress = -FLT_MAX;
    float m_fHeldDuration = -FLT_MAX;
    float m_fPressTime = -FLT_MAX;
    float m_fReleaseTime = -FLT_MAX;

    // What the active list indexed the action under when it was linked
    // (its priority and its key codes, 0 for none), so that it is unlinked
    // from the same places whatever changed since.
    uint32_t m_uListedPriority = 0;
    uint16_t m_auListedCodes[KeySlotCount] = {};

private:
    bool IsReporting() const { return !m_bMaskedAtUpdate && !m_bConsumed && !m_bDisabledByMode; }

    // The action's life: an Update calling a delegate stands on it.
    oCLifeAnchor m_oLife;
};

template <> struct oTFormatArg<oSInputAction>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
    {
        static_cast<const oSInputAction*>(a_pValue)->AppendStateText(a_rsOut);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec&)
    {
        static_cast<const oSInputAction*>(a_pValue)->AppendStateText(a_rsOut);
    }
};

// The active actions (newest at the head), their count, the highest priority
// among them (0 when none) and the mode mask that enables families of
// actions. Main thread only.
struct oSInputActionList
{
    oSInputAction* m_pHead = nullptr;
    oSInputAction* m_pTail = nullptr;
    uint32_t m_uCount = 0;
    uint32_t m_uHighestPriority = 0;
    uint32_t m_uModeMask = 0xFFFFFFFFu;
    // The list's life: a running Update ends when a delegate destroys it.
    oCLifeAnchor m_oLife;

    oSInputActionList() = default;
    // Deactivates what is still active: no action keeps pointing at it.
    ~oSInputActionList();
    oSInputActionList(const oSInputActionList&) = delete;
    oSInputActionList& operator=(const oSInputActionList&) = delete;

    // Puts the action at the head and resets it from the key table (a key
    // already down counts as held, not as a fresh press; a suppressed key
    // marks it consumed); then masks as the masking actions require (the new
    // action by an active one, or active ones by the new action), and
    // disables it when its mode mask shares no bit with the list's. An
    // action that is already active (here or in another list) is left as it
    // is and the answer is false.
    bool Activate(oSInputAction& a_rAction);
    // Unmasks what a masking action masked, resets it and unlinks it; the
    // highest priority is recomputed when it was the action's. An action of
    // another list is left alone.
    void Deactivate(oSInputAction& a_rAction);
    // Every other active action of lower priority sharing a slot (code and
    // modifiers) of a_rAction becomes masked.
    void Mask(const oSInputAction& a_rAction);
    // Every other masked action of lower priority that shares a key of the
    // masking a_rAction is unmasked, unless another active masking action
    // of higher priority than it still shares its key.
    void Unmask(const oSInputAction& a_rAction);
    // Updates every action active when it starts, head to tail. A delegate
    // may deactivate or destroy actions (one not reached yet is passed over,
    // also when it is active again or another one was built in its storage),
    // activate some (they wait for the next update), update the list again
    // (the updates nest) or destroy the list (the update ends).
    void Update(float a_fFrameTime, float a_fTotalTime);
    // A change recomputes disabled-by-mode of every active action.
    void SetModeMask(uint32_t a_uMask);
    void SetModeBits(uint32_t a_uBits, bool a_bOn);
    // The active actions with a slot of the key code (any modifiers), in no
    // particular order: masking and consumption only look among these.
    const oCTVector<oSInputAction*>& GetActionsWithKey(uint16_t a_uCode) const;
    // An active action's priority or keys changed: indexes it again.
    void Reindex(oSInputAction& a_rAction);

private:
    struct oSPriorityCount
    {
        uint32_t m_uPriority;
        uint32_t m_uCount;
    };
    void Index(oSInputAction& a_rAction);
    void Unindex(oSInputAction& a_rAction);
    // The place of a priority in m_vPriorities: its entry, or where it goes.
    uint32_t FindPriority(uint32_t a_uPriority) const;

    // By key code 1-262 (0 unused).
    oCTVector<oSInputAction*> m_avByKey[oSInputAction::LastKeyCode + 1];
    // The priorities of the active actions, ascending, with their counts:
    // the highest is the last.
    oCTVector<oSPriorityCount> m_vPriorities;
};

// The process-wide list of active actions.
oSInputActionList& oGetActiveInputActions();
