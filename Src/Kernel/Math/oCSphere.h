#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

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
    // The squared distance from the centre is at most (radius + margin)^2; a
    // negative margin shrinks the sphere.
    bool Contains(const oCVec3& a_v3Point, float a_fMargin) const
    {
        const float fRadius = m_fRadius + a_fMargin;
        return (a_v3Point - m_v3Center).SquaredLength() <= fRadius * fRadius;
    }
    // Centre at the midpoint of two points, radius half their distance.
    static oCSphere FromSegment(const oCVec3& a_v3A, const oCVec3& a_v3B);

    // A uniformly distributed point of the ball, drawn with three steps of
    // the engine's C run-time generator (oRand): radius fraction, latitude,
    // longitude, each a draw modulo 1000 times 0.001. The generator's state
    // is shared: main thread only.
    oCVec3 RandomPoint() const;

    // The frame a sphere given in the local frame a_m4Frame is drawn in: a
    // copy of the frame whose translation is moved to the sphere's centre.
    oCMatrix4 GetFrameAtCentre(const oCMatrix4& a_m4Frame) const;
    // Debug drawing of the sphere given in the local frame a_m4Frame: hands
    // GetFrameAtCentre, the radius and a_rValue (a colour, a style ...) to
    // a_rDrawer.DrawSphere.
    template<class TDrawer, class TValue>
    void DrawInFrame(TDrawer& a_rDrawer, const oCMatrix4& a_m4Frame, const TValue& a_rValue) const
    {
        a_rDrawer.DrawSphere(GetFrameAtCentre(a_m4Frame), m_fRadius, a_rValue);
    }

    // Five floats without keys: centre, radius, squared radius.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCSphere&) const = default;
};
