#pragma once

#include <cstddef>
#include <cstdint>

// A small state machine of the legacy game: an owner, its table of state
// callbacks and the current state (NoState: none). Each callback is called
// on the owner moved by its entry's adjustment (the part of the owner the
// callback belongs to) with a phase and an argument:
//   PhaseUpdate (0) - the argument is unused; answers the state to be in;
//   PhaseEnter (1)  - the argument is the state left (NoState: none);
//   PhaseLeave (2)  - the argument is the state entered next.
struct KStateEntry
{
    int (*m_pfnCallback)(void* a_pOwner, int a_iPhase, int a_iArgument) = nullptr;
    std::ptrdiff_t m_iAdjust = 0;
};

struct KStateTable
{
    static constexpr std::uint8_t NoState = 255;
    static constexpr int PhaseUpdate = 0;
    static constexpr int PhaseEnter = 1;
    static constexpr int PhaseLeave = 2;

    void* m_pOwner = nullptr;
    const KStateEntry* m_pEntries = nullptr;
    std::uint8_t m_uCount = 0;
    std::uint8_t m_uCurrent = NoState;

    // The callback of a state with the given phase; 0 when the state is
    // outside the table or has no callback.
    int Call(std::uint8_t a_uState, int a_iPhase, int a_iArgument) const;
};

// Unless no state is current, the current state leaves (with the new
// state); the new state becomes current and enters (with the state left).
// NoState leaves the current state and enters none. A state outside the
// table changes nothing (false); true otherwise.
bool SetStateWithCallbacks(KStateTable& a_rTable, std::uint8_t a_uState);
