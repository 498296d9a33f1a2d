#pragma once

#include "Kernel/Math/oCControlPointCurve.h"

#include <cmath>
#include <cstdint>

// A baked curve read for many evaluations in a row (a pass over every
// particle of a tank): the curve's fields are copied once, and Evaluate is
// inline, so a loop over it keeps them in registers and needs no call.
// Evaluate gives exactly oCControlPointCurve::Evaluate's value (that routine
// is this one). The sampler points into the curve's sample table: it is
// valid only while the curve is neither changed nor destroyed.
struct oSControlPointCurveSampler
{
    explicit oSControlPointCurveSampler(const oCControlPointCurve& a_rCurve)
        : m_uKeys(a_rCurve.m_vKeys.Count()), m_uSamples(a_rCurve.m_vSamples.Count()),
          m_pv2Samples(a_rCurve.m_vSamples.Data()), m_fLo(a_rCurve.m_fLo), m_fHi(a_rCurve.m_fHi),
          m_fStep(a_rCurve.m_fStep), m_dLastSegment(double(m_uSamples) - 2.0)
    {
        if (m_uKeys != 0)
        {
            m_v2First = Finite(a_rCurve.m_vKeys[0].GetPosition());
            m_v2Last = Finite(a_rCurve.m_vKeys[m_uKeys - 1].GetPosition());
        }
    }

    // The (x, y) of the curve at x: (0, 0) without keys, the first key at or
    // below lo or for x not a number (or for a single key, or a table of fewer
    // than two samples), the last key at or above hi, else a blend of the two
    // samples around x, held to the values of the samples beside them when x
    // lies outside the two.
    // The answer is always finite: an end key's coordinate that is not reads
    // as 0, and a blend that is not (samples of a file's keys far past what a
    // float holds) gives the first key.
    oCVec2 Evaluate(float a_fX) const
    {
        if (m_uKeys == 0)
            return {0.0f, 0.0f};
        if (!(a_fX > m_fLo) || m_uKeys == 1)
            return m_v2First;
        if (a_fX >= m_fHi)
            return m_v2Last;
        if (m_uSamples < 2)
            return m_v2First;
        // The upper sample is ceil((x - lo) / step), kept in [1, samples - 1]
        // even for a step that changed since the last bake (none, negative,
        // or not a number gives 1). The ceiling is taken by truncation: the
        // quotient is then at most samples - 2, which an integer holds.
        const float fAt = (a_fX - m_fLo) / m_fStep;
        uint32_t d = 1u;
        if (double(fAt) > m_dLastSegment)
            d = m_uSamples - 1;
        else if (fAt > 0.0f)
        {
            const uint32_t uDown = uint32_t(fAt);
            d = uDown + (float(uDown) < fAt ? 1u : 0u);
        }
        const oCVec2& s0 = m_pv2Samples[d - 1];
        const oCVec2& s1 = m_pv2Samples[d];
        // Keys a file placed out of order or outside the range can bake
        // samples of one x: their blend is the later sample, not 0 / 0.
        const float fSpan = s1.m_fX - s0.m_fX;
        const float t = fSpan > 0.0f ? (a_fX - s0.m_fX) / fSpan : 1.0f;
        oCVec2 v2{s0.m_fX * (1.0f - t) + s1.m_fX * t, s0.m_fY * (1.0f - t) + s1.m_fY * t};
        if (t < 0.0f || t > 1.0f)
        {
            // x lies outside its two samples (rounded sample positions, a
            // step changed since the bake): the line drawn on from them is
            // held to the values of these two and the next one on x's side.
            const oCVec2& sFar = t > 1.0f ? m_pv2Samples[d + 1 < m_uSamples ? d + 1 : d]
                                          : m_pv2Samples[d >= 2 ? d - 2 : d - 1];
            v2.m_fX = Held(v2.m_fX, s0.m_fX, s1.m_fX, sFar.m_fX);
            v2.m_fY = Held(v2.m_fY, s0.m_fY, s1.m_fY, sFar.m_fY);
        }
        if (!std::isfinite(v2.m_fX) || !std::isfinite(v2.m_fY))
            return m_v2First;
        return v2;
    }

    // a_f held to the range of the three values.
    static float Held(float a_f, float a_fA, float a_fB, float a_fC)
    {
        const float fLow = std::fmin(a_fA, std::fmin(a_fB, a_fC));
        const float fHigh = std::fmax(a_fA, std::fmax(a_fB, a_fC));
        return a_f < fLow ? fLow : (a_f > fHigh ? fHigh : a_f);
    }

    // A key's (x, y) with a coordinate that is not finite read as 0.
    static oCVec2 Finite(const oCVec2& a_v2)
    {
        return {std::isfinite(a_v2.m_fX) ? a_v2.m_fX : 0.0f, std::isfinite(a_v2.m_fY) ? a_v2.m_fY : 0.0f};
    }

    uint32_t m_uKeys;
    uint32_t m_uSamples;
    const oCVec2* m_pv2Samples;
    float m_fLo;
    float m_fHi;
    float m_fStep;
    // The last lower sample index, samples - 2 (negative for fewer than two).
    double m_dLastSegment;
    oCVec2 m_v2First{0.0f, 0.0f};
    oCVec2 m_v2Last{0.0f, 0.0f};
};
