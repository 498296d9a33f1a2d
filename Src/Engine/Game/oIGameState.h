#pragma once

#include "Kernel/Memory/oIBase.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Input/oSInputAction.h"

#include <cstdint>

class oIGame;
class oIGameState;
struct oSGameStateStack;

// One input action owned by a game state: the node embeds the action and
// links it at the head of its state's list; destroying the node unlinks it.
// The state activates its actions when it enters and deactivates them when
// it leaves, so a node is destroyed only while its state is off the stack
// (or before it entered). Address-bound: the state's list points to it.
class oCGameStateInputAction
{
public:
    oCGameStateInputAction(oIGameState& a_rState, uint16_t a_uCode, oSInputModifiers a_oModifiers,
                           const char* a_pName = nullptr);
    ~oCGameStateInputAction();
    oCGameStateInputAction(const oCGameStateInputAction&) = delete;
    oCGameStateInputAction& operator=(const oCGameStateInputAction&) = delete;

    oSInputAction m_oAction;

private:
    friend class oIGameState;
    oIGameState* m_pState;
    oCGameStateInputAction* m_pNext = nullptr;
    oCGameStateInputAction* m_pPrev = nullptr;
};

// In the body of every game-state class: the two reflection slots.
#define oGAME_STATE_VIRTUALS()                                                                                         \
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }                                       \
    std::uint32_t GetClassHash() const override { return StaticClassId; }

// One screen or mode of the game (a menu, play, a loading screen, a running
// level), kept on the game's state stack (oIGame). The stack calls the hooks
// below in a fixed order when it pushes, pops and updates states; a state
// never calls them on itself.
//
// Ownership: a state is built on the aligned heap (oMetaNew, or through its
// meta class) and belongs to the stack from its push on: the stack destroys
// and frees it when it pops it.
//
// Active: the state owns the input (its cursor mode is applied). The stack
// makes the top state active after a push or when its child is popped, and
// inactive when a child covers it or before it leaves.
class oIGameState : public oIBase
{
    oMETA_CLASS_DECLARE(oIGameState);

public:
    // Cursor modes of a state.
    enum : int32_t
    {
        CursorHide = 0,
        CursorShow = 1,
        CursorUnchanged = 2,
    };

    oIGameState() = default;
    ~oIGameState() override;
    oIGameState(const oIGameState&) = delete;
    oIGameState& operator=(const oIGameState&) = delete;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return StaticClassId; }
    // Asked of the top state before the main window closes; false refuses.
    virtual bool CanClose();
    // Entering activates the state's input actions, leaving deactivates them.
    virtual void Enter(const oSTime& a_rTime);
    virtual void Leave(const oSTime& a_rTime);
    // A child is about to be pushed above / was pushed above this state.
    virtual void OnChildPushing(const oSTime& a_rTime);
    virtual void OnChildPushed(const oSTime& a_rTime);
    // The state above this one is about to be popped / was popped: this
    // state is the top again.
    virtual void OnChildPopping(const oSTime& a_rTime);
    virtual void OnChildPopped(const oSTime& a_rTime);
    // Gives the engine back the cursor mode saved by ApplyCursor.
    virtual void RestoreCursor(const oSTime& a_rTime);
    // Saves the engine's cursor mode and applies the state's own.
    virtual void ApplyCursor(const oSTime& a_rTime);
    virtual void Update(const oSTime& a_rTime);
    virtual void PostUpdate(const oSTime& a_rTime);
    // A value the game forwards to its top state.
    virtual void HandleEvent(int32_t a_iValue);
    // The application is quitting (called bottom to top before the pops).
    virtual void OnQuitRequested();

    // Marks this state and every state above it finished: the stack pops
    // them from the top on the following updates.
    void RequestClose();
    // A state to push above this one at this state's next update (while it
    // is active or a modal window is open). This state owns it until then
    // (destroying this state frees a child still pending); the stack takes
    // it over at the push.
    void SetPendingChild(oIGameState* a_pChild) { m_pPendingChild = a_pChild; }
    // The nearest state below whose class is exactly a_pClass (a derived
    // class does not match); null when none.
    oIGameState* FindStateBelow(const oIMetaClass* a_pClass) const;

    void SetCursorMode(int32_t a_iMode) { m_iCursorMode = a_iMode; }
    int32_t GetCursorMode() const { return m_iCursorMode; }
    int32_t GetSavedCursorMode() const { return m_iSavedCursorMode; }

    oIGameState* GetParent() const { return m_pParent; }
    oIGameState* GetChild() const { return m_pChild; }
    oIGameState* GetPendingChild() const { return m_pPendingChild; }
    oIGame* GetGame() const { return m_pGame; }
    oSGameStateStack* GetStack() const { return m_pStack; }
    bool IsFinished() const { return m_bFinished; }
    // Whether the state may act this frame: it is active, or a modal window
    // is open.
    bool MayUpdate() const;
    bool IsActive() const { return m_bActive; }
    uint32_t GetInputActionCount() const { return m_uActionCount; }

private:
    friend class oCGameStateInputAction;
    friend struct oSGameStateStack;

    oIGameState* m_pParent = nullptr;
    oIGameState* m_pChild = nullptr;
    oSGameStateStack* m_pStack = nullptr;
    oIGame* m_pGame = nullptr;
    oIGameState* m_pPendingChild = nullptr;
    bool m_bFinished = false;
    bool m_bActive = false;
    int32_t m_iSavedCursorMode = CursorShow;
    int32_t m_iCursorMode = CursorUnchanged;
    uint32_t m_uActionCount = 0;
    // How many calls of the stack's update walk are running on this state.
    uint32_t m_uWalkHolds = 0;
    oCGameStateInputAction* m_pFirstAction = nullptr;
    oCGameStateInputAction* m_pLastAction = nullptr;
};
