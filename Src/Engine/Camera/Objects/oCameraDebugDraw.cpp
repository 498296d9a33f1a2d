/*
 * Builds the corners of a camera frustum or an oriented box and hands them to the debug drawer as
 * lines or polygons. Both routines work out and check every corner before the first draw call, so
 * a bad value drops the whole shape instead of leaving part of it on screen.
 */
#include "Engine/Camera/Objects/oCameraDebugDraw.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Camera/Objects/oCameraOrientation.h"

#include <cmath>

bool oCameraDrawFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

void oDrawCameraFrustum(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Eye, const oCVec3& a_v3Forward,
                        const oCVec3& a_v3Up, float a_fFieldOfView, float a_fNear, float a_fFar,
                        const oCColor& a_cColor)
{
    if (!oCameraDrawFinite(a_v3Eye) || !oCameraDrawFinite(a_v3Forward) || !oCameraDrawFinite(a_v3Up) ||
        !std::isfinite(a_fFieldOfView) || !std::isfinite(a_fNear) || !std::isfinite(a_fFar))
        return;
    oCVec3 v3Forward = a_v3Forward;
    if (!(v3Forward.SquaredLength() > oDegenerateSquaredLength))
        v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    v3Forward.Normalize();
    oCVec3 v3Right;
    // The chain stops at the first up vector that is not parallel to the view; a failed attempt
    // leaves v3Right untouched for the next.
    if (!oCameraCrossUnit(a_v3Up, v3Forward, v3Right) &&
        !oCameraCrossUnit(oCVec3(0.0f, 1.0f, 0.0f), v3Forward, v3Right) &&
        !oCameraCrossUnit(oCVec3(0.0f, 0.0f, 1.0f), v3Forward, v3Right))
        return;
    // Both inputs are unit length and square to each other, so the result needs no normalising: a
    // view along z with up y gives right x and up y again.
    const oCVec3 v3Up = oCVec3::Cross(v3Forward, v3Right);
    const float fTan = std::tan(a_fFieldOfView * 0.5f);
    if (!std::isfinite(fTan))
        return;
    oCVec3 av3Corners[2][4];
    for (int iPlane = 0; iPlane < 2; ++iPlane)
    {
        const float fDistance = iPlane == 0 ? a_fNear : a_fFar;
        // The field of view is the full vertical angle. At 90 degrees the tangent is 1, so a plane
        // at distance 9 is 9 high and 16 wide on each side of its centre.
        const float fHalfHeight = fTan * fDistance, fHalfWidth = fHalfHeight * 16.0f / 9.0f;
        const oCVec3 v3Centre = a_v3Eye + v3Forward * fDistance;
        for (int i = 0; i < 4; ++i)
        {
            // The corners go round the rectangle (up-left, up-right, down-right, down-left), so
            // joining i to (i + 1) % 4 below draws its outline without diagonals.
            av3Corners[iPlane][i] = v3Centre + v3Right * ((i == 0 || i == 3) ? -fHalfWidth : fHalfWidth) +
                                    v3Up * (i < 2 ? fHalfHeight : -fHalfHeight);
            // Planes far enough out overflow.
            if (!oCameraDrawFinite(av3Corners[iPlane][i]))
                return;
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        a_rDrawer.DrawLine(a_v3Eye, av3Corners[1][i], a_cColor, 1.0f);
        for (int iPlane = 0; iPlane < 2; ++iPlane)
            a_rDrawer.DrawLine(av3Corners[iPlane][i], av3Corners[iPlane][(i + 1) % 4], a_cColor, 1.0f);
    }
}

void oDrawCameraBox(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                    const oCMatrix4& a_m4Frame, const oCColor& a_cColor, bool a_bFilled)
{
    if (!oCameraDrawFinite(a_v3Min) || !oCameraDrawFinite(a_v3Max))
        return;
    // Equal bounds pass, so a box flat along an axis is still drawn.
    for (int a = 0; a < 3; ++a)
        if (a_v3Min[a] > a_v3Max[a])
            return;
    for (int iRow = 0; iRow < 4; ++iRow)
        if (!oCameraDrawFinite(a_m4Frame.GetRow(iRow)))
            return;
    oCVec3 av3Corners[8];
    for (int i = 0; i < 8; ++i)
    {
        av3Corners[i] = a_m4Frame.TransformPoint(oCVec3((i & 1) ? a_v3Max.m_fX : a_v3Min.m_fX,
                                                        (i & 2) ? a_v3Max.m_fY : a_v3Min.m_fY,
                                                        (i & 4) ? a_v3Max.m_fZ : a_v3Min.m_fZ));
        if (!oCameraDrawFinite(av3Corners[i]))
            return;
    }
    if (!a_bFilled)
    {
        // The drawer gets the untransformed bounds together with the frame; in this branch the
        // corners served only for the finite check.
        a_rDrawer.DrawPlacedBox(a_v3Min, a_v3Max, a_m4Frame, a_cColor);
        return;
    }
    // Corner i has bit a set when it lies on the maximum side of axis a.
    static constexpr int aaFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                          {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Neighbouring indices in a face differ by one bit, so each polygon follows the box's edges,
    // and all six wind the same way seen from outside. Reordering one would flip or twist that
    // face.
    for (const auto& rFace : aaFaces)
    {
        const oCVec3 av3Face[4] = {av3Corners[rFace[0]], av3Corners[rFace[1]], av3Corners[rFace[2]],
                                   av3Corners[rFace[3]]};
        a_rDrawer.DrawConvexPolygon(av3Face, 4, a_cColor, 1.0f, true);
    }
}
