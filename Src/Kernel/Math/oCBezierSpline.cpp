#include "Kernel/Math/oCBezierSpline.h"

#include "Kernel/Math/oScalar.h"

#include "Kernel/Math/oCVec3.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <cfloat>
#include <cmath>

namespace
{
inline oCVec3 Normalized(const oCVec3& a_v3)
{
    return a_v3 * (1.0f / a_v3.Length());
}

bool IsFlat(const oCVec3 a_av3[4])
{
    const oCVec3 e1 = a_av3[1] - a_av3[0];
    const oCVec3 e3 = a_av3[3] - a_av3[2];
    if (e1.SquaredLength() < oDegenerateSquaredLength || e3.SquaredLength() < oDegenerateSquaredLength)
        return true;
    const oCVec3 u1 = Normalized(e1), u3 = Normalized(e3);
    const oCVec3 em = a_av3[2] - a_av3[1];
    if (em.SquaredLength() >= oDegenerateSquaredLength)
    {
        const oCVec3 um = Normalized(em);
        return 2.0f - (oCVec3::Dot(u1, um) + oCVec3::Dot(um, u3)) < 0.01f;
    }
    return 1.0f - oCVec3::Dot(u1, u3) < 0.01f;
}

void Subdivide(oCBezierSpline& a_rSpline, const oCVec3 a_av3[4], uint32_t a_uDepth)
{
    const float c = (a_av3[0] - a_av3[3]).SquaredLength();
    const float m = a_rSpline.m_fMaxSegmentSquared;
    const bool bSplit = (m > 0.0f && m < c) || (c >= 0.01f && !IsFlat(a_av3));
    if (bSplit && a_uDepth < oCBezierSpline::MaxAdaptiveDepth)
    {
        const oCVec3 p01 = (a_av3[0] + a_av3[1]) * 0.5f, p12 = (a_av3[1] + a_av3[2]) * 0.5f,
                     p23 = (a_av3[2] + a_av3[3]) * 0.5f;
        const oCVec3 p012 = (p01 + p12) * 0.5f, p123 = (p12 + p23) * 0.5f;
        const oCVec3 pMid = (p012 + p123) * 0.5f;
        const oCVec3 av3Left[4] = {a_av3[0], p01, p012, pMid};
        const oCVec3 av3Right[4] = {pMid, p123, p23, a_av3[3]};
        Subdivide(a_rSpline, av3Left, a_uDepth + 1);
        Subdivide(a_rSpline, av3Right, a_uDepth + 1);
        return;
    }
    a_rSpline.m_vBaked.Add(a_av3[0]);
    const oCVec3 d = a_av3[1] - a_av3[0];
    a_rSpline.m_vTangents.Add(d.SquaredLength() > oDegenerateSquaredLength ? Normalized(d) : d);
}
} // namespace

oCVec3 oBezierPoint(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3,
                    float a_fT)
{
    const float t = oClamp01(a_fT), s = 1.0f - t;
    return a_v3P0 * (s * s * s) + a_v3P1 * (3.0f * s * s * t) + a_v3P2 * (3.0f * s * t * t) + a_v3P3 * (t * t * t);
}

oCVec3 oBezierTangent(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3,
                      float a_fT)
{
    const float t = oClamp01(a_fT), s = 1.0f - t;
    return (a_v3P1 - a_v3P0) * (3.0f * s * s) + (a_v3P2 - a_v3P1) * (6.0f * s * t) + (a_v3P3 - a_v3P2) * (3.0f * t * t);
}

oCVec3 oQuadraticBezierTangent(const oCVec3& a_v3Q0, const oCVec3& a_v3Q1, const oCVec3& a_v3Q2, float a_fT)
{
    return (a_v3Q1 - a_v3Q0) * (2.0f * (1.0f - a_fT)) + (a_v3Q2 - a_v3Q1) * (2.0f * a_fT);
}

oCVec3 oCBezierSpline::Evaluate(float a_fT) const
{
    return oBezierPoint(m_av3Points[0], m_av3Points[1], m_av3Points[2], m_av3Points[3], a_fT);
}

oCVec3 oCBezierSpline::EvaluatePower(float a_fT) const
{
    const float t = oClamp01(a_fT);
    const oCVec3& p0 = m_av3Points[0];
    const oCVec3& p1 = m_av3Points[1];
    const oCVec3& p2 = m_av3Points[2];
    const oCVec3& p3 = m_av3Points[3];
    return p0 + (p1 - p0) * (3.0f * t) + ((p0 + p2) * 3.0f - p1 * 6.0f) * (t * t) +
           (p3 + (p1 - p2) * 3.0f - p0) * (t * t * t);
}

oCVec3 oCBezierSpline::Tangent(float a_fT) const
{
    return oBezierTangent(m_av3Points[0], m_av3Points[1], m_av3Points[2], m_av3Points[3], a_fT);
}

oCVec3 oCBezierSpline::Direction(float a_fT) const
{
    const oCVec3 d = Tangent(a_fT);
    return d.SquaredLength() > oDegenerateSquaredLength ? Normalized(d) : oCVec3(0.0f, 0.0f, 0.0f);
}

float oCBezierSpline::ClosestParameter(const oCVec3& a_v3P, float a_fT0, float a_fT1) const
{
    const uint32_t n = m_uSampleCount;
    if (n < 2)
        return 0.0f;
    float fBest = 0.0f;
    auto Search = [&](float a_fLo, float a_fHi) {
        float fBestDist = FLT_MAX;
        for (uint32_t i = 1; i < n; ++i)
        {
            const float t = oClamp01(a_fLo + float(i) * (a_fHi - a_fLo) / float(n));
            const float fDist = (Evaluate(t) - a_v3P).SquaredLength();
            if (fDist < fBestDist)
            {
                fBestDist = fDist;
                fBest = t;
            }
        }
    };
    Search(oClamp01(a_fT0), oClamp01(a_fT1));
    float fDelta = 0.1f;
    for (int k = 0; k < 4; ++k)
    {
        const float c = fBest;
        Search(oClamp01(c - fDelta), oClamp01(c + fDelta));
        fDelta /= 9.0f;
    }
    return fBest;
}

float oCBezierSpline::ChordParameter(const oCVec3& a_v3P, const oCVec3& a_v3Offset) const
{
    const oCVec3 c = m_av3Points[3] - m_av3Points[0];
    const float fLengthSq = c.SquaredLength();
    if (!(fLengthSq > 0.0f))
        return 0.0f;
    const float f = oCVec3::Dot(a_v3P - a_v3Offset - m_av3Points[0], c) / fLengthSq;
    return f <= 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void oCBezierSpline::SetControlPoint(uint32_t a_uIndex, const oCVec3& a_v3Point)
{
    if (a_uIndex > 3)
        return;
    if (!(m_av3Points[a_uIndex] == a_v3Point))
        m_bBaked = false;
    m_av3Points[a_uIndex] = a_v3Point;
}

void oCBezierSpline::BakeUniform()
{
    m_vBaked.Clear();
    m_vTangents.Clear();
    m_vLengths.Clear();
    for (uint32_t i = 1; i <= m_uSampleCount; ++i)
        m_vBaked.Add(Evaluate(float(i) / float(m_uSampleCount)));
    m_bBaked = true;
}

void oCBezierSpline::BakeAdaptive()
{
    m_vBaked.Clear();
    m_vTangents.Clear();
    m_vLengths.Clear();
    Subdivide(*this, m_av3Points, 0);
    m_vBaked.Add(m_av3Points[3]);
    const oCVec3 d = m_av3Points[3] - m_av3Points[2];
    m_vTangents.Add(d.SquaredLength() >= 1e-7f ? Normalized(d) : oCVec3(1.0f, 0.0f, 0.0f));
    float fLength = 0.0f;
    for (uint32_t i = 0; i < m_vBaked.Count(); ++i)
    {
        if (i > 0)
            fLength += (m_vBaked[i] - m_vBaked[i - 1]).Length();
        m_vLengths.Add(fLength);
    }
    m_bBaked = true;
}

float oCBezierSpline::GetLength() const
{
    float fLength = 0.0f;
    for (uint32_t i = 1; i < m_vBaked.Count(); ++i)
        fLength += (m_vBaked[i] - m_vBaked[i - 1]).Length();
    return fLength;
}

void oCBezierSpline::DebugDraw(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Offset) const
{
    if (!m_bBaked)
        return;
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f), cGreen(0.0f, 1.0f, 0.0f, 1.0f);
    const float fN = float(m_uSampleCount ? m_uSampleCount : 1);
    for (uint32_t i = 1; i < m_vBaked.Count(); ++i)
    {
        const oCVec3 v3Point = m_vBaked[i] + a_v3Offset;
        a_rDrawer.DrawLine(m_vBaked[i - 1] + a_v3Offset, v3Point, cWhite, 0.3f);
        a_rDrawer.DrawLine(v3Point, v3Point + Direction(float(i) / fN), cGreen, 0.3f);
    }
}

void oCBezierSpline::DebugDrawControlPoint(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Offset, uint32_t a_uIndex) const
{
    if (a_uIndex < 4)
        a_rDrawer.DrawSphere(m_av3Points[a_uIndex] + a_v3Offset, 0.75f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void oCBezierSpline::DebugDrawControlPoints(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Offset) const
{
    for (uint32_t i = 0; i < 4; ++i)
        DebugDrawControlPoint(a_rDrawer, a_v3Offset, i);
}
