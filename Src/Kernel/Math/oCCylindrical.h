#pragma once

#include "Kernel/Math/oCVec3.h"

#include <cmath>

// Cylindrical coordinates about a vertical axis: longitude from +Z toward
// +X, height along +Y, radius.
class oCCylindrical
{
public:
    float m_fLongitude = 0.0f;
    float m_fHeight = 0.0f;
    float m_fRadius = 0.0f;

    constexpr oCCylindrical() = default;
    constexpr oCCylindrical(float a_fLongitude, float a_fHeight, float a_fRadius)
        : m_fLongitude(a_fLongitude), m_fHeight(a_fHeight), m_fRadius(a_fRadius)
    {
    }

    // (sin lon r, height, cos lon r).
    oCVec3 ToCartesian() const
    {
        return {std::sin(m_fLongitude) * m_fRadius, m_fHeight, std::cos(m_fLongitude) * m_fRadius};
    }
};
