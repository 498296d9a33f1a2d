// The crowd agent on the crowd of a scene's main mesh: it joins where the
// entity stands, is sent to its target and steers the entity after it;
// it leaves on deactivation and joins a crowd made anew.

#include "Game/World/oCQ1EntityCpntCrowdAgent.h"

#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourNavMesh.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oEntityComputeKit;

namespace
{
// A 16 m single-tile floor from the origin as the scene's main mesh, its
// crowd made as the scene's single-tile mesh object makes it, and an
// entity whose crowd agent "Agent" goes to the constant "Target".
struct oSCrowdScene : oSComputeEntity
{
    oSCrowdScene()
    {
        oSNavigationTestFloor oFloor;
        oFloor.m_iTiles = 1;
        oFloor.m_iTileCells = 32;
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
        EXPECT_TRUE(m_oMesh.InitFromTile(pData, iSize));
        m_oScene.AddContext(&m_oNavigation);
        MakeCrowd();
        m_oCrowdSettings.SetRadius(0.4f);
        m_pAgent = Add<oCQ1EntityCpntCrowdAgentSettings>("Agent");
        m_pAgent->m_bActivatedOnStart = true;
        m_pAgent->m_oAgent.SetRadius(0.4f);
        m_pAgent->m_oAgent.SetSpeedMax(2.0f);
        m_pAgent->m_oTargetPicker.SetSource(
            oCHashId(oSStringRef("Target")),
            std::int32_t(oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3)));
        m_pTarget = AddConstant("Target", oCEntityValueUnion(12.0f, 0.0f, 4.0f));
        m_pTarget->m_bActivatedOnStart = true;
    }
    ~oSCrowdScene()
    {
        m_oContext.GetDefaultSpawner().DespawnAll();
        DropCrowd();
        m_oScene.RemoveContext(&m_oNavigation);
    }
    void MakeCrowd()
    {
        oCDetourWorld& rWorld = m_oNavigation.GetWorld();
        rWorld.SetMainNavMesh(&m_oMesh);
        m_pCrowd = rWorld.CreateCrowd(&m_oCrowdSettings);
    }
    void DropCrowd()
    {
        m_oNavigation.GetWorld().DestroyCrowd(m_pCrowd);
        m_oNavigation.GetWorld().SetMainNavMesh(nullptr);
        m_pCrowd = nullptr;
    }
    // A frame of the entity, then of the crowd, as the mesh object's
    // update follows the entities'.
    void Step(float a_fDelta = 0.1f)
    {
        Frame(a_fDelta);
        if (m_pCrowd != nullptr)
            m_pCrowd->Update(a_fDelta);
    }
    oCQ1EntityCpntCrowdAgent* Agent() const { return Named<oCQ1EntityCpntCrowdAgent>("Agent"); }

    oCDetourSceneContext m_oNavigation;
    oCDetourNavMesh m_oMesh;
    oCDetourCrowdAgentSettings m_oCrowdSettings;
    oCDetourCrowd* m_pCrowd = nullptr;
    oCQ1EntityCpntCrowdAgentSettings* m_pAgent = nullptr;
    oCEntityCpntConstantValueSettings* m_pTarget = nullptr;
};

float Horizontal(const float* a_pf, const oCVec3& a_v3)
{
    return std::hypot(a_pf[0] - a_v3.m_fX, a_pf[2] - a_v3.m_fZ);
}
} // namespace

TEST(oCQ1EntityCpntCrowdAgent, JoinsTheScenesCrowdWhereTheEntityStandsAndIsWalkedToItsTarget)
{
    oSCrowdScene o;
    oSRecorder oSteering;
    o.Spawn(oCVec3(2.0f, 0.0f, 4.0f));
    oCQ1EntityCpntCrowdAgent* pAgent = o.Agent();
    ASSERT_NE(pAgent, nullptr);
    oSteering.Listen(pAgent->m_oSteeringOutput);
    o.Step();
    ASSERT_EQ(pAgent->GetCrowd(), o.m_pCrowd);
    const dtCrowdAgent* pRecord = pAgent->GetAgent();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_LT(Horizontal(pRecord->npos, oCVec3(2.0f, 0.0f, 4.0f)), 0.3f)
        << "it joins where the entity stands";
    EXPECT_EQ(pRecord->params.maxSpeed, 2.0f) << "with its own settings";
    EXPECT_EQ(pRecord->targetState, DT_CROWDAGENT_TARGET_VALID) << "sent to the target";
    for (int i = 0; i < 10; ++i)
        o.Step();
    pRecord = pAgent->GetAgent();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_GT(pRecord->npos[0], 3.0f) << "the crowd walks it toward the target";
    // The entity did not move (nothing here moves it): the steering pulls it
    // east, after its agent.
    ASSERT_GT(oSteering.Count(), 0u);
    EXPECT_GT(oSteering.Last().AsVec3().m_fX, 0.5f);
    EXPECT_LT(std::fabs(oSteering.Last().AsVec3().m_fZ), 0.3f);
    // The target moves (the constant sends its new value when activated
    // again): the agent is sent on, although the crowd's request flag is
    // still set from the first request.
    o.m_pTarget->m_oValue = oCEntityValueUnion(6.0f, 0.0f, 12.0f);
    oIEntityCpnt* pTarget = o.Named("Target");
    ASSERT_NE(pTarget, nullptr);
    pTarget->RequestDeactivate();
    pTarget->RequestActivate();
    o.Step();
    pRecord = pAgent->GetAgent();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_LT(Horizontal(pRecord->targetPos, oCVec3(6.0f, 0.0f, 12.0f)), 0.1f) << "sent to the moved target";
    o.Step();
    EXPECT_LT(Horizontal(pAgent->GetAgent()->targetPos, oCVec3(6.0f, 0.0f, 12.0f)), 0.1f) << "and kept there";
    pAgent->RequestDeactivate();
    EXPECT_EQ(pAgent->GetCrowd(), nullptr);
    EXPECT_FALSE(o.m_pCrowd->GetDetourCrowd().getAgent(0)->active) << "it left the crowd";
    EXPECT_EQ(oSteering.Last().AsVec3().Length(), 0.0f);
}

TEST(oCQ1EntityCpntCrowdAgent, WithoutACrowdItBrakesAndItJoinsACrowdMadeAnew)
{
    oSCrowdScene o;
    o.DropCrowd();
    o.Spawn(oCVec3(2.0f, 0.0f, 4.0f));
    oCQ1EntityCpntCrowdAgent* pAgent = o.Agent();
    ASSERT_NE(pAgent, nullptr);
    oSRecorder oInCrowd;
    oInCrowd.Listen(pAgent->m_oInCrowdOutput);
    o.Step();
    EXPECT_EQ(pAgent->GetCrowd(), nullptr);
    EXPECT_EQ(pAgent->GetAgent(), nullptr);
    EXPECT_EQ(pAgent->GetSteering().Length(), 0.0f) << "a still entity is not steered";
    o.MakeCrowd();
    o.Step();
    ASSERT_EQ(pAgent->GetCrowd(), o.m_pCrowd);
    ASSERT_NE(pAgent->GetAgent(), nullptr);
    // The crowd goes (its mesh object unregisters) and another comes: the
    // agent joins the new one where the entity stands.
    o.DropCrowd();
    o.Step();
    EXPECT_EQ(pAgent->GetAgent(), nullptr);
    o.MakeCrowd();
    o.Step();
    ASSERT_EQ(pAgent->GetCrowd(), o.m_pCrowd);
    const dtCrowdAgent* pRecord = pAgent->GetAgent();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->targetState, DT_CROWDAGENT_TARGET_VALID);
    pAgent->RequestDeactivate();
    EXPECT_EQ(oInCrowd.Bools(), (std::vector<bool>{true, false, true, false}))
        << "joined, lost with its crowd, joined the new one, left";
}
