#pragma once

#include "Common/Kernel/Text/oCTString.h"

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
// and is evaluated there every frame. An exclusive action ("masks lower")
// masks every active action of lower priority that shares one of its
// bindings, so that a menu over the game takes its keys without the game
// reacting to them.
//
// The list does not check its callers: an action is activated only while
// inactive and deactivated before it is destroyed (the destructor asserts).
// An active action is address-bound: the list points to it.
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
    };

    oSInputAction() = default;
    oSInputAction(uint16_t a_uCode, oSInputModifiers a_oModifiers);
    oSInputAction(const char* a_pName, const char* a_pGroup);
    ~oSInputAction();
    oSInputAction(const oSInputAction&) = delete;
    oSInputAction& operator=(const oSInputAction&) = delete;

    void SetKey(uint32_t a_uSlot, uint16_t a_uCode, oSInputModifiers a_oModifiers);
    void ClearKey(uint32_t a_uSlot) { SetKey(a_uSlot, 0, oSInputModifiers()); }
    bool HasKeyCode(uint16_t a_uCode) const;
    // Some non-empty slot of this action equals (code and modifiers) some
    // slot of the other.
    bool SharesKey(const oSInputAction& a_rOther) const;

    bool IsActive() const { return m_pOwningList != nullptr; }
    // Queries: false while masked, consumed or disabled by the mode mask.
    bool IsPressed() const { return m_bHeld && IsReporting(); }
    bool IsJustStroke() const { return m_bJustStroke && IsReporting(); }
    bool IsJustReleased() const { return m_bJustReleased && IsReporting(); }
    // Marks the action consumed until the next evaluation.
    void Consume() { m_bConsumed = true; }
    // A fresh press is taken by its reader: true (and consumed) once.
    bool TakeJustStroke()
    {
        if (!IsJustStroke())
            return false;
        Consume();
        return true;
    }

    // Clears the held and stroke state and sets the times to the lowest float.
    void ResetTrigger();
    // Whether the keys are held now in the key table: one non-empty slot
    // (every one with all-keys) whose key is held while exactly its
    // modifiers are (Shift 75, Ctrl 76, Alt 77).
    bool Evaluate() const;
    // Some non-empty slot's key is suppressed this frame.
    bool HasSuppressedKey() const;
    // Appends the keys of every slot whose code is 1 to 262, joined by
    // " + " with all-keys set and by " / " otherwise; a slot shows its
    // modifiers and key joined by "+" in the order Ctrl, Alt, Shift, key
    // (oAppendInputKeyText), so Ctrl+S gives "Ctrl+S".
    void DescribeKeys(oCString& a_rsOut) const;

    // List links (the active list's; null while inactive).
    oSInputAction* m_pNext = nullptr;
    oSInputAction* m_pPrev = nullptr;
    oSInputActionList* m_pOwningList = nullptr;

    oSKeySlot m_aKeys[KeySlotCount];
    oCString m_sName;
    oCString m_sGroup;
    uint32_t m_uModeMask = 1;
    uint32_t m_uPriority = 0;
    bool m_bMasksLower = false;  // exclusive
    bool m_bAllKeys = false;     // all non-empty slots must be held
    bool m_bHeld = false;
    bool m_bJustStroke = false;
    bool m_bJustReleased = false;
    bool m_bConsumed = false;
    bool m_bMasked = false;      // shadowed by an exclusive action of higher priority
    bool m_bBlockedAtActivation = false;
    bool m_bDisabledByMode = false;
    float m_fTimeSincePress = -FLT_MAX;
    float m_fPressTime = -FLT_MAX;
    float m_fReleaseTime = -FLT_MAX;

private:
    bool IsReporting() const { return !m_bMasked && !m_bConsumed && !m_bDisabledByMode; }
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


    // Puts the action at the head and resets it from the key table (a key
    // already down counts as held, not as a fresh press; a suppressed key
    // marks it consumed and blocked at activation); then masks as the
    // exclusive actions require (the new action by an active one, or active
    // ones by the new action), and disables it when its mode mask shares no
    // bit with the list's.
    void Activate(oSInputAction& a_rAction);
    // Unmasks what an exclusive action masked, resets it and unlinks it; the
    // highest priority is recomputed when it was the action's.
    void Deactivate(oSInputAction& a_rAction);
};

// The process-wide list of active actions.
oSInputActionList& oGetActiveInputActions();
