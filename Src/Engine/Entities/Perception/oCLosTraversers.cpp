/*
 * Answers line-of-sight questions against the occluder tree: whether a sight is blocked, and which
 * segments lie near a point. Each traverser files its own box in the tree, starts the traversal
 * from that item and receives the segments through a static callback that gets its object back
 * from a void pointer. The callback gathers into members, so RayCast and Collect set those up
 * before the traversal and read or clear them after it.
 */
#include "Engine/Entities/Perception/oCLosTraversers.h"

#include "Engine/Entities/Perception/oSLosOccluderShape.h"

#include <algorithm>
#include <cmath>

namespace
{
// An item sits in one tree at a time, so it leaves the old tree first; a null a_pTree merely
// detaches it.
void LosAttach(oSBasicQuadTree2Item& a_rItem, oCBasicQuadTree2*& a_rpTree, oCBasicQuadTree2* a_pTree)
{
    if (a_rItem.m_pTree)
        a_rItem.m_pTree->Remove(&a_rItem);
    a_rpTree = a_pTree;
    if (a_pTree)
    {
        // Must precede the insertion: OnSegment casts what it visits to an occluder edge, which
        // this plain item is not.
        a_rItem.m_bActive = false;
        a_pTree->Insert(&a_rItem);
    }
}

void LosDetach(oSBasicQuadTree2Item& a_rItem, oCBasicQuadTree2*& a_rpTree)
{
    // A tree destroyed first has already unlinked the item.
    if (a_rItem.m_pTree)
        a_rItem.m_pTree->Remove(&a_rItem);
    a_rpTree = nullptr;
}
} // namespace

oCLosRayCastTraverser::oCLosRayCastTraverser()
{
    m_oDelegate.m_pObject = this;
    m_oDelegate.m_pFunction = &oCLosRayCastTraverser::OnSegment;
}

void oCLosRayCastTraverser::AttachToTree(oCBasicQuadTree2* a_pTree)
{
    LosAttach(m_oItem, m_pTree, a_pTree);
}

void oCLosRayCastTraverser::DetachFromTree()
{
    LosDetach(m_oItem, m_pTree);
}

void oCLosRayCastTraverser::UpdateQueryBox()
{
    // The sight may point towards negative X or Z, hence the min and max: origin X 5 with sight X
    // -3 gives a box from 2 to 5.
    const float x1 = m_fOriginX + m_fSightX, z1 = m_fOriginZ + m_fSightZ;
    m_oItem.SetBox(oSQuadBox2{std::min(m_fOriginX, x1), std::min(m_fOriginZ, z1), std::max(m_fOriginX, x1),
                              std::max(m_fOriginZ, z1)});
}

void oCLosRayCastTraverser::OnSegment(void* a_pThis, oCBasicQuadTree2Traverser&, oSBasicQuadTree2Item& a_rItem)
{
    oCLosRayCastTraverser& r = *static_cast<oCLosRayCastTraverser*>(a_pThis);
    // Only occluder segments are filed in a tree's node lists.
    const oSLosOccluderEdge& rSegment = static_cast<const oSLosOccluderEdge&>(a_rItem);
    auto fnCast = [&](float a_fRx, float a_fRz, float& a_rfBest, bool& a_rbHit) {
        float t = 1.0f;
        if (IntersectRay(r.m_fOriginX, r.m_fOriginZ, a_fRx, a_fRz, rSegment.m_fStartX, rSegment.m_fStartZ,
                         rSegment.m_fVectorX, rSegment.m_fVectorZ, t))
        {
            // Kept apart from the best t, since a hit at the very end of the ray leaves that at 1,
            // the value for no hit.
            a_rbHit = true;
            a_rfBest = std::min(a_rfBest, t);
        }
    };
    if (r.m_bSpreadCast)
    {
        fnCast(r.m_fSideAX, r.m_fSideAZ, r.m_fTA, r.m_bHitA);
        fnCast(r.m_fSideBX, r.m_fSideBZ, r.m_fTB, r.m_bHitB);
    }
    else
        fnCast(r.m_fSightX, r.m_fSightZ, r.m_fT, r.m_bHit);
}

bool oCLosRayCastTraverser::RayCast(float& a_rfHitX, float& a_rfHitZ)
{
    m_fT = 1.0f;
    m_bHit = m_bHitA = m_bHitB = false;
    m_bSpreadCast = m_fSpread > 0.0f;
    if (m_bSpreadCast)
    {
        m_fTA = m_fTB = 1.0f;
        // Turns the sight and keeps its length: sight (10, 0) with a spread of 0.1 gives sides of
        // about (9.95, 1.00) and (9.95, -1.00).
        const float fTheta = std::atan2(m_fSightZ, m_fSightX);
        const float fLength = std::sqrt(m_fSightX * m_fSightX + m_fSightZ * m_fSightZ);
        m_fSideAX = fLength * std::cos(fTheta + m_fSpread);
        m_fSideAZ = fLength * std::sin(fTheta + m_fSpread);
        m_fSideBX = fLength * std::cos(fTheta - m_fSpread);
        m_fSideBZ = fLength * std::sin(fTheta - m_fSpread);
        if (m_oItem.m_pCell)
            m_oTraverser.TraverseAround(m_oDelegate, &m_oItem);
        // Blocked only when both sides are.
        m_bHit = m_bHitA && m_bHitB;
        // The farther of the two hits counts: sides blocked at 0.3 and 0.6 give 0.6, applied below
        // to the middle sight, not to a side ray.
        m_fT = m_bHit ? std::max(m_fTA, m_fTB) : 1.0f;
    }
    else
    {
        if (m_oItem.m_pCell)
            m_oTraverser.TraverseAround(m_oDelegate, &m_oItem);
        m_bHitA = m_bHitB = m_bHit;
        m_fTA = m_fTB = m_fT;
        m_fSideAX = m_fSideBX = m_fSightX;
        m_fSideAZ = m_fSideBZ = m_fSightZ;
    }
    a_rfHitX = m_fOriginX + m_fT * m_fSightX;
    a_rfHitZ = m_fOriginZ + m_fT * m_fSightZ;
    return m_bHit;
}

oCLosSegmentInRangeTraverser::oCLosSegmentInRangeTraverser()
{
    m_oDelegate.m_pObject = this;
    m_oDelegate.m_pFunction = &oCLosSegmentInRangeTraverser::OnSegment;
}

void oCLosSegmentInRangeTraverser::AttachToTree(oCBasicQuadTree2* a_pTree)
{
    LosAttach(m_oItem, m_pTree, a_pTree);
}

void oCLosSegmentInRangeTraverser::DetachFromTree()
{
    LosDetach(m_oItem, m_pTree);
}

void oCLosSegmentInRangeTraverser::UpdateQueryBox()
{
    m_oItem.SetBox(oSQuadBox2{m_fOriginX - m_fRange, m_fOriginZ - m_fRange, m_fOriginX + m_fRange,
                              m_fOriginZ + m_fRange});
}

void oCLosSegmentInRangeTraverser::OnSegment(void* a_pThis, oCBasicQuadTree2Traverser&,
                                             oSBasicQuadTree2Item& a_rItem)
{
    oCLosSegmentInRangeTraverser& r = *static_cast<oCLosSegmentInRangeTraverser*>(a_pThis);
    const oSLosOccluderEdge& rSegment = static_cast<const oSLosOccluderEdge&>(a_rItem);
    r.m_pvOut->Add(oSLosSegment{rSegment.m_fStartX, rSegment.m_fStartZ, rSegment.m_fVectorX, rSegment.m_fVectorZ});
}

void oCLosSegmentInRangeTraverser::Collect(oCTVector<oSLosSegment>& a_rvOut)
{
    // OnSegment writes through this pointer without testing it, so it is set before the traversal
    // and cleared after it, when the caller's list may go away.
    m_pvOut = &a_rvOut;
    if (m_oItem.m_pCell)
        m_oTraverser.TraverseAround(m_oDelegate, &m_oItem);
    m_pvOut = nullptr;
}
