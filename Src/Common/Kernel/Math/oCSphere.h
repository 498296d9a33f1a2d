#pragma once

#include "Common/Kernel/Math/oCVec3.h"

class oISerializer;

// Sphere with its squared radius kept beside the radius for the distance tests.
class oCSphere
{
public:
    oCVec3 m_v3Center;
    float m_fRadius = 0.0f;
    float m_fSquaredRadius = 0.0f; // always m_fRadius squared when set through SetRadius

    constexpr oCSphere() = default;
    oCSphere(const oCVec3& a_v3Center, float a_fRadius) : m_v3Center(a_v3Center) { SetRadius(a_fRadius); }

    float GetRadius() const { return m_fRadius; }
    void SetRadius(float a_fRadius) { m_fRadius = a_fRadius; m_fSquaredRadius = a_fRadius * a_fRadius; }
    // Centre at the midpoint of two points, radius half their distance.
    static oCSphere FromSegment(const oCVec3& a_v3A, const oCVec3& a_v3B);

    // Five floats without keys: centre, radius, squared radius.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCSphere&) const = default;
};
