#pragma once

#include <cstdint>

// The positions Bullet is given. Bullet has no check of its own: one vertex
// that is infinite, NaN or near the float range (3e38) makes the broadphase
// bounds and the quantised hierarchies non-finite, and bodies elsewhere in
// the world then fall through what they rest on. Every path that hands
// positions or sizes to Bullet (meshes, hulls, height fields, shapes read
// from files) keeps to this bound; +/- 1e7 keeps squared distances finite
// and matches the navigation's bound.
constexpr float oPhysicPositionLimit = 1.0e7f;

// True for a finite value within +/- oPhysicPositionLimit (false for NaN).
inline bool oIsPhysicPosition(float a_f)
{
    return a_f >= -oPhysicPositionLimit && a_f <= oPhysicPositionLimit;
}

inline bool oIsPhysicPosition(float a_fX, float a_fY, float a_fZ)
{
    return oIsPhysicPosition(a_fX) && oIsPhysicPosition(a_fY) && oIsPhysicPosition(a_fZ);
}
