#pragma once

#include "Kernel/Math/oCVec3.h"

class oISerializer;

// Range of three-vectors, per component.
class oCVec3Interval
{
public:
    oCVec3 m_v3Min;
    oCVec3 m_v3Max;

    constexpr oCVec3Interval() = default;
    constexpr oCVec3Interval(const oCVec3& a_v3Min, const oCVec3& a_v3Max) : m_v3Min(a_v3Min), m_v3Max(a_v3Max) {}
    // Min (0, 0, 0), max (1, 1, 1).
    static constexpr oCVec3Interval Unit() { return {oCVec3(0, 0, 0), oCVec3(1, 1, 1)}; }

    bool IsZero() const { return !m_v3Min.IsNonZero() && !m_v3Max.IsNonZero(); }
    // min + (max - min) * f with the constant fractions (6334, 18467, 41) / 32767:
    // the same point on every call, no draw.
    oCVec3 FixedPoint() const;

    // The six floats without keys, min first.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCVec3Interval&) const = default;
};
