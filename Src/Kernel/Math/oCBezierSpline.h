#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oIDebugDrawer;

// Cubic Bezier through four control points, as beams follow it, with a baked
// polyline for drawing and lengths. Parameters are clamped to [0, 1].
class oCBezierSpline
{
public:
    // Adaptive baking splits at most this many times along any path.
    static constexpr uint32_t MaxAdaptiveDepth = 16;

    oCVec3 m_av3Points[4];
    uint32_t m_uSampleCount = 16;
    oCTVector<oCVec3> m_vBaked;
    oCTVector<oCVec3> m_vTangents;
    oCTVector<float> m_vLengths;
    float m_fMaxSegmentSquared = 0.0f; ///< 0: no limit on segment length
    bool m_bBaked = false;

    // Bernstein form and expanded power form of B(t).
    oCVec3 Evaluate(float a_fT) const;
    oCVec3 EvaluatePower(float a_fT) const;
    oCVec3 Tangent(float a_fT) const;
    // The tangent normalised, or zero when it is (nearly) zero.
    oCVec3 Direction(float a_fT) const;
    // The t in [t0, t1] whose point is nearest to p: sampled at the sample
    // count, then refined four times. 0 with fewer than two samples.
    float ClosestParameter(const oCVec3& a_v3P, float a_fT0, float a_fT1) const;
    // Projection of p - offset on the chord P0 -> P3 as a fraction, clamped.
    float ChordParameter(const oCVec3& a_v3P, const oCVec3& a_v3Offset) const;
    // Stores point i (0..3); a changed point clears the baked flag.
    void SetControlPoint(uint32_t a_uIndex, const oCVec3& a_v3Point);
    // B(i / N) for i = 1..N.
    void BakeUniform();
    // Subdivides until each piece is flat (and short enough when a maximum
    // is set), keeping points, unit tangents and cumulative lengths.
    void BakeAdaptive();
    // Length of the baked polyline.
    float GetLength() const;

    // When baked: white segments of the polyline and a green unit direction
    // at each point after the first (width 0.3), offset by a_v3Offset.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Offset) const;
    // Control point a_uIndex (0..3), or all four, as spheres of radius 0.75.
    void DebugDrawControlPoint(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Offset, uint32_t a_uIndex) const;
    void DebugDrawControlPoints(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Offset) const;
};

oCVec3 oBezierPoint(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3,
                    float a_fT);
oCVec3 oBezierTangent(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3,
                      float a_fT);
oCVec3 oQuadraticBezierTangent(const oCVec3& a_v3Q0, const oCVec3& a_v3Q1, const oCVec3& a_v3Q2, float a_fT);
