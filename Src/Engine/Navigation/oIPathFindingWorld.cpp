#include "Engine/Navigation/oIPathFindingWorld.h"

#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Navigation/oIPathFindingAstarProfile.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <cmath>
#include <cstring>
#include <vector>

oMETA_CLASS_DEFINE_ABSTRACT(oIPathFindingWorld, oIPathFindingWorld::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIPathFindingAstarWorld, oIPathFindingAstarWorld::ClassId, oIPathFindingWorld,
                            oEMetaRoute::Virtual)

oIPathFindingAstarWorld::~oIPathFindingAstarWorld()
{
    while (m_vpGraphs.Count() != 0)
        DetachGraph(m_vpGraphs[m_vpGraphs.Count() - 1]);
    // Non-virtual deletion: the derived world is gone by now.
    while (m_pFirstProfile != nullptr)
    {
        oIPathFindingAstarProfile* pProfile = m_pFirstProfile;
        UnlinkProfile(pProfile);
        delete pProfile;
    }
}

void oIPathFindingAstarWorld::OnNodeRemoved(oCPathFindingAstarNode* a_pNode)
{
    // A withdrawal tells the request's profile, whose handler may take
    // requests or profiles out, add some, destroy them or the world: the
    // profiles and each one's requests are walked as they stood, each by
    // its place, so one that left (or one built in its storage) is passed
    // over, one added waits, and the world's end ends the walk.
    std::vector<oIPathFindingAstarProfile*> vpProfiles;
    for (oIPathFindingAstarProfile* pProfile = m_pFirstProfile; pProfile != nullptr;
         pProfile = pProfile->m_pNextProfile)
        vpProfiles.push_back(pProfile);
    const oCLifeGuard oWorldAlive(m_oLife);
    const auto fnRequestPlace = [](oCPathFindingAstarRequest& a_rRequest) -> const oCLifeAnchor&
    { return a_rRequest.m_oProfilePlace; };
    const auto fnVisitRequest = [&](oCPathFindingAstarRequest& a_rRequest)
    {
        if (a_rRequest.m_pStartNode == a_pNode || a_rRequest.m_pEndNode == a_pNode)
        {
            const oCLifeGuard oRequestAlive(a_rRequest.m_oLife);
            a_rRequest.Withdraw();
            if (!oWorldAlive.IsAlive())
                return false;
            if (!oRequestAlive.IsAlive())
                return true;
            a_rRequest.m_eState = oCPathFindingAstarRequest::oEState::Failed;
        }
        if (a_rRequest.m_vpPath.Find(a_pNode))
        {
            // A path through a node that is gone is no path any more.
            a_rRequest.m_vpPath.Clear();
            if (a_rRequest.m_eState == oCPathFindingAstarRequest::oEState::PathFound)
                a_rRequest.m_eState = oCPathFindingAstarRequest::oEState::Failed;
        }
        return true;
    };
    // The answer is the world's end: nothing of it is touched after.
    (void)oWalkLifeGuarded(
        vpProfiles.data(), std::uint32_t(vpProfiles.size()), m_oLife,
        [](oIPathFindingAstarProfile& a_rProfile) -> const oCLifeAnchor& { return a_rProfile.m_oWorldPlace; },
        [&](oIPathFindingAstarProfile& a_rProfile)
        {
            std::vector<oCPathFindingAstarRequest*> vpRequests;
            for (oCPathFindingAstarRequest* pRequest = a_rProfile.m_pFirstRequest; pRequest != nullptr;
                 pRequest = pRequest->m_pNext)
                vpRequests.push_back(pRequest);
            // Its requests let go of the node even when the profile left the
            // world meanwhile. False when the world went: the outer walk ends.
            (void)oWalkLifeGuarded(vpRequests.data(), std::uint32_t(vpRequests.size()), m_oLife, fnRequestPlace,
                                   fnVisitRequest);
        });
}

void oIPathFindingAstarWorld::AttachGraph(oCPathFindingAstarGraph* a_pGraph)
{
    if (a_pGraph == nullptr || a_pGraph->GetWorld() == this)
        return;
    if (a_pGraph->GetWorld() != nullptr)
        a_pGraph->GetWorld()->DetachGraph(a_pGraph);
    m_vpGraphs.Add(a_pGraph);
    a_pGraph->SetWorld(this);
    for (oCPathFindingAstarNode* pNode : a_pGraph->GetNodes())
        OnNodeAdded(pNode);
}

void oIPathFindingAstarWorld::DetachGraph(oCPathFindingAstarGraph* a_pGraph)
{
    if (a_pGraph == nullptr || a_pGraph->GetWorld() != this)
        return;
    // Each removal tells the requests' profiles, whose handlers may remove
    // or add nodes, destroy the graph or this world: the nodes are guarded
    // before the first call (one added waits), and the detach stops when
    // either went or the graph was detached meanwhile.
    const oCLifeGuard oWorldAlive(m_oLife);
    const oCTVector<oCPathFindingAstarNode*> vpNodes = a_pGraph->GetNodes();
    if (!oWalkLifeGuarded(
            vpNodes.Data(), vpNodes.Count(), a_pGraph->GetLifeAnchor(),
            [](oCPathFindingAstarNode& a_rNode) -> const oCLifeAnchor& { return a_rNode.GetLifeAnchor(); },
            [&](oCPathFindingAstarNode& a_rNode)
            {
                if (a_rNode.GetGraph() == a_pGraph)
                    OnNodeRemoved(&a_rNode);
                return oWorldAlive.IsAlive();
            }) ||
        !oWorldAlive.IsAlive() || a_pGraph->GetWorld() != this)
        return;
    // Links to this graph's nodes from other graphs go too: the nodes
    // leave the world with their graph.
    for (oCPathFindingAstarNode* pNode : a_pGraph->GetNodes())
        pNode->UnlinkFromOtherGraphs();
    m_vpGraphs.Remove(a_pGraph);
    a_pGraph->SetWorld(nullptr);
}

oCPathFindingAstarNode* oIPathFindingAstarWorld::FindNearestNodeOfGraphs(const oCVec3& a_v3Position,
                                                                         float a_fMaxDistance) const
{
    float fDistance = a_fMaxDistance;
    float fBestSquared = a_fMaxDistance * a_fMaxDistance;
    oCPathFindingAstarNode* pBest = nullptr;
    for (const oCPathFindingAstarGraph* pGraph : m_vpGraphs)
    {
        if (pGraph == nullptr || pGraph->IsEmpty() || !pGraph->IsNearBounds(a_v3Position, fDistance))
            continue;
        if (oCPathFindingAstarNode* pNode = pGraph->FindNearestNodeWithin(a_v3Position, fBestSquared))
        {
            pBest = pNode;
            fDistance = std::sqrt(fBestSquared);
        }
    }
    return pBest;
}

oIPathFindingAstarProfile* oIPathFindingAstarWorld::FindProfile(const oSStringRef& a_rName) const
{
    for (oIPathFindingAstarProfile* p = m_pFirstProfile; p != nullptr; p = p->m_pNextProfile)
        if (p->m_sName.Length() == a_rName.Length() &&
            std::memcmp(p->m_sName.GetText(), a_rName.m_pText, a_rName.Length()) == 0)
            return p;
    return nullptr;
}

void oIPathFindingAstarWorld::AddProfile(oIPathFindingAstarProfile* a_pProfile)
{
    if (a_pProfile == nullptr || a_pProfile->m_pWorld == this)
        return;
    if (a_pProfile->m_pWorld != nullptr)
        a_pProfile->m_pWorld->RemoveProfile(a_pProfile);
    a_pProfile->m_pNextProfile = m_pFirstProfile;
    m_pFirstProfile = a_pProfile;
    a_pProfile->m_pWorld = this;
    ++m_uProfileCount;
}

void oIPathFindingAstarWorld::UnlinkProfile(oIPathFindingAstarProfile* a_pProfile)
{
    if (a_pProfile == nullptr || a_pProfile->m_pWorld != this)
        return;
    for (oIPathFindingAstarProfile** pp = &m_pFirstProfile; *pp != nullptr; pp = &(*pp)->m_pNextProfile)
        if (*pp == a_pProfile)
        {
            *pp = a_pProfile->m_pNextProfile;
            --m_uProfileCount;
            break;
        }
    a_pProfile->m_pNextProfile = nullptr;
    a_pProfile->m_pWorld = nullptr;
    a_pProfile->m_oWorldPlace.Invalidate();
}

void oIPathFindingAstarWorld::DeleteProfile(oIPathFindingAstarProfile* a_pProfile)
{
    if (a_pProfile == nullptr)
        return;
    RemoveProfile(a_pProfile);
    delete a_pProfile;
}

void oIPathFindingAstarWorld::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    for (const oCPathFindingAstarGraph* pGraph : m_vpGraphs)
        pGraph->DebugDraw(a_rDrawer);
    for (const oIPathFindingAstarProfile* p = m_pFirstProfile; p != nullptr; p = p->m_pNextProfile)
        for (const oCPathFindingAstarRequest* pRequest = p->m_pFirstRequest; pRequest != nullptr;
             pRequest = pRequest->m_pNext)
            pRequest->DebugDraw(a_rDrawer);
}
