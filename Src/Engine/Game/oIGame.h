#pragma once

#include "Common/Kernel/Time/oSTime.h"

class oIGameState;

// The game object of the engine, as the application object drives it at
// the end of its initialisation: it asks the game's name, activates it and
// starts it with a zero time, then pushes the root game state. The state
// stack, the per-frame update and the desktop belong to the game class built
// on this interface.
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
};
