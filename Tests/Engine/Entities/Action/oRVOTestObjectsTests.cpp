// The steering and avoidance test objects: their stored forms, the RVO test
// object's nodes and solver, and the test agents' shared frame steps and
// crossing runs in a scene.

#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Common/Reflection/o3dAccessAdapters.h"
#include "Common/Reflection/oCAdditionalMetaAspects.h"
#include "Engine/Entities/Action/oCGpnTestGo.h"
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
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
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
    oSLoadedLevel* m_pLevel = nullptr;

    oSTestScene() { m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel(); }
    ~oSTestScene() { m_oScene.GetLevelManager().UnloadAll(); }
    template <class T> T* Add(const oCVec3& a_v3Position = oCVec3(0, 0, 0))
    {
        T* p = oTCreateSerializable<T>();
        p->SetPosition(a_v3Position);
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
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
        p->SetName(oCString("Agents"));
        m_pLevel->m_oLevel.AddObject(p);
        return p;
    }
    oSScheduler& Scheduler() { return m_oScene.GetMainScheduler(); }
};

oCQuaternion RvoYaw(float a_fAngle)
{
    return oCQuaternion(0.0f, std::sin(a_fAngle * 0.5f), 0.0f, std::cos(a_fAngle * 0.5f));
}
} // namespace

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
        EXPECT_EQ(rRow.m_pClass->GetVersion() >> 16, rRow.m_uMinor) << rRow.m_szLabel;
    }
}

TEST(RVOTestObjects, FreshRvoTestHasNoNodesAndItsSolverReadsItsSettings)
{
    oCRVOTestGo oTest;
    EXPECT_EQ(oTest.m_uGpnCount, 0u);
    EXPECT_TRUE(oTest.GetSpawnedNodes().IsEmpty());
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
    pTest->m_uGpnCount = 30;
    pTest->GameStart();
    ASSERT_EQ(pTest->GetSpawnedNodes().Count(), 30u);
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 31u);
    for (const oSGpnNode* pNode : pTest->GetSpawnedNodes())
    {
        const oCVec3 v3Offset = pNode->m_v3Position - oCVec3(5.0f, 0.0f, -3.0f);
        EXPECT_LE(v3Offset.Length(), pTest->m_fGpnSpawnRadius + 1e-4f);
        EXPECT_NEAR(pNode->m_v3Velocity.Length(), pTest->m_fGpnSpeed, 1e-4f);
        EXPECT_TRUE(pNode->m_bReciprocal && pNode->IsFiled());
        EXPECT_FLOAT_EQ(pNode->m_fRadius, 1.0f);
    }
    pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
    EXPECT_LE(pTest->GetResult().GetObstacleCount(), 30u);
    EXPECT_GT(pTest->GetResult().GetObstacleCount(), 0u);
    const oCVec3 v3Result = pTest->GetResult().GetResult();
    EXPECT_TRUE(std::isfinite(v3Result.m_fX) && std::isfinite(v3Result.m_fZ));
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
    oRvo.m_uGpnCount = 4000000000u;
    oCRVOTestGo oHuge;
    ASSERT_TRUE(oLoadText(oSaveText(&oRvo), &oHuge));
    EXPECT_EQ(oHuge.m_uGpnCount, oCRVOTestGo::MaxGpnCount);
}

TEST(RVOTestObjects, SteeringTestTurnsTowardTheObjectsYaw)
{
    oSTestScene o;
    oCSteeringTestGo* pTest = o.Add<oCSteeringTestGo>();
    pTest->SetRotation(RvoYaw(1.0f));
    pTest->GameStart();
    EXPECT_NEAR(pTest->GetSteeringAngle().GetHeading(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(pTest->GetSteeringAngle().GetSpeed(), 0.0f);
    pTest->SetRotation(RvoYaw(2.0f));
    float fLast = 1.0f;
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
    const std::uint32_t uSteps = o.Scheduler().GetStepCount();
    pA->GameStart();
    pB->GameStart();
    ASSERT_EQ(pA->GetTestScene(), pScene);
    ASSERT_EQ(pB->GetTestScene(), pScene);
    EXPECT_EQ(o.Scheduler().GetStepCount(), uSteps + 2);
    oIScheduleStep* pAvoid = o.Scheduler().FindStep(oCRVOTestAgentGo::AvoidancePriority, oCRVOTestAgentGo::ClassId);
    oIScheduleStep* pPublish = o.Scheduler().FindStep(oCRVOTestAgentGo::PublishPriority, oCRVOTestAgentGo::ClassId);
    ASSERT_NE(pAvoid, nullptr);
    ASSERT_NE(pPublish, nullptr);
    EXPECT_NE(pAvoid, pPublish);
    EXPECT_EQ(pScene->GetGpnRoot().m_uItemCount, 2u);
    ASSERT_NE(pA->GetSolver(), nullptr);
    EXPECT_EQ(pA->GetSolver()->GetSettings(), &pScene->m_oRVOSettings);
    EXPECT_FLOAT_EQ(pA->GetSolver()->GetMaxSpeed(), pScene->m_fVelocityMax);

    for (int i = 0; i < 10; ++i)
        o.Scheduler().Run(RvoFrame(1.0f / 60.0f));
    EXPECT_FALSE(pA->IsStopped());
    EXPECT_TRUE(pA->GetNode().m_bReciprocal);
    EXPECT_GT(pA->GetAgentPosition().m_fX, -5.0f);
    EXPECT_FLOAT_EQ(pA->GetNode().m_v3Position.m_fX, pA->GetAgentPosition().m_fX);

    pA->GameStop();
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
        const float fAngle = 6.2831855f * static_cast<float>(i) / iCount;
        const oCVec3 v3Start(10.0f * std::cos(fAngle), 0.0f, 10.0f * std::sin(fAngle));
        vpAgents.push_back(o.AddAgent(v3Start, v3Start * -1.0f));
    }
    for (oCRVOTestAgentGo* p : vpAgents)
        p->GameStart();
    float fClosest = 1e9f;
    for (int iFrame = 0; iFrame < 60 * 30; ++iFrame)
    {
        o.Scheduler().Run(RvoFrame(1.0f / 60.0f));
        for (int i = 0; i < iCount; ++i)
            for (int j = i + 1; j < iCount; ++j)
            {
                const oCVec3 d = vpAgents[i]->GetAgentPosition() - vpAgents[j]->GetAgentPosition();
                fClosest = std::min(fClosest, std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ));
            }
    }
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
    oExpectCopyRefused<oCGpnTestGo>("position-network finder test");
}

// The finder test's settings start as given and read back in both forms.
TEST(RVOTestObjects, TheFinderTestsSettingsReadBack)
{
    oCGpnTestGo oTest;
    EXPECT_EQ(oTest.m_uGpnCount, 5u);
    EXPECT_FLOAT_EQ(oTest.m_fConeAngle, 1.5707964f);
    oTest.m_iGpnTestId = 3;
    oTest.m_bIgnoreGpnRadius = true;
    oTest.m_fLineLength = 4.5f;
    for (const bool bBinary : {true, false})
    {
        oCGpnTestGo oBack;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oTest), &oBack) : oLoadText(oSaveText(&oTest), &oBack));
        EXPECT_EQ(oBack.m_iGpnTestId, 3);
        EXPECT_TRUE(oBack.m_bIgnoreGpnRadius);
        EXPECT_EQ(oBack.m_fLineLength, 4.5f);
        EXPECT_EQ(oBack.m_uGpnCount, 5u);
        EXPECT_EQ(oBack.m_fAroundRadiusMax, 5.0f);
    }
}

TEST(RVOTestObjects, AgentTargetIsMovedWithAPositionHandle)
{
    oIMetaClass* pClass = oCRVOTestAgentGo::GetStaticMetaClass();
    oCPosRotMetaAspect* pAspect = nullptr;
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
    pMove->Move(oTarget, oCVec3(2, 0, -1));
    EXPECT_EQ(oAgent.m_v3Target, oCVec3(3, 0, 1));
}

namespace
{
// The finder test's drawing: circles (centre, radius, normal), strips and lines.
class oCGpnFinderTestDrawer : public oIDebugDrawer
{
public:
    struct oSCircle
    {
        oCVec3 m_v3Centre;
        float m_fRadius;
        oCVec3 m_v3Normal;
    };
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
        m_vColours.push_back(a_cColor);
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float) override
    {
        m_vStrips.push_back(std::vector<oCVec3>(a_pv3Points, a_pv3Points + a_uCount));
        m_vColours.push_back(a_cColor);
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uSpheres; }
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                         const oCColor& a_cColor) override
    {
        m_vCircles.push_back({a_v3Centre, a_fRadius, a_v3Normal});
        m_vColours.push_back(a_cColor);
    }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<std::vector<oCVec3>> m_vStrips;
    std::vector<oSCircle> m_vCircles;
    std::vector<oCColor> m_vColours;
    uint32_t m_uSpheres = 0;
};
} // namespace

// Start scatters the nodes within the spawn distance in the test's own tree;
// each test type runs its query from the object along its forward axis (3, 4
// and any other value find nothing); stop frees the nodes.
TEST(RVOTestObjects, TheFinderTestSpawnsQueriesAndFreesItsNodes)
{
    oSTestScene o;
    const oCVec3 v3Centre(5.0f, 0.0f, -3.0f);
    oCGpnTestGo* pTest = o.Add<oCGpnTestGo>(v3Centre);
    EXPECT_TRUE(pTest->WantsGameUpdate());
    pTest->m_uGpnCount = 40;
    pTest->m_fGpnSpawnRadius = 6.0f;
    pTest->GameStart();
    ASSERT_EQ(pTest->GetSpawnedNodes().Count(), 40u);
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 40u);
    for (const oSGpnNode* pNode : pTest->GetSpawnedNodes())
    {
        EXPECT_LE((pNode->m_v3Position - v3Centre).Length(), 6.0f + 1e-4f);
        EXPECT_EQ(pNode->m_v3Position.m_fY, 0.0f);
        EXPECT_TRUE(pNode->IsFiled());
        EXPECT_FLOAT_EQ(pNode->m_fRadius, 0.5f);
    }
    // What each query should find, counted by hand over the spawned nodes
    // with the radii ignored: around within [1, 5]; the cone of half angle
    // pi/4 about +Z within [1, 5]; the line of width 5 (half 2.5) along +Z
    // over length 10.
    pTest->m_bIgnoreGpnRadius = true;
    uint32_t uAround = 0, uCone = 0, uLine = 0;
    for (const oSGpnNode* pNode : pTest->GetSpawnedNodes())
    {
        const oCVec3 v3 = pNode->m_v3Position - v3Centre;
        const float fDistance = std::sqrt(v3.m_fX * v3.m_fX + v3.m_fZ * v3.m_fZ);
        uAround += fDistance >= 1.0f && fDistance <= 5.0f;
        uCone += fDistance >= 1.0f && fDistance <= 5.0f && v3.m_fZ >= std::fabs(v3.m_fX);
        uLine += v3.m_fZ >= 0.0f && v3.m_fZ <= 10.0f && std::fabs(v3.m_fX) <= 2.5f;
    }
    struct oSCase
    {
        int32_t m_iType;
        uint32_t m_uExpected;
    };
    const oSCase aCases[] = {{0, uAround}, {1, uCone}, {2, uLine}, {3, 0}, {4, 0}, {7, 0}, {-1, 0}};
    for (const oSCase& rCase : aCases)
    {
        pTest->m_iGpnTestId = rCase.m_iType;
        pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
        // (Nodes exactly on an edge may go either way.)
        EXPECT_NEAR(double(pTest->GetFoundNodes().Count()), double(rCase.m_uExpected), rCase.m_uExpected / 10.0 + 1.0)
            << rCase.m_iType;
        if (rCase.m_uExpected == 0)
            EXPECT_TRUE(pTest->GetFoundNodes().IsEmpty()) << rCase.m_iType;
        oCGpnFinderTestDrawer oDrawer;
        pTest->DebugDraw(oDrawer, oSGoDrawOptions());
        if (rCase.m_iType >= 3 || rCase.m_iType < 0)
        {
            EXPECT_TRUE(oDrawer.m_vColours.empty()) << rCase.m_iType;
            continue;
        }
        for (const oCColor& c : oDrawer.m_vColours)
            EXPECT_TRUE(c.m_fR == 1.0f && c.m_fG == 0.0f && c.m_fB == 0.0f && c.m_fA == 1.0f);
        // One circle per found node after the shape.
        const std::size_t uShapeCircles = rCase.m_iType == 0 ? 2u : 0u;
        EXPECT_EQ(oDrawer.m_vCircles.size(), uShapeCircles + pTest->GetFoundNodes().Count()) << rCase.m_iType;
        if (rCase.m_iType == 1)
        {
            ASSERT_EQ(oDrawer.m_vStrips.size(), 2u);
            EXPECT_EQ(oDrawer.m_vStrips[1].size(), 17u);
            // The outer arc ends pi/4 to either side of +Z at distance 5.
            const oCVec3 v3First = oDrawer.m_vStrips[1].front() - v3Centre;
            EXPECT_NEAR(v3First.Length(), 5.0f, 1e-4f);
            EXPECT_NEAR(std::fabs(v3First.m_fX), 5.0f * 0.70710678f, 1e-4f);
        }
        if (rCase.m_iType == 2)
        {
            ASSERT_EQ(oDrawer.m_vLines.size(), 4u);
            EXPECT_NEAR((oDrawer.m_vLines[0].second - oDrawer.m_vLines[0].first).Length(), 5.0f, 1e-4f);
            EXPECT_NEAR(oDrawer.m_vLines[3].first.m_fZ - v3Centre.m_fZ, 10.0f, 1e-4f);
        }
    }
    pTest->GameStop();
    EXPECT_TRUE(pTest->GetSpawnedNodes().IsEmpty());
    EXPECT_TRUE(pTest->GetFoundNodes().IsEmpty());
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 0u);
}

// A count of 0 leaves the tree empty: only the query's shape is drawn, and an
// inner radius of 0 draws no inner circle or arc.
TEST(RVOTestObjects, TheFinderTestWithoutNodesDrawsOnlyItsShape)
{
    oSTestScene o;
    oCGpnTestGo* pTest = o.Add<oCGpnTestGo>(oCVec3(0.0f, 2.0f, 0.0f));
    pTest->m_uGpnCount = 0;
    pTest->m_fAroundRadiusMin = 0.0f;
    pTest->GameStart();
    EXPECT_EQ(pTest->GetGpnRoot().m_uItemCount, 0u);
    for (const int32_t iType : {0, 1})
    {
        pTest->m_iGpnTestId = iType;
        pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
        EXPECT_TRUE(pTest->GetFoundNodes().IsEmpty());
        oCGpnFinderTestDrawer oDrawer;
        pTest->DebugDraw(oDrawer, oSGoDrawOptions());
        EXPECT_EQ(oDrawer.m_vCircles.size(), iType == 0 ? 1u : 0u);
        EXPECT_EQ(oDrawer.m_vStrips.size(), iType == 1 ? 1u : 0u);
        if (iType == 0)
        {
            EXPECT_EQ(oDrawer.m_vCircles[0].m_fRadius, 5.0f);
            EXPECT_EQ(oDrawer.m_vCircles[0].m_v3Normal.m_fY, 1.0f);
        }
    }
    pTest->GameStop();
}

// A stored count drives the allocation at start: one above the bound spawns
// the bound's number of nodes.
TEST(RVOTestObjects, TheFinderTestsSpawnCountIsBounded)
{
    oSTestScene o;
    oCGpnTestGo* pTest = o.Add<oCGpnTestGo>(oCVec3());
    for (const uint32_t uStored : {oCGpnTestGo::MaxGpnCount, oCGpnTestGo::MaxGpnCount + 1, 0xFFFFFFFFu})
    {
        pTest->m_uGpnCount = uStored;
        pTest->GameStart();
        EXPECT_EQ(pTest->GetSpawnedNodes().Count(), oCGpnTestGo::MaxGpnCount) << uStored;
        pTest->GameStop();
    }
    // What a file holds is kept as read.
    pTest->m_uGpnCount = 0xFFFFFFFFu;
    oCGpnTestGo oBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(pTest), &oBack));
    EXPECT_EQ(oBack.m_uGpnCount, 0xFFFFFFFFu);
}

// A drawer that stops the test at its first circle and destroys it at the
// second: the drawing goes on over what was found when it began.
TEST(RVOTestObjects, TheFinderTestsDrawingSurvivesADrawerThatStopsAndDestroysIt)
{
    class oCStoppingDrawer : public oCGpnFinderTestDrawer
    {
    public:
        oCGpnTestGo* m_pTest = nullptr;
        void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal,
                             const oCColor& a_cColor) override
        {
            oCGpnFinderTestDrawer::DrawCircleAbout(a_v3Centre, a_fRadius, a_v3Normal, a_cColor);
            if (m_vCircles.size() == 3 && m_pTest)
                m_pTest->GameStop();
            else if (m_vCircles.size() == 4 && m_pTest)
            {
                delete m_pTest;
                m_pTest = nullptr;
            }
        }
    };
    auto* pTest = new oCGpnTestGo();
    pTest->m_uGpnCount = 30;
    pTest->m_fGpnSpawnRadius = 4.0f;
    pTest->m_fAroundRadiusMin = 0.0f;
    pTest->m_fAroundRadiusMax = 100.0f;
    pTest->GameStart();
    pTest->GameUpdate(RvoFrame(1.0f / 60.0f));
    const std::size_t uFound = pTest->GetFoundNodes().Count();
    ASSERT_EQ(uFound, 30u);
    oCStoppingDrawer oDrawer;
    oDrawer.m_pTest = pTest;
    pTest->DebugDraw(oDrawer, oSGoDrawOptions());
    EXPECT_EQ(oDrawer.m_pTest, nullptr);
    // The shape's circle, then every find.
    EXPECT_EQ(oDrawer.m_vCircles.size(), 1u + uFound);
}

// With KORVEL_ACTION_SEEDS set to a folder, the action fuzzer's seeds of the
// finder test are written there (first byte 0x20 text, 0xA0 binary): one of
// each query type with a few nodes.
TEST(RVOTestObjects, FinderTestSeeds)
{
    const char* pDir = std::getenv("KORVEL_ACTION_SEEDS");
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_ACTION_SEEDS not set";
    for (const int32_t iType : {0, 1, 2})
    {
        oCGpnTestGo oTest;
        oTest.m_iGpnTestId = iType;
        oTest.m_uGpnCount = 12;
        oTest.m_fAroundRadiusMin = iType == 1 ? 0.0f : 1.0f;
        const std::string sBase = std::string(pDir) + "/gpn-finder-test-" + std::to_string(iType);
        std::ofstream(sBase + "-text", std::ios::binary) << char(0x20) << oSaveText(&oTest);
        const std::vector<uint8_t> vBytes = oSaveBinary(&oTest);
        std::ofstream oBinary(sBase + "-binary", std::ios::binary);
        oBinary << char(0xA0);
        oBinary.write(reinterpret_cast<const char*>(vBytes.data()), std::streamsize(vBytes.size()));
    }
}
