/*
 * Derives bounds and answers containment for an upright cylinder whose bottom and top are offsets
 * from its centre. The three containment queries share one test and differ only in how far they
 * grow the cylinder.
 */
#include "Kernel/Math/oCCylinder.h"

oCBox3 oCCylinder::GetBounds() const
{
    const oCVec3& c = m_v3Center;
    return {oCVec3(c.m_fX - m_fRadius, c.m_fY + m_fBottom, c.m_fZ - m_fRadius),
            oCVec3(c.m_fX + m_fRadius, c.m_fY + m_fTop, c.m_fZ + m_fRadius)};
}

oCSphere oCCylinder::GetBoundingSphere() const
{
    oCSphere sphere;
    sphere.m_v3Center.Set(m_v3Center.m_fX, m_v3Center.m_fY + (m_fTop + m_fBottom) * 0.5f, m_v3Center.m_fZ);
    const float fHalfHeight = (m_fTop - m_fBottom) * 0.5f;
    // The centre lies midway between the ends, so the rims are the farthest points: radius 3 with
    // half height 4 gives 9 + 16 = 25, hence 5.
    sphere.m_fSquaredRadius = m_fRadius * m_fRadius + fHalfHeight * fHalfHeight;
    sphere.m_fRadius = std::sqrt(sphere.m_fSquaredRadius);
    return sphere;
}

namespace
{
bool ContainsGrown(const oCCylinder& a_c, const oCVec3& a_v3, float a_fGrow)
{
    const float fRadius = a_c.m_fRadius + a_fGrow;
    if (a_v3.m_fY < a_c.m_v3Center.m_fY + a_c.m_fBottom - a_fGrow || a_v3.m_fY > a_c.m_v3Center.m_fY + a_c.m_fTop + a_fGrow)
        return false;
    const float fDx = a_v3.m_fX - a_c.m_v3Center.m_fX;
    const float fDz = a_v3.m_fZ - a_c.m_v3Center.m_fZ;
    // Also rejects points once a shrink exceeds the radius: fRadius is then negative, and its
    // square below would be positive again.
    if (std::fabs(fDx) > fRadius || std::fabs(fDz) > fRadius)
        return false;
    return fDx * fDx + fDz * fDz <= fRadius * fRadius;
}
} // namespace

bool oCCylinder::Contains(const oCVec3& a_v3) const
{
    return ContainsGrown(*this, a_v3, 0.0f);
}

bool oCCylinder::ContainsWithMargin(const oCVec3& a_v3, float a_fMargin) const
{
    return ContainsGrown(*this, a_v3, a_fMargin);
}

bool oCCylinder::ContainsInner(const oCVec3& a_v3, float a_fMargin) const
{
    return ContainsGrown(*this, a_v3, -a_fMargin);
}
