/*
 * Builds an arc sector and a flat arrow from straight lines sent to the drawer. oDrawDebugArrow
 * gets its points from oFlatArrowPoints, which can also be called alone to get the outline without
 * drawing.
 */
#include "Kernel/Diagnostics/oDebugShapes.h"

#include "Kernel/Math/oCVec3.h"

#include <cmath>

void oDrawDebugArc(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Centre, const oCVec3& a_v3Direction,
                   const oCColor& a_cColor, float a_fRadius, float a_fAngle)
{
    float fZ = a_v3Direction.m_fZ;
    // Rounding can push the Z of a unit vector just past 1, where acos gives NaN.
    fZ = fZ < -1.0f ? -1.0f : (fZ > 1.0f ? 1.0f : fZ);
    // The heading runs from +Z towards +X; acos covers 0 to pi, so the sign of X picks the side.
    // The direction should be a horizontal unit vector, as its Y is not read. (1, 0, 0) gives
    // pi/2, and an a_fAngle of pi/2 then sweeps from pi/4 to 3pi/4 in steps of pi/32.
    float h = std::acos(fZ);
    if (a_v3Direction.m_fX < 0.0f)
        h = -h;
    float a = h - a_fAngle * 0.5f;
    auto PointAt = [&](float a_fA) {
        return oCVec3(a_v3Centre.m_fX + std::sin(a_fA) * a_fRadius, a_v3Centre.m_fY,
                      a_v3Centre.m_fZ + std::cos(a_fA) * a_fRadius);
    };
    oCVec3 v3Prev = PointAt(a);
    a_rDrawer.DrawLine(a_v3Centre, v3Prev, a_cColor, oDEBUG_SHAPE_LINE_WIDTH);
    for (int i = 0; i < 16; ++i)
    {
        a += a_fAngle / 16.0f;
        const oCVec3 v3Next = PointAt(a);
        a_rDrawer.DrawLine(v3Prev, v3Next, a_cColor, oDEBUG_SHAPE_LINE_WIDTH);
        v3Prev = v3Next;
    }
    a_rDrawer.DrawLine(v3Prev, a_v3Centre, a_cColor, oDEBUG_SHAPE_LINE_WIDTH);
}

void oFlatArrowPoints(const oCVec3& a_v3Start, const oCVec3& a_v3End, const oCVec3& a_v3Normal, float a_fShaftWidth,
                      float a_fHeadWidth, float a_fHeadLength, oCVec3 (&a_rav3Points)[8])
{
    oCVec3 d = a_v3End - a_v3Start;
    float L = 0.0f;
    if (d.SquaredLength() > oDegenerateSquaredLength)
    {
        L = d.Length();
        d = d * (1.0f / L);
    }
    else
    {
        d = oCVec3(0.0f, 0.0f, 1.0f);
    }
    oCVec3 s = oCVec3::Cross(a_v3Normal, d);
    if (s.SquaredLength() > oDegenerateSquaredLength)
        s = s * (1.0f / s.Length());
    else
        s = oCVec3(1.0f, 0.0f, 0.0f);
    // For a 10-unit arrow with head length 3, P lies 7 units from the start; a head longer than
    // the arrow puts P behind the start.
    const oCVec3 P = a_v3Start + d * (L - a_fHeadLength);
    const float w = a_fShaftWidth * 0.5f;
    const float h = a_fHeadWidth * 0.5f;
    // The first point is repeated to close the outline: eight points make seven segments.
    const oCVec3 av3Points[8] = {a_v3Start + s * w, P + s * w, P + s * h, a_v3End,
                                 P - s * h,         P - s * w, a_v3Start - s * w, a_v3Start + s * w};
    for (int i = 0; i < 8; ++i)
        a_rav3Points[i] = av3Points[i];
}

void oDrawDebugArrow(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                     const oCVec3& a_v3Normal, const oCColor& a_cColor, float a_fShaftWidth, float a_fHeadWidth,
                     float a_fHeadLength)
{
    oCVec3 av3Points[8];
    oFlatArrowPoints(a_v3Start, a_v3End, a_v3Normal, a_fShaftWidth, a_fHeadWidth, a_fHeadLength, av3Points);
    a_rDrawer.DrawLineStrip(av3Points, 8, a_cColor, oDEBUG_SHAPE_LINE_WIDTH);
}
