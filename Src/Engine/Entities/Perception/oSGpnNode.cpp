/*
 * Keeps a node's place in its world's quad tree and answers the geometric questions queries put to
 * it. UpdateBox turns position and radius into the footprint the tree files by, and
 * RemoveFromWorld takes the node out and then tells the removal listeners. The destructor follows
 * that same path before it calls the destruction listeners.
 */
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <cmath>

oSGpnNode::~oSGpnNode()
{
    // A cell must never keep the item of a freed node. The node is being
    // destroyed: no listener can destroy it again.
    (void)RemoveFromWorld();
    (void)m_vDestructionListeners.ForEach([this](const oSGpnNodeListener& a_rListener) {
        if (a_rListener.m_pfn)
            a_rListener.m_pfn(a_rListener.m_pContext, this);
    });
}

void oSGpnNode::UpdateBox()
{
    const float r = m_fRadius;
    // The tree works from this box, so writing the position or radius alone leaves a filed node
    // where it was.
    SetBox(oSQuadBox2{m_v3Position.m_fX - r, m_v3Position.m_fZ - r, m_v3Position.m_fX + r, m_v3Position.m_fZ + r});
}

void oSGpnNode::SetCustomFlag(std::uint32_t a_uIndex, bool a_bSet)
{
    // The mask keeps the shift below 32, where it would be undefined; index 33 addresses bit 1.
    const std::uint32_t uBit = 1u << (a_uIndex & 31u);
    m_uCustomFlags = a_bSet ? (m_uCustomFlags | uBit) : (m_uCustomFlags & ~uBit);
}

bool oSGpnNode::HasCustomFlagId(std::uint32_t a_uId) const
{
    return m_vuCustomFlagIds.Find(a_uId);
}

bool oSGpnNode::RemoveFromWorld()
{
    if (!m_pTree)
        return true;
    // Unfiling precedes the listeners, so they find the node already out of the tree.
    m_pTree->Remove(this);
    m_bActive = false;
    // Each listener is forgotten before it is called: one may register again
    // for the next removal (it waits), remove others, or destroy the node
    // with its owner (the list goes with it and the walk ends).
    return m_vRemovalListeners.ForEach([this](const oSGpnNodeListener& a_rListener) {
        // A copy is taken because the reference may name the very entry removed next.
        const oSGpnNodeListener oListener = a_rListener;
        m_vRemovalListeners.Remove(oListener);
        if (oListener.m_pfn)
            oListener.m_pfn(oListener.m_pContext, this);
    });
}

void oSGpnNode::GetTransform(oCMatrix4& a_rm4Out) const
{
    if (m_bHasPosition)
        a_rm4Out.SetTranslationPart(m_v3Position);
    if (m_bHasDirection)
    {
        // Direction (0, 0, 1) gives row 0 = (1, 0, 0) and row 1 = (0, 1, 0). Only row 0 is
        // normalised, so the other two rely on a unit direction.
        oCVec3 v3Row0 = oCVec3::Cross(oCVec3(0.0f, 1.0f, 0.0f), m_v3Direction);
        v3Row0.Normalize();
        a_rm4Out.SetRow(0, v3Row0);
        a_rm4Out.SetRow(1, oCVec3::Cross(m_v3Direction, v3Row0));
        a_rm4Out.SetRow(2, m_v3Direction);
    }
}

oCVec3 oSGpnNode::DirectionFrom(const oCVec3& a_v3Point) const
{
    const float dx = m_v3Position.m_fX - a_v3Point.m_fX;
    const float dz = m_v3Position.m_fZ - a_v3Point.m_fZ;
    const float fSq = dx * dx + dz * dz;
    // The negated comparison also sends a NaN length to the fallback.
    if (!(fSq > oGpnDegenerateSquaredLength))
        return oCVec3(0.0f, 0.0f, 1.0f);
    const float fLength = std::sqrt(fSq);
    return oCVec3(dx / fLength, 0.0f, dz / fLength);
}

bool oSGpnNode::IsInRing(float a_fMinRadius, float a_fMaxRadius, const oCVec3& a_v3Centre, bool a_bIgnoreRadius) const
{
    if (!m_bHasPosition)
        return false;
    const float fPad = Pad(a_bIgnoreRadius);
    const float d = oCVec3::DistanceXZ(m_v3Position, a_v3Centre);
    // For a ring of 2 to 5, a node of radius 1 at distance 5.5 passes, since 5 >= 4.5; with radii
    // ignored it fails.
    return a_fMinRadius <= d + fPad && a_fMaxRadius >= d - fPad;
}

bool oSGpnNode::HeightInRange(float a_fReferenceY, float a_fMinDelta, float a_fMaxDelta) const
{
    if (!m_bHasPosition)
        return false;
    const float fDelta = m_v3Position.m_fY - a_fReferenceY;
    return a_fMinDelta <= fDelta && fDelta <= a_fMaxDelta;
}

bool oSGpnNode::IsInSphere(const oCVec3& a_v3Centre, float a_fRadius, float a_fSquaredRadius,
                           bool a_bIgnoreRadius) const
{
    const float fSq = (m_v3Position - a_v3Centre).SquaredLength();
    if (a_bIgnoreRadius)
        return fSq <= a_fSquaredRadius;
    // The sum must be squared afresh, as the caller's squared radius lacks the node's part: radii
    // 3 and 1 compare against 16, not 9.
    const float fReach = a_fRadius + m_fRadius;
    return fReach * fReach >= fSq;
}

void oSGpnNode::EdgePointFacing(const oCVec3& a_v3Point, oCVec3& a_rv3Edge, oCVec3& a_rv3Normal) const
{
    const oCVec3 v3Dir = DirectionFrom(a_v3Point);
    // Seen from the origin, a node at (10, 0, 0) with radius 2 has its edge at (8, 0, 0) and
    // normal (-1, 0, 0).
    a_rv3Edge = oCVec3(m_v3Position.m_fX - v3Dir.m_fX * m_fRadius, m_v3Position.m_fY,
                       m_v3Position.m_fZ - v3Dir.m_fZ * m_fRadius);
    a_rv3Normal = oCVec3(-v3Dir.m_fX, -v3Dir.m_fY, -v3Dir.m_fZ);
}

bool oSGpnNode::IsWithin(const oCVec3& a_v3Point, float a_fDistance, bool a_bIgnoreRadius) const
{
    const float R = a_fDistance + Pad(a_bIgnoreRadius);
    const float dx = m_v3Position.m_fX - a_v3Point.m_fX;
    const float dz = m_v3Position.m_fZ - a_v3Point.m_fZ;
    // The square check rejects far nodes before the circle test, which still decides the corners:
    // with R = 5, offsets of 4 and 4 pass here but fail below, as 32 > 25.
    if (std::fabs(dx) > R || std::fabs(dz) > R)
        return false;
    return dx * dx + dz * dz <= R * R;
}
