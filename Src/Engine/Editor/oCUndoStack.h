#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oCUndoStack;

// One recorded editing step: it does and undoes itself, may absorb the
// action pushed before it, and reports what it costs in memory. The stack
// owns it from Push (or PushDone) until it removes it, which destroys it.
class oIUndoAction
{
public:
    virtual ~oIUndoAction() = default;

    // The class name by default.
    virtual void GetName(oCTString<char>& a_rsOut) const;
    virtual oSStringRef GetClassName() const = 0;
    virtual oSStringRef GetIconPath() const;
    // What the stack adds up against its memory limit; 8 by default.
    virtual std::uint32_t GetMemorySize() const;
    // Whether the action succeeded.
    virtual bool Do() = 0;
    // a_bStopPointOnTop: true only for a stop point popped from the top.
    virtual void Undo(bool a_bStopPointOnTop) = 0;
    // Whether this action absorbed a_pPrevious (which the stack then
    // removes); false by default.
    virtual bool MergeWith(oIUndoAction* a_pPrevious);

    // Whether the action's class name is the stop point's.
    bool IsStopPoint() const;
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    oCUndoStack* m_pOwner = nullptr;

private:
    oCLifeAnchor m_oLife;
};

// Separates user-level steps: one Undo undoes every action down to the
// previous stop point.
class oCStopPointUndoAction : public oIUndoAction
{
public:
    static constexpr const char* ClassName = "oCStopPointUndoAction";

    void GetName(oCTString<char>& a_rsOut) const override;
    oSStringRef GetClassName() const override;
    oSStringRef GetIconPath() const override;
    bool Do() override;
    void Undo(bool a_bStopPointOnTop) override;
};

// Told about every change of a stack it listens to. A listener may change
// the stack (push, remove, clear), stop listening, add listeners or destroy
// the stack from any call; the stack then goes on with what is left, or
// stops at once when it was destroyed. A listener destroyed while listening
// leaves the stack's list.
class oIUndoListener
{
public:
    oIUndoListener() = default;
    oIUndoListener(const oIUndoListener&) = delete;
    oIUndoListener& operator=(const oIUndoListener&) = delete;
    virtual ~oIUndoListener();

    virtual void OnPushed(oCUndoStack& a_rStack, oIUndoAction& a_rAction);
    virtual void OnRemoved(oCUndoStack& a_rStack, oIUndoAction& a_rAction);
    virtual void OnDone(oCUndoStack& a_rStack, oIUndoAction& a_rAction);
    virtual void OnUndone(oCUndoStack& a_rStack, oIUndoAction& a_rAction);
    virtual void OnMerged(oCUndoStack& a_rStack, oIUndoAction& a_rAction);

private:
    friend class oCUndoStack;
    oCUndoStack* m_pStack = nullptr;
};

// The undo history, oldest action first. It keeps at most the newest
// MaxStopPoints stop points and MaxMemory bytes of actions, both applied only
// at stop points. Undone actions are destroyed: there is no redo.
class oCUndoStack
{
public:
    static constexpr std::uint32_t DefaultMaxStopPoints = 20;
    static constexpr std::uint32_t DefaultMaxMemory = 200u * 1024u * 1024u;

    oCUndoStack() = default;
    oCUndoStack(const oCUndoStack&) = delete;
    oCUndoStack& operator=(const oCUndoStack&) = delete;
    // Clear, then every listener is let go.
    ~oCUndoStack();

    // Takes the action, does it and answers Do's result. A done action may
    // absorb the one before it; a failed one leaves no trace (it, and what
    // its Do pushed, is removed newest first).
    bool Push(oIUndoAction* a_pAction);
    // Push, then a stop point when it succeeded.
    bool PushAndMark(oIUndoAction* a_pAction);
    // Records an action already done: appended and announced, nothing more
    // (its owner stays unset).
    void PushDone(oIUndoAction* a_pAction);
    // A stop point, unless the stack is empty or already ends with one; then
    // Trim.
    void AddStopPoint();
    // Undoes back to the previous stop point (popping a stop point on top
    // first).
    void Undo();
    void Clear();
    void RemoveAt(std::uint32_t a_uIndex);
    // Nothing on an empty stack.
    void RemoveLast();
    // Nothing for an action not on the stack.
    void Remove(oIUndoAction* a_pAction);
    // Cuts the oldest actions at the first stop point (from the newest) past
    // either limit. Memory is summed in 64 bits.
    void Trim();

    // Lowering a limit trims at once.
    void SetMaxMemory(std::uint32_t a_uBytes);
    void SetMaxStopPoints(std::uint32_t a_uCount);
    std::uint32_t GetMaxMemory() const { return m_uMaxMemory; }
    std::uint32_t GetMaxStopPoints() const { return m_uMaxStopPoints; }

    void AddListener(oIUndoListener* a_pListener);
    void RemoveListener(oIUndoListener* a_pListener);

    std::uint32_t GetCount() const { return m_vpActions.Count(); }
    oIUndoAction* GetAt(std::uint32_t a_uIndex) const { return m_vpActions[a_uIndex]; }
    // True while PushAndMark runs.
    bool IsPushingAndMarking() const { return m_bPushAndMark; }

private:
    using oFnNotify = void (oIUndoListener::*)(oCUndoStack&, oIUndoAction&);

    // Every listener in order; stops when the action or the stack dies.
    void Notify(oFnNotify a_pfnNotify, oIUndoAction& a_rAction);
    // The index of a live action, or -1.
    std::int32_t IndexOf(const oIUndoAction* a_pAction) const;

    oCTReentrantList<oIUndoListener*> m_oListeners;
    oCTVector<oIUndoAction*> m_vpActions;
    std::uint32_t m_uMaxStopPoints = DefaultMaxStopPoints;
    std::uint32_t m_uMaxMemory = DefaultMaxMemory;
    bool m_bPushAndMark = false;
    oCLifeAnchor m_oLife;
};
