/*
 * Tests a cone against a sphere and draws both, bright when they meet and dark when they do not.
 * The cone's bounding sphere and box are computed from its apex, axis, height and half angle each
 * time they are asked for, and serve only the optional white outlines; the intersection test does
 * not use them. The formulas take the cone's axis as a unit vector.
 */
#include "Engine/Editor/oCGeomtryIntersectTestGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oIntersection.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Editor/oEditorTestDrawing.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCGeomtryIntersectTestGo, oCGeomtryIntersectTestGo::ClassId, oIImmaterialGo,
                            oEMetaRoute::Virtual)

void oCGeomtryIntersectTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Geometry intersections test"));
    a_pClass->SetVersion(1, VersionMinor);
    // Test objects are not copyable.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

bool oCGeomtryIntersectTestGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !m_oCone1.Serialize(a_rSerializer) ||
        !m_oSphere2.Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bDisplayBoundingSphere1, nullptr))
        return false;
    // Writing uses the current minor version, reading the one recorded for this class in the data.
    const std::uint32_t uMinor =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Data of minor version 0 lacks this flag, so the member keeps its value. It sits between the
    // two sphere flags, so reading it unconditionally would shift the one after it.
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bDisplayBoundingAABox1, nullptr))
        return false;
    return a_rSerializer.SerializeBool(&m_bDisplayBoundingSphere2, nullptr);
}

bool oCGeomtryIntersectTestGo::Intersects() const
{
    // Sphere and cone values are interleaved in this call: both points first, then the sphere's
    // radius, then the cone's axis. Swapped vectors or floats would still compile.
    return oIntersectSphereCone(m_oSphere2.m_v3Center, m_oCone1.m_v3Apex, m_oSphere2.m_fRadius, m_oCone1.m_v3At,
                                m_oCone1.m_fHeight, m_oCone1.m_fHalfAngle);
}

oCSphere oCGeomtryIntersectTestGo::GetConeBoundingSphere() const
{
    const float fAlpha = m_oCone1.m_fHalfAngle;
    // The radius of the sphere through the apex and the base rim, equal to height * (1 + tan²(half
    // angle)) / 2. At 45 degrees the first tangent is 0 and the radius is the height, with the
    // centre on the base; at 30 degrees the product is 1/3 and the radius 2/3 of the height.
    const float fRadius = (1.0f - std::tan(1.5707964f - 2.0f * fAlpha) * std::tan(fAlpha)) * m_oCone1.m_fHeight;
    return oCSphere(m_oCone1.m_v3Apex + m_oCone1.m_v3At * fRadius, fRadius);
}

oCBox3 oCGeomtryIntersectTestGo::GetConeBoundingBox() const
{
    const oCVec3& v3Apex = m_oCone1.m_v3Apex;
    const oCVec3& v3Axis = m_oCone1.m_v3At;
    const float fBaseRadius = m_oCone1.GetBaseRadius();
    const oCVec3 v3Base = v3Apex + v3Axis * m_oCone1.m_fHeight;
    // An axis component a little above 1 (a hand-edited file) gives no extent,
    // not a square root of a negative number.
    const auto Extent = [fBaseRadius](float a_fAxis)
    { return std::sqrt(std::max(0.0f, 1.0f - a_fAxis * a_fAxis)) * fBaseRadius; };
    // A disc of radius r reaches r * sqrt(1 - a²) along a coordinate axis on which its unit normal
    // has component a: nothing along the normal, the full r across it.
    const oCVec3 v3Extent(Extent(v3Axis.m_fX), Extent(v3Axis.m_fY), Extent(v3Axis.m_fZ));
    const oCVec3 v3Low = v3Base - v3Extent, v3High = v3Base + v3Extent;
    // The cone is the hull of its apex and base disc, so a box round those two holds it all. Apex
    // (0, 0, 0), axis (0, 1, 0), height 2 and base radius 1 give (-1, 0, -1) to (1, 2, 1).
    return oCBox3(oCVec3(std::min(v3Apex.m_fX, v3Low.m_fX), std::min(v3Apex.m_fY, v3Low.m_fY),
                         std::min(v3Apex.m_fZ, v3Low.m_fZ)),
                  oCVec3(std::max(v3Apex.m_fX, v3High.m_fX), std::max(v3Apex.m_fY, v3High.m_fY),
                         std::max(v3Apex.m_fZ, v3High.m_fZ)));
}

void oCGeomtryIntersectTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    using namespace oEditorTestDrawing;
    const bool bHit = Intersects();
    a_rDrawer.DrawConeShape(m_oCone1, bHit ? s_cBlue : s_cDarkBlue);
    if (m_bDisplayBoundingSphere1)
    {
        const oCSphere oBound = GetConeBoundingSphere();
        a_rDrawer.DrawSphere(oBound.m_v3Center, oBound.m_fRadius, s_cWhite);
    }
    if (m_bDisplayBoundingAABox1)
        a_rDrawer.DrawAlignedBox(GetConeBoundingBox(), s_cWhite, 1.0f);
    a_rDrawer.DrawSphere(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, bHit ? s_cGreen : s_cDarkGreen);
    // A sphere is its own bound, so this outline repeats the same centre and radius in white.
    if (m_bDisplayBoundingSphere2)
        a_rDrawer.DrawSphere(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, s_cWhite);
}
