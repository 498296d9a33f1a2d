#include "Kernel/Math/oSPlaneSet.h"

#include "Kernel/Math/oPlaneSetBoxTest.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCSphere.h"
#include "Kernel/Math/oIntersection.h"

#include <cmath>

namespace
{
oCBox3 Transformed(const oCBox3& a_b3, const oCMatrix4& a_m4)
{
    oCBox3 b3;
    b3.Transform(a_b3, a_m4);
    return b3;
}

// Plane from a cross product and a reference point; false (plane untouched)
// when the cross product is too short.
bool BuildPlane(oSPlane& a_rPlane, const oCVec3& a_v3Cross, const oCVec3& a_v3Reference)
{
    oCVec3 v3N = a_v3Cross;
    if (!v3N.Normalize())
        return false;
    a_rPlane.m_v3Normal = v3N;
    a_rPlane.m_fDistance = oCVec3::Dot(v3N, a_v3Reference);
    return true;
}

void Negate(oSPlane& a_rPlane)
{
    a_rPlane.m_v3Normal = -a_rPlane.m_v3Normal;
    a_rPlane.m_fDistance = -a_rPlane.m_fDistance;
}
} // namespace

void oSPlaneSet::Copy(const oSPlaneSet& a_set)
{
    const oSPlaneSet source = a_set; // the source may be this set
    m_uCount = source.m_uCount;
    for (uint32_t i = 0; i < 6; ++i)
        m_aPlanes[i] = i < m_uCount ? source.m_aPlanes[i] : oSPlane();
}

bool oSPlaneSet::IsPointOutside(const oCVec3& a_v3) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (oCVec3::Dot(m_aPlanes[i].m_v3Normal, a_v3) > m_aPlanes[i].m_fDistance)
            return true;
    return false;
}

bool oSPlaneSet::IsSphereOutside(const oCVec3& a_v3Center, float a_fRadius) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_aPlanes[i].IsSphereInFront(a_v3Center, a_fRadius))
            return true;
    return false;
}

bool oSPlaneSet::IsSphereOutside(const oCSphere& a_sphere) const
{
    return IsSphereOutside(a_sphere.m_v3Center, a_sphere.m_fRadius);
}

bool oSPlaneSet::ContainsSphere(const oCVec3& a_v3Center, float a_fRadius) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (!m_aPlanes[i].IsSphereBehind(a_v3Center, a_fRadius))
            return false;
    return true;
}

bool oSPlaneSet::ContainsBox(const oCBox3& a_b3) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
    {
        const oSPlane& plane = m_aPlanes[i];
        if (plane.m_fDistance <= oCVec3::Dot(plane.m_v3Normal, a_b3.GetCornerAlong(plane.m_v3Normal)))
            return false;
    }
    return true;
}

bool oSPlaneSet::ContainsBox(const oCBox3& a_b3, const oCMatrix4& a_m4) const
{
    return ContainsBox(Transformed(a_b3, a_m4));
}

bool oSPlaneSet::IsBoxOutside(const oCBox3& a_b3) const
{
    return oPlaneSetBoxOutside(*this, a_b3);
}

bool oSPlaneSet::IsBoxOutside(const oCBox3& a_b3, const oCMatrix4& a_m4) const
{
    return IsBoxOutside(Transformed(a_b3, a_m4));
}

bool oSPlaneSet::IsBoxOutside(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fMargin) const
{
    oCBox3 b3 = oCBox3::FromPoint(a_v3A);
    b3.Grow(a_v3B);
    const oCVec3 v3Margin(a_fMargin, a_fMargin, a_fMargin);
    b3.m_v3Min -= v3Margin;
    b3.m_v3Max += v3Margin;
    return IsBoxOutside(b3);
}

bool oSPlaneSet::ContainsCone(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (!m_aPlanes[i].IsConeInside(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle))
            return false;
    return true;
}

bool oSPlaneSet::ContainsCone(const oCCone& a_cone) const
{
    return ContainsCone(a_cone.m_v3Apex, a_cone.m_v3At, a_cone.m_fHeight, a_cone.m_fHalfAngle);
}

bool oSPlaneSet::IsConeOutside(const oCVec3& a_v3Apex, const oCVec3& a_v3Axis, float a_fHeight, float a_fHalfAngle) const
{
    for (uint32_t i = 0; i < m_uCount; ++i)
        if (m_aPlanes[i].IsConeOutside(a_v3Apex, a_v3Axis, a_fHeight, a_fHalfAngle))
            return true;
    return false;
}

bool oSPlaneSet::IsConeOutside(const oCCone& a_cone) const
{
    return IsConeOutside(a_cone.m_v3Apex, a_cone.m_v3At, a_cone.m_fHeight, a_cone.m_fHalfAngle);
}

void oSPlaneSet::GetCorners(oCVec3 (&a_rav3Out)[8]) const
{
    static constexpr int s_aaiSides[4][2] = {{1, 2}, {0, 2}, {0, 3}, {1, 3}};
    for (int k = 0; k < 8; ++k)
    {
        const oSPlane& cap = m_aPlanes[k < 4 ? 4 : 5];
        const oSPlane& sideA = m_aPlanes[s_aaiSides[k % 4][0]];
        const oSPlane& sideB = m_aPlanes[s_aaiSides[k % 4][1]];
        oIntersectThreePlanes(cap.m_v3Normal, cap.m_fDistance, sideA.m_v3Normal, sideA.m_fDistance, sideB.m_v3Normal,
                              sideB.m_fDistance, a_rav3Out[k]);
    }
}

void oSPlaneSet::ProjectPoint(const oCVec3& a_v3, oCVec3 (&a_rav3Out)[6]) const
{
    for (int i = 0; i < 6; ++i)
        a_rav3Out[i] = a_v3 - m_aPlanes[i].m_v3Normal * m_aPlanes[i].SignedDistance(a_v3);
}

void oSPlaneSet::FromMatrix(const oCMatrix4& a_m4)
{
    auto Column = [&a_m4](int a_iCol) {
        return oCVec4(a_m4.At(0, a_iCol), a_m4.At(1, a_iCol), a_m4.At(2, a_iCol), a_m4.At(3, a_iCol));
    };
    const oCVec4 v4C0 = Column(0), v4C1 = Column(1), v4C2 = Column(2), v4C3 = Column(3);
    auto Sum = [](const oCVec4& a_vA, const oCVec4& a_vB, float a_fSign) {
        return oCVec4(a_vA.m_fX + a_fSign * a_vB.m_fX, a_vA.m_fY + a_fSign * a_vB.m_fY, a_vA.m_fZ + a_fSign * a_vB.m_fZ,
                      a_vA.m_fW + a_fSign * a_vB.m_fW);
    };
    // K for each plane; the normal takes -K's xyz for the "+" planes and the
    // distance K's w, so that every normal points out of the volume.
    const oCVec4 av4K[6] = {Sum(v4C0, v4C3, 1.0f), Sum(v4C0, v4C3, -1.0f), Sum(v4C1, v4C3, -1.0f),
                            Sum(v4C1, v4C3, 1.0f), Sum(v4C2, v4C3, 1.0f),  Sum(v4C2, v4C3, -1.0f)};
    static constexpr float s_afNormalSign[6] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        const float fSign = s_afNormalSign[i];
        const oCVec3 v3N(av4K[i].m_fX * fSign, av4K[i].m_fY * fSign, av4K[i].m_fZ * fSign);
        const float fLength = v3N.Length();
        m_aPlanes[i].m_v3Normal = v3N / fLength;
        m_aPlanes[i].m_fDistance = -fSign * av4K[i].m_fW / fLength;
    }
}

void oSPlaneSet::FromCamera(const oCVec3& a_v3Eye, const oCVec3& a_v3Forward, const oCVec3& a_v3Right,
                            const oCVec3& a_v3Up, float a_fNear, float a_fFar, float a_fHalfWidth, float a_fHalfHeight)
{
    const oCVec3 v3Near = a_v3Eye + a_v3Forward * a_fNear;
    const oCVec3 v3R = a_v3Right * a_fHalfWidth;
    const oCVec3 v3U = a_v3Up * a_fHalfHeight;
    const oCVec3 v3K1 = v3Near + v3R + v3U;
    const oCVec3 v3K2 = v3Near + v3R - v3U;
    const oCVec3 v3K3 = v3Near - v3R - v3U;
    const oCVec3 v3K4 = v3Near - v3R + v3U;
    auto Side = [&a_v3Eye](oSPlane& a_rPlane, const oCVec3& a_v3Edge, const oCVec3& a_v3Reference) {
        oCVec3 v3N = oCVec3::Cross(a_v3Edge, a_v3Eye - a_v3Reference);
        v3N.NormalizeFast();
        a_rPlane.m_v3Normal = v3N;
        a_rPlane.m_fDistance = oCVec3::Dot(v3N, a_v3Reference);
    };
    Side(m_aPlanes[0], v3K2 - v3K1, v3K1);
    Side(m_aPlanes[1], v3K4 - v3K3, v3K3);
    Side(m_aPlanes[2], v3K1 - v3K4, v3K4);
    Side(m_aPlanes[3], v3K3 - v3K2, v3K2);
    m_aPlanes[4].m_v3Normal = -a_v3Forward;
    m_aPlanes[4].m_fDistance = -oCVec3::Dot(a_v3Forward, v3Near);
    m_aPlanes[5].m_v3Normal = a_v3Forward;
    m_aPlanes[5].m_fDistance = oCVec3::Dot(a_v3Forward, a_v3Eye + a_v3Forward * a_fFar);
}

bool oSPlaneSet::FromPoints(const oCVec3& a_v3P1, const oCVec3& a_v3P2, const oCVec3& a_v3P3, const oCVec3& a_v3P4,
                            const oCVec3& a_v3P5)
{
    bool bAll = BuildPlane(m_aPlanes[0], oCVec3::Cross(a_v3P3 - a_v3P1, a_v3P2 - a_v3P1), a_v3P1);
    bAll &= BuildPlane(m_aPlanes[1], oCVec3::Cross(a_v3P4 - a_v3P1, a_v3P3 - a_v3P1), a_v3P1);
    bAll &= BuildPlane(m_aPlanes[2], oCVec3::Cross(a_v3P5 - a_v3P1, a_v3P4 - a_v3P1), a_v3P1);
    bAll &= BuildPlane(m_aPlanes[3], oCVec3::Cross(a_v3P2 - a_v3P1, a_v3P5 - a_v3P1), a_v3P1);
    bAll &= BuildPlane(m_aPlanes[5], oCVec3::Cross(a_v3P3 - a_v3P2, a_v3P4 - a_v3P2), a_v3P2);
    // Plane 4 faces the other way from whatever plane 5 now holds, through the apex.
    m_aPlanes[4].m_v3Normal = -m_aPlanes[5].m_v3Normal;
    m_aPlanes[4].m_fDistance = oCVec3::Dot(m_aPlanes[4].m_v3Normal, a_v3P1);
    return bAll;
}

bool oSPlaneSet::FromPoints(const oCVec3 (&a_av3Points)[5])
{
    return FromPoints(a_av3Points[0], a_av3Points[1], a_av3Points[2], a_av3Points[3], a_av3Points[4]);
}

bool oSPlaneSet::FromQuadOccluder(const oCMatrix4& a_m4, float a_fHalfX, float a_fHalfY, const oCVec3& a_v3Eye)
{
    const oCVec3 v3X = a_m4.GetRow(0), v3Y = a_m4.GetRow(1), v3Z = a_m4.GetRow(2), v3P = a_m4.GetRow(3);
    const oCVec3 v3C1 = v3P - v3X * a_fHalfX + v3Y * a_fHalfY;
    const oCVec3 v3C2 = v3P + v3X * a_fHalfX + v3Y * a_fHalfY;
    const oCVec3 v3C3 = v3P + v3X * a_fHalfX - v3Y * a_fHalfY;
    const oCVec3 v3C4 = v3P - v3X * a_fHalfX - v3Y * a_fHalfY;
    const bool bBuilt = BuildPlane(m_aPlanes[0], oCVec3::Cross(v3C4 - v3C1, a_v3Eye - v3C1), v3C1) &&
                        BuildPlane(m_aPlanes[1], oCVec3::Cross(v3C2 - v3C3, a_v3Eye - v3C3), v3C3) &&
                        m_aPlanes[2].FromPoints(v3C2, v3C1, a_v3Eye) && m_aPlanes[3].FromPoints(v3C4, v3C3, a_v3Eye);
    if (!bBuilt)
    {
        m_uCount = 0;
        return false;
    }
    m_aPlanes[4].m_v3Normal = v3Z;
    m_aPlanes[4].m_fDistance = oCVec3::Dot(v3Z, v3P);
    const bool bFlipped = m_aPlanes[4].m_fDistance > oCVec3::Dot(v3Z, a_v3Eye);
    if (bFlipped)
        Negate(m_aPlanes[4]);
    // An odd number of mirrorings (negative half sizes, a flipped rectangle
    // plane) turns the sides inward: turn them back out.
    const int iMirrorings = int(a_fHalfY < 0.0f) + int(a_fHalfX < 0.0f) + int(bFlipped);
    if (iMirrorings % 2 == 1)
        for (int i = 0; i < 4; ++i)
            Negate(m_aPlanes[i]);
    m_uCount = 5;
    return true;
}

oSPyramid::oSPyramid(const oCVec3& a_v3Apex, const oCVec3& a_v3C1, const oCVec3& a_v3C2, const oCVec3& a_v3C3,
                     const oCVec3& a_v3C4)
    : m_v3Apex(a_v3Apex), m_av3Corners{a_v3C1, a_v3C2, a_v3C3, a_v3C4}
{
    for (int i = 0; i < 4; ++i)
    {
        oCVec3 v3N = oCVec3::Cross(m_av3Corners[i] - a_v3Apex, m_av3Corners[(i + 1) % 4] - a_v3Apex);
        v3N.NormalizeFast();
        m_aPlanes[i].m_v3Normal = v3N;
        m_aPlanes[i].m_fDistance = oCVec3::Dot(v3N, a_v3Apex);
    }
}

bool oSPyramid::IntersectsBox(const oCBox3& a_b3) const
{
    for (const oSPlane& plane : m_aPlanes)
        if (plane.m_fDistance > oCVec3::Dot(plane.m_v3Normal, a_b3.GetCornerAlong(plane.m_v3Normal)))
            return false;
    return true;
}

bool oSPyramid::IntersectsBox(const oCBox3& a_b3, const oCMatrix4& a_m4) const
{
    return IntersectsBox(Transformed(a_b3, a_m4));
}
