/*
 * Owns the nodes of an A* graph, keeps a box around their positions and reports node and link
 * changes to the world it is attached to. Nodes come in through AddNode and leave through
 * RemoveNode or DeleteNodes. The world's removal call can run handlers that destroy nodes or the
 * graph itself, so the removal paths hold life guards across it. A read runs in two steps:
 * Serialize replaces the node list, then OnPostLoad sets the owner of each node, repairs the links
 * and recomputes the bounds.
 */
#include "Engine/Navigation/oCPathFindingAstarGraph.h"

#include "Engine/Navigation/oIPathFindingWorld.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClass.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace
{
// The empty entries of a node list read from a file, dropped (the order of
// the others kept).
void oDropEmptyAstarNodes(oCTVector<oCPathFindingAstarNode*>& a_rvpNodes)
{
    // Compacts in place: the write index never passes the read index, so no entry is overwritten
    // before it is looked at. {A, null, B} becomes {A, B, B} with uKept 2, and the cut leaves {A,
    // B}.
    std::uint32_t uKept = 0;
    for (std::uint32_t i = 0; i < a_rvpNodes.Count(); ++i)
        if (a_rvpNodes[i] != nullptr)
            a_rvpNodes[uKept++] = a_rvpNodes[i];
    a_rvpNodes.Truncate(uKept);
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCPathFindingAstarGraph, oCPathFindingAstarGraph::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCPathFindingAstarGraph::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Pathfinding A* graph"));
    a_pClass->SetVersion(1, 0);
}

// The bounds are not copied here: they start empty and grow as CreateNode adds each copy. The
// world pointer is still null meanwhile, so no world hears of these nodes.
oCPathFindingAstarGraph::oCPathFindingAstarGraph(const oCPathFindingAstarGraph& a_rOther)
    : oISerializable(a_rOther), m_cColor(a_rOther.m_cColor), m_bBoundsFrozen(a_rOther.m_bBoundsFrozen)
{
    // Nodes of its own: sharing the original's would delete them twice.
    std::unordered_map<const oCPathFindingAstarNode*, oCPathFindingAstarNode*> mCopies;
    for (const oCPathFindingAstarNode* pNode : a_rOther.m_vpNodes)
    {
        oCPathFindingAstarNode* pCopy = CreateNode(pNode->GetPosition());
        pCopy->m_fLinkRadius = pNode->m_fLinkRadius;
        mCopies[pNode] = pCopy;
    }
    // Links need a second pass, because a node may link to one later in the list whose copy did
    // not exist yet in the first.
    for (const oCPathFindingAstarNode* pNode : a_rOther.m_vpNodes)
        for (const oCPathFindingAstarNode* pOther : pNode->GetLinks())
        {
            const auto it = mCopies.find(pOther);
            if (it != mCopies.end())
                mCopies[pNode]->AddLink(it->second);
        }
}

oCPathFindingAstarGraph::~oCPathFindingAstarGraph()
{
    if (m_pWorld != nullptr)
        m_pWorld->DetachGraph(this);
    (void)DeleteNodes(); // a teardown goes on
}

bool oCPathFindingAstarGraph::DeleteNodes()
{
    // The world's removal tells the requests' profiles, whose handlers may
    // remove nodes, add some (told in a pass of their own) or destroy the
    // graph: each node is guarded, in list order, before the first call.
    for (;;)
    {
        // A node handled in one pass has its graph pointer cleared, so the next pass gathers only
        // what handlers added since. The loop ends with a pass that finds nothing.
        oCTVector<oCPathFindingAstarNode*> vpLeft;
        for (oCPathFindingAstarNode* pNode : m_vpNodes)
            if (pNode->m_pGraph == this)
                vpLeft.Add(pNode);
        if (vpLeft.IsEmpty())
            break;
        const bool bGraphStands = oWalkLifeGuarded(
            vpLeft.Data(), vpLeft.Count(), m_oLife,
            [](oCPathFindingAstarNode& a_rNode) -> const oCLifeAnchor& { return a_rNode.GetLifeAnchor(); },
            [this](oCPathFindingAstarNode& a_rNode)
            {
                // The list was gathered before any handler ran, so membership is tested again
                // before the node is touched.
                if (a_rNode.m_pGraph != this)
                    return;
                if (m_pWorld != nullptr)
                {
                    // The handler may delete this very node. Without the guard, the unlinking
                    // below would run on freed memory.
                    const oCLifeGuard oNodeAlive(a_rNode.GetLifeAnchor());
                    m_pWorld->OnNodeRemoved(&a_rNode);
                    if (!oNodeAlive.IsAlive())
                        return;
                }
                a_rNode.UnlinkAll();
                a_rNode.m_pGraph = nullptr;
            });
        if (!bGraphStands)
            return false;
    }
    // Deletion waits until the passes above have unlinked the nodes, so that unlinking never
    // follows a link to one already freed.
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
        oDestroySerializable(pNode);
    m_vpNodes.Clear();
    return true;
}

bool oCPathFindingAstarGraph::Serialize(oISerializer& a_rSerializer)
{
    // A read replaces the contents, so the old nodes go first. When DeleteNodes answers false the
    // graph itself is gone, and returning at once keeps its members untouched.
    if (!a_rSerializer.IsWriting() && !DeleteNodes())
        return false;
    const bool bNodes = oTSerializeOwnedVector(a_rSerializer, m_vpNodes, nullptr);
    // Read, the list may hold empty entries (stored as such, or not taken):
    // they go now, so that a load failing here or in a later field leaves
    // only real nodes, which are deleted with the graph (the ones not taken
    // go with the failed load).
    if (!a_rSerializer.IsWriting())
        oDropEmptyAstarNodes(m_vpNodes);
    if (!bNodes)
        return false;
    if (!oSerializeVec4(a_rSerializer, m_cColor))
        return false;
    // The bounds are read to consume their place in the data. After a load OnPostLoad derives them
    // again from the nodes.
    return oSerializeVec3(a_rSerializer, m_v3BoundsMin) && oSerializeVec3(a_rSerializer, m_v3BoundsMax);
}

void oCPathFindingAstarGraph::OnPostLoad(oISerializerPostLoad&)
{
    // The nodes read are this graph's; a link stays only between two of
    // them, both ways and once. Links to nodes no graph of this load owns
    // would outlive them.
    oDropEmptyAstarNodes(m_vpNodes);
    // Membership by the list itself: the graph a node's own record names
    // may be any other.
    std::unordered_set<const oCPathFindingAstarNode*> sOwn;
    // The set must be complete before any link is judged, since links can point forward in the
    // list.
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
    {
        pNode->m_pGraph = this;
        sOwn.insert(pNode);
    }
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
    {
        oCTVector<oCPathFindingAstarNode*> vLinks;
        // Foreign nodes are only compared by address, never dereferenced. With X from another
        // graph, links {B, A, B, X} of node A shrink to {B}.
        for (oCPathFindingAstarNode* pOther : pNode->m_vpLinks)
            if (pOther != pNode && sOwn.count(pOther) != 0 && !vLinks.Find(pOther))
                vLinks.Add(pOther);
        pNode->m_vpLinks.MoveAssign(vLinks);
    }
    // If A lists B but B does not list A, B gains A here. The list being walked does not change,
    // because links to itself were dropped above and AddLink writes to the other node.
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
        for (std::uint32_t i = 0; i < pNode->m_vpLinks.Count(); ++i)
            pNode->m_vpLinks[i]->AddLink(pNode);
    RecomputeBounds();
}

oCPathFindingAstarNode* oCPathFindingAstarGraph::CreateNode(const oCVec3& a_v3Position)
{
    auto* pNode = oTCreateSerializable<oCPathFindingAstarNode>();
    // The position is set before the node joins, so the bounds grow by the right point and the
    // world first sees the node in its place.
    pNode->m_v3Position = a_v3Position;
    AddNode(pNode);
    return pNode;
}

void oCPathFindingAstarGraph::AddNode(oCPathFindingAstarNode* a_pNode)
{
    // A refused node stays with the caller; ownership passes only when it is added.
    if (a_pNode == nullptr || a_pNode->m_pGraph != nullptr)
        return;
    a_pNode->m_pGraph = this;
    m_vpNodes.Add(a_pNode);
    GrowBounds(a_pNode->GetPosition());
    // The world is told last, when the list and the bounds already include the node.
    if (m_pWorld != nullptr)
        m_pWorld->OnNodeAdded(a_pNode);
}

void oCPathFindingAstarGraph::RemoveNode(oCPathFindingAstarNode* a_pNode)
{
    if (a_pNode == nullptr || a_pNode->m_pGraph != this)
        return;
    if (m_pWorld != nullptr)
    {
        const oCLifeGuard oGraphAlive(m_oLife);
        const oCLifeGuard oNodeAlive(a_pNode->GetLifeAnchor());
        m_pWorld->OnNodeRemoved(a_pNode);
        // After the handlers, the graph, the node and the node's membership must all still stand;
        // otherwise the removal has nothing left to do here.
        if (!oGraphAlive.IsAlive() || !oNodeAlive.IsAlive() || a_pNode->m_pGraph != this)
            return;
    }
    a_pNode->UnlinkAll();
    // Taken out before the bounds are recomputed, or the node would still count in them.
    m_vpNodes.Remove(a_pNode);
    a_pNode->m_pGraph = nullptr;
    const oCVec3& v3 = a_pNode->GetPosition();
    // Exact comparison works because each face is a copy of some node's coordinate. With x from 0
    // to 10, removing a node at 5 leaves the x faces alone, while removing the one at 10 may pull
    // the maximum in.
    const bool bOnFace = v3.m_fX == m_v3BoundsMin.m_fX || v3.m_fY == m_v3BoundsMin.m_fY ||
                         v3.m_fZ == m_v3BoundsMin.m_fZ || v3.m_fX == m_v3BoundsMax.m_fX ||
                         v3.m_fY == m_v3BoundsMax.m_fY || v3.m_fZ == m_v3BoundsMax.m_fZ;
    if (bOnFace)
        RecomputeBounds();
    // Its position was read just above, so the node is deleted last.
    oDestroySerializable(a_pNode);
}

bool oCPathFindingAstarGraph::Clear()
{
    if (!DeleteNodes())
        return false;
    // DeleteNodes empties the list but leaves the bounds as they were.
    ResetBounds();
    return true;
}

void oCPathFindingAstarGraph::ResetBounds()
{
    // An inside-out box: the first point grown into it sets both corners. For x = 5, the minimum
    // and the maximum both become 5.
    m_v3BoundsMin = oCVec3(3.402823e38f, 3.402823e38f, 3.402823e38f);
    m_v3BoundsMax = oCVec3(-3.402823e38f, -3.402823e38f, -3.402823e38f);
}

void oCPathFindingAstarGraph::GrowBounds(const oCVec3& a_v3Point)
{
    m_v3BoundsMin = oCVec3(std::min(m_v3BoundsMin.m_fX, a_v3Point.m_fX), std::min(m_v3BoundsMin.m_fY, a_v3Point.m_fY),
                           std::min(m_v3BoundsMin.m_fZ, a_v3Point.m_fZ));
    m_v3BoundsMax = oCVec3(std::max(m_v3BoundsMax.m_fX, a_v3Point.m_fX), std::max(m_v3BoundsMax.m_fY, a_v3Point.m_fY),
                           std::max(m_v3BoundsMax.m_fZ, a_v3Point.m_fZ));
}

void oCPathFindingAstarGraph::RecomputeBounds()
{
    ResetBounds();
    for (const oCPathFindingAstarNode* pNode : m_vpNodes)
        GrowBounds(pNode->GetPosition());
}

void oCPathFindingAstarGraph::OnNodeMoved(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    if (m_bBoundsFrozen)
        return;
    // A node strictly inside holds no face, so leaving its old place cannot shrink the box, and
    // growing to the new place is enough. In a box from 0 to 10, a move from 5 to 12 just raises
    // the maximum. A move from 10 to 4 may lower it, which takes a walk over the nodes; the moved
    // node must already hold its new position by then.
    const bool bInside = a_v3From.m_fX > m_v3BoundsMin.m_fX && a_v3From.m_fX < m_v3BoundsMax.m_fX &&
                         a_v3From.m_fY > m_v3BoundsMin.m_fY && a_v3From.m_fY < m_v3BoundsMax.m_fY &&
                         a_v3From.m_fZ > m_v3BoundsMin.m_fZ && a_v3From.m_fZ < m_v3BoundsMax.m_fZ;
    if (bInside)
        GrowBounds(a_v3To);
    else
        RecomputeBounds();
}

void oCPathFindingAstarGraph::Translate(const oCVec3& a_v3Offset)
{
    // Freezing makes OnNodeMoved return at once. Otherwise each node on a face would trigger a
    // full recompute during the move.
    m_bBoundsFrozen = true;
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
        pNode->SetPosition(pNode->GetPosition() + a_v3Offset);
    // The box of an empty graph must keep its inside-out start values, so it is not shifted.
    if (!m_vpNodes.IsEmpty())
    {
        // The nodes and the faces get the same addition, so a node on a face still compares equal
        // to it in RemoveNode.
        m_v3BoundsMin = m_v3BoundsMin + a_v3Offset;
        m_v3BoundsMax = m_v3BoundsMax + a_v3Offset;
    }
    m_bBoundsFrozen = false;
}

oCPathFindingAstarNode* oCPathFindingAstarGraph::FindNearestNode(const oCVec3& a_v3Position, float a_fMaxDistance) const
{
    // Distances are compared squared, which saves the square roots. For a distance of 5 the limit
    // is 25, and a node offset by (3, 4, 0) gives exactly 25 and is not taken.
    float fBest = a_fMaxDistance * a_fMaxDistance;
    return FindNearestNodeWithin(a_v3Position, fBest);
}

oCPathFindingAstarNode* oCPathFindingAstarGraph::FindNearestNodeWithin(const oCVec3& a_v3Position,
                                                                       float& a_rfBestSquared) const
{
    oCPathFindingAstarNode* pBest = nullptr;
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
    {
        const oCVec3 v3 = pNode->GetPosition() - a_v3Position;
        const float fSquared = oCVec3::Dot(v3, v3);
        // Being strict, the test keeps the earlier node on a tie, also across graphs searched in
        // turn with the same best value.
        if (fSquared < a_rfBestSquared)
        {
            a_rfBestSquared = fSquared;
            pBest = pNode;
        }
    }
    return pBest;
}

bool oCPathFindingAstarGraph::IsNearBounds(const oCVec3& a_v3Point, float a_fMargin) const
{
    const float afPoint[3] = {a_v3Point.m_fX, a_v3Point.m_fY, a_v3Point.m_fZ};
    const float afMin[3] = {m_v3BoundsMin.m_fX, m_v3BoundsMin.m_fY, m_v3BoundsMin.m_fZ};
    const float afMax[3] = {m_v3BoundsMax.m_fX, m_v3BoundsMax.m_fY, m_v3BoundsMax.m_fZ};
    // Doubles: a margin of the float range does not overflow.
    double dSquared = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        // A cheap test per axis that rejects most distant points early. It alone would accept the
        // corners of the grown box.
        if (double(afPoint[i]) < double(afMin[i]) - a_fMargin || double(afPoint[i]) > double(afMax[i]) + a_fMargin)
            return false;
        const double d = afPoint[i] < afMin[i] ? double(afMin[i]) - afPoint[i]
                         : afPoint[i] > afMax[i] ? double(afPoint[i]) - afMax[i]
                                                 : 0.0;
        dSquared += d * d;
    }
    // Rounds the corners off. With margin 1, a point 0.8 outside on both x and y passes each axis,
    // but 0.64 + 0.64 = 1.28 exceeds 1, so it is not near.
    return dSquared <= double(a_fMargin) * double(a_fMargin);
}

void oCPathFindingAstarGraph::LinkNodesToOtherGraphs()
{
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
        if (pNode->m_fLinkRadius != 0.0f)
            pNode->LinkToOtherGraphs();
}

void oCPathFindingAstarGraph::UnlinkNodesFromOtherGraphs()
{
    for (oCPathFindingAstarNode* pNode : m_vpNodes)
        if (pNode->m_fLinkRadius != 0.0f)
            pNode->UnlinkFromOtherGraphs();
}

bool oCPathFindingAstarGraph::Link(oCPathFindingAstarNode* a_pA, oCPathFindingAstarNode* a_pB)
{
    if (a_pA == nullptr || a_pB == nullptr || !a_pA->AddLink(a_pB))
        return false;
    // The result is ignored: if this half already existed, the first AddLink has just supplied the
    // missing one. The world is told once both halves stand.
    a_pB->AddLink(a_pA);
    if (m_pWorld != nullptr)
        m_pWorld->OnLinkAdded(a_pA, a_pB);
    return true;
}

void oCPathFindingAstarGraph::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    for (const oCPathFindingAstarNode* pNode : m_vpNodes)
        pNode->DebugDraw(a_rDrawer);
    // Without nodes the bounds are inside out and give no box to draw.
    if (!m_vpNodes.IsEmpty())
        a_rDrawer.DrawAlignedBox(oCBox3(m_v3BoundsMin, m_v3BoundsMax), m_cColor, 1.0f);
}
