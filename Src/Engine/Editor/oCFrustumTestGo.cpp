/*
 * Builds a volume from an eye point and a rectangle, tests a point and a box against it and draws
 * the result. BuildPlanes is the common source: both queries and the drawing derive a fresh plane
 * set from the public fields, so an edited field takes effect at the next call with nothing to
 * refresh. The planes may be used only when BuildPlanes returns true.
 */
#include "Engine/Editor/oCFrustumTestGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Editor/oEditorTestDrawing.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include <iterator>

oMETA_CLASS_DEFINE_CONCRETE(oCFrustumTestGo, oCFrustumTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCFrustumTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Frustum test"));
    a_pClass->SetVersion(1, 0);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCFrustumTestGo::Serialize(oISerializer& a_rSerializer)
{
    // The array order is the stored order: eye 3, quad position 3, rotation 4, size 2, point 3 and
    // box 6, 21 floats in all. Moving an entry changes the layout.
    float* const apfValues[] = {
        &m_v3EyePos.m_fX, &m_v3EyePos.m_fY, &m_v3EyePos.m_fZ,
        &m_v3QuadPos.m_fX, &m_v3QuadPos.m_fY, &m_v3QuadPos.m_fZ,
        &m_qQuadRot.m_fX, &m_qQuadRot.m_fY, &m_qQuadRot.m_fZ, &m_qQuadRot.m_fW,
        &m_v2QuadSize.m_fX, &m_v2QuadSize.m_fY,
        &m_v3InsideTestedPoint.m_fX, &m_v3InsideTestedPoint.m_fY, &m_v3InsideTestedPoint.m_fZ,
        &m_b3InsideTestedBox.m_v3Min.m_fX, &m_b3InsideTestedBox.m_v3Min.m_fY, &m_b3InsideTestedBox.m_v3Min.m_fZ,
        &m_b3InsideTestedBox.m_v3Max.m_fX, &m_b3InsideTestedBox.m_v3Max.m_fY, &m_b3InsideTestedBox.m_v3Max.m_fZ,
    };
    return oIImmaterialGo::Serialize(a_rSerializer) &&
           oEditorTestDrawing::SerializeFloats(a_rSerializer, apfValues, std::uint32_t(std::size(apfValues)));
}

bool oCFrustumTestGo::BuildPlanes(oSPlaneSet& a_rOut) const
{
    oCMatrix4 m4Quad;
    m4Quad.SetRotationTranslation(m_v3QuadPos, m_qQuadRot);
    return a_rOut.FromQuadOccluder(m4Quad, m_v2QuadSize.m_fX, m_v2QuadSize.m_fY, m_v3EyePos);
}

bool oCFrustumTestGo::IsPointInside() const
{
    oSPlaneSet oPlanes;
    // The volume has no far plane. With the default fields the point (-1, -1, -1) lies on the line
    // from the eye (1, 1, 1) through the quad's centre and beyond it, so it is inside.
    return BuildPlanes(oPlanes) && !oPlanes.IsPointOutside(m_v3InsideTestedPoint);
}

bool oCFrustumTestGo::IsBoxInside() const
{
    oSPlaneSet oPlanes;
    // A box that straddles a plane still counts as inside; it need not be wholly contained.
    return BuildPlanes(oPlanes) && !oPlanes.IsBoxOutside(m_b3InsideTestedBox);
}

namespace
{
// A side plane through each far corner's edge: corners -X+Y, +X+Y, +X-Y,
// -X-Y against the sides -X, +X, +Y, -Y of the plane set.
constexpr int s_auFarCornerSide[4] = {0, 1, 1, 3};
} // namespace

void oCFrustumTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oSPlaneSet oPlanes;
    if (!BuildPlanes(oPlanes))
        return;
    oCMatrix4 m4Quad;
    m4Quad.SetRotationTranslation(m_v3QuadPos, m_qQuadRot);
    // The sizes are half extents, so centre plus or minus these two vectors gives the corners.
    const oCVec3 v3X = m4Quad.GetRow(0) * m_v2QuadSize.m_fX;
    const oCVec3 v3Y = m4Quad.GetRow(1) * m_v2QuadSize.m_fY;
    // The eye mirrored through the quad's centre: eye (1, 1, 1) and centre (0, 0, 0) give (-1, -1,
    // -1).
    const oCVec3 v3Far = m_v3QuadPos * 2.0f - m_v3EyePos;
    // The corners go round the quad, so neighbours in the array share an edge; the strip below
    // relies on it.
    const oCVec3 av3Offsets[4] = {v3Y - v3X, v3X + v3Y, v3X - v3Y, oCVec3() - v3X - v3Y};
    oCVec3 av3Near[4], av3Far[4];
    for (int k = 0; k < 4; ++k)
    {
        // The near corners put on the quad's plane, the far ones on the side
        // plane through their edge, so that rounding never shows a gap.
        oCVec3 av3Feet[6];
        oPlanes.ProjectPoint(m_v3QuadPos + av3Offsets[k], av3Feet);
        // Foot 4 belongs to the quad's own plane, which follows the four sides.
        av3Near[k] = av3Feet[4];
        oPlanes.ProjectPoint(v3Far + av3Offsets[k], av3Feet);
        av3Far[k] = av3Feet[s_auFarCornerSide[k]];
    }
    // The near loop, then per side: near, far, next far, next near.
    oCVec3 av3Strip[21];
    std::uint32_t u = 0;
    // Five points close the near loop, and four sides of four points follow: 5 + 16 = 21, exactly
    // the array's size. Each side starts at the near corner where the previous part ended, so the
    // single strip never jumps across the volume.
    for (int k = 0; k <= 4; ++k)
        av3Strip[u++] = av3Near[k % 4];
    for (int k = 0; k < 4; ++k)
    {
        av3Strip[u++] = av3Near[k];
        av3Strip[u++] = av3Far[k];
        av3Strip[u++] = av3Far[(k + 1) % 4];
        av3Strip[u++] = av3Near[(k + 1) % 4];
    }
    a_rDrawer.DrawLineStrip(av3Strip, u, a_rOptions.m_cColor, 1.0f);
    a_rDrawer.DrawSphere(m_v3EyePos, 0.2f, a_rOptions.m_cColor);
    // The same tests as IsPointInside and IsBoxInside, made on the planes already built.
    const bool bPointInside = !oPlanes.IsPointOutside(m_v3InsideTestedPoint);
    a_rDrawer.DrawSphere(m_v3InsideTestedPoint, 0.1f, bPointInside ? oEditorTestDrawing::s_cGreen : oEditorTestDrawing::s_cRed);
    const bool bBoxInside = !oPlanes.IsBoxOutside(m_b3InsideTestedBox);
    a_rDrawer.DrawAlignedBox(m_b3InsideTestedBox, bBoxInside ? oEditorTestDrawing::s_cGreen : oEditorTestDrawing::s_cRed,
                             1.0f);
}
