/*
 * Grows boxes and upright cylinders around collision shapes, draws the shapes, and empties shape
 * lists. A shape first places its geometry by its own transform, then widens the caller's
 * accumulator. Since growing never shrinks or resets that accumulator, one record passed through a
 * whole list ends as the union of its shapes, and the caller must start it fresh. Drawing uses the
 * same local geometry but puts the parent matrix in front.
 */
#include "Engine/Physics/oI3dShape.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <algorithm>
#include <cmath>

// Top and bottom are both tested for each point, because the first point after a reset has to
// replace both start values. With the reference at y 2, a point at y 5 gives height 3.
void oSVerticalBounds::AddPoint(const oCVec3& a_v3Point)
{
    const float fHeight = a_v3Point.m_fY - m_v3Reference.m_fY;
    m_fTop = std::max(m_fTop, fHeight);
    m_fBottom = std::min(m_fBottom, fHeight);
    const float fDx = a_v3Point.m_fX - m_v3Reference.m_fX;
    const float fDz = a_v3Point.m_fZ - m_v3Reference.m_fZ;
    // A distance is at least 0, so even a point straight above the reference replaces the negative
    // start radius. Offsets of 3 and 4 give 5.
    m_fRadius = std::max(m_fRadius, std::sqrt(fDx * fDx + fDz * fDz));
}

// The farthest side of the sphere lies beyond its centre, so the radius is added to the horizontal
// distance: a centre 5 away with radius 2 reaches 7.
void oSVerticalBounds::AddSphere(const oCVec3& a_v3Centre, float a_fRadius)
{
    const float fHeight = a_v3Centre.m_fY - m_v3Reference.m_fY;
    m_fTop = std::max(m_fTop, fHeight + a_fRadius);
    m_fBottom = std::min(m_fBottom, fHeight - a_fRadius);
    const float fDx = a_v3Centre.m_fX - m_v3Reference.m_fX;
    const float fDz = a_v3Centre.m_fZ - m_v3Reference.m_fZ;
    m_fRadius = std::max(m_fRadius, std::sqrt(fDx * fDx + fDz * fDz) + a_fRadius);
}

void oSVerticalBounds::AddBox(const oCBox3& a_b3Box, const oCMatrix4& a_m4Transform)
{
    oCVec3 av3Corners[8];
    a_b3Box.GetCorners(av3Corners);
    for (const oCVec3& rCorner : av3Corners)
        AddPoint(a_m4Transform.TransformPoint(rCorner));
}

void oCBox3dShape::ExtendBounds(oCBox3& a_rb3Bounds) const
{
    a_rb3Bounds.GrowByTransformedBox(m_b3Box, m_m4Transform);
}

void oCBox3dShape::ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const
{
    a_rBounds.AddBox(m_b3Box, m_m4Transform);
}

void oCBox3dShape::DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                             const oSPhysicDrawParams& a_rParams) const
{
    oCMatrix4 m4Placed;
    m4Placed.Multiply(a_m4Parent, m_m4Transform);
    a_rDrawer.DrawPlacedBox(m_b3Box.m_v3Min, m_b3Box.m_v3Max, m4Placed, a_rParams.m_cColour);
}

void oCSphere3dShape::ExtendBounds(oCBox3& a_rb3Bounds) const
{
    // Only the centre goes through the matrix; the radius is used as it stands, so scale in the
    // transform does not enlarge the sphere.
    const oCVec3 v3Centre = m_m4Transform.TransformPoint(m_v3Centre);
    const oCVec3 v3Radius(m_fRadius, m_fRadius, m_fRadius);
    a_rb3Bounds.GrowByCorners(v3Centre - v3Radius, v3Centre + v3Radius);
}

void oCSphere3dShape::ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const
{
    a_rBounds.AddSphere(m_m4Transform.TransformPoint(m_v3Centre), m_fRadius);
}

void oCSphere3dShape::DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                                const oSPhysicDrawParams& a_rParams) const
{
    oCMatrix4 m4Placed;
    m4Placed.Multiply(a_m4Parent, m_m4Transform);
    const oCVec3 v3Centre = m4Placed.TransformPoint(m_v3Centre);
    // The centre is computed before these writes because it depends on the old translation. The
    // axes stay, so the sphere is drawn with its orientation.
    m4Placed.m_afValues[12] = v3Centre.m_fX;
    m4Placed.m_afValues[13] = v3Centre.m_fY;
    m4Placed.m_afValues[14] = v3Centre.m_fZ;
    a_rDrawer.DrawPlacedSphere(m4Placed, m_fRadius, a_rParams.m_cColour);
}

// Takes the centres of the two end discs and widens their span by each disc's reach. With radius
// 1, bottom 0, top 2 and no rotation or offset, the reach is 1 in x and z and 0 in y, giving (-1,
// 0, -1) to (1, 2, 1). The reach formula needs a Y axis of length 1.
oCBox3 oCCylinder3dShape::GetPlacedBox() const
{
    const float* pf = m_m4Transform.m_afValues;
    const oCVec3 v3Origin(pf[12], pf[13], pf[14]);
    const oCVec3 v3Axis(pf[4], pf[5], pf[6]);
    const oCVec3 v3Top = v3Origin + v3Axis * m_fTop;
    const oCVec3 v3Bottom = v3Origin + v3Axis * m_fBottom;
    oCBox3 b3Box;
    for (int i = 0; i < 3; ++i)
    {
        // The disc of a unit axis reaches r * sqrt(1 - axis_i^2) along world axis i.
        const float fAxis = v3Axis[i];
        // Rounding can push the squared axis component just above 1; the clamp keeps the root from
        // becoming NaN.
        const float fReach = m_fRadius * std::sqrt(std::max(0.0f, 1.0f - fAxis * fAxis));
        // The axis may point down a world axis, so either end can be the lower one.
        b3Box.m_v3Min[i] = std::min(v3Top[i], v3Bottom[i]) - fReach;
        b3Box.m_v3Max[i] = std::max(v3Top[i], v3Bottom[i]) + fReach;
    }
    return b3Box;
}

void oCCylinder3dShape::ExtendBounds(oCBox3& a_rb3Bounds) const
{
    const oCBox3 b3Box = GetPlacedBox();
    a_rb3Bounds.GrowByCorners(b3Box.m_v3Min, b3Box.m_v3Max);
}

void oCCylinder3dShape::ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const
{
    // The box is already placed, so no further transform is applied. Its corners make the result
    // wider than the cylinder: an upright one of radius 1 centred on the reference gives about
    // 1.41.
    a_rBounds.AddBox(GetPlacedBox(), oCMatrix4());
}

void oCCylinder3dShape::DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                                  const oSPhysicDrawParams& a_rParams) const
{
    oCMatrix4 m4Placed;
    m4Placed.Multiply(a_m4Parent, m_m4Transform);
    // The drawer's cylinder is centred on its frame's origin: move it to the
    // middle of the bottom-top span.
    const oCVec3 v3Middle = m4Placed.TransformPoint(oCVec3(0.0f, (m_fTop + m_fBottom) * 0.5f, 0.0f));
    m4Placed.m_afValues[12] = v3Middle.m_fX;
    m4Placed.m_afValues[13] = v3Middle.m_fY;
    m4Placed.m_afValues[14] = v3Middle.m_fZ;
    // The absolute value keeps the half height positive when top and bottom are swapped. Top 3 and
    // bottom -1 give a middle of 1 and a half height of 2.
    a_rDrawer.DrawPlacedCylinder(m4Placed, m_fRadius, std::fabs(m_fTop - m_fBottom) * 0.5f, a_rParams.m_cColour);
}

oCMesh3dShape::oCMesh3dShape(const oSTriangleMesh& a_rMesh, const oCMatrix4& a_m4Transform)
    : oI3dShape(MeshId, a_m4Transform)
{
    m_oMesh.CopyFrom(a_rMesh);
}

// The base copy starts with a fresh list node, so the new shape is in no list until it is linked.
oCMesh3dShape::oCMesh3dShape(const oCMesh3dShape& a_rOther) : oI3dShape(a_rOther)
{
    m_oMesh.CopyFrom(a_rOther.m_oMesh);
}

void oCMesh3dShape::ExtendBounds(oCBox3& a_rb3Bounds) const
{
    // A mesh without vertices has no extent and must leave the caller's box as it was.
    if (m_oMesh.GetNbVertices() == 0)
        return;
    a_rb3Bounds.GrowByTransformedBox(m_oMesh.ComputeBounds(), m_m4Transform);
}

void oCMesh3dShape::ExtendCylinderBounds(oSVerticalBounds& a_rBounds) const
{
    // Goes through the vertices, not the triangles, so a vertex that no triangle uses still widens
    // the bounds.
    for (const oSVertex& rVertex : m_oMesh.m_vVertices)
        a_rBounds.AddPoint(m_m4Transform.TransformPoint(rVertex.m_v3Position));
}

void oCMesh3dShape::DebugDraw(const oCMatrix4& a_m4Parent, oIDebugDrawer& a_rDrawer,
                              const oSPhysicDrawParams& a_rParams) const
{
    oCMatrix4 m4Placed;
    m4Placed.Multiply(a_m4Parent, m_m4Transform);
    const uint32_t uVertices = m_oMesh.GetNbVertices();
    for (const oSTriangle& rTriangle : m_oMesh.m_vTriangles)
    {
        // An index equal to the vertex count is already past the end; such a triangle is skipped
        // and the rest are still drawn.
        if (rTriangle.m_au32[0] >= uVertices || rTriangle.m_au32[1] >= uVertices || rTriangle.m_au32[2] >= uVertices)
            continue;
        oCVec3 av3Points[4];
        for (int i = 0; i < 3; ++i)
            av3Points[i] = m4Placed.TransformPoint(m_oMesh.m_vVertices[rTriangle.m_au32[i]].m_v3Position);
        // Repeating the first point closes the strip, so three edges are drawn instead of two.
        av3Points[3] = av3Points[0];
        a_rDrawer.DrawLineStrip(av3Points, 4, a_rParams.m_cColour, a_rParams.m_fLineWidth);
    }
}

void oExtendShapeListBounds(const oC3dShapeList& a_rList, oCBox3& a_rb3Bounds)
{
    for (const oI3dShape* pShape : a_rList)
        pShape->ExtendBounds(a_rb3Bounds);
}

void oExtendShapeListCylinderBounds(const oC3dShapeList& a_rList, oSVerticalBounds& a_rBounds)
{
    for (const oI3dShape* pShape : a_rList)
        pShape->ExtendCylinderBounds(a_rBounds);
}

void oClearShapeList(oC3dShapeList& a_rList)
{
    // Takes the first shape anew each time, as a deleted node cannot lead to the next. Unlinking
    // comes before the delete so the list never holds a freed shape.
    while (!a_rList.IsEmpty())
    {
        oI3dShape* pShape = a_rList.GetFirst();
        oUnlinkListNode(a_rList, pShape);
        delete pShape;
    }
}
