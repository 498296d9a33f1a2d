/*
 * Builds wire forms of boxes, cylinders, capsules, cones, circles, arcs, triangles and polygons
 * out of the three operations a concrete drawer must supply: a line, a strip and a sphere. The
 * boxes compute eight corners and share one edge routine; the round shapes derive two
 * perpendicular axes from their direction. Shapes call each other virtually, so a drawer that
 * overrides DrawCircleAbout or DrawPlacedCylinder also changes the shapes composed from them. No
 * state is kept between calls.
 */
#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSVertex.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr uint32_t kuDebugCircleSegments = 24;

// The twelve edges of eight corners (bit 0 X, bit 1 Y, bit 2 Z of the max).
void oDrawDebugCorners(oIDebugDrawer& a_rDrawer, const oCVec3 (&a_rav3Corners)[8], const oCColor& a_cColor,
                       float a_fWidth)
{
    // An edge joins two corners whose numbers differ in one bit. Starting only from the corner
    // with that bit clear draws it once: 8 corners times 3 bits, halved, is 12. Corner 5 (binary
    // 101) has only bit 1 clear and draws the single edge 5-7.
    for (uint32_t i = 0; i < 8; ++i)
        for (uint32_t uBit = 1; uBit < 8; uBit <<= 1)
            if (!(i & uBit))
                a_rDrawer.DrawLine(a_rav3Corners[i], a_rav3Corners[i | uBit], a_cColor, a_fWidth);
}

// Two unit axes perpendicular to the normal (and to each other).
void oDebugPerpendiculars(const oCVec3& a_v3Normal, oCVec3& a_rv3A, oCVec3& a_rv3B)
{
    oCVec3 v3N = a_v3Normal;
    const float fLength = v3N.Length();
    // A normal too short to divide by is replaced by +Y, so a zero normal still gives finite axes.
    v3N = fLength > 1e-7f ? v3N * (1.0f / fLength) : oCVec3(0, 1, 0);
    // The helper axis must not be nearly parallel to the normal, or the cross product would have
    // almost no length to divide by. Normal (1, 0, 0) takes Y, normal (0, 1, 0) takes X.
    const oCVec3 v3Other = std::fabs(v3N.m_fX) < 0.9f ? oCVec3(1, 0, 0) : oCVec3(0, 1, 0);
    a_rv3A = oCVec3::Cross(v3N, v3Other);
    a_rv3A = a_rv3A * (1.0f / a_rv3A.Length());
    // Needs no normalising: the cross product of two perpendicular unit vectors has length 1.
    a_rv3B = oCVec3::Cross(v3N, a_rv3A);
}
} // namespace

void oIDebugDrawer::DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth)
{
    oCVec3 av3Corners[8];
    // The bit order must match what oDrawDebugCorners expects; corner 5 is max X, min Y, max Z.
    for (uint32_t i = 0; i < 8; ++i)
        av3Corners[i] = oCVec3((i & 1) ? a_rBox.m_v3Max.m_fX : a_rBox.m_v3Min.m_fX,
                               (i & 2) ? a_rBox.m_v3Max.m_fY : a_rBox.m_v3Min.m_fY,
                               (i & 4) ? a_rBox.m_v3Max.m_fZ : a_rBox.m_v3Min.m_fZ);
    oDrawDebugCorners(*this, av3Corners, a_cColor, a_fWidth);
}

void oIDebugDrawer::DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame,
                                  const oCColor& a_cColor)
{
    oCVec3 av3Corners[8];
    // Each corner is transformed by itself, so the edges follow a rotated frame instead of staying
    // aligned to the world axes.
    for (uint32_t i = 0; i < 8; ++i)
        av3Corners[i] = a_m4Frame.TransformPoint(oCVec3((i & 1) ? a_v3Max.m_fX : a_v3Min.m_fX,
                                                        (i & 2) ? a_v3Max.m_fY : a_v3Min.m_fY,
                                                        (i & 4) ? a_v3Max.m_fZ : a_v3Min.m_fZ));
    oDrawDebugCorners(*this, av3Corners, a_cColor, 1.0f);
}

void oIDebugDrawer::DrawPlacedSphere(const oCMatrix4& a_m4Frame, float a_fRadius, const oCColor& a_cColor)
{
    // Only the translation is taken, so a scale in the matrix does not change the radius.
    DrawSphere(a_m4Frame.GetTranslation(), a_fRadius, a_cColor);
}

void oIDebugDrawer::DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHalfHeight,
                                       const oCColor& a_cColor)
{
    // The axis is used at the length its row has: with length 2 and half height 3 the end circles
    // lie 6 from the centre, while the radius stays unscaled.
    const oCVec3 v3Centre = a_m4Frame.GetTranslation(), v3Axis = a_m4Frame.GetRow(1);
    const oCVec3 v3Top = v3Centre + v3Axis * a_fHalfHeight, v3Bottom = v3Centre - v3Axis * a_fHalfHeight;
    DrawCircleAbout(v3Top, a_fRadius, v3Axis, a_cColor);
    DrawCircleAbout(v3Bottom, a_fRadius, v3Axis, a_cColor);
    oCVec3 v3A, v3B;
    oDebugPerpendiculars(v3Axis, v3A, v3B);
    // The axes come from the same helper and normal as in DrawCircleAbout, so the side lines meet
    // its circles at points 0, 6, 12 and 18 of 24.
    for (const oCVec3& v3Side : {v3A, v3B, v3A * -1.0f, v3B * -1.0f})
        DrawLine(v3Top + v3Side * a_fRadius, v3Bottom + v3Side * a_fRadius, a_cColor, 1.0f);
}

void oIDebugDrawer::DrawPlacedCapsule(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHeight,
                                      const oCColor& a_cColor)
{
    DrawPlacedCylinder(a_m4Frame, a_fRadius, a_fHeight * 0.5f, a_cColor);
    const oCVec3 v3Centre = a_m4Frame.GetTranslation(), v3Axis = a_m4Frame.GetRow(1);
    // Whole spheres serve as the caps, centred on the cylinder's ends. Along a unit axis, height 4
    // and radius 1 put the centres at +-2 and the tips at +-3.
    DrawSphere(v3Centre + v3Axis * (a_fHeight * 0.5f), a_fRadius, a_cColor);
    DrawSphere(v3Centre - v3Axis * (a_fHeight * 0.5f), a_fRadius, a_cColor);
}

void oIDebugDrawer::DrawConeShape(const oCCone& a_rCone, const oCColor& a_cColor)
{
    // The base lies exactly m_fHeight from the apex only if m_v3At has unit length.
    const oCVec3 v3Base = a_rCone.m_v3Apex + a_rCone.m_v3At * a_rCone.m_fHeight;
    const float fRadius = a_rCone.GetBaseRadius();
    DrawCircleAbout(v3Base, fRadius, a_rCone.m_v3At, a_cColor);
    oCVec3 v3A, v3B;
    oDebugPerpendiculars(a_rCone.m_v3At, v3A, v3B);
    for (const oCVec3& v3Side : {v3A, v3B, v3A * -1.0f, v3B * -1.0f})
        DrawLine(a_rCone.m_v3Apex, v3Base + v3Side * fRadius, a_cColor, 1.0f);
}

void oIDebugDrawer::DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                               const oCColor& a_cColor)
{
    oCVec3 v3A, v3B;
    oDebugPerpendiculars(a_v3Normal, v3A, v3B);
    // One point more than there are segments, because a strip does not close itself.
    oCVec3 av3Points[kuDebugCircleSegments + 1];
    for (uint32_t i = 0; i <= kuDebugCircleSegments; ++i)
    {
        // The modulo takes i = 24 back to angle 0, so the last point equals the first exactly,
        // without a rounding gap. i = 6 gives a quarter turn.
        const float fAngle = 6.28318531f * float(i % kuDebugCircleSegments) / float(kuDebugCircleSegments);
        av3Points[i] = a_v3Centre + (v3A * std::cos(fAngle) + v3B * std::sin(fAngle)) * a_fRadius;
    }
    DrawLineStrip(av3Points, kuDebugCircleSegments + 1, a_cColor, 1.0f);
}

void oIDebugDrawer::DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float, const oCColor& a_cColor,
                                    float a_fWidth)
{
    DrawLine(a_v3From, a_v3To, a_cColor, a_fWidth);
}

void oIDebugDrawer::DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float a_fWidth)
{
    // Adding to i rather than subtracting from the count avoids unsigned wrap for counts below 3.
    // A count of 7 draws the triangles at 0 and 3 and skips vertex 6.
    for (uint32_t i = 0; i + 3 <= a_uCount; i += 3)
    {
        const oCColor& rColor = a_pVertices[i].m_cColor;
        for (uint32_t j = 0; j < 3; ++j)
            DrawLine(a_pVertices[i + j].m_v3Position, a_pVertices[i + (j + 1) % 3].m_v3Position, rColor, a_fWidth);
    }
}

void oIDebugDrawer::DrawConvexPolygon(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor,
                                      float a_fWidth, bool)
{
    // Also keeps a_uCount - 1 below from wrapping at zero. Two points pass and give the same line
    // there and back.
    if (a_uCount < 2)
        return;
    DrawLineStrip(a_pv3Points, a_uCount, a_cColor, a_fWidth);
    DrawLine(a_pv3Points[a_uCount - 1], a_pv3Points[0], a_cColor, a_fWidth);
}

void oIDebugDrawer::DrawLabel(const char*, const oCVec3&, float, const oCColor&) {}

void oIDebugDrawer::DrawNamedIcon(const char*, const oCVec3&, const oCColor&) {}

std::int32_t oIDebugDrawer::DrawArcShape(const oSDebugArc& a_rArc, const oCColor& a_cColor)
{
    const oSDebugArc& r = a_rArc;
    const float afValues[] = {r.m_fRadius,          r.m_fStartAngle,         r.m_fEndAngle,
                              r.m_v3Centre.m_fX,     r.m_v3Centre.m_fY,       r.m_v3Centre.m_fZ,
                              r.m_v3FirstAxis.m_fX,  r.m_v3FirstAxis.m_fY,    r.m_v3FirstAxis.m_fZ,
                              r.m_v3SecondAxis.m_fX, r.m_v3SecondAxis.m_fY,   r.m_v3SecondAxis.m_fZ};
    // One NaN or infinity would spread into the strip's points, so the inputs are tested before
    // anything is drawn.
    for (const float f : afValues)
        if (!std::isfinite(f))
            return 0;
    if (!(r.m_fRadius > 0.0f))
        return 0;
    // Copies, because Normalize works in place and the arc is const.
    oCVec3 v3First = r.m_v3FirstAxis, v3Second = r.m_v3SecondAxis;
    (void)v3First.Normalize();
    (void)v3Second.Normalize();
    constexpr uint32_t uSegments = 32;
    oCVec3 av3Points[uSegments + 1];
    for (uint32_t i = 0; i <= uSegments; ++i)
    {
        const float f = float(i) / float(uSegments);
        // The blend reaches both end angles exactly, and a start above the end simply runs
        // backwards. From 0 to pi, i = 16 gives t = pi/2, the point one radius along the first
        // axis; angle 0 lies on the second.
        const float t = (1.0f - f) * r.m_fStartAngle + f * r.m_fEndAngle;
        av3Points[i] = r.m_v3Centre + v3First * (r.m_fRadius * std::sin(t)) + v3Second * (r.m_fRadius * std::cos(t));
    }
    DrawLineStrip(av3Points, uSegments + 1, a_cColor, 1.0f);
    return 0;
}
