/*
 * Runs one agent that steers to its target among the other nodes of a shared test scene. GameStart
 * finds the scene, files the agent's node in the scene's tree, builds the solver and schedules two
 * steps; Leave undoes all of it. AvoidanceUpdate reads the tree and changes only the agent's own
 * motion state, and Publish later copies that state into the node. Keeping the two apart means
 * that no agent sees another's half-finished frame.
 */
#include "Engine/Entities/Action/oCRVOTestAgentGo.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCAdditionalMetaAspects.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCRVOTestAgentGo, oCRVOTestAgentGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

namespace
{
using oCAgentAvoidanceStep = oCTArrayScheduleStep<oCRVOTestAgentGo, &oCRVOTestAgentGo::AvoidanceUpdate>;
using oCAgentPublishStep = oCTArrayScheduleStep<oCRVOTestAgentGo, &oCRVOTestAgentGo::Publish>;

// Parents followed at most (a chain that loops ends there).
constexpr int MaxParentDepth = 64;
} // namespace

void oCRVOTestAgentGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCRVOTestAgentGo;
    a_pClass->SetLabel(oSStringRef("RVO Test Agent"));
    a_pClass->SetVersion(1, VersionMinor);
    // Test objects are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
    auto* pTarget = oCreateMetaAttribute<oCVec3, C>(0x00060ACC, oSStringRef("m_v3Target"), oMETA_OFFSETOF(C, m_v3Target));
    pTarget->SetLabel(oSStringRef("Target"));
    // The target is moved in the editor with a handle box.
    auto* pAspect = oMetaNew<oCPosRotMetaAspect>();
    pAspect->SetLabel(oSStringRef("Target"));
    // Binds the handle to the target's property, so dragging the box edits m_v3Target itself; the
    // box has a fixed size.
    pAspect->BindToPropertiesFixedExtents(pTarget, nullptr, oCVec3(1.0f, 1.0f, 1.0f));
    a_pClass->AddAspect(pAspect, 0, oSStringRef());
}

oCRVOTestAgentGo::oCRVOTestAgentGo()
{
    m_oNode.m_pOwner = this;
    SetWantsGameUpdate(true);
}

// The scheduler and the tree refer to this object, so it has to be taken out of both before its
// members go.
oCRVOTestAgentGo::~oCRVOTestAgentGo()
{
    Leave();
}

bool oCRVOTestAgentGo::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && oSerializeVec3(a_rSerializer, m_v3Target);
}

void oCRVOTestAgentGo::GameStart()
{
    oCPosRotGo::GameStart();
    // A start without a stop in between first drops the earlier steps, solver and node, so that
    // nothing is registered twice.
    Leave();
    oCGameScene* pScene = GetScene();
    oCRVOTestSceneGo* pTestScene = nullptr;
    oCGameObject* pParent = GetSyncParentTarget();
    // Climbs from the direct parent upwards and takes the nearest test scene, so with nested
    // scenes the inner one wins.
    for (int i = 0; pParent != nullptr && pTestScene == nullptr && i < MaxParentDepth; ++i)
    {
        pTestScene = dynamic_cast<oCRVOTestSceneGo*>(pParent);
        pParent = pParent->GetSyncParentTarget();
    }
    // Nothing has been scheduled or filed yet, so the agent simply stays idle and Leave has no
    // steps to remove.
    if (pScene == nullptr || pTestScene == nullptr)
        return;
    m_pTestScene = pTestScene;
    m_v3AgentPosition = GetWorldPosition();
    m_v3Velocity = m_v3IntegratedVelocity = m_v3DesiredVelocity = m_v3Acceleration = oCVec3();
    // Starting as stopped keeps the coming-to-rest message from appearing until the agent has
    // really moved.
    m_bStopped = true;
    m_oNode.m_bHasPosition = true;
    m_oNode.m_v3Position = m_v3AgentPosition;
    m_oNode.m_bHasRadius = true;
    m_oNode.m_fRadius = pTestScene->m_fRadius;
    m_oNode.m_bReciprocal = false;
    pTestScene->GetGpnRoot().AddNode(&m_oNode);

    m_pSolver = std::make_unique<oCRVOResult>();
    m_pSolver->m_v3Position = m_v3AgentPosition;
    m_pSolver->m_fRadius = pTestScene->m_fRadius;
    m_pSolver->SetSettings(&pTestScene->m_oRVOSettings);
    m_pSolver->SetMaxSpeed(pTestScene->m_fVelocityMax);

    // Serial steps: the agents share the scene's tree.
    oSScheduler& rScheduler = pScene->GetMainScheduler();
    oCAgentAvoidanceStep::Schedule(rScheduler, this, AvoidancePriority, ClassId, false);
    oCAgentPublishStep::Schedule(rScheduler, this, PublishPriority, ClassId, false);
    // Remembers whose scheduler holds the steps: Leave unschedules from this very scene, and a
    // null pointer means there is nothing to unschedule.
    m_pStepScene = pScene;
}

// Can be called repeatedly: the step scene is cleared once used and resetting an empty solver does
// nothing. The steps go first, because they work on the solver and the test scene released after
// them.
void oCRVOTestAgentGo::Leave()
{
    if (m_pStepScene != nullptr)
    {
        oSScheduler& rScheduler = m_pStepScene->GetMainScheduler();
        oCAgentAvoidanceStep::Unschedule(rScheduler, this, AvoidancePriority, ClassId);
        oCAgentPublishStep::Unschedule(rScheduler, this, PublishPriority, ClassId);
        m_pStepScene = nullptr;
    }
    m_pSolver.reset();
    // On false the object no longer exists, so the member write below must stay behind this test.
    if (!m_oNode.RemoveFromWorld())
        return; // a removal listener destroyed the agent
    m_pTestScene = nullptr;
}

void oCRVOTestAgentGo::GameStop()
{
    Leave();
    oCPosRotGo::GameStop();
}

void oCRVOTestAgentGo::AvoidanceUpdate(const oSTime& a_rTime)
{
    if (m_pTestScene == nullptr || !m_pSolver)
        return;
    const oCRVOTestSceneGo& rScene = *m_pTestScene;
    const float fMaxSpeed = rScene.m_fVelocityMax;
    const float fDX = m_v3Target.m_fX - m_v3AgentPosition.m_fX;
    const float fDZ = m_v3Target.m_fZ - m_v3AgentPosition.m_fZ;
    const float fDistance = std::sqrt(fDX * fDX + fDZ * fDZ);
    // Stays zero when the agent is practically on its target, which also avoids dividing by a
    // distance of zero below.
    m_v3DesiredVelocity = oCVec3();
    if (fDistance > 1e-6f)
    {
        const float fRadius = rScene.m_oTargetSteering.m_fRadius;
        // Speed falls linearly inside the steering radius. With radius 4 and maximum speed 6, a
        // distance of 2 gives 2 / 4 * 6 = 3, while a distance of 8 gives 12 and is cut to 6. A
        // radius of zero or less means full speed all the way.
        const float fSpeed = fRadius > 0.0f ? std::min(fMaxSpeed, fDistance / fRadius * fMaxSpeed) : fMaxSpeed;
        m_v3DesiredVelocity = oCVec3(fDX / fDistance * fSpeed, 0.0f, fDZ / fDistance * fSpeed);
    }

    // The inputs are handed over anew each frame, so changes to the scene's radius or maximum
    // speed reach the solver while the agent runs.
    m_pSolver->m_v3Position = m_v3AgentPosition;
    m_pSolver->m_fRadius = rScene.m_fRadius;
    m_pSolver->SetMaxSpeed(fMaxSpeed);
    m_pSolver->SetVelocity(m_v3Velocity.m_fX, m_v3Velocity.m_fY, m_v3Velocity.m_fZ);
    m_pSolver->SetPreferredVelocity(m_v3DesiredVelocity.m_fX, m_v3DesiredVelocity.m_fY, m_v3DesiredVelocity.m_fZ);
    m_pSolver->ResetSamples();
    oCGpnNodeArray vpNodes;
    m_pTestScene->GetGpnRoot().QueryAll(vpNodes);
    oCTVector<const oSGpnNode*> vpObstacles;
    // The agent's own node is in the same tree and must be left out, or the agent would try to
    // avoid itself.
    for (oSGpnNode* pNode : vpNodes)
        if (pNode != &m_oNode)
            vpObstacles.Add(pNode);
    m_pSolver->CollectObstacles(vpObstacles);
    const oCVec3 v3Chosen = m_pSolver->Solve();

    const float fDelta = a_rTime.m_fDelta;
    // The velocity closes the gap to the chosen one by weight times delta per frame: weight 4 and
    // delta 0.05 close a fifth of it. A product of 1 reaches the chosen velocity at once, and a
    // larger one overshoots it.
    m_v3Acceleration = (v3Chosen - m_v3Velocity) * rScene.m_oTargetSteering.m_fWeight;
    m_v3Velocity = m_v3Velocity + m_v3Acceleration * fDelta;
    m_v3IntegratedVelocity = m_v3Velocity;
    // Uses the velocity just updated, not the one the frame began with.
    m_v3AgentPosition = m_v3AgentPosition + m_v3Velocity * fDelta;
    // Kept so that only the change from moving to stopped prints the message, not each frame spent
    // at rest.
    const bool bWasStopped = m_bStopped;
    m_bStopped = std::sqrt(m_v3Velocity.m_fX * m_v3Velocity.m_fX + m_v3Velocity.m_fZ * m_v3Velocity.m_fZ) <=
                 rScene.m_fMaxSpeedToStop;
    if (m_bStopped && !bWasStopped)
    {
        // Where a run of the test level can be read: each agent that comes
        // to rest says how far from its target (horizontally) it stands.
        const float fX = m_v3Target.m_fX - m_v3AgentPosition.m_fX;
        const float fZ = m_v3Target.m_fZ - m_v3AgentPosition.m_fZ;
        char ac[200];
        // The name is cut to 64 characters, and snprintf ends the text within the buffer if the
        // line is still too long.
        std::snprintf(ac, sizeof ac, "%sRVO Test Agent: %.64s came to rest %.2f from its target\n",
                      oSLogLevel::GetLabel(oSLogLevel::Info).GetText(), GetName().GetText(),
                      static_cast<double>(std::sqrt(fX * fX + fZ * fZ)));
        oConsolePrint(ac);
    }
}

// The node is written here rather than in AvoidanceUpdate because the other agents read it as an
// obstacle while they solve.
void oCRVOTestAgentGo::Publish(const oSTime& /*a_rTime*/)
{
    if (m_bStopped)
        m_oNode.m_bReciprocal = false;
    else
    {
        m_oNode.m_bReciprocal = true;
        m_oNode.SetVelocity(m_v3Velocity);
    }
    m_oNode.m_bHasPosition = true;
    m_oNode.m_v3Position = m_v3AgentPosition;
    // Comes after the new position is stored, since the box has to match it.
    m_oNode.UpdateBox();
}

void oCRVOTestAgentGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    // Outside a test scene the radius last given to the node is used instead.
    const float fRadius = m_pTestScene != nullptr ? m_pTestScene->m_fRadius : m_oNode.m_fRadius;
    // Grey marks a stopped agent and yellow a moving one; the lower limit keeps the circle from
    // vanishing at radius zero.
    a_rDrawer.DrawCircleAbout(m_v3AgentPosition, std::max(fRadius, 0.01f), oCVec3(0, 1, 0),
                              m_bStopped ? oCColor(0.5f, 0.5f, 0.5f, 1) : oCColor(1, 1, 0, 1));
    a_rDrawer.DrawLine(m_v3AgentPosition, m_v3Target, oCColor(0, 0, 1, 1), 1.0f);
    a_rDrawer.DrawSphere(m_v3Target, 0.2f, oCColor(0, 0, 1, 1));
    if (m_pSolver)
        m_pSolver->DebugDraw(a_rDrawer);
    // Green is the actual velocity and cyan the desired one, each as long as the way covered in
    // one unit of time, so the angle between them shows how far avoidance turns the agent.
    a_rDrawer.DrawLine(m_v3AgentPosition, m_v3AgentPosition + m_v3Velocity, oCColor(0, 1, 0, 1), 1.0f);
    a_rDrawer.DrawLine(m_v3AgentPosition, m_v3AgentPosition + m_v3DesiredVelocity, oCColor(0, 1, 1, 1), 1.0f);
}
