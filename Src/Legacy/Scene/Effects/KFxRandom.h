#pragma once

#include "Kernel/Math/oRandom.h"

#include <cstdint>

// The effect objects' own random sequence: the same generator as oRand, with
// a state of its own per thread (seed 1). An effect draws its jitter and
// flicker once per drawn frame, and some draw more or fewer numbers by the
// values they got; on the game's sequence that would make every later pick of
// the game (an animatic's alternate, an enemy's choice) depend on how many
// frames were drawn before it, and so on the machine's speed when a load ends
// between two frames. Nothing of the game reads this sequence.
inline std::uint32_t& KFxRandomState()
{
    thread_local std::uint32_t t_uState = 1;
    return t_uState;
}

inline std::int32_t KFxRand()
{
    return oRandomDraw(KFxRandomState());
}

inline void KFxSRand(std::uint32_t a_uSeed)
{
    KFxRandomState() = a_uSeed;
}
