#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCSphere.h"

// Vertical cylinder (axis +Y): heights center.y + bottom to center.y + top,
// radius m_fRadius about the vertical line through the centre. Defaults to zero.
class oCCylinder
{
public:
    oCVec3 m_v3Center;
    float m_fRadius = 0.0f;
    float m_fTop = 0.0f;
    float m_fBottom = 0.0f;

    oCBox3 GetBounds() const;
    // Centre halfway up; squared radius r^2 + ((top - bottom) / 2)^2.
    oCSphere GetBoundingSphere() const;

    // Inclusive containment.
    bool Contains(const oCVec3& a_v3) const;
    // Grown by m: heights extended by m at both ends, radius R + m.
    bool ContainsWithMargin(const oCVec3& a_v3, float a_fMargin) const;
    // Shrunk by m: heights reduced by m at both ends, radius R - m.
    bool ContainsInner(const oCVec3& a_v3, float a_fMargin) const;
};
