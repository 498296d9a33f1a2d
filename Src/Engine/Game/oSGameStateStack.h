#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Time/oSTime.h"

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
//
// Changes made from the states' own hooks (walk rule):
// - While a push or a pop is under way (its hooks run: Enter, Leave, the
//   OnChild* calls, the cursor calls, a state's destructor), further pushes
//   and pops, PopAll included, are queued and applied in the order asked as
//   soon as the change ends, each one whole before the next. A queued push
//   answers true; refused later (full stack), its state is freed.
// - While Update walks the stack, pushes and pops happen at once, in the
//   order the Update description gives. The walk holds each state whose
//   Update or PostUpdate runs, and each state whose child it walks: popped
//   while held, a state is unlinked at once and freed when the walk lets go
//   of it. The walk goes on only through states still on the stack: a state
//   popped during its Update gets no PostUpdate and its child is not
//   visited.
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
    // Pops every state, one pop of the top per pass, with the notifications
    // of a single pop.
    void PopAll(const oSTime& a_rTime);
    // The recursive per-frame update from the bottom state; see oIGame.
    void Update(const oSTime& a_rTime);

    // Whether the engine is quitting (its quit request is set).
    static bool IsEngineQuitting();
    // Whether the UI manager has a modal window open.
    static bool IsModalWindowOpen();

private:
    // A change asked while another one was under way.
    enum class oERequest : uint8_t
    {
        Push,
        Pop,
        PopAll,
    };
    struct oSRequest
    {
        oERequest m_eKind = oERequest::Pop;
        oIGameState* m_pState = nullptr;
    };

    bool PushNow(const oSTime& a_rTime, oIGameState* a_pState);
    void PopNow(const oSTime& a_rTime);
    // Applies the queued changes in order; each may queue more.
    void ApplyRequests(const oSTime& a_rTime);
    void UpdateState(oIGameState* a_pState, const oSTime& a_rTime, uint32_t a_uDepth);
    // Lets go of a state the walk held: frees it when it was popped
    // meanwhile and nothing else holds it. True while it is on the stack.
    bool Unhold(oIGameState* a_pState);

    // Depth of the pushes and pops under way.
    uint32_t m_uChanging = 0;
    oCTVector<oSRequest> m_vRequests;
};

// Pops every state, one pop of the top per pass, with the notifications of a
// single pop. Answers 0.
int32_t PopAllGameStates(oSGameStateStack& a_rStack, const oSTime& a_rTime);
