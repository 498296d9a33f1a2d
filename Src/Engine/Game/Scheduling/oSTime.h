#pragma once

// The time of one run of a scheduler, passed by constant reference to every
// schedule step.
struct oSTime
{
    float m_fDelta = 0.0f; // seconds covered by this frame, already scaled where the scheduler's owner scales time
    float m_fTotal = 0.0f; // seconds of the owner's clock: the engine's sum of deltas, or a scene's scaled sum
};
