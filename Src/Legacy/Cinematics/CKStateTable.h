#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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

// The entries are either borrowed (m_pEntries set by the owner to a table
// that outlives it) or owned: Build copies them into the table's own
// allocation, which Destroy (and the destructor) frees.
struct CKStateTable
{
    static constexpr std::uint8_t NoState = 255;
    static constexpr int PhaseUpdate = 0;
    static constexpr int PhaseEnter = 1;
    static constexpr int PhaseLeave = 2;

    void* m_pOwner = nullptr;
    const KStateEntry* m_pEntries = nullptr;
    std::uint8_t m_uCount = 0;
    std::uint8_t m_uCurrent = NoState;
    std::unique_ptr<KStateEntry[]> m_pOwned;
    // Callbacks may free the table's owner (and so the table).
    oCLifeAnchor m_oLife;

    // The callback of a state with the given phase; 0 when the state is
    // outside the table or has no callback.
    int Call(std::uint8_t a_uState, int a_iPhase, int a_iArgument) const;
    // The owner and a copy of the count entries (none for a null array)
    // in place of the entries held; the current state stays.
    void Build(void* a_pOwner, const KStateEntry* a_pEntries, std::uint8_t a_uCount);
    // The entries freed: count 0, no state.
    void Destroy();
    // The current state's update; when it answers another state, the table
    // switches to it (SetStateWithCallbacks). Answers the current state. A
    // current state without callback (none in its entry, or past the count
    // of a rebuilt table) answers nothing and stays. An update that frees
    // the table answers NoState, touching nothing.
    std::uint8_t Update();
};

// Unless no state is current, the current state leaves (with the new
// state); the new state becomes current and enters (with the state left).
// NoState leaves the current state and enters none. Answers the state left.
// A state at or past the table's count is refused: nothing changes and the
// current state is answered.
//
// The leave callback may change the table: when it switched the state
// itself (or destroyed the table, which leaves none), that stands and
// nothing enters; when it rebuilt the table without the new state, the
// state was left and none is current; when it freed the table, nothing
// more is touched.
std::uint8_t SetStateWithCallbacks(CKStateTable& a_rTable, std::uint8_t a_uState);
