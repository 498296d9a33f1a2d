#pragma once

#include <cstdint>

// The engine's one-dimensional value noise. Pure: no seed, no state, safe on
// any thread; equal inputs always give equal values.
//
// The hash value of a lattice index: the index's wrapping 32-bit integer
// hash mapped to (-1, 1]. Periodic in the index with period 2^32.
float oLatticeHashValue(std::int32_t a_iIndex);
// The lattice value N(n) = v(n - 1) + v(n) + v(n + 1) / 2 of the hash
// values v above (indices wrap), in (-2.5, 2.5].
float oLatticeNoise(std::int32_t a_iIndex);
// The smooth noise at a real coordinate: a cosine interpolation between
// N(c) and N(c + 1), where c is x truncated toward zero and the weight
// comes from f = x - c (negative for negative x, so -0.25 still lies
// between N(0) and N(1)). At an integer x it equals N(x). A coordinate
// beyond the 32-bit index range is reduced modulo 2^32 first (the lattice
// has that period, and such floats are whole numbers); a non-finite one
// reads as 0.
float oSmoothNoise(float a_fX);
