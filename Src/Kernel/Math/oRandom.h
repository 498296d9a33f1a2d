#pragma once

#include <cstdint>

// The engine's random numbers. One linear congruential step,
//     state = state * 214013 + 2531011 (mod 2^32),
// draws r = (state >> 16) & 0x7FFF, a value from 0 to 32767, taken from the
// new state. Sequences are part of saved and replayed behaviour, so the
// generator never changes and glibc's rand is never used in its place.

// Largest value oRand and a single draw return.
constexpr int32_t oRAND_MAX = 0x7FFF;

// The C run time's rand/srand behaviour with the state above, kept per
// thread: each thread starts with seed 1, and seeding one thread does not
// disturb another.
int32_t oRand();
void oSRand(uint32_t a_uSeed);

// Draws from a caller-owned state; each advances the state once.

// Advances the state and returns the new state.
uint32_t oRandomNext(uint32_t& a_ruState);
// One draw: the 15-bit value r of the new state.
int32_t oRandomDraw(uint32_t& a_ruState);
// u * 2 - 1 with u = r / 32767: from -1 to 1, both ends included.
float oRandomSigned(uint32_t& a_ruState);
// u * 2a - a: from -a to a.
float oRandomFloatSymmetric(uint32_t& a_ruState, float a_fA);
// a + r mod (b - a + 1). Needs a <= b and b - a < 2^31 - 1; a == b gives a.
int32_t oRandomIntRange(uint32_t& a_ruState, int32_t a_iA, int32_t a_iB);
// r mod (n + 1). Needs n >= 0.
int32_t oRandomIntUpTo(uint32_t& a_ruState, int32_t a_iN);
// True when r is odd.
bool oRandomBool(uint32_t& a_ruState);

// The unit value u = r * (1/32767) in single precision: 0 to 1 inclusive.
inline float oRandomUnitFromDraw(int32_t a_iDraw)
{
    return float(a_iDraw) * (1.0f / 32767.0f);
}
// One draw as its unit value u: 0 to 1 inclusive.
inline float oRandomUnit(uint32_t& a_ruState)
{
    return oRandomUnitFromDraw(oRandomDraw(a_ruState));
}
