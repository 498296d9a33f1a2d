// The steering and avoidance test objects: their stored forms, the RVO test
// object's nodes and solver, and the test agents' shared frame steps and
// crossing runs in a scene.

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Common/Reflection/o3dAccessAdapters.h"
#include "Common/Reflection/oCAdditionalMetaAspects.h"
#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/Entities/Action/oCRVOTestAgentGo.h"
#include "Engine/Entities/Action/oCRVOTestGo.h"
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"
#include "Engine/Entities/Action/oCSteeringTestGo.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets only the delta; the other members of the frame time keep their defaults, so a test built on
// this steps by duration and not by absolute time.
oSTime RvoFrame(float a_fDelta)
{
    oSTime oTime;
    oTime.m_fDelta = a_fDelta;
    return oTime;
}

// A scene with one level; objects added to it register.
struct oSTestScene
{
    oCGameScene m_oScene;
    // Set once by the constructor and used by the three add functions. It belongs to the level
    // manager, which unloads it in the destructor.
    oSLoadedLevel* m_pLevel = nullptr;

    oSTestScene() { m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel(); }
    // The body runs before the members are destroyed, so m_oScene is still alive for the unload. A
    // failed unload fails the test that used the scene.
    ~oSTestScene() { EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll()); }
    // Places the object before adding it, so whatever registers with the level does so at the
    // right position. Tests use the returned pointer while the scene lives and do not delete it.
    template <class T> T* Add(const oCVec3& a_v3Position = oCVec3(0, 0, 0))
    {
        T* p = oTCreateSerializable<T>();
        p->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    // Position, target and parent path are all set before the agent joins the level. The path has
    // to name the object AddTestScene creates: through it GetTestScene finds the scene object
    // whose settings and node root the agent uses.
    oCRVOTestAgentGo* AddAgent(const oCVec3& a_v3Position, const oCVec3& a_v3Target)
    {
        oCRVOTestAgentGo* p = oTCreateSerializable<oCRVOTestAgentGo>();
        p->SetPosition(a_v3Position);
        p->m_v3Target = a_v3Target;
        p->SetSyncParentPath(oSStringRef("scene:Agents"));
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    oCRVOTestSceneGo* AddTestScene()
    {
        oCRVOTestSceneGo* p = oTCreateSerializable<oCRVOTestSceneGo>();
        // Must stay equal to the last part of the path in AddAgent ("scene:Agents"); with another
        // name the agents would not find this object.
        p->SetName(oCString("Agents"));
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    oSScheduler& Scheduler() { return m_oScene.GetMainScheduler(); }
};

// Rotation about the vertical axis as x, y, z, w. A quaternion holds half the angle, so a yaw of 2
// gives (0, sin 1, 0, cos 1), about (0, 0.841, 0, 0.540).
oCQuaternion RvoYaw(float a_fAngle)
{
    return oCQuaternion(0.0f, std::sin(a_fAngle * 0.5f), 0.0f, std::cos(a_fAngle * 0.5f));
}
} // namespace

// Ids and labels are written out as literals rather than read from the classes, so a changed id or
// label, which stored files depend on, fails here instead of changing both sides at once.
TEST(RVOTestObjects, ClassesAreRegisteredAsStored)
{
    struct oSRow
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_szLabel;
        std::uint32_t m_uMinor;
    };
    const oSRow aRows[] = {
        {oCSteeringTestGo::GetStaticMetaClass(), 0x0CB0E0CB, "Steering Test", 0},
        {oCRVOTestGo::GetStaticMetaClass(), 0x0CB8D299, "RVO Test", 0},
        {oCRVOTestSceneGo::GetStaticMetaClass(), 0x0CBBCC3E, "RVO Test Scene", 3},
        {oCRVOTestAgentGo::GetStaticMetaClass(), 0x0CBBCC3A, "RVO Test Agent", 0},
    };
    for (const oSRow& rRow : aRows)
    {
        ASSERT_NE(rRow.m_pClass, nullptr) << rRow.m_szLabel;
        EXPECT_EQ(rRow.m_pClass->GetId(), rRow.m_uId) << rRow.m_szLabel;
        EXPECT_STREQ(rRow.m_pClass->GetLabel().GetText(), rRow.m_szLabel);
        // The minor version sits in the upper 16 bits of the version word, so the test scene's 3
        // is stored as 0x00030000 plus whatever the lower half holds.
        EXPECT_EQ(rRow.m_pClass->GetVersion() >> 16, rRow.m_uMinor) << rRow.m_szLabel;
    }
}

TEST(RVOTestObjects, FreshRvoTestHasNoNodesAndItsSolverReadsItsSettings)
{
    oCRVOTestGo oTest;
    EXPECT_EQ(oTest.m_uGpnCount, 0u);
    EXPECT_TRUE(oTest.GetSpawnedNodes().IsEmpty());
    // Compares addresses, not values: the solver reads the object's own settings in place, so a
    // later edit or load of m_oRVOSettings reaches it without a copy. It holds one sample grid per
    // adaptive iteration.
    EXPECT_EQ(oTest.GetResult().GetSettings(), &oTest.m_oRVOSettings);
    EXPECT_EQ(oTest.GetResult().GetSamples().Count(), oTest.m_oRVOSettings.m_uAdaptiveIteration);
    EXPECT_EQ(oTest.GetGpnRoot().m_uItemCount, 0u);
    EXPECT_TRUE(oTest.WantsGameUpdate());
}

// Start spawns the nodes around the object and files them with its own;
// an update solves within the maximum speed; stop frees them.
TEST(RVOTestObjects, RvoTestSpawnsSolvesAndFreesItsNodes)
{
    oSTestScene o;
    oCRVOTestGo* pTest = o.Add<oCRVOTestGo>(oCVec3(5.0f, 0.0f, -3.0f));
    // The count has to be set before GameStart, which is where the nodes are spawned.
    pTest->m_uGpnCount = 30;
    pTest->GameStart();
    ASSERT_EQ(pTest->GetSpawnedNodes().Count(), 30u);
    // The 30 spawned nodes plus the object's own node, all filed under the same root.
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 31u);
    for (const oSGpnNode* pNode : pTest->GetSpawnedNodes())
    {
        // Offsets are taken from the object's position, not from the world origin; nodes scattered
        // around the origin would fail the radius check below.
        const oCVec3 v3Offset = pNode->m_v3Position - oCVec3(5.0f, 0.0f, -3.0f);
        EXPECT_LE(v3Offset.Length(), pTest->m_fGpnSpawnRadius + 1e-4f);
        EXPECT_NEAR(pNode->m_v3Velocity.Length(), pTest->m_fGpnSpeed, 1e-4f);
        EXPECT_TRUE(pNode->m_bReciprocal && pNode->IsFiled());
        EXPECT_FLOAT_EQ(pNode->m_fRadius, 1.0f);
    }
    pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
    // The object's own node is filed too but must not become an obstacle, hence at most 30 and not
    // 31. At least one has to be collected, or the solve below would prove nothing about
    // avoidance.
    EXPECT_LE(pTest->GetResult().GetObstacleCount(), 30u);
    EXPECT_GT(pTest->GetResult().GetObstacleCount(), 0u);
    const oCVec3 v3Result = pTest->GetResult().GetResult();
    EXPECT_TRUE(std::isfinite(v3Result.m_fX) && std::isfinite(v3Result.m_fZ));
    // Stopping must unfile the object's own node as well as free the spawned ones, so the root
    // goes from 31 items to 0.
    pTest->GameStop();
    EXPECT_TRUE(pTest->GetSpawnedNodes().IsEmpty());
    EXPECT_FALSE(pTest->GetNode().IsFiled());
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 0u);
}

// Each class saves its members and loads them back, in text and binary; a
// stored spawn count past the bound reads as the bound.
TEST(RVOTestObjects, StoredFormsRoundTrip)
{
    oCSteeringTestGo oSteering;
    oSteering.m_oSteeringAngleSettings.m_fMaxSpeed = 4.5f;
    oCRVOTestGo oRvo;
    oRvo.m_uGpnCount = 12;
    oRvo.m_fGpnSpeed = 3.25f;
    oRvo.m_fTestCurSpeed = 0.5f;
    oRvo.m_oRVOSettings.m_uAdaptiveIteration = 5;
    oCRVOTestSceneGo oScene;
    oScene.m_fRadius = 0.75f;
    oScene.m_fMaxSpeedToStop = 0.25f;
    oScene.m_oTargetSteering.m_fRadius = 3.0f;
    oScene.m_oRVOSettings.m_fTOIWeight = 7.0f;
    oCRVOTestAgentGo oAgent;
    oAgent.m_v3Target = oCVec3(1.0f, 2.0f, 3.0f);

    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        // Saves one object and loads the result into a freshly built one, so a value that matches
        // below came through the stored form. The flag of the enclosing loop picks the format.
        auto Load = [&](oISerializable* a_pFrom, oISerializable* a_pTo) {
            return bBinary ? oLoadBinary(oSaveBinary(a_pFrom), a_pTo) : oLoadText(oSaveText(a_pFrom), a_pTo);
        };
        oCSteeringTestGo oSteeringIn;
        ASSERT_TRUE(Load(&oSteering, &oSteeringIn));
        EXPECT_FLOAT_EQ(oSteeringIn.m_oSteeringAngleSettings.m_fMaxSpeed, 4.5f);
        oCRVOTestGo oRvoIn;
        ASSERT_TRUE(Load(&oRvo, &oRvoIn));
        EXPECT_EQ(oRvoIn.m_uGpnCount, 12u);
        EXPECT_FLOAT_EQ(oRvoIn.m_fGpnSpeed, 3.25f);
        EXPECT_FLOAT_EQ(oRvoIn.m_fTestCurSpeed, 0.5f);
        // The loaded iteration count is checked through the solver: after loading 5 it must hold 5
        // sample grids, not the number it was constructed with.
        EXPECT_EQ(oRvoIn.GetResult().GetSamples().Count(), 5u);
        oCRVOTestSceneGo oSceneIn;
        ASSERT_TRUE(Load(&oScene, &oSceneIn));
        EXPECT_FLOAT_EQ(oSceneIn.m_fRadius, 0.75f);
        EXPECT_FLOAT_EQ(oSceneIn.m_fMaxSpeedToStop, 0.25f);
        EXPECT_FLOAT_EQ(oSceneIn.m_oTargetSteering.m_fRadius, 3.0f);
        EXPECT_FLOAT_EQ(oSceneIn.m_oRVOSettings.m_fTOIWeight, 7.0f);
        oCRVOTestAgentGo oAgentIn;
        ASSERT_TRUE(Load(&oAgent, &oAgentIn));
        EXPECT_FLOAT_EQ(oAgentIn.m_v3Target.m_fZ, 3.0f);
    }
    // Fits in 32 unsigned bits (the limit is 4294967295), so it is a valid stored number. Loading
    // must bring it down to MaxGpnCount, or GameStart would go on to spawn four billion nodes.
    oRvo.m_uGpnCount = 4000000000u;
    oCRVOTestGo oHuge;
    ASSERT_TRUE(oLoadText(oSaveText(&oRvo), &oHuge));
    EXPECT_EQ(oHuge.m_uGpnCount, oCRVOTestGo::MaxGpnCount);
}

// GameStart takes the object's yaw as the heading, with no turning speed; later updates treat the
// yaw as a target and turn toward it, rather than jumping.
TEST(RVOTestObjects, SteeringTestTurnsTowardTheObjectsYaw)
{
    oSTestScene o;
    oCSteeringTestGo* pTest = o.Add<oCSteeringTestGo>();
    pTest->SetRotation(RvoYaw(1.0f));
    pTest->GameStart();
    EXPECT_NEAR(pTest->GetSteeringAngle().GetHeading(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(pTest->GetSteeringAngle().GetSpeed(), 0.0f);
    pTest->SetRotation(RvoYaw(2.0f));
    // Begins at the starting heading of 1, so the first frame is already held to turning the right
    // way.
    float fLast = 1.0f;
    // 600 frames of 1/60 s are 10 seconds. The heading may not fall from one frame to the next
    // beyond rounding, which rules out a turn the wrong way round and also an overshoot that
    // swings back.
    for (int i = 0; i < 600; ++i)
    {
        pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
        EXPECT_GE(pTest->GetSteeringAngle().GetHeading(), fLast - 1e-5f);
        fLast = pTest->GetSteeringAngle().GetHeading();
    }
    EXPECT_NEAR(pTest->GetSteeringAngle().GetTarget(), 2.0f, 1e-5f);
    EXPECT_NEAR(pTest->GetSteeringAngle().GetHeading(), 2.0f, 1e-3f);
    pTest->GameStop();
}

// Two agents of one game scene share one step at each priority; stopping
// both takes the steps out of the scheduler.
TEST(RVOTestObjects, AgentsShareOneStepPerPriorityAndStoppingRemovesThem)
{
    oSTestScene o;
    oCRVOTestSceneGo* pScene = o.AddTestScene();
    oCRVOTestAgentGo* pA = o.AddAgent(oCVec3(-5, 0, 0), oCVec3(5, 0, 0));
    oCRVOTestAgentGo* pB = o.AddAgent(oCVec3(5, 0, 0), oCVec3(-5, 0, 0));
    // The scene may have steps of its own, so the checks below compare with this count and not
    // with zero.
    const std::uint32_t uSteps = o.Scheduler().GetStepCount();
    pA->GameStart();
    pB->GameStart();
    ASSERT_EQ(pA->GetTestScene(), pScene);
    ASSERT_EQ(pB->GetTestScene(), pScene);
    // Two steps for two agents, one avoiding and one publishing; a pair per agent would give four.
    EXPECT_EQ(o.Scheduler().GetStepCount(), uSteps + 2);
    oIScheduleStep* pAvoid = o.Scheduler().FindStep(oCRVOTestAgentGo::AvoidancePriority, oCRVOTestAgentGo::ClassId);
    oIScheduleStep* pPublish = o.Scheduler().FindStep(oCRVOTestAgentGo::PublishPriority, oCRVOTestAgentGo::ClassId);
    ASSERT_NE(pAvoid, nullptr);
    ASSERT_NE(pPublish, nullptr);
    EXPECT_NE(pAvoid, pPublish);
    EXPECT_EQ(pScene->GetGpnRoot().m_uItemCount, 2u);
    ASSERT_NE(pA->GetSolver(), nullptr);
    // Both the settings and the speed limit come from the test scene object, so tuning that one
    // object changes its agents together.
    EXPECT_EQ(pA->GetSolver()->GetSettings(), &pScene->m_oRVOSettings);
    EXPECT_FLOAT_EQ(pA->GetSolver()->GetMaxSpeed(), pScene->m_fVelocityMax);

    // Runs the shared steps through the scheduler instead of updating the agents by hand. Ten
    // frames are a sixth of a second, enough to leave x = -5 but not to arrive.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(o.Scheduler().Run(RvoFrame(1.0f / 60.0f)));
    EXPECT_FALSE(pA->IsStopped());
    EXPECT_TRUE(pA->GetNode().m_bReciprocal);
    EXPECT_GT(pA->GetAgentPosition().m_fX, -5.0f);
    // The node must carry the position the agent has reached, since the other agents see it
    // through its node.
    EXPECT_FLOAT_EQ(pA->GetNode().m_v3Position.m_fX, pA->GetAgentPosition().m_fX);

    pA->GameStop();
    // One agent is still running, so both steps must remain; only the stopped agent's node and
    // solver go. The steps leave with the last agent, below.
    EXPECT_EQ(o.Scheduler().GetStepCount(), uSteps + 2);
    EXPECT_EQ(pScene->GetGpnRoot().m_uItemCount, 1u);
    EXPECT_EQ(pA->GetSolver(), nullptr);
    pB->GameStop();
    EXPECT_EQ(o.Scheduler().GetStepCount(), uSteps);
    EXPECT_EQ(o.Scheduler().FindStep(oCRVOTestAgentGo::AvoidancePriority, oCRVOTestAgentGo::ClassId), nullptr);
    EXPECT_EQ(o.Scheduler().FindStep(oCRVOTestAgentGo::PublishPriority, oCRVOTestAgentGo::ClassId), nullptr);
    EXPECT_EQ(pScene->GetGpnRoot().m_uItemCount, 0u);
}

// Eight agents on a circle each head for the opposite point: all arrive
// and stop, and no two discs ever overlap on the way.
TEST(RVOTestObjects, CrossingAgentsReachTheirGoalsWithoutOverlapping)
{
    oSTestScene o;
    oCRVOTestSceneGo* pScene = o.AddTestScene();
    // The steering weight is the agents' responsiveness: at the default 1
    // they turn too late and brush past each other (closest approach 1.64
    // for radius 1).
    pScene->m_oTargetSteering.m_fWeight = 3.0f;
    std::vector<oCRVOTestAgentGo*> vpAgents;
    const int iCount = 8;
    for (int i = 0; i < iCount; ++i)
    {
        // Eight agents stand 45 degrees apart on a circle of radius 10. Each target is the start
        // negated, so all the straight paths meet at the centre, the hardest spot to pass.
        const float fAngle = 6.2831855f * static_cast<float>(i) / iCount;
        const oCVec3 v3Start(10.0f * std::cos(fAngle), 0.0f, 10.0f * std::sin(fAngle));
        vpAgents.push_back(o.AddAgent(v3Start, v3Start * -1.0f));
    }
    for (oCRVOTestAgentGo* p : vpAgents)
        p->GameStart();
    float fClosest = 1e9f;
    // 1800 frames, which is 30 seconds of simulated time.
    for (int iFrame = 0; iFrame < 60 * 30; ++iFrame)
    {
        EXPECT_TRUE(o.Scheduler().Run(RvoFrame(1.0f / 60.0f)));
        for (int i = 0; i < iCount; ++i)
            for (int j = i + 1; j < iCount; ++j)
            {
                const oCVec3 d = vpAgents[i]->GetAgentPosition() - vpAgents[j]->GetAgentPosition();
                // Keeps the smallest distance over the 28 pairs and all frames, measured in the
                // ground plane. The start value of 1e9 is simply larger than any distance here.
                fClosest = std::min(fClosest, std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ));
            }
    }
    // Discs of equal radius touch when their centres are two radii apart: 2.0 for radius 1.
    EXPECT_GE(fClosest, 2.0f * pScene->m_fRadius) << "closest approach";
    for (oCRVOTestAgentGo* p : vpAgents)
    {
        const oCVec3 d = p->GetAgentPosition() - p->m_v3Target;
        EXPECT_LT(std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ), 0.5f);
        EXPECT_TRUE(p->IsStopped());
    }
    for (oCRVOTestAgentGo* p : vpAgents)
        p->GameStop();
}

TEST(RVOTestObjects, CopiesAreRefusedBeforeAnythingIsBuilt)
{
    oExpectCopyRefused<oCRVOTestAgentGo>("agent");
    oExpectCopyRefused<oCRVOTestSceneGo>("scene");
    oExpectCopyRefused<oCSteeringTestGo>("steering test");
}

TEST(RVOTestObjects, AgentTargetIsMovedWithAPositionHandle)
{
    oIMetaClass* pClass = oCRVOTestAgentGo::GetStaticMetaClass();
    oCPosRotMetaAspect* pAspect = nullptr;
    // The cast filters by type: of the class's aspects only a position and rotation handle passes.
    // Were there several, the last would be kept.
    for (oIMetaAspect* pEach : pClass->GetAspects())
        if (auto* pPosRot = dynamic_cast<oCPosRotMetaAspect*>(pEach))
            pAspect = pPosRot;
    ASSERT_NE(pAspect, nullptr);
    EXPECT_STREQ(pAspect->GetLabelText(), "Target");
    EXPECT_STREQ(pAspect->GetNameText(), "PosRot");
    EXPECT_TRUE(pAspect->HandlesMember(0x00060ACC));

    oCRVOTestAgentGo oAgent;
    oAgent.m_v3Target = oCVec3(1, 0, 2);
    oS3dAccessTarget oTarget;
    oTarget.m_pInstance = &oAgent;
    // A box of half extents 1 around the target.
    float fFraction = -1.0f;
    oIPick3dAccess* pPick = oFindPick3dAccess(pClass, pAspect);
    ASSERT_NE(pPick, nullptr);
    EXPECT_EQ(pPick->PickSegment(oTarget, oCVec3(1, 5, 2), oCVec3(1, -5, 2), fFraction), 0);
    EXPECT_NEAR(fFraction, 0.4f, 1e-5f);
    oIMove3dAccess* pMove = oFindMove3dAccess(pClass, pAspect);
    ASSERT_NE(pMove, nullptr);
    // The vector is an offset, not a new position: (1, 0, 2) moved by (2, 0, -1) gives (3, 0, 1).
    pMove->Move(oTarget, oCVec3(2, 0, -1));
    EXPECT_EQ(oAgent.m_v3Target, oCVec3(3, 0, 1));
}
