/*
 * Keeps a node's links to other nodes in step on both sides and passes changes on to the node's
 * world and graph. AddLink and RemoveLink edit one side only, so the methods that work on pairs
 * call them, or erase directly, once for each end. The world is reached through the graph pointer,
 * so a node without a graph still links and moves, but nobody is notified. SetPosition does not
 * touch the links: relinking after a move is up to the caller, through UnlinkFromOtherGraphs and
 * LinkToOtherGraphs.
 */
#include "Engine/Navigation/oCPathFindingAstarNode.h"

#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Navigation/oIPathFindingWorld.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCPathFindingAstarNode, oCPathFindingAstarNode::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCPathFindingAstarNode::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, 0);
}

bool oCPathFindingAstarNode::Serialize(oISerializer& a_rSerializer)
{
    oISerializable* pGraph = m_pGraph;
    if (!a_rSerializer.SerializeReference(&pGraph, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // The graph that lists the node sets it again once it is read; a
        // reference to anything else names no graph.
        m_pGraph = dynamic_cast<oCPathFindingAstarGraph*>(pGraph);
        if (pGraph != nullptr && m_pGraph == nullptr)
            a_rSerializer.ReturnReference(pGraph);
    }
    // Reading and writing share this order, and && stops at the first failure, so the fields after
    // it keep their values.
    return oTSerializeVector(a_rSerializer, m_vpLinks, nullptr) && oSerializeVec3(a_rSerializer, m_v3Position) &&
           a_rSerializer.SerializeFloat(&m_fLinkRadius, nullptr);
}

bool oCPathFindingAstarNode::AddLink(oCPathFindingAstarNode* a_pNode)
{
    if (a_pNode == nullptr || a_pNode == this || IsLinkedTo(a_pNode))
        return false;
    m_vpLinks.Add(a_pNode);
    return true;
}

void oCPathFindingAstarNode::RemoveLink(oCPathFindingAstarNode* a_pNode)
{
    m_vpLinks.Remove(a_pNode);
}

void oCPathFindingAstarNode::FreeLinks()
{
    m_vpLinks.Clear();
}

void oCPathFindingAstarNode::UnlinkAll()
{
    // RemoveLink edits the other node's list, not the one being walked, since AddLink refuses a
    // link to the node itself.
    for (oCPathFindingAstarNode* pOther : m_vpLinks)
        if (pOther != nullptr)
            pOther->RemoveLink(this);
    FreeLinks();
}

bool oCPathFindingAstarNode::IsLinkedTo(const oCPathFindingAstarNode* a_pNode) const
{
    for (const oCPathFindingAstarNode* p : m_vpLinks)
        if (p == a_pNode)
            return true;
    return false;
}

oIPathFindingAstarWorld* oCPathFindingAstarNode::GetWorld() const
{
    return m_pGraph != nullptr ? m_pGraph->GetWorld() : nullptr;
}

void oCPathFindingAstarNode::LinkToOtherGraphs()
{
    oIPathFindingAstarWorld* pWorld = GetWorld();
    if (pWorld == nullptr)
        return;
    const float fRadius = m_fLinkRadius;
    const float fSquared = fRadius * fRadius;
    for (oCPathFindingAstarGraph* pGraph : pWorld->GetGraphs())
    {
        // The bounds test spares the walk over the nodes of a graph that lies too far away.
        if (pGraph == nullptr || pGraph == m_pGraph || !pGraph->IsNearBounds(m_v3Position, fRadius))
            continue;
        for (oCPathFindingAstarNode* pOther : pGraph->GetNodes())
        {
            const oCVec3 v3 = pOther->m_v3Position - m_v3Position;
            // Only this node's radius counts, not the other's. With radius 5, an offset of (4, 0,
            // 4) passes the axis tests but its square, 32, exceeds 25; (3, 0, 4) gives exactly 25
            // and is linked.
            if (std::fabs(v3.m_fX) > fRadius || std::fabs(v3.m_fY) > fRadius || std::fabs(v3.m_fZ) > fRadius ||
                oCVec3::Dot(v3, v3) > fSquared)
                continue;
            // A pair already linked stays linked once.
            if (AddLink(pOther))
            {
                pOther->AddLink(this);
                pWorld->OnLinkAdded(this, pOther);
            }
        }
    }
}

void oCPathFindingAstarNode::UnlinkFromOtherGraphs()
{
    oIPathFindingAstarWorld* pWorld = GetWorld();
    // Walks backwards so that RemoveAt(i) does not disturb the entries still to be visited.
    for (std::uint32_t i = m_vpLinks.Count(); i-- > 0;)
    {
        oCPathFindingAstarNode* pOther = m_vpLinks[i];
        if (pOther == nullptr || pOther->m_pGraph == m_pGraph)
            continue;
        // The world hears of the removal while both ends still hold the link.
        if (pWorld != nullptr)
            pWorld->OnLinkRemoved(this, pOther);
        m_vpLinks.RemoveAt(i);
        pOther->RemoveLink(this);
    }
}

void oCPathFindingAstarNode::SetPosition(const oCVec3& a_v3Position)
{
    if (oIPathFindingAstarWorld* pWorld = GetWorld())
        pWorld->OnNodeMoved(this, a_v3Position);
    // The old position is copied before it is overwritten, because the graph is told both where
    // the node was and where it is now.
    const oCVec3 v3From = m_v3Position;
    m_v3Position = a_v3Position;
    if (m_pGraph != nullptr)
        m_pGraph->OnNodeMoved(v3From, a_v3Position);
}

void oCPathFindingAstarNode::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    const oCColor cOwn = m_pGraph != nullptr ? m_pGraph->m_cColor : oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    for (const oCPathFindingAstarNode* pOther : m_vpLinks)
    {
        if (pOther == nullptr)
            continue;
        // The two halves of a two-way link at two heights.
        const oCVec3 v3Lift(0.0f, pOther > this ? 0.1f : 0.2f, 0.0f);
        oCColor c = cOwn;
        if (pOther->m_pGraph != m_pGraph)
        {
            // A link between graphs takes the mean of their colours: (1, 0, 0, 1) and (0, 0, 1, 1)
            // give (0.5, 0, 0.5, 1).
            const oCColor cOther =
                pOther->m_pGraph != nullptr ? pOther->m_pGraph->m_cColor : oCColor(1.0f, 1.0f, 1.0f, 1.0f);
            c = oCColor((cOwn.m_fR + cOther.m_fR) * 0.5f, (cOwn.m_fG + cOther.m_fG) * 0.5f,
                        (cOwn.m_fB + cOther.m_fB) * 0.5f, (cOwn.m_fA + cOther.m_fA) * 0.5f);
        }
        a_rDrawer.DrawLine(m_v3Position + v3Lift, pOther->m_v3Position + v3Lift, c, 0.1f);
    }
    a_rDrawer.DrawSphere(m_v3Position, 0.2f, cOwn);
}
