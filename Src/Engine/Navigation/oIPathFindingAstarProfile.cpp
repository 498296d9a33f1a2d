/*
 * Keeps a profile's A* requests in an intrusive doubly linked list and carries each one from
 * picking its end nodes through queueing and withdrawal to leaving the list. The searching itself
 * is left to the world; profile and world learn of changes through their OnRequest handlers. A
 * profile's handler may destroy the request, so callers of TellWithdrawn return at once when it
 * answers false.
 */
#include "Engine/Navigation/oIPathFindingAstarProfile.h"

#include "Engine/Navigation/oCPathFindingAstarNode.h"
#include "Engine/Navigation/oIPathFindingWorld.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIPathFindingAstarProfile, oIPathFindingAstarProfile::ClassId, oCNullClass,
                            oEMetaRoute::Virtual)

oIPathFindingAstarProfile::~oIPathFindingAstarProfile()
{
    // RemoveFromProfile moves the head on, which ends the loop. In this destructor the virtual
    // call reaches the empty base OnRequestWithdrawn, so no derived profile's handler runs between
    // the two calls.
    while (m_pFirstRequest != nullptr)
    {
        oCPathFindingAstarRequest* pRequest = m_pFirstRequest;
        pRequest->Withdraw();
        pRequest->RemoveFromProfile();
    }
    if (m_pWorld != nullptr)
        m_pWorld->UnlinkProfile(this);
}

float oIPathFindingAstarProfile::Distance(const oCPathFindingAstarNode& a_rA, const oCPathFindingAstarNode& a_rB)
{
    const oCVec3 v3 = a_rA.GetPosition() - a_rB.GetPosition();
    return std::sqrt(oCVec3::Dot(v3, v3));
}

oCPathFindingAstarRequest::oCPathFindingAstarRequest(oIPathFindingAstarProfile* a_pProfile)
{
    AddToProfile(a_pProfile);
}

// m_bListed stays false, so RemoveFromProfile on a copy only clears its pointers and leaves the
// list and its count alone.
oCPathFindingAstarRequest::oCPathFindingAstarRequest(const oCPathFindingAstarRequest& a_rOther)
    : m_cColor(a_rOther.m_cColor), m_eState(a_rOther.m_eState), m_fCost(a_rOther.m_fCost),
      m_vpPath(a_rOther.m_vpPath), m_pProfile(a_rOther.m_pProfile), m_pStartNode(a_rOther.m_pStartNode),
      m_pEndNode(a_rOther.m_pEndNode)
{
}

oCPathFindingAstarRequest::~oCPathFindingAstarRequest()
{
    Withdraw();
    RemoveFromProfile();
}

oIPathFindingAstarWorld* oCPathFindingAstarRequest::GetWorld() const
{
    return m_pProfile != nullptr ? m_pProfile->m_pWorld : nullptr;
}

void oCPathFindingAstarRequest::StartFromPositions(const oCVec3& a_v3Start, const oCVec3& a_v3End,
                                                   float a_fMaxDistance)
{
    oIPathFindingAstarWorld* pWorld = GetWorld();
    oCPathFindingAstarNode* pStart = pWorld != nullptr ? pWorld->FindNearestNode(a_v3Start, a_fMaxDistance) : nullptr;
    // A start node implies a world, so pWorld needs no second test here.
    oCPathFindingAstarNode* pEnd =
        pStart != nullptr ? pWorld->FindNearestNode(a_v3End, a_fMaxDistance) : nullptr;
    if (pStart == nullptr || pEnd == nullptr)
    {
        // A queued search no longer stands for this start.
        if (m_eState == oEState::Queued && !TellWithdrawn())
            return;
        m_pStartNode = nullptr;
        m_pEndNode = nullptr;
        m_eState = oEState::Failed;
        return;
    }
    StartFromNodes(pStart, pEnd);
}

bool oCPathFindingAstarRequest::TellWithdrawn()
{
    if (m_pProfile != nullptr)
    {
        const oCLifeGuard oAlive(m_oLife);
        m_pProfile->OnRequestWithdrawn(this);
        if (!oAlive.IsAlive())
            return false;
    }
    // Read again after the handler: if that took the request out of its profile, GetWorld gives
    // null, and RemoveFromProfile has already told the world of a listed request.
    if (oIPathFindingAstarWorld* pWorld = GetWorld())
        pWorld->OnRequestWithdrawn(this);
    return true;
}

void oCPathFindingAstarRequest::StartFromNodes(oCPathFindingAstarNode* a_pStart, oCPathFindingAstarNode* a_pEnd)
{
    // Withdrawn before the new nodes are stored, so the handlers still see the old ones.
    if (m_eState == oEState::Queued && !TellWithdrawn())
        return;
    m_pStartNode = a_pStart;
    m_pEndNode = a_pEnd;
    // Set before the call, so the handler finds a complete queued request; nothing of the request
    // is touched afterwards.
    m_eState = oEState::Queued;
    if (m_pProfile != nullptr)
        m_pProfile->OnRequestQueued(this);
}

void oCPathFindingAstarRequest::Withdraw()
{
    if (m_eState == oEState::Queued && !TellWithdrawn())
        return;
    m_pStartNode = nullptr;
    m_pEndNode = nullptr;
    m_eState = oEState::Idle;
}

void oCPathFindingAstarRequest::AddToProfile(oIPathFindingAstarProfile* a_pProfile)
{
    // There is one pair of links, so a request is in one list at most. Adding it to its own
    // profile again moves it to the head, the count ending as it was.
    RemoveFromProfile();
    if (a_pProfile == nullptr)
        return;
    m_pProfile = a_pProfile;
    m_pPrevious = nullptr;
    m_pNext = a_pProfile->m_pFirstRequest;
    if (m_pNext != nullptr)
        m_pNext->m_pPrevious = this;
    a_pProfile->m_pFirstRequest = this;
    ++a_pProfile->m_uRequestCount;
    m_bListed = true;
}

void oCPathFindingAstarRequest::RemoveFromProfile()
{
    if (m_bListed && m_pProfile != nullptr)
    {
        // The world lets go of a search it runs for the request.
        if (oIPathFindingAstarWorld* pWorld = GetWorld())
            pWorld->OnRequestWithdrawn(this);
        if (m_pPrevious != nullptr)
            m_pPrevious->m_pNext = m_pNext;
        else
            m_pProfile->m_pFirstRequest = m_pNext;
        if (m_pNext != nullptr)
            m_pNext->m_pPrevious = m_pPrevious;
        --m_pProfile->m_uRequestCount;
        // A walk holding this place, such as the one in OnNodeRemoved, now passes the request
        // over.
        m_oProfilePlace.Invalidate();
    }
    m_pNext = nullptr;
    m_pPrevious = nullptr;
    m_pProfile = nullptr;
    m_bListed = false;
}

void oCPathFindingAstarRequest::SetResult(oEState a_eState, float a_fCost)
{
    // Once the state is no longer Queued, a later Withdraw or start tells no handler.
    m_eState = a_eState;
    m_fCost = a_fCost;
}

void oCPathFindingAstarRequest::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    // A request queued again may still hold an earlier path, so the state decides, not the path.
    if (m_eState != oEState::PathFound)
        return;
    const oCVec3 v3Lift(0.0f, 1.0f, 0.0f);
    // Three nodes give two lines; a path of one node or none draws nothing.
    for (std::uint32_t i = 1; i < m_vpPath.Count(); ++i)
        a_rDrawer.DrawLine(m_vpPath[i - 1]->GetPosition() + v3Lift, m_vpPath[i]->GetPosition() + v3Lift, m_cColor,
                           2.0f);
}
