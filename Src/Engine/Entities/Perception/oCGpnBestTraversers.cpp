/*
 * Searches for one winning node instead of a list of hits. Reset clears the winner and sets the
 * mark to beat, UpdateBounds narrows the search to a box, and Visit replaces the winner whenever a
 * node beats the mark. Both Visit methods run the flag and height checks first and the filter
 * last, so the filter is asked only about nodes that would otherwise win.
 */
#include "Engine/Entities/Perception/oCGpnBestTraversers.h"

#include "Kernel/Math/oCSpherical.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"

#include <algorithm>
#include <cmath>

namespace
{
// The box of a best-of query: a square around the position, or the world.
void GpnBestQueryBox(const oCVec3& a_v3Position, float a_fMaxDistance,
                     const oCGlobalPositioningNodeRoot* a_pWorld, oSQuadBox2& a_rOut, bool& a_rbSet)
{
    // With position X 10, Z 20 and maximum distance 5, the box runs from 5 to 15 on X and from 15
    // to 25 on Z. The flag ends up false only when there is neither a range nor a world, and the
    // callers then leave their query box as it was.
    a_rbSet = true;
    if (a_fMaxDistance > 1e-7f)
        a_rOut = oSQuadBox2{a_v3Position.m_fX - a_fMaxDistance, a_v3Position.m_fZ - a_fMaxDistance,
                            a_v3Position.m_fX + a_fMaxDistance, a_v3Position.m_fZ + a_fMaxDistance};
    else if (a_pWorld)
        a_rOut = a_pWorld->m_oRoot.m_oBounds;
    else
        a_rbSet = false;
}
} // namespace

void oCClosestGpnTraverser::UpdateBounds()
{
    oSQuadBox2 oBox;
    bool bSet;
    GpnBestQueryBox(m_v3Position, m_fMaxDistance, GetWorld(), oBox, bSet);
    if (bSet)
        SetQueryBox(oBox);
}

void oCClosestGpnTraverser::Reset()
{
    m_pBest = nullptr;
    // Starting from the maximum lets one comparison in Visit serve as both range limit and best so
    // far.
    m_fBestDistance = m_fMaxDistance;
}

void oCClosestGpnTraverser::Visit(oSGpnNode& a_rNode)
{
    if (!m_oFlagTester.Test(a_rNode) || !PassesHeight(a_rNode))
        return;
    // The result is negative when the radius covers the position: a node 2 away with radius 5
    // gives -3 and beats one that merely touches at 0.
    const float d = oCVec3::DistanceXZ(a_rNode.m_v3Position, m_v3Position) - a_rNode.m_fRadius;
    if (!(d < m_fBestDistance) || !PassesFilter(a_rNode))
        return;
    m_fBestDistance = d;
    m_pBest = &a_rNode;
}

void oCBestFacingGpnTraverser::UpdateBounds()
{
    oSQuadBox2 oBox;
    bool bSet;
    GpnBestQueryBox(m_v3Position, m_fMaxDistance, GetWorld(), oBox, bSet);
    if (bSet)
        SetQueryBox(oBox);
}

void oCBestFacingGpnTraverser::Reset()
{
    m_pBest = nullptr;
    m_fBestScore = 0.0f;
}

bool oCBestFacingGpnTraverser::Score(const oSGpnNode& a_rNode, float& a_rfScore) const
{
    const oCVec3 v(a_rNode.m_v3Position.m_fX - m_v3Position.m_fX, 0.0f,
                   a_rNode.m_v3Position.m_fZ - m_v3Position.m_fZ);
    const float fFacingSq = m_v3Facing.m_fX * m_v3Facing.m_fX + m_v3Facing.m_fZ * m_v3Facing.m_fZ;
    if (v.SquaredLength() <= oGpnDegenerateSquaredLength || fFacingSq <= oGpnDegenerateSquaredLength)
        return false;
    // Less the radius, the distance can drop below zero, and the distance term then exceeds its
    // weight: -2 with a maximum of 10 gives 1.2 times the weight.
    float fDist = v.Length();
    if (a_rNode.m_bHasRadius && !m_bIgnoreRadius)
        fDist -= a_rNode.m_fRadius;
    if (fDist > m_fMaxDistance)
        return false;
    const float a = std::min(3.1415927f, m_fMaxAngle);
    // The sign is dropped so that nodes to the left and right of the facing score alike.
    const float fTheta = std::fabs(oAngleBetweenXZ(m_v3Facing, v));
    if (fTheta > a)
        return false;
    // A term with no range scores nothing (not 0 / 0).
    const float fAngleTerm = a > 1e-7f ? (a - fTheta) / a * m_fAngleWeight : 0.0f;
    const float fDistanceTerm =
        m_fMaxDistance > 1e-7f ? (m_fMaxDistance - fDist) / m_fMaxDistance * m_fDistanceWeight : 0.0f;
    // With both weights 1, an angle of 0.25 out of 1.0 gives 0.75 and a distance of 4 out of 10
    // gives 0.6, so the node scores 1.35.
    a_rfScore = fAngleTerm + fDistanceTerm;
    return true;
}

void oCBestFacingGpnTraverser::Visit(oSGpnNode& a_rNode)
{
    if (!m_oFlagTester.Test(a_rNode) || !PassesHeight(a_rNode))
        return;
    float fScore = 0.0f;
    if (!Score(a_rNode, fScore) || !(fScore > m_fBestScore) || !PassesFilter(a_rNode))
        return;
    m_fBestScore = fScore;
    m_pBest = &a_rNode;
}
