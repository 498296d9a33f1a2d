#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCSpherical.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// Reproducible random vectors drawn from a caller-held 32-bit seed (the
// engine generator, one step per draw, u = r / 32767 in [0, 1]), so an effect
// replays identically from the same seed. Each routine advances the seed.

// A seed with a range: every component min + (max - min) u.
struct oSSeededRange
{
    uint32_t m_uSeed = 1;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;

    // Seed as given, range 0..1.
    void Init(uint32_t a_uSeed);
    // Seed 1, range as given.
    void Set(float a_fMin, float a_fMax);
    // Draws z, then y, then x.
    oCVec3 NextVec3();
    // Draws y, then x.
    oCVec2 NextVec2();
};

// lo + (hi - lo) u per component; draws z, y, x.
oCVec3 oRandomPointInBox(uint32_t& a_ruSeed, const oCVec3& a_v3Lo, const oCVec3& a_v3Hi);
inline oCVec3 oRandomPointInBox(uint32_t& a_ruSeed, const oCBox3& a_b3)
{
    return oRandomPointInBox(a_ruSeed, a_b3.m_v3Min, a_b3.m_v3Max);
}
// The box of centre c and half size e; draws z, y, x.
oCVec3 oRandomPointInExtent(uint32_t& a_ruSeed, const oCVec3& a_v3Centre, const oCVec3& a_v3Extent);
// lon = 2pi u1 - pi; s = 2 u2 - 1, lat = s |s| pi; radius = u3 R.
oCSpherical oRandomSpherical(uint32_t& a_ruSeed, float a_fMaxRadius);
// Two draws, radius 1.
oCSpherical oRandomUnitSpherical(uint32_t& a_ruSeed);
// As above with lat = pi s^2 (never below 0), radius 1.
oCSpherical oRandomUnitSphericalUpper(uint32_t& a_ruSeed);
// The Cartesian point of oRandomSpherical with radius R.
oCVec3 oRandomPointInSphereAround(uint32_t& a_ruSeed, float a_fMaxRadius);
// Rotation about the direction of oRandomUnitSpherical by a half angle of
// u pi drawn next.
oCQuaternion oRandomRotation(uint32_t& a_ruSeed);
