#pragma once

#include "Common/Kernel/Time/oSTime.h"

#include <cstdint>

class oIGame;
class oIGameState;

// The game's stack of states, bottom (entry 0) to top (entry count - 1). The
// stack owns its states: a popped state is destroyed and freed on the
// aligned heap. At most MaxStates states; a push beyond that is refused.
//
// While the engine is quitting (its quit request is set) a pushed state is
// entered and popped at once, and no popped state's parent re-applies its
// cursor. Main thread only.
struct oSGameStateStack
{
    static constexpr uint32_t MaxStates = 64;

    uint32_t m_uCount = 0;
    oIGameState* m_apStates[MaxStates] = {};
    oIGame* m_pGame = nullptr;

    oIGameState* GetTop() const { return m_uCount ? m_apStates[m_uCount - 1] : nullptr; }
    oIGameState* GetBottom() const { return m_uCount ? m_apStates[0] : nullptr; }

    // The old top is told (OnChildPushing), made inactive with its cursor
    // restored, linked to the new state and told again (OnChildPushed); the
    // new state is stored, learns its game and stack, and enters. Unless it
    // finished in Enter or the engine is quitting it becomes active and
    // applies its cursor; otherwise it is popped at once.
    // A full stack refuses the state with an error and answers false: the
    // state is not entered and stays the caller's.
    bool Push(const oSTime& a_rTime, oIGameState* a_pState);
    // Pops the top state: the state below is told (OnChildPopping); the top
    // restores its cursor when active, leaves, is unlinked, destroyed and
    // freed; the state below, unless the engine is quitting or it is active
    // already, becomes active and applies its cursor, and is told
    // (OnChildPopped). Nothing on an empty stack.
    void PopTop(const oSTime& a_rTime);
    // The recursive per-frame update from the bottom state; see oIGame.
    void Update(const oSTime& a_rTime);

    // Whether the engine is quitting (its quit request is set).
    static bool IsEngineQuitting();
    // Whether the UI manager has a modal window open.
    static bool IsModalWindowOpen();

private:
    void UpdateState(oIGameState* a_pState, const oSTime& a_rTime, uint32_t a_uDepth);
};

// Pops every state, one pop of the top per pass, with the notifications of a
// single pop. Answers 0.
int32_t PopAllGameStates(oSGameStateStack& a_rStack, const oSTime& a_rTime);
