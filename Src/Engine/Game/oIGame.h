#pragma once

#include "Common/Kernel/Time/oSTime.h"

#include <cstdint>

class oIGameState;
class oIMetaClass;

// The game object of the engine, as the application object drives it at
// the end of its initialisation: it asks the game's name, activates it and
// starts it with a zero time, then pushes the root game state. The state
// stack, the per-frame update and the desktop belong to the game class built
// on this interface.
//
// The engine drives the game through the second group of operations: at
// start it asks the default root-state class, hands the root state to Setup
// and lets the game create its desktop; every frame it calls Update and
// PostUpdate while the game is active; a quit with window release tells the
// states (OnQuitRequested), pops them all and deactivates the game. The
// defaults here are those of a game without states: nothing to set up,
// inactive, an empty stack.
class oIGame
{
public:
    oIGame() = default;
    virtual ~oIGame();
    oIGame(const oIGame&) = delete;
    oIGame& operator=(const oIGame&) = delete;

    // A literal naming the game; "IGame" for the base.
    virtual const char* GetName() const;
    // Marks the game active from the time given.
    virtual void Activate(const oSTime& a_rTime) = 0;
    // Called once, after the first activation and before the root state is pushed.
    virtual void Start(const oSTime& a_rTime) = 0;
    // Pushes a state onto the game's state stack, which enters it.
    virtual void PushState(oIGameState* a_pState) = 0;

    // Engine start: receives the root state before the engine starts
    // rendering (the game reads its display settings here and sets the
    // engine's window fields); it neither keeps nor pushes the state.
    virtual void Setup(oIGameState* a_pRootState);
    // Engine start, after rendering started: builds the game's desktop.
    virtual void CreateUiDesktop();
    // The root-state class the engine creates when the application names
    // none (class identifier 0); null when the game has no default.
    virtual oIMetaClass* GetRootStateClass() const;
    // Tells every state of the stack, bottom first, that the application quits.
    virtual void OnQuitRequested();
    // Pops every state from the top; each leaves and is destroyed.
    virtual void PopAllStates(const oSTime& a_rTime);
    // Clears the active mark and stores the time.
    virtual void OnDeactivate(const oSTime& a_rTime);
    // One frame of the state stack; false when no state remains.
    virtual bool Update(const oSTime& a_rTime);
    // After Update answered true; nothing in the base.
    virtual void PostUpdate(const oSTime& a_rTime);
    // Whether the game is between its activation and its deactivation; the
    // engine ends its frames while it is not.
    virtual bool IsActive() const;
    // The time the last update, activation or deactivation received.
    virtual oSTime GetLastFrameTime() const;
    // Number of states on the stack.
    virtual uint32_t GetStateCount() const;
};
