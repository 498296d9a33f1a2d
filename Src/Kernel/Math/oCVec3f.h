#pragma once

#include "Kernel/Math/oCVec3.h"

// Three floats plus a fourth lane, aligned on 16 bytes so that the whole value
// moves as one four-float unit. No operation reads or changes the fourth lane
// except those that copy the whole unit.
class alignas(16) oCVec3f
{
public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fW = 0.0f; // free lane: kept as it is by every component operation

    constexpr oCVec3f() = default;
    constexpr oCVec3f(float a_fX, float a_fY, float a_fZ) : m_fX(a_fX), m_fY(a_fY), m_fZ(a_fZ) {}
    explicit constexpr oCVec3f(const oCVec3& a_v3) : m_fX(a_v3.m_fX), m_fY(a_v3.m_fY), m_fZ(a_v3.m_fZ) {}

    oCVec3 ToVec3() const { return {m_fX, m_fY, m_fZ}; }
    oCVec2 ToXZ() const { return {m_fX, m_fZ}; }
    // Sets x and z from a 2D vector; y and the fourth lane are kept.
    void SetXZ(const oCVec2& a_v2) { m_fX = a_v2.m_fX; m_fZ = a_v2.m_fY; }

    // Editor accessors: read and write the value as one unit, fourth lane kept.
    float _GetX() const { return m_fX; }
    float _GetY() const { return m_fY; }
    float _GetZ() const { return m_fZ; }
    void _SetX(float a_f) { oCVec3f v = *this; v.m_fX = a_f; *this = v; }
    void _SetY(float a_f) { oCVec3f v = *this; v.m_fY = a_f; *this = v; }
    void _SetZ(float a_f) { oCVec3f v = *this; v.m_fZ = a_f; *this = v; }

    // Take lane 0, 1 or 2 from another value; the other lanes are kept.
    void CopyX(const oCVec3f& a_v) { m_fX = a_v.m_fX; }
    void CopyY(const oCVec3f& a_v) { m_fY = a_v.m_fY; }
    void CopyZ(const oCVec3f& a_v) { m_fZ = a_v.m_fZ; }
    // Take lanes 0 and 2 from another value (in place, or this with them into an output).
    void CopyXZ(const oCVec3f& a_v) { m_fX = a_v.m_fX; m_fZ = a_v.m_fZ; }
    void CopyXZ(const oCVec3f& a_v, oCVec3f& a_rOut) const { a_rOut = *this; a_rOut.CopyXZ(a_v); }
    // Writes this value with lane 0 taken from a_v into a_rOut.
    void WithX(const oCVec3f& a_v, oCVec3f& a_rOut) const { a_rOut = *this; a_rOut.m_fX = a_v.m_fX; }
};

static_assert(sizeof(oCVec3f) == 16 && alignof(oCVec3f) == 16);
