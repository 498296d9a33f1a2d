/*
 * Draws random points, directions and rotations by stepping a seed that the caller holds or the
 * range struct stores. Every draw goes through Unit, one generator step each, so the number and
 * order of draws are part of the result: changing either alters what a given seed replays.
 */
#include "Kernel/Math/oSeededRandom.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oScalar.h"

#include <cmath>

namespace
{
inline float Unit(uint32_t& a_ruSeed)
{
    return oRandomUnitFromDraw(oRandomDraw(a_ruSeed));
}

inline float Between(uint32_t& a_ruSeed, float a_fLo, float a_fHi)
{
    return a_fLo + (a_fHi - a_fLo) * Unit(a_ruSeed);
}
} // namespace

void oSSeededRange::Init(uint32_t a_uSeed)
{
    m_uSeed = a_uSeed;
    m_fMin = 0.0f;
    m_fMax = 1.0f;
}

void oSSeededRange::Set(float a_fMin, float a_fMax)
{
    // The seed restarts at 1, so setting a range also restarts its sequence.
    m_uSeed = 1;
    m_fMin = a_fMin;
    m_fMax = a_fMax;
}

oCVec3 oSSeededRange::NextVec3()
{
    // The draws go into named locals to fix the order z, y, x. Drawn inside the returned braces,
    // they would run left to right and x would come first.
    const float z = Between(m_uSeed, m_fMin, m_fMax);
    const float y = Between(m_uSeed, m_fMin, m_fMax);
    const float x = Between(m_uSeed, m_fMin, m_fMax);
    return {x, y, z};
}

oCVec2 oSSeededRange::NextVec2()
{
    const float y = Between(m_uSeed, m_fMin, m_fMax);
    const float x = Between(m_uSeed, m_fMin, m_fMax);
    return {x, y};
}

oCVec3 oRandomPointInBox(uint32_t& a_ruSeed, const oCVec3& a_v3Lo, const oCVec3& a_v3Hi)
{
    const float z = Between(a_ruSeed, a_v3Lo.m_fZ, a_v3Hi.m_fZ);
    const float y = Between(a_ruSeed, a_v3Lo.m_fY, a_v3Hi.m_fY);
    const float x = Between(a_ruSeed, a_v3Lo.m_fX, a_v3Hi.m_fX);
    return {x, y, z};
}

oCVec3 oRandomPointInExtent(uint32_t& a_ruSeed, const oCVec3& a_v3Centre, const oCVec3& a_v3Extent)
{
    return oRandomPointInBox(a_ruSeed, a_v3Centre - a_v3Extent, a_v3Centre + a_v3Extent);
}

oCSpherical oRandomSpherical(uint32_t& a_ruSeed, float a_fMaxRadius)
{
    const float fLon = oTWO_PI * Unit(a_ruSeed) - oPI;
    const float s = 2.0f * Unit(a_ruSeed) - 1.0f;
    // Multiplying by |s| squares the size but keeps the sign: s = -0.5 gives -pi / 4. Half of the
    // range of s thus lands within pi / 4 of latitude 0.
    const float fLat = s * std::fabs(s) * oPI;
    return {fLon, fLat, Unit(a_ruSeed) * a_fMaxRadius};
}

oCSpherical oRandomUnitSpherical(uint32_t& a_ruSeed)
{
    const float fLon = oTWO_PI * Unit(a_ruSeed) - oPI;
    const float s = 2.0f * Unit(a_ruSeed) - 1.0f;
    return {fLon, s * std::fabs(s) * oPI, 1.0f};
}

oCSpherical oRandomUnitSphericalUpper(uint32_t& a_ruSeed)
{
    const float fLon = oTWO_PI * Unit(a_ruSeed) - oPI;
    const float s = 2.0f * Unit(a_ruSeed) - 1.0f;
    // The square drops the sign, so s = 0.5 and s = -0.5 both give pi / 4.
    return {fLon, oPI * s * s, 1.0f};
}

oCVec3 oRandomPointInSphereAround(uint32_t& a_ruSeed, float a_fMaxRadius)
{
    return oRandomSpherical(a_ruSeed, a_fMaxRadius).ToCartesian();
}

oCQuaternion oRandomRotation(uint32_t& a_ruSeed)
{
    const oCSpherical oAxis = oRandomUnitSpherical(a_ruSeed);
    const oCVec3 v3Axis = oSphericalDirection(oAxis.m_fLongitude, oAxis.m_fLatitude);
    // The half angle spans 0 to pi, so the full turn spans 0 to 2pi. A draw of 0.5 gives sine 1
    // and cosine 0, a half turn about the axis. This is the third draw, after two for the axis.
    const float fHalf = Unit(a_ruSeed) * oPI;
    const float fSin = std::sin(fHalf);
    return {v3Axis.m_fX * fSin, v3Axis.m_fY * fSin, v3Axis.m_fZ * fSin, std::cos(fHalf)};
}
