#pragma once

#include "Kernel/Math/oCVec2.h"

// The point at t in [0, 1] of the Catmull-Rom segment between P1 and P2 of
// the four points P0..P3: c0 + c1 t + c2 t^2 + c3 t^3 with c0 = P1,
// c1 = (P2 - P0) / 2, c2 = P0 - 2.5 P1 + 2 P2 - 0.5 P3 and
// c3 = -0.5 P0 + 1.5 P1 - 1.5 P2 + 0.5 P3.
inline oCVec2 oCatmullRomSegment(const oCVec2& a_v2P0, const oCVec2& a_v2P1, const oCVec2& a_v2P2, const oCVec2& a_v2P3,
                                 float a_fT)
{
    const auto fnAxis = [a_fT](float p0, float p1, float p2, float p3)
    {
        const float c1 = (p2 - p0) * 0.5f;
        const float c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
        const float c3 = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
        return p1 + (c1 + (c2 + c3 * a_fT) * a_fT) * a_fT;
    };
    return oCVec2(fnAxis(a_v2P0.m_fX, a_v2P1.m_fX, a_v2P2.m_fX, a_v2P3.m_fX),
                  fnAxis(a_v2P0.m_fY, a_v2P1.m_fY, a_v2P2.m_fY, a_v2P3.m_fY));
}
