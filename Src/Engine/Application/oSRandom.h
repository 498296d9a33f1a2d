#pragma once

#include <cstdint>

// A small random source with its own 32-bit seed. Each draw advances the
// seed with the engine's step (oRandomNext) and takes r = the new draw / 32767,
// from 0 to 1 with both ends included.
struct oSRandom
{
    uint32_t m_uSeed = 0;

    // r * a.
    float Next(float a_fA);
    // a + r * (b - a): both ends can come out.
    float Range(float a_fA, float a_fB);
    // (centre - spread) + r * 2 * spread.
    float Around(float a_fCentre, float a_fSpread);
    // The r of the next draw.
    float NextUnit();
};
