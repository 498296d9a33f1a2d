/*
 * Breaks composite shapes down into a few primitives: wide lines, circles given by two axes,
 * quads, triangles, boxes and meshes. The calls that take a state work out points and pass them
 * on, mostly through DrawPolyline, which joins consecutive points, or DrawLines, which takes them
 * in pairs. The calls that take a colour build a state from oSImDrawState::Default and end in the
 * same routines. Points, meshes and states are mostly locals handed down by address, so a
 * primitive has to finish with them before it returns. Arrow heads and billboards are sized from
 * the camera members, which must hold the current view by then.
 */
#include "Engine/Render/Gl/oCImRenderer.h"

#include "Kernel/Diagnostics/oDebugShapes.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCCylinder.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCTruncatedCone.h"
#include "Kernel/Math/oSFrustum.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cmath>

namespace oImRendererShapes
{
constexpr oCVec3 kv3X(1.0f, 0.0f, 0.0f);
constexpr oCVec3 kv3Y(0.0f, 1.0f, 0.0f);
constexpr oCVec3 kv3Z(0.0f, 0.0f, 1.0f);
// Not a unit vector. It serves only as a second operand for cross products, whose direction
// matters and whose length is normalised or compared later.
constexpr oCVec3 kv3K(1.0f, 1.0f, 1.0f);
// The second try when a direction is parallel to K.
constexpr oCVec3 kv3Fallback(-1.0f, -0.75f, 0.33f);
constexpr float kfTiny = oDegenerateSquaredLength;

// The vector must have a length: zero gives 0 times infinity, which is NaN in every component.
// DrawArrow and DrawFlatArrowHead test for this before they call.
oCVec3 Normalized(const oCVec3& a_v3)
{
    return a_v3 * (1.0f / a_v3.Length());
}

// Two axes of the plane whose normal is a_v3Normal: n x K, then that x n.
// A normal (nearly) along K gives no first axis; it then comes from the
// fallback direction, so the back end never normalises a zero axis.
void CircleAxes(const oCVec3& a_v3Normal, oCVec3& a_rv3Axis1, oCVec3& a_rv3Axis2)
{
    // For the normal (0, 0, 1) this gives (-1, 1, 0), and the second axis becomes (1, 1, 0). The
    // axes are perpendicular to each other and to the normal but not of unit length.
    a_rv3Axis1 = oCVec3::Cross(a_v3Normal, kv3K);
    // The limit is scaled by the normal's own squared length, so the test depends on the angle to
    // K and not on how long the normal is. Callers may therefore pass a normal that is not a unit
    // vector.
    if (a_rv3Axis1.SquaredLength() <= kfTiny * a_v3Normal.SquaredLength())
        a_rv3Axis1 = oCVec3::Cross(a_v3Normal, kv3Fallback);
    a_rv3Axis2 = oCVec3::Cross(a_rv3Axis1, a_v3Normal);
}

// Equal bounds pass, so a flat box or a single point is still drawn. A box inverted on one axis
// fails, and so does one with a NaN bound, because comparisons with NaN are false.
bool IsValidBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    return a_v3Min.m_fX <= a_v3Max.m_fX && a_v3Min.m_fY <= a_v3Max.m_fY && a_v3Min.m_fZ <= a_v3Max.m_fZ;
}

// Base centre, base radius and two unit axes across the direction: the
// reference axis is X when the direction is parallel to Y (within the
// precision of its length), else Y.
struct oSConeFrame
{
    oCVec3 m_v3BaseCentre;
    float m_fBaseRadius;
    oCVec3 m_v3U;
    oCVec3 m_v3V;
};

oSConeFrame ConeFrame(const oCCone& a_rCone)
{
    oSConeFrame oFrame;
    // The height is measured in lengths of At, so At has to be a unit vector for the base to lie
    // m_fHeight from the apex.
    oFrame.m_v3BaseCentre = a_rCone.m_v3Apex + a_rCone.m_v3At * a_rCone.m_fHeight;
    // The half angle is in radians, between the axis and the side. A height of 2 with a half angle
    // of pi/4 gives a base radius of 2.
    oFrame.m_fBaseRadius = a_rCone.m_fHeight * std::tan(a_rCone.m_fHalfAngle);
    const float fLength = a_rCone.m_v3At.Length();
    int iExponent = 0;
    // The tolerance is 2^-14 of the power of two at or below the length. A length of 1 is 0.5 x
    // 2^1, which gives 2^-14; a length of 3 is 0.75 x 2^2, which gives 2^-13. The fmax keeps short
    // vectors at the tolerance of length 1.
    std::frexp(std::fmax(fLength, 1.0f), &iExponent); // max = m 2^e with m in [0.5, 1)
    const float fTolerance = std::ldexp(1.0f, iExponent - 1 - 14);
    // The length equals |y| only when x and z vanish. For a unit direction the test accepts a tilt
    // of roughly 0.6 degrees from Y, where a cross product with Y would be too short to normalise
    // well.
    const bool bAlongY = std::fabs(fLength - std::fabs(a_rCone.m_v3At.m_fY)) < fTolerance;
    const oCVec3 v3Reference = bAlongY ? kv3X : kv3Y;
    oFrame.m_v3U = Normalized(oCVec3::Cross(a_rCone.m_v3At, v3Reference));
    // Not normalised: V is perpendicular to U but takes the length of At, so it is a unit axis
    // only when At is one. With a longer At the four side lines of a cone would no longer match
    // its round base.
    oFrame.m_v3V = oCVec3::Cross(a_rCone.m_v3At, oFrame.m_v3U);
    return oFrame;
}

// The list borrows the array and copies no points, so the array must live until the draw call that
// takes the list has returned.
oSImPointList PointList(const oCVec3* a_pv3Points, uint32_t a_uCount)
{
    oSImPointList oList;
    oList.m_uCount = a_uCount;
    oList.m_pv3Points = a_pv3Points;
    return oList;
}
} // namespace oImRendererShapes

oCImRenderer::~oCImRenderer() = default;

void oCImRenderer::DrawSphere(const oCVec3* a_pv3Position, float a_fRadius, const oSImDrawState* a_pState)
{
    // Relies on a default-constructed oCMatrix4 being the identity, so that setting the
    // translation gives a pure move with no rotation or scale.
    oCMatrix4 m4;
    m4.SetTranslation(*a_pv3Position);
    DrawSphereMatrix(&m4, a_fRadius, a_pState);
}

void oCImRenderer::DrawMesh(const oSTriangleMesh* a_pMesh, const oSImDrawState* a_pState)
{
    const oCMatrix4 m4Identity;
    DrawMeshMatrix(a_pMesh, &m4Identity, a_pState);
}

void oCImRenderer::DrawGeometry(oCGeometry* a_pGeometry, const oSImDrawState* a_pState)
{
    const oCMatrix4 m4Identity;
    DrawGeometryMatrix(a_pGeometry, &m4Identity, a_pState);
}

void oCImRenderer::DrawCircle(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Normal,
                              const oSImDrawState* a_pState)
{
    oCVec3 v3Axis1, v3Axis2;
    oImRendererShapes::CircleAxes(*a_pv3Normal, v3Axis1, v3Axis2);
    DrawCircleAxes(a_pv3Centre, a_fRadius, &v3Axis1, &v3Axis2, a_pState);
}

// The caller chooses the plane but not which half of the circle appears: that follows from the
// axes CircleAxes derives from the normal.
void oCImRenderer::DrawHalfCircle(const oCVec3* a_pv3Centre, float a_fRadius, const oCVec3* a_pv3Normal,
                                  const oSImDrawState* a_pState)
{
    oCVec3 v3Axis1, v3Axis2;
    oImRendererShapes::CircleAxes(*a_pv3Normal, v3Axis1, v3Axis2);
    DrawHalfCircleAxes(a_pv3Centre, a_fRadius, &v3Axis1, &v3Axis2, a_pState);
}

void oCImRenderer::DrawBillboard(oCTexture* const* a_ppTexture, const oCVec3* a_pv3Position, float a_fSize,
                                 const oCColor* a_pColor, bool a_bWorldSize)
{
    // A size of 0 stands for the default size of 1, so a caller cannot hide a billboard by passing
    // 0.
    const float fSize = a_fSize == 0.0f ? 1.0f : a_fSize;
    const oCVec3 v3ToPoint = *a_pv3Position - m_v3CameraPosition;
    // In world size the quad is a_fSize units across. Otherwise its half size grows with the
    // distance to the camera and it looks equally large everywhere: size 1 gives a half size of
    // 0.2 at distance 10 and 2 at distance 100.
    const float fHalf = a_bWorldSize ? fSize * 0.5f : fSize * 0.02f * v3ToPoint.Length();
    // The camera's view vector points backwards, from the scene towards the viewer, so a positive
    // dot product means the point is behind. The side axis below depends on the same direction: up
    // x backwards is the viewer's right.
    if (oCVec3::Dot(m_v3CameraView, v3ToPoint) > 0.0f)
        return; // behind the camera
    const oCVec3 v3Side = oImRendererShapes::Normalized(oCVec3::Cross(m_v3CameraUp, m_v3CameraView)) * fHalf;
    const oCVec3 v3Up = oImRendererShapes::Normalized(m_v3CameraUp) * fHalf;

    oSImDrawState oState;
    oState.m_ppTexture = a_ppTexture;
    oState.m_bAlphaTest = true;
    oState.m_bWireframe = false;
    oState.m_cColor = *a_pColor;
    const oCVec3& v3P = *a_pv3Position;
    // The corners start at the upper left and go round through the upper right, which puts texture
    // coordinate (0, 0) at the upper left and lets v grow downwards.
    DrawQuadUv01(v3P - v3Side + v3Up, v3P + v3Side + v3Up, v3P + v3Side - v3Up, v3P - v3Side - v3Up, &oState);
}

void oCImRenderer::DrawObjectBox(const oSImPlacedBox* a_pObject, const oSImDrawState* a_pState)
{
    DrawBoxMatrixChecked(&a_pObject->m_b3Box, &a_pObject->m_m4Placement, a_pState);
}

void oCImRenderer::DrawBoxMatrixChecked(const oCBox3* a_pBox, const oCMatrix4* a_pm4, const oSImDrawState* a_pState)
{
    // An empty box, with its minimum above its maximum, is skipped silently; the caller gets no
    // sign that nothing was drawn.
    if (oImRendererShapes::IsValidBox(a_pBox->m_v3Min, a_pBox->m_v3Max))
        DrawBoxMatrix(&a_pBox->m_v3Min, &a_pBox->m_v3Max, a_pm4, a_pState);
}

void oCImRenderer::DrawBoxChecked(const oCBox3* a_pBox, const oSImDrawState* a_pState)
{
    if (oImRendererShapes::IsValidBox(a_pBox->m_v3Min, a_pBox->m_v3Max))
        DrawBox(&a_pBox->m_v3Min, &a_pBox->m_v3Max, a_pState);
}

void oCImRenderer::DrawBoxCornersChecked(const oCBox3* a_pBox, float a_fTick, const oSImDrawState* a_pState)
{
    if (oImRendererShapes::IsValidBox(a_pBox->m_v3Min, a_pBox->m_v3Max))
        DrawBoxCorners(&a_pBox->m_v3Min, &a_pBox->m_v3Max, a_fTick, a_pState);
}

void oCImRenderer::DrawText3d(const char*, oCFont*, const oCVec3*, float, const oSImDrawState*) {}
void oCImRenderer::DrawText3dDefaultFont(const char*, oCFont* const*, const oCVec3*, float, const oSImDrawState*) {}

void oCImRenderer::DrawArrow(const oCVec3* a_pv3From, const oCVec3* a_pv3To, float a_fHeadSize,
                             const oSImDrawState* a_pState)
{
    using namespace oImRendererShapes;
    const oCVec3& v3From = *a_pv3From;
    const oCVec3& v3To = *a_pv3To;
    // Measured to the tip, not to the start. The head's size follows from it, so the head keeps
    // its apparent size on screen, and a tip closer than 0.1 to the camera drops the whole arrow.
    const float fDistance = (v3To - m_v3CameraPosition).Length();
    if (fDistance < 0.1f)
        return;
    // With a head size factor of 1 and the tip 50 units away, the head is 1 unit long. Its base
    // corners also lie this far from the shaft.
    const float fHead = fDistance * 0.02f * a_fHeadSize;

    const oCVec3 v3Shaft = v3To - v3From;
    const float fLength = v3Shaft.Length();
    // Without a length there is no direction to build the head from, and the division below would
    // produce infinities.
    if (fLength <= kfTiny)
        return;
    const oCVec3 v3Dir = v3Shaft * (1.0f / fLength);

    // Gives a direction across the shaft. A shaft exactly along K yields a zero vector here, and
    // the fallback direction then takes its place.
    oCVec3 v3Side = oCVec3::Cross(v3Dir, kv3K);
    if (v3Side.m_fX == 0.0f && v3Side.m_fY == 0.0f && v3Side.m_fZ == 0.0f)
        v3Side = oCVec3::Cross(v3Dir, kv3Fallback);
    v3Side = v3Side.SquaredLength() > kfTiny ? Normalized(v3Side) * fHead : kv3X;

    // Perpendicular to the shaft and to Side, but its length still contains the shaft's length,
    // hence the normalising further down.
    oCVec3 v3Up = oCVec3::Cross(v3Shaft, v3Side);
    // A head size factor of 0 normally leads here: Side is scaled to zero, its cross product is
    // zero too, and the arrow is drawn as a plain line. Without this exit the normalising would
    // give NaN points.
    if (v3Up.Length() <= kfTiny)
    {
        const oCVec3 av3Line[2] = {v3From, v3To};
        const oSImPointList oLine = PointList(av3Line, 2);
        DrawPolyline(&oLine, a_pState);
        return;
    }
    v3Up = Normalized(v3Up) * fHead;

    // On a shaft shorter than the head this point lies behind the start, so the head then reaches
    // back past From.
    const oCVec3 v3Base = v3To - v3Dir * fHead;
    // The shaft, the four edges of the head, then its base square with both diagonals.
    const oCVec3 av3Points[22] = {v3From,          v3To,           v3Base - v3Side, v3To,           v3Base + v3Side,
                                  v3To,            v3Base - v3Up,  v3To,            v3Base + v3Up,  v3To,
                                  v3Base - v3Side, v3Base - v3Up,  v3Base - v3Side, v3Base + v3Up,  v3Base + v3Side,
                                  v3Base - v3Up,   v3Base + v3Side, v3Base + v3Up,  v3Base - v3Side, v3Base + v3Side,
                                  v3Base - v3Up,   v3Base + v3Up};
    // One strip of 22 points makes 21 segments. It returns to the tip between the head's edges and
    // goes over some lines of the base twice, because a strip cannot jump from one place to
    // another.
    const oSImPointList oList = PointList(av3Points, 22);
    DrawPolyline(&oList, a_pState);
}

// Joins each point to the one before it, so n points give n - 1 segments, and a list of 0 or 1
// points draws nothing. The strip is not closed: a caller that wants a closed outline has to
// repeat the first point at the end.
void oCImRenderer::DrawPolyline(const oSImPointList* a_pPoints, const oSImDrawState* a_pState)
{
    for (uint32_t u = 1; u < a_pPoints->m_uCount; ++u)
        DrawLineWidth(&a_pPoints->m_pv3Points[u - 1], &a_pPoints->m_pv3Points[u], a_pState->m_fLineWidth,
                      &a_pState->m_cColor, a_pState);
}

void oCImRenderer::DrawAxes(const oCMatrix4* a_pm4, float a_fLength, float a_fHeadSize, const oSImDrawState* a_pState)
{
    // X is red, Y green and Z blue; these replace the colour in the caller's state, and the rest
    // of that state is passed on for each arrow.
    static const oCColor s_acColors[3] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    const oCVec3 v3Origin = a_pm4->GetTranslation();
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        const oSImDrawState oState(*a_pState, s_acColors[iAxis]);
        // The matrix rows are its axes. Normalising them takes out any scale: a row of (0, 3, 0)
        // with a length of 2 still puts the tip 2 units from the origin. A zero row has no
        // direction and must not be passed.
        const oCVec3 v3Tip = v3Origin + oImRendererShapes::Normalized(a_pm4->GetRow(iAxis)) * a_fLength;
        DrawArrow(&v3Origin, &v3Tip, a_fHeadSize, &oState);
    }
}

// The sphere takes its colour from the state, while the spokes take a_pColor and a fixed width of
// 1.
void oCImRenderer::DrawStar(const oCVec3* a_pv3Position, const oCColor* a_pColor, float a_fSphereRadius,
                            float a_fSpoke, const oSImDrawState* a_pState)
{
    DrawSphere(a_pv3Position, a_fSphereRadius, a_pState);
    const float x = a_fSpoke;
    // Six spokes run along the axes and twelve along the diagonals between two axes. The diagonals
    // are not shortened: with a_fSpoke = 1 they are about 1.41 long.
    const oCVec3 av3Offsets[18] = {{x, 0, 0},  {-x, 0, 0}, {0, x, 0},  {0, -x, 0},  {0, 0, x},  {0, 0, -x},
                                   {x, x, 0},  {x, -x, 0}, {-x, x, 0}, {-x, -x, 0}, {0, x, x},  {0, -x, x},
                                   {0, x, -x}, {0, -x, -x}, {x, 0, x}, {-x, 0, x},  {x, 0, -x}, {-x, 0, -x}};
    oCVec3 av3Points[36];
    for (int i = 0; i < 18; ++i)
    {
        // Every spoke is stored as a separate pair from the centre to its tip, which is the layout
        // DrawLines reads.
        av3Points[2 * i] = *a_pv3Position;
        av3Points[2 * i + 1] = *a_pv3Position + av3Offsets[i];
    }
    const oSImPointList oList = oImRendererShapes::PointList(av3Points, 36);
    DrawLines(&oList, 1.0f, a_pColor, a_pState);
}

void oCImRenderer::DrawLines(const oSImPointList* a_pPoints, float a_fWidth, const oCColor* a_pColor,
                             const oSImDrawState* a_pState)
{
    // Points are taken two at a time with no line between pairs. An odd last point is left out: 5
    // points give the segments 0-1 and 2-3. The test is written as u + 1 because m_uCount - 1
    // would wrap round to a huge number for an empty list.
    for (uint32_t u = 0; u + 1 < a_pPoints->m_uCount; u += 2)
        DrawLineWidth(&a_pPoints->m_pv3Points[u], &a_pPoints->m_pv3Points[u + 1], a_fWidth, a_pColor, a_pState);
}

// Three great circles, one in each coordinate plane, stand for the sphere.
void oCImRenderer::DrawWireSphere(const oCVec3* a_pv3Centre, float a_fRadius, const oSImDrawState* a_pState)
{
    using namespace oImRendererShapes;
    DrawCircleAxes(a_pv3Centre, a_fRadius, &kv3X, &kv3Y, a_pState);
    DrawCircleAxes(a_pv3Centre, a_fRadius, &kv3X, &kv3Z, a_pState);
    DrawCircleAxes(a_pv3Centre, a_fRadius, &kv3Y, &kv3Z, a_pState);
}

// The rim is a full circle in the XZ plane, and two half circles that both take Y as their first
// axis form the dome. DrawCapsule counts on the dome pointing towards +Y.
void oCImRenderer::DrawHemisphere(const oCVec3* a_pv3Centre, float a_fRadius, const oSImDrawState* a_pState)
{
    using namespace oImRendererShapes;
    DrawCircleAxes(a_pv3Centre, a_fRadius, &kv3X, &kv3Z, a_pState);
    DrawHalfCircleAxes(a_pv3Centre, a_fRadius, &kv3Y, &kv3Z, a_pState);
    DrawHalfCircleAxes(a_pv3Centre, a_fRadius, &kv3Y, &kv3X, a_pState);
}

void oCImRenderer::DrawCorners(const oCVec3* a_pv3Corners, const oSImDrawState* a_pState)
{
    // Walks all 12 edges of a box-like shape in one strip of 15 segments, going over 4-5, 1-2 and
    // 6-7 twice. It needs corners 0 to 3 in order round one face and corners 4 to 7 round the
    // opposite one, with corner i + 4 joined to corner i. Another corner order would draw
    // diagonals instead of edges.
    static const uint8_t s_au8Order[16] = {0, 1, 2, 3, 0, 4, 7, 6, 5, 4, 5, 1, 2, 6, 7, 3};
    oCVec3 av3Points[16];
    for (int i = 0; i < 16; ++i)
        av3Points[i] = a_pv3Corners[s_au8Order[i]];
    const oSImPointList oList = oImRendererShapes::PointList(av3Points, 16);
    DrawPolyline(&oList, a_pState);
}

void oCImRenderer::DrawFrustum(const oSFrustum* a_pFrustum, const oSImDrawState* a_pState)
{
    oCVec3 av3Corners[8];
    // The corners have to arrive in the order that the table in DrawCorners expects.
    oFrustumCorners(*a_pFrustum, av3Corners);
    DrawCorners(av3Corners, a_pState);
}

void oCImRenderer::DrawViewPyramid(const oCVec3* a_pv3Eye, const oCVec3* a_pv3Target, float a_fFovDegrees,
                                   const oSImDrawState* a_pState)
{
    using namespace oImRendererShapes;
    oCVec3 v3D = *a_pv3Target - *a_pv3Eye;
    oCVec3 v3Right, v3Up;
    // Within about 0.03 units of vertical, Y x D is too short to give a right axis, so X is used
    // instead. If the eye and the target nearly coincide, the direction becomes Y with length 1,
    // and the rectangle is sized as if the target were 1 unit away.
    if (v3D.m_fX * v3D.m_fX + v3D.m_fZ * v3D.m_fZ < 0.001f)
    {
        // Straight up or down (or no direction at all).
        if (std::fabs(v3D.m_fY) < 0.01f)
            v3D = kv3Y;
        v3Right = kv3X;
        v3Up = Normalized(oCVec3::Cross(v3D, kv3X));
    }
    else
    {
        // The signs of Right and Up do not matter, as the corners use both with plus and with
        // minus. Only their being perpendicular to the view direction counts.
        v3Right = Normalized(oCVec3::Cross(kv3Y, v3D));
        v3Up = Normalized(oCVec3::Cross(v3Right, v3D));
    }
    // The field of view is the full vertical angle in degrees, so half of it is converted to
    // radians. At 90 degrees and a distance of 10 the half height is 10, and the 4:3 ratio makes
    // the half width about 13.3.
    const float fHalfHeight = v3D.Length() * std::tan(a_fFovDegrees * 0.5f * 0.017453292f);
    const float fHalfWidth = fHalfHeight * 1.3333334f;
    const oCVec3& v3T = *a_pv3Target;
    // The corners go round the rectangle, so the second loop can join each to the next, and the
    // modulo takes the last one back to the first.
    const oCVec3 av3Corners[4] = {v3T + v3Up * fHalfHeight + v3Right * fHalfWidth,
                                  v3T + v3Up * fHalfHeight - v3Right * fHalfWidth,
                                  v3T - v3Up * fHalfHeight - v3Right * fHalfWidth,
                                  v3T - v3Up * fHalfHeight + v3Right * fHalfWidth};
    for (int i = 0; i < 4; ++i)
        DrawLine(a_pv3Eye, &av3Corners[i], a_pState);
    for (int i = 0; i < 4; ++i)
        DrawLine(&av3Corners[i], &av3Corners[(i + 1) % 4], a_pState);
}

void oCImRenderer::DrawCone(const oCCone* a_pCone, const oSImDrawState* a_pState, bool a_bApexSpokes)
{
    const oImRendererShapes::oSConeFrame oFrame = oImRendererShapes::ConeFrame(*a_pCone);
    const oCVec3& v3Apex = a_pCone->m_v3Apex;
    const oCVec3& v3Base = oFrame.m_v3BaseCentre;
    const float fRadius = oFrame.m_fBaseRadius;
    if (a_pState->m_bWireframe)
    {
        const oCVec3 v3U = oFrame.m_v3U * fRadius;
        const oCVec3 v3V = oFrame.m_v3V * fRadius;
        // With apex spokes the strip returns to the apex between opposite rim points and draws
        // just the four sides. Without them it passes through the base centre and draws two
        // diameters of the base as well. The flag has no effect on the solid cone.
        const oCVec3 v3Middle = a_bApexSpokes ? v3Apex : v3Base;
        const oCVec3 av3Points[9] = {v3Apex,        v3Base + v3U, v3Middle,     v3Base - v3U, v3Apex,
                                     v3Base + v3V, v3Middle,     v3Base - v3V, v3Apex};
        const oSImPointList oList = oImRendererShapes::PointList(av3Points, 9);
        DrawPolyline(&oList, a_pState);
        DrawCircle(&v3Base, fRadius, &a_pCone->m_v3At, a_pState);
        return;
    }

    constexpr int kiSegments = 16;
    oCVec3 v3Previous = oFrame.m_v3U * fRadius;
    oSTriangleMesh oMesh;
    for (int i = 1; i <= kiSegments; ++i)
    {
        oCQuaternion qTurn;
        // Step i turns the first rim vector by i/16 of a full circle. Starting from the same
        // vector each time keeps rounding errors from adding up, and step 16 comes back to the
        // start and closes the cone.
        qTurn.SetFromAngleAxis(static_cast<float>(i) * 0.0625f * 6.2831855f, a_pCone->m_v3At);
        const oCVec3 v3Next = qTurn.Rotate(oFrame.m_v3U * fRadius);
        oMesh.Allocate(6, 2);
        // The base takes the two rim points in the opposite order to the side, so that both
        // triangles wind the same way when seen from outside.
        const oCVec3 av3Corners[6] = {v3Base, v3Base + v3Next, v3Base + v3Previous,
                                      v3Apex, v3Base + v3Previous, v3Base + v3Next};
        for (uint32_t u = 0; u < 6; ++u)
        {
            oMesh.m_vVertices[u].m_v3Position = av3Corners[u];
            oMesh.m_vVertices[u].m_cColor = a_pState->m_cColor;
        }
        oMesh.m_vTriangles[0] = oSTriangle{{0, 1, 2}}; // closes the base
        oMesh.m_vTriangles[1] = oSTriangle{{3, 4, 5}}; // the side
        DrawMesh(&oMesh, a_pState);
        v3Previous = v3Next;
    }
}

// Draws four side lines and the two end circles, and does so whether or not the state asks for
// wireframe.
void oCImRenderer::DrawSpotCone(const oCTruncatedCone* a_pCone, const oSImDrawState* a_pState, bool)
{
    const oImRendererShapes::oSConeFrame oFrame = oImRendererShapes::ConeFrame(*a_pCone);
    const oCVec3& v3Apex = a_pCone->m_v3Apex;
    const oCVec3& v3Base = oFrame.m_v3BaseCentre;
    const float fApexRadius = a_pCone->m_fApexRadius;
    // The base radius comes from the height and half angle alone and does not include the apex
    // radius. A height of 2 at pi/4 gives a base radius of 2 for any apex radius.
    const float fRadius = oFrame.m_fBaseRadius;
    const oCVec3 av3Axes[2] = {oFrame.m_v3U, oFrame.m_v3V};
    for (const oCVec3& v3Axis : av3Axes)
    {
        for (float fSign : {1.0f, -1.0f})
        {
            const oCVec3 av3Line[2] = {v3Apex + v3Axis * (fSign * fApexRadius), v3Base + v3Axis * (fSign * fRadius)};
            const oSImPointList oList = oImRendererShapes::PointList(av3Line, 2);
            DrawPolyline(&oList, a_pState);
        }
    }
    DrawCircle(&v3Base, fRadius, &a_pCone->m_v3At, a_pState);
    DrawCircle(&v3Apex, fApexRadius, &a_pCone->m_v3At, a_pState);
}

void oCImRenderer::DrawCapsule(float a_fRadius, float a_fHeight, const oSImDrawState* a_pState)
{
    // The height is the distance between the centres of the two domes, so the whole capsule is
    // longer by two radii: height 2 and radius 0.5 make it 3 units long.
    const float fHalf = a_fHeight * 0.5f;
    const oCVec3 v3Top(0.0f, fHalf, 0.0f);
    DrawHemisphere(&v3Top, a_fRadius, a_pState);
    DrawCylinderAtOrigin(a_fRadius, fHalf, -fHalf, a_pState);
    // A half turn about X puts the same dome at -h, facing down.
    oSImDrawState oFlipped(*a_pState);
    // Negating the Y and Z rows applies the half turn before the caller's transform, so (0, h, 0)
    // lands where (0, -h, 0) would. The translation row stays as it is. Negating Y alone would be
    // a mirror image instead of a rotation.
    for (int iRow = 1; iRow <= 2; ++iRow)
        for (int iCol = 0; iCol < 3; ++iCol)
            oFlipped.m_m4Transform.At(iRow, iCol) = -oFlipped.m_m4Transform.At(iRow, iCol);
    DrawHemisphere(&v3Top, a_fRadius, &oFlipped);
}

namespace oImRendererShapes
{
oSImDrawState Flat2dState(const oSImDrawState& a_rState, oCTexture* const* a_ppTexture)
{
    // Works on a copy, so the caller's state is unchanged and its other settings, such as colour
    // and transform, carry over. With depth testing off, later 2D quads cover earlier ones in call
    // order.
    oSImDrawState oState(a_rState);
    oState.m_ppTexture = a_ppTexture;
    oState.m_bDepthWrite = false;
    oState.m_bDepthTest = false;
    oState.m_bAlphaBlend = true;
    oState.m_bWireframe = false;
    oState.m_fLineWidth = 1.0f;
    return oState;
}

oCVec3 At0(const oCVec2& a_v2)
{
    return {a_v2.m_fX, a_v2.m_fY, 0.0f};
}
} // namespace oImRendererShapes

void oCImRenderer::DrawTexturedRect2dUv(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, oCTexture* const* a_ppTexture,
                                        const float* a_pfUv, const oSImDrawState* a_pState)
{
    const oSImDrawState oState = oImRendererShapes::Flat2dState(*a_pState, a_ppTexture);
    const oCVec2& a = *a_pv2Min;
    const oCVec2& b = *a_pv2Max;
    // The eight floats are u, v pairs for (min x, max y), (max x, max y), (max x, min y) and (min
    // x, min y), in that order. To get the same mapping as DrawTexturedRect2d, pass 0, 1, 1, 1, 1,
    // 0, 0, 0.
    const oSImVertex aVertices[4] = {{{a.m_fX, b.m_fY, 0.0f}, a_pfUv[0], a_pfUv[1]},
                                     {{b.m_fX, b.m_fY, 0.0f}, a_pfUv[2], a_pfUv[3]},
                                     {{b.m_fX, a.m_fY, 0.0f}, a_pfUv[4], a_pfUv[5]},
                                     {{a.m_fX, a.m_fY, 0.0f}, a_pfUv[6], a_pfUv[7]}};
    DrawQuad(aVertices, &oState);
}

void oCImRenderer::DrawTexturedRect2d(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, oCTexture* const* a_ppTexture,
                                      const oSImDrawState* a_pState)
{
    const oSImDrawState oState = oImRendererShapes::Flat2dState(*a_pState, a_ppTexture);
    const oCVec2& a = *a_pv2Min;
    const oCVec2& b = *a_pv2Max;
    DrawQuadUv01({a.m_fX, a.m_fY, 0.0f}, {b.m_fX, a.m_fY, 0.0f}, {b.m_fX, b.m_fY, 0.0f}, {a.m_fX, b.m_fY, 0.0f},
                 &oState);
}

void oCImRenderer::DrawRect2d(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, uint32_t a_uWidth,
                              const oSImDrawState* a_pState)
{
    const oCVec2& a = *a_pv2Min;
    const oCVec2& b = *a_pv2Max;
    const oCVec2 av2Corners[4] = {{a.m_fX, a.m_fY}, {b.m_fX, a.m_fY}, {b.m_fX, b.m_fY}, {a.m_fX, b.m_fY}};
    for (int i = 0; i < 4; ++i)
        DrawLine2d(&av2Corners[i], &av2Corners[(i + 1) % 4], a_uWidth, a_pState);
}

void oCImRenderer::DrawLine2d(const oCVec2* a_pv2From, const oCVec2* a_pv2To, uint32_t, const oSImDrawState* a_pState)
{
    const oCVec3 v3From = oImRendererShapes::At0(*a_pv2From);
    const oCVec3 v3To = oImRendererShapes::At0(*a_pv2To);
    DrawLine(&v3From, &v3To, a_pState);
}

void oCImRenderer::DrawArrow2d(const oCVec2* a_pv2From, const oCVec2* a_pv2To, float a_fHeadSize,
                               const oSImDrawState* a_pState)
{
    const oCVec3 v3From = oImRendererShapes::At0(*a_pv2From);
    const oCVec3 v3To = oImRendererShapes::At0(*a_pv2To);
    // The head is still sized from the distance between the camera position and the tip at z = 0,
    // as for a 3D arrow, and a tip within 0.1 of the camera draws nothing.
    DrawArrow(&v3From, &v3To, a_fHeadSize, a_pState);
}

void oCImRenderer::FlushBatches() {}

void oCImRenderer::DrawQuadUv01(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3,
                                const oSImDrawState* a_pState)
{
    // The points must go round the quad in order; P0 receives (0, 0) and P2, the opposite corner,
    // (1, 1).
    const oSImVertex aVertices[4] = {{a_v3P0, 0.0f, 0.0f}, {a_v3P1, 1.0f, 0.0f}, {a_v3P2, 1.0f, 1.0f},
                                     {a_v3P3, 0.0f, 1.0f}};
    DrawQuad(aVertices, a_pState);
}

void oCImRenderer::DrawQuadCentred(const oCVec3& a_v3Centre, const oCVec3& a_v3HalfA, const oCVec3& a_v3HalfB,
                                   const oSImDrawState* a_pState)
{
    // HalfA and HalfB reach from the centre to the middle of an edge, so the sides are twice as
    // long. The texture's u runs along -HalfB and its v along -HalfA.
    DrawQuadUv01(a_v3Centre + a_v3HalfA + a_v3HalfB, a_v3Centre + a_v3HalfA - a_v3HalfB,
                 a_v3Centre - a_v3HalfA - a_v3HalfB, a_v3Centre - a_v3HalfA + a_v3HalfB, a_pState);
}

void oCImRenderer::DrawQuad2dPoints(const oCVec2& a_v2P0, const oCVec2& a_v2P1, const oCVec2& a_v2P2,
                                    const oCVec2& a_v2P3, const oSImDrawState* a_pState)
{
    using oImRendererShapes::At0;
    DrawQuadUv01(At0(a_v2P0), At0(a_v2P1), At0(a_v2P2), At0(a_v2P3), a_pState);
}

void oCImRenderer::DrawTrianglePositions(const oCVec3& a_v3P0, const oCVec3& a_v3P1, const oCVec3& a_v3P2,
                                         const oSImDrawState* a_pState)
{
    const oSImVertex aVertices[3] = {{a_v3P0, 0.0f, 0.0f}, {a_v3P1, 0.0f, 0.0f}, {a_v3P2, 0.0f, 0.0f}};
    DrawTriangle(aVertices, a_pState);
}

void oCImRenderer::DrawFlatArrowHead(const oCVec3& a_v3Position, const oCVec3& a_v3Direction,
                                     const oCVec3& a_v3Normal, const oSImDrawState* a_pState, float a_fWidth,
                                     float a_fLength)
{
    using namespace oImRendererShapes;
    const oCVec3 v3Cross = oCVec3::Cross(a_v3Normal, a_v3Direction);
    // A direction parallel to the normal leaves no sideways axis, so X is used to avoid dividing
    // by zero.
    const oCVec3 v3Side = v3Cross.SquaredLength() > kfTiny ? Normalized(v3Cross) : kv3X;
    const oCVec3 v3Back = a_v3Position - a_v3Direction * (a_fLength * 0.5f);
    // The position is the middle of the head, and the first point is repeated to close the
    // triangle. At the origin with direction Z, normal Y, length 2 and width 1, the corners are
    // (0.5, 0, -1), (0, 0, 1) and (-0.5, 0, -1).
    const oCVec3 av3Points[4] = {v3Back + v3Side * (a_fWidth * 0.5f), a_v3Position + a_v3Direction * (a_fLength * 0.5f),
                                 v3Back - v3Side * (a_fWidth * 0.5f), v3Back + v3Side * (a_fWidth * 0.5f)};
    const oSImPointList oList = PointList(av3Points, 4);
    DrawPolyline(&oList, a_pState);
}

void oCImRenderer::DrawProgressLine(const oCVec3& a_v3Position, const oCVec3& a_v3Direction, float a_fValue,
                                    float a_fTotal, float a_fLength, const oCColor& a_cColor1, const oCColor& a_cColor2)
{
    const oCVec3 v3Start = a_v3Position - a_v3Direction * (a_fLength * 0.5f);
    const oCVec3 v3End = a_v3Position + a_v3Direction * (a_fLength * 0.5f);
    // The position is the middle of the line. With value 3, total 4 and length 8 the line runs
    // from -4 to 4 and splits at 2: the second colour fills the part up to there and the first
    // colour the rest. The ratio is not clamped, so a value above the total puts the split past
    // the end, and the total must not be 0.
    const oCVec3 v3Split = v3Start + a_v3Direction * (a_fLength * (a_fValue / a_fTotal));
    DrawLineWidth(&v3Start, &v3Split, 0.1f, &a_cColor2, &oSImDrawState::Default);
    DrawLineWidth(&v3Split, &v3End, 0.1f, &a_cColor1, &oSImDrawState::Default);
}

void oCImRenderer::DrawCircle2d(const oCVec2& a_v2Centre, float a_fRadius, const oSImDrawState* a_pState)
{
    const oCVec3 v3Centre = oImRendererShapes::At0(a_v2Centre);
    DrawCircleAxes(&v3Centre, a_fRadius, &oImRendererShapes::kv3X, &oImRendererShapes::kv3Y, a_pState);
}

void oCImRenderer::DrawCircleXZ(const oCVec3& a_v3Centre, float a_fRadius, const oSImDrawState* a_pState)
{
    DrawCircleAxes(&a_v3Centre, a_fRadius, &oImRendererShapes::kv3X, &oImRendererShapes::kv3Z, a_pState);
}

void oCImRenderer::DrawFlatArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCVec3& a_v3Normal,
                                 const oSImDrawState* a_pState, float a_fShaftWidth, float a_fHeadWidth,
                                 float a_fHeadLength)
{
    oCVec3 av3Points[8];
    oFlatArrowPoints(a_v3From, a_v3To, a_v3Normal, a_fShaftWidth, a_fHeadWidth, a_fHeadLength, av3Points);
    // DrawPolyline does not close a strip, so the outline is closed only if the eighth point
    // repeats the first.
    const oSImPointList oList = oImRendererShapes::PointList(av3Points, 8);
    DrawPolyline(&oList, a_pState);
}

void oCImRenderer::DrawFlatArrow2d(const oCVec2& a_v2From, const oCVec2& a_v2To, const oCColor& a_cColor,
                                   float a_fShaftWidth, float a_fHeadWidth, float a_fHeadLength)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    // Z as the normal keeps the arrow's width inside the plane z = 0, where 2D points lie.
    DrawFlatArrow(oImRendererShapes::At0(a_v2From), oImRendererShapes::At0(a_v2To), oImRendererShapes::kv3Z, &oState,
                  a_fShaftWidth, a_fHeadWidth, a_fHeadLength);
}

void oCImRenderer::DrawCylinderAtOrigin(float a_fRadius, float a_fTop, float a_fBottom, const oSImDrawState* a_pState)
{
    oCCylinder oCylinder;
    oCylinder.m_fRadius = a_fRadius;
    oCylinder.m_fTop = a_fTop;
    oCylinder.m_fBottom = a_fBottom;
    DrawCylinder(&oCylinder, a_pState);
}

namespace oImRendererShapes
{
// The 30 edges of the unit icosahedron (vertices at the cyclic permutations
// of (+-0.5257311, +-0.8506508, 0)) as 60 points, built on first use: two
// vertices share an edge exactly when they lie 2 x 0.5257311 apart.
const oCVec3* IcosahedronEdges()
{
    // Static storage lets the point list borrow this array, which stays valid after the function
    // returns.
    static oCVec3 s_av3Points[60];
    static bool s_bBuilt = false;
    if (!s_bBuilt)
    {
        const float a = 0.5257311f;
        const float b = 0.8506508f;
        oCVec3 av3Vertices[12];
        int iVertex = 0;
        // The four sign pairs times three positions of the zero component give the 12 vertices.
        for (float fA : {-a, a})
            for (float fB : {-b, b})
            {
                av3Vertices[iVertex++] = {fA, fB, 0.0f};
                av3Vertices[iVertex++] = {0.0f, fA, fB};
                av3Vertices[iVertex++] = {fB, 0.0f, fA};
            }
        int iPoint = 0;
        // Starting j at i + 1 finds each edge once. Squared distances between vertices are about
        // 1.106, 2.894 or 4, so the small tolerance absorbs rounding without taking in a wrong
        // pair, and the 30 edges fill the array exactly.
        for (int i = 0; i < 12; ++i)
            for (int j = i + 1; j < 12; ++j)
                if (std::fabs((av3Vertices[i] - av3Vertices[j]).SquaredLength() - 4.0f * a * a) < 1e-3f)
                {
                    s_av3Points[iPoint++] = av3Vertices[i];
                    s_av3Points[iPoint++] = av3Vertices[j];
                }
        s_bBuilt = true;
    }
    return s_av3Points;
}
} // namespace oImRendererShapes

void oCImRenderer::DrawWireIcosahedron(const oSImDrawState* a_pState)
{
    // This shape exists in wireframe only; a filled state draws nothing.
    if (!a_pState->m_bWireframe)
        return;
    const oSImPointList oList = oImRendererShapes::PointList(oImRendererShapes::IcosahedronEdges(), 60);
    DrawLines(&oList, a_pState->m_fLineWidth, &a_pState->m_cColor, a_pState);
}

void oCImRenderer::DrawOctahedron(const oSImDrawState* a_pState)
{
    // Opposite vertices sit next to each other, at 0 and 1, 2 and 3, 4 and 5. The edge test (i ^ 1
    // is the opposite of i) and the face loops both depend on this order.
    static const oCVec3 s_av3Vertices[6] = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0},
                                            {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}};
    if (a_pState->m_bWireframe)
    {
        // Every pair of vertices that are not opposite: 12 edges.
        static oCVec3 s_av3Edges[24];
        static bool s_bBuilt = false;
        if (!s_bBuilt)
        {
            int iPoint = 0;
            for (int i = 0; i < 6; ++i)
                for (int j = i + 1; j < 6; ++j)
                    if (j != (i ^ 1))
                    {
                        s_av3Edges[iPoint++] = s_av3Vertices[i];
                        s_av3Edges[iPoint++] = s_av3Vertices[j];
                    }
            s_bBuilt = true;
        }
        const oSImPointList oList = oImRendererShapes::PointList(s_av3Edges, 24);
        DrawLines(&oList, a_pState->m_fLineWidth, &a_pState->m_cColor, a_pState);
        return;
    }
    oSTriangleMesh oMesh;
    oMesh.Allocate(6, 8);
    for (uint32_t u = 0; u < 6; ++u)
    {
        oMesh.m_vVertices[u].m_v3Position = s_av3Vertices[u];
        // The vertices lie 0.5 from the centre, so doubling the position gives a unit normal
        // pointing outwards.
        oMesh.m_vVertices[u].m_v3Normal = s_av3Vertices[u] * 2.0f;
        oMesh.m_vVertices[u].m_cColor = a_pState->m_cColor;
    }
    // One face per octant, wound counter-clockwise seen from outside.
    uint32_t uFace = 0;
    for (uint32_t x : {0u, 1u})
        for (uint32_t y : {2u, 3u})
            for (uint32_t z : {4u, 5u})
            {
                // Each negative axis mirrors the face and reverses its winding, so an odd number
                // of them is undone by swapping two corners. The face +X, +Y, +Z stays {0, 2, 4},
                // while -X, +Y, +Z becomes {1, 4, 2}.
                const bool bFlip = ((x == 1) + (y == 3) + (z == 5)) % 2 != 0;
                oMesh.m_vTriangles[uFace++] = bFlip ? oSTriangle{{x, z, y}} : oSTriangle{{x, y, z}};
            }
    DrawMesh(&oMesh, a_pState);
}

void oCImRenderer::DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth)
{
    DrawLineWidth(&a_v3From, &a_v3To, a_fWidth, &a_cColor, &oSImDrawState::Default);
}

void oCImRenderer::DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float a_fWidth)
{
    oSImDrawState oState(oSImDrawState::Default, a_cColor);
    // The width has to travel in the state, because DrawPolyline reads it from there.
    oState.m_fLineWidth = a_fWidth;
    const oSImPointList oList = oImRendererShapes::PointList(a_pv3Points, a_uCount);
    DrawPolyline(&oList, &oState);
}

void oCImRenderer::DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    DrawSphere(&a_v3Centre, a_fRadius, &oState);
}

void oCImRenderer::DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth)
{
    oSImDrawState oState(oSImDrawState::Default, a_cColor);
    oState.m_fLineWidth = a_fWidth;
    // Goes straight to DrawBox without the bounds test of DrawBoxChecked, so the caller has to
    // pass a box whose minimum does not exceed its maximum.
    DrawBox(&a_rBox.m_v3Min, &a_rBox.m_v3Max, &oState);
}

void oCImRenderer::DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4& a_m4Frame,
                                 const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    DrawBoxMatrix(&a_v3Min, &a_v3Max, &a_m4Frame, &oState);
}

void oCImRenderer::DrawPlacedSphere(const oCMatrix4& a_m4Frame, float a_fRadius, const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    DrawSphereMatrix(&a_m4Frame, a_fRadius, &oState);
}

void oCImRenderer::DrawPlacedCylinder(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHalfHeight,
                                      const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    oCCylinder oCylinder;
    oCylinder.m_v3Center = oCVec3(0.0f, 0.0f, 0.0f);
    oCylinder.m_fRadius = a_fRadius;
    // The argument is half the height, unlike DrawPlacedCapsule, which takes the full distance
    // between its dome centres.
    oCylinder.m_fTop = a_fHalfHeight;
    oCylinder.m_fBottom = -a_fHalfHeight;
    DrawCylinderMatrix(&oCylinder, &a_m4Frame, &oState);
}

void oCImRenderer::DrawPlacedCapsule(const oCMatrix4& a_m4Frame, float a_fRadius, float a_fHeight,
                                     const oCColor& a_cColor)
{
    oSImDrawState oState(oSImDrawState::Default, a_cColor);
    // DrawCapsule takes no matrix, so the frame goes in as the state's transform. Both domes and
    // the cylinder then share it, and the lower dome is derived from it.
    oState.m_m4Transform = a_m4Frame;
    DrawCapsule(a_fRadius, a_fHeight, &oState);
}

void oCImRenderer::DrawConeShape(const oCCone& a_rCone, const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    DrawCone(&a_rCone, &oState, true);
}

void oCImRenderer::DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHeadFactor,
                                   const oCColor& a_cColor, float a_fWidth)
{
    oSImDrawState oState(oSImDrawState::Default, a_cColor);
    oState.m_fLineWidth = a_fWidth;
    DrawArrow(&a_v3From, &a_v3To, a_fHeadFactor, &oState);
}

void oCImRenderer::DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                                   const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    DrawCircle(&a_v3Centre, a_fRadius, &a_v3Normal, &oState);
}

std::int32_t oCImRenderer::DrawArcShape(const oSDebugArc& a_rArc, const oCColor& a_cColor)
{
    const oSImDrawState oState(oSImDrawState::Default, a_cColor);
    oSImArc oArc;
    oArc.m_pState = &oState;
    oArc.m_fRadius = a_rArc.m_fRadius;
    oArc.m_fStartAngle = a_rArc.m_fStartAngle;
    oArc.m_fEndAngle = a_rArc.m_fEndAngle;
    oArc.m_v3Centre = a_rArc.m_v3Centre;
    // The axes are copied into the arc before they are normalised, which leaves the caller's arc
    // untouched.
    oArc.m_v3Axis1 = a_rArc.m_v3FirstAxis;
    oArc.m_v3Axis2 = a_rArc.m_v3SecondAxis;
    // A degenerate axis stays as it is.
    (void)oArc.m_v3Axis1.Normalize();
    (void)oArc.m_v3Axis2.Normalize();
    DrawArc(&oArc);
    return 0;
}

void oCImRenderer::DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool a_bDepthWrite,
                                    float a_fWidth)
{
    // One or two vertices left over at the end form no triangle and are dropped: 8 vertices draw 2
    // triangles from the first 6, and fewer than 3 draw nothing.
    const uint32_t uWhole = a_uCount - a_uCount % 3;
    if (uWhole == 0)
        return;
    oSTriangleMesh oMesh;
    oMesh.AddTriangleList(a_pVertices, uWhole);
    oSImDrawState oState;
    oState.m_bDepthWrite = a_bDepthWrite;
    oState.m_bAlphaBlend = true;
    oState.m_bWireframe = false;
    oState.m_fLineWidth = a_fWidth;
    DrawMesh(&oMesh, &oState);
}

void oCImRenderer::DrawConvexPolygon(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor,
                                     float a_fWidth, bool a_bFilled)
{
    oSImDrawState oState(oSImDrawState::Default, a_cColor);
    oState.m_fLineWidth = a_fWidth;
    // Set both ways, so the fill does not depend on what the default state holds.
    oState.m_bWireframe = !a_bFilled;
    const oSImPointList oPoints = oImRendererShapes::PointList(a_pv3Points, a_uCount);
    DrawPolygon(&oPoints, &oState);
}

void oCImRenderer::DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor)
{
    DrawText3dColorDefaultFont(a_szText, nullptr, &a_v3Position, a_fSize, &a_cColor);
}

void oCImRenderer::DrawNamedIcon(const char* a_szIcon, const oCVec3& a_v3Position, const oCColor& a_cColor)
{
    // Passes size 1 and a false flag, which in DrawBillboard mean a half size of 0.02 times the
    // distance to the camera.
    DrawBillboardNamed(a_szIcon, &a_v3Position, 1.0f, &a_cColor, false);
}
