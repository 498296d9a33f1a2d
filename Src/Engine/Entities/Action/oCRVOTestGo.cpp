/*
 * Sets up a repeatable solver run around one placed object. GameStart fills the object's own tree
 * with randomly placed nodes, and GameUpdate refreshes the object's node, feeds the solver from
 * the object's rotation and the test speeds, and solves against the tree's content. The chosen
 * velocity is not applied to anything: the outcome stays in m_oResult, where DebugDraw shows it.
 * The spawned nodes are owned through m_vpSpawnedNodes and freed on restart, stop and destruction.
 */
#include "Engine/Entities/Action/oCRVOTestGo.h"

#include "Kernel/Math/oRandom.h"
#include "Engine/Entities/oCSteeringAngle.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCRVOTestGo, oCRVOTestGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

namespace
{
// A random fraction of three digits: 0, 0.001, ... 0.999.
float RvoTestFraction()
{
    return static_cast<float>(oRand() % 1000) / 1000.0f;
}

// The local z axis turned by a unit quaternion, that is, the third column of its rotation matrix.
// No rotation gives (0, 0, 1); a quarter turn about y (y and w about 0.7071) gives (1, 0, 0).
oCVec3 RvoTestForward(const oCQuaternion& q)
{
    return oCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fW * q.m_fY), 2.0f * (q.m_fY * q.m_fZ - q.m_fW * q.m_fX),
                  1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}
} // namespace

void oCRVOTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCRVOTestGo;
    a_pClass->SetLabel(oSStringRef("RVO Test"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<std::uint32_t, C>(0x0E41D9CD, oSStringRef("m_uGpnCount"), oMETA_OFFSETOF(C, m_uGpnCount));
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_szName;
        std::uint32_t m_uOffset;
    };
    const oSRow aRows[] = {
        {0x0E41D9CC, "m_fGpnRadius", oMETA_OFFSETOF(C, m_fGpnRadius)},
        {0x0E41D9CE, "m_fGpnSpawnRadius", oMETA_OFFSETOF(C, m_fGpnSpawnRadius)},
        {0x0E41D9CF, "m_fGpnSpeed", oMETA_OFFSETOF(C, m_fGpnSpeed)},
        {0x0E41D9D0, "m_fTestMaxSpeed", oMETA_OFFSETOF(C, m_fTestMaxSpeed)},
        {0x0E41D9D1, "m_fTestTargetSpeed", oMETA_OFFSETOF(C, m_fTestTargetSpeed)},
        {0x0E41D9D2, "m_fTestCurSpeed", oMETA_OFFSETOF(C, m_fTestCurSpeed)},
    };
    for (const oSRow& rRow : aRows)
        oCreateMetaAttribute<float, C>(rRow.m_uId, oSStringRef(rRow.m_szName), rRow.m_uOffset);
    oCreateMetaAttribute<oCRVOSettings, C>(0x0E41D9D3, oSStringRef("m_oRVOSettings"), oMETA_OFFSETOF(C, m_oRVOSettings));
}

oCRVOTestGo::oCRVOTestGo()
{
    // The bounds are fixed around the world's zero point and do not follow the object.
    m_oGpnRoot.SetRootBounds(oSQuadBox2{-1000.0f, -1000.0f, 1000.0f, 1000.0f});
    m_oNode.m_pOwner = this;
    m_oResult.SetSettings(&m_oRVOSettings);
    SetWantsGameUpdate(true);
}

oCRVOTestGo::~oCRVOTestGo()
{
    // Done while the tree still exists, since deleting a node takes it out of the tree. The tree
    // is also declared before m_oNode and therefore destroyed after it.
    FreeSpawnedNodes();
    (void)m_oNode.RemoveFromWorld(); // being destroyed: nothing can destroy it again
}

bool oCRVOTestGo::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oCPosRotGo::Serialize(s) || !s.SerializeUInt32(&m_uGpnCount, nullptr))
        return false;
    // Limits the count before any node is made from it: a stored 5000 becomes 1000.
    m_uGpnCount = std::min(m_uGpnCount, MaxGpnCount);
    // The order of this list is the stored order, so rearranging it would change how existing data
    // is read.
    for (float* pf : {&m_fGpnRadius, &m_fGpnSpawnRadius, &m_fGpnSpeed, &m_fTestMaxSpeed, &m_fTestTargetSpeed,
                      &m_fTestCurSpeed})
        if (!s.SerializeFloat(pf, nullptr))
            return false;
    if (!s.SerializeObject(&m_oRVOSettings, nullptr))
        return false;
    // The grids follow the settings read.
    m_oResult.SetSettings(&m_oRVOSettings);
    return true;
}

void oCRVOTestGo::FreeSpawnedNodes()
{
    for (oSGpnNode* pNode : m_vpSpawnedNodes)
        delete pNode; // leaves the tree first
    // Leaves no dangling pointers behind, so a second call finds nothing to delete.
    m_vpSpawnedNodes.Clear();
}

void oCRVOTestGo::GameStart()
{
    oCPosRotGo::GameStart();
    FreeSpawnedNodes();
    const oCVec3 v3Centre = GetWorldPosition();
    // Limited again because the member is public and registered for editing, so it can change
    // without passing through Serialize.
    const std::uint32_t uCount = std::min(m_uGpnCount, MaxGpnCount);
    for (std::uint32_t u = 0; u < uCount; ++u)
    {
        const float fAngle = RvoTestFraction() * oSteeringTwoPi;
        // The distance is spread evenly, not the area, so nodes crowd towards the centre: about
        // half of them fall within half the spawn radius, a quarter of the area. With radius 10
        // the farthest possible distance is 9.99.
        const float fDistance = RvoTestFraction() * m_fGpnSpawnRadius;
        const float fHeading = RvoTestFraction() * oSteeringTwoPi;
        oSGpnNode* pNode = new oSGpnNode();
        pNode->m_pOwner = this;
        pNode->m_bHasPosition = true;
        pNode->m_v3Position = v3Centre + oCVec3(std::cos(fAngle) * fDistance, 0.0f, std::sin(fAngle) * fDistance);
        pNode->m_bHasRadius = true;
        pNode->m_fRadius = m_fGpnRadius;
        // The heading is drawn separately from the placement angle, so nodes may move towards the
        // object, away from it or past it. Only the velocity is set; nothing here advances their
        // positions.
        pNode->SetVelocity(oCVec3(std::cos(fHeading) * m_fGpnSpeed, 0.0f, std::sin(fHeading) * m_fGpnSpeed));
        pNode->m_bReciprocal = true;
        // This list is what FreeSpawnedNodes deletes from, so a node left out of it would never be
        // freed here.
        m_vpSpawnedNodes.Add(pNode);
        m_oGpnRoot.AddNode(pNode);
    }
    m_oNode.m_bHasPosition = true;
    m_oNode.m_v3Position = v3Centre;
    m_oNode.m_bHasRadius = true;
    m_oNode.m_fRadius = m_fGpnRadius;
    // After a restart without a stop the own node is still in the tree, as only the spawned ones
    // were freed, and it must not be added twice.
    if (!m_oNode.IsFiled())
        m_oGpnRoot.AddNode(&m_oNode);
}

void oCRVOTestGo::GameUpdate(const oSTime& a_rTime)
{
    oCPosRotGo::GameUpdate(a_rTime);
    const oCVec3 v3Position = GetWorldPosition();
    const oCVec3 v3Forward = RvoTestForward(GetWorldRotation());
    m_oNode.m_bHasPosition = true;
    m_oNode.m_v3Position = v3Position;
    m_oNode.m_bHasDirection = true;
    m_oNode.m_v3Direction = v3Forward;
    m_oNode.m_bHasRadius = true;
    m_oNode.m_fRadius = m_fGpnRadius;
    // Follows the changes to position and radius, so that the box is brought up to date before the
    // tree is queried below.
    m_oNode.UpdateBox();

    m_oResult.m_v3Position = v3Position;
    m_oResult.m_fRadius = m_fGpnRadius;
    // The height part of the forward axis is dropped without rescaling, so a tilted object gets a
    // slower horizontal velocity: forward (0, 0.8, 0.6) at speed 2.5 gives 1.5 along z.
    m_oResult.SetVelocity(v3Forward.m_fX * m_fTestCurSpeed, 0.0f, v3Forward.m_fZ * m_fTestCurSpeed);
    m_oResult.SetPreferredVelocity(v3Forward.m_fX * m_fTestTargetSpeed, 0.0f, v3Forward.m_fZ * m_fTestTargetSpeed);
    m_oResult.SetMaxSpeed(m_fTestMaxSpeed);
    // Clears the previous frame's samples before the obstacles are collected and the new solve
    // fills them.
    m_oResult.ResetSamples();
    m_oGpnRoot.Rebalance();
    oCGpnNodeArray vpNodes;
    m_oGpnRoot.QueryAll(vpNodes);
    oCTVector<const oSGpnNode*> vpObstacles;
    for (oSGpnNode* pNode : vpNodes)
        vpObstacles.Add(pNode);
    m_oResult.CollectObstacles(vpObstacles);
    // The returned velocity is ignored on purpose of display only: the samples left in the solver
    // are what DebugDraw reads.
    m_oResult.Solve();
}

void oCRVOTestGo::GameStop()
{
    FreeSpawnedNodes();
    // The base class's stop is skipped in that case, since it would run on an object that is gone.
    if (!m_oNode.RemoveFromWorld())
        return; // a removal listener destroyed the object
    oCPosRotGo::GameStop();
}

void oCRVOTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    m_oResult.DebugDraw(a_rDrawer);
}
