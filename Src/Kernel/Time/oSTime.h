#pragma once

// The time of one frame, handed by constant reference to everything that runs
// per frame (schedule steps, the game and its states). A zero record is the
// time the game starts with.
struct oSTime
{
    float m_fDelta = 0.0f; // seconds covered by this frame (scaled where the owner applies a time scale)
    float m_fTotal = 0.0f; // seconds of the clock the owner follows, the sum of its deltas
};
