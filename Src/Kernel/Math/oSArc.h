#pragma once

#include "Kernel/Math/oCVec3.h"

// A circular arc: points centre + U (r sin a) + V (r cos a) for a from the
// start to the end angle. A new arc lies in the horizontal plane with angle 0
// toward +Z.
struct oSArc
{
    float m_fRadius = 1.0f;
    float m_fStartAngle = 0.0f;
    float m_fEndAngle = 0.0f;
    oCVec3 m_v3Centre;
    oCVec3 m_v3U{1.0f, 0.0f, 0.0f};
    oCVec3 m_v3V{0.0f, 0.0f, 1.0f};

    oSArc(float a_fRadius, float a_fStartAngle, float a_fEndAngle)
        : m_fRadius(a_fRadius), m_fStartAngle(a_fStartAngle), m_fEndAngle(a_fEndAngle)
    {
    }

    oCVec3 GetPointAtAngle(float a_fAngle, float a_fRadiusScale = 1.0f) const;
    // The point at angle start (1 - t) + end t.
    oCVec3 GetPoint(float a_fT, float a_fRadiusScale = 1.0f) const;
    // Whether segment [a, b] crosses the arc's plane within the band
    // r - w .. r + w and within the arc's angles; a_rfT receives the crossing
    // parameter (not clamped). A segment parallel to the plane misses.
    bool SegmentHitsBand(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fHalfWidth, float& a_rfT) const;
};

// The same test for a full ring in the horizontal plane through a_v3Centre.
bool oSegmentHitsRingXZ(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3Centre, float a_fRadius,
                        float a_fHalfWidth, float& a_rfT);
