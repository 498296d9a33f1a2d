#pragma once

#include "Common/Kernel/Math/oCVec3.h"

#include <cmath>

// Whether b lies within a_fDistance of a: every axis difference at most the
// distance (a cheap rejection), then the squared distance at most its
// square. A point exactly on the sphere is within; a negative or NaN
// distance reaches nothing.
inline bool oGoWithinDistance(const oCVec3& a_rv3A, const oCVec3& a_rv3B, float a_fDistance)
{
    const oCVec3 v3Delta = a_rv3A - a_rv3B;
    if (!(std::fabs(v3Delta.m_fX) <= a_fDistance) || !(std::fabs(v3Delta.m_fY) <= a_fDistance) ||
        !(std::fabs(v3Delta.m_fZ) <= a_fDistance))
        return false;
    return v3Delta.SquaredLength() <= a_fDistance * a_fDistance;
}
