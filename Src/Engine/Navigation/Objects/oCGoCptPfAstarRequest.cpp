/*
 * Runs one A* request for a component and steps through the resulting path. Registration puts the
 * request in a named profile of the scene's world, Start launches it between two positions, and
 * the waypoint index then selects a node of the path. The path is read from the request at each
 * call, and the stored start and end positions fill in where the index falls outside it.
 */
#include "Engine/Navigation/Objects/oCGoCptPfAstarRequest.h"

#include "Engine/Navigation/oCPathFindingAstarNode.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Navigation/oCPathFindingAstarSceneContext.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptPfAstarRequest, oCGoCptPfAstarRequest::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)

void oCGoCptPfAstarRequest::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Pathfinding A* request component"));
}

bool oCGoCptPfAstarRequest::Serialize(oISerializer& a_rSerializer)
{
    return oCGoComponent::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fMaxDistance, nullptr) &&
           a_rSerializer.SerializeString(&m_sProfileName, nullptr);
}

void oCGoCptPfAstarRequest::GameRegister()
{
    oCGoComponent::GameRegister();
    // A request that already has a profile keeps it, and an empty name asks for none.
    if (m_oRequest.GetProfile() != nullptr || m_sProfileName.Length() == 0)
        return;
    // If the owner, the context or the profile is missing, the request silently stays without a
    // profile until a later registration finds one.
    if (oCGameObject* pOwner = GetOwnerObject())
        if (oCPathFindingAstarSceneContext* pContext = oFindAstarSceneContext(*pOwner))
            if (oIPathFindingAstarProfile* pProfile = pContext->GetWorld().FindProfile(oSStringRef(m_sProfileName)))
                m_oRequest.AddToProfile(pProfile);
}

void oCGoCptPfAstarRequest::GameUnregister()
{
    // Withdrawn first: a queued request leaving its profile unannounced
    // would keep the world's search on it.
    m_oRequest.Withdraw();
    m_oRequest.RemoveFromProfile();
    oCGoComponent::GameUnregister();
}

void oCGoCptPfAstarRequest::Start(const oCVec3& a_v3Start, const oCVec3& a_v3End)
{
    m_v3Start = a_v3Start;
    m_v3End = a_v3End;
    // The index belongs to the previous path, so a new request begins again at its first node.
    m_uWaypoint = 0;
    m_oRequest.StartFromPositions(a_v3Start, a_v3End, 3.402823e38f);
}

oCVec3 oCGoCptPfAstarRequest::GetWaypoint() const
{
    const oCTVector<oCPathFindingAstarNode*>& rvPath = m_oRequest.GetPath();
    // With a path of 3 nodes, indices 0 to 2 give nodes and 3 or more give the end. An empty path
    // gives the end at once.
    return m_uWaypoint < rvPath.Count() ? rvPath[m_uWaypoint]->GetPosition() : m_v3End;
}

oCVec3 oCGoCptPfAstarRequest::GetPreviousWaypoint() const
{
    const oCTVector<oCPathFindingAstarNode*>& rvPath = m_oRequest.GetPath();
    // Tested first because the index is unsigned and 0 - 1 would wrap. With 3 nodes, indices 1 to
    // 3 give nodes 0 to 2, and from 4 on the end is returned.
    if (m_uWaypoint == 0)
        return m_v3Start;
    if (m_uWaypoint - 1 >= rvPath.Count())
        return m_v3End;
    return rvPath[m_uWaypoint - 1]->GetPosition();
}
