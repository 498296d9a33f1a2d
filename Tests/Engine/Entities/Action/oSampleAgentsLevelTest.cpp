// The agents' test level as the sample writer saves it, read back and run
// in a scene with an A* context: a request across the graph goes round the
// two crates, the eight crossing agents reach their targets without ever
// overlapping (and each says so once), and the steering test turns.

#include "oSampleAgentsLevel.h"

#include "Engine/Entities/Action/oCRVOTestAgentGo.h"
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"
#include "Engine/Entities/Action/oCSteeringTestGo.h"
#include "Engine/Navigation/Objects/oCGoCptPfAstarRequest.h"
#include "Engine/Navigation/Objects/oCPfAstarGraphGO.h"
#include "Engine/Navigation/oCPathFindingAstarGraph.h"
#include "Engine/Navigation/oCPathFindingAstarNode.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Navigation/oCPathFindingAstarSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Math/oCQuaternion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
class oCCrossingProfile : public oIPathFindingAstarProfile
{
public:
    oCCrossingProfile() { m_sName = oCString("Crossing"); }
};

oSTime AgentsFrame()
{
    oSTime oTime;
    oTime.m_fDelta = 1.0f / 60.0f;
    return oTime;
}

float Horizontal(const oCVec3& a_v3)
{
    return std::sqrt(a_v3.m_fX * a_v3.m_fX + a_v3.m_fZ * a_v3.m_fZ);
}

bool Inside(const oCBox3& a_rBox, const oCVec3& a_v3)
{
    return a_v3.m_fX >= a_rBox.m_v3Min.m_fX && a_v3.m_fX <= a_rBox.m_v3Max.m_fX &&
           a_v3.m_fY >= a_rBox.m_v3Min.m_fY && a_v3.m_fY <= a_rBox.m_v3Max.m_fY &&
           a_v3.m_fZ >= a_rBox.m_v3Min.m_fZ && a_v3.m_fZ <= a_rBox.m_v3Max.m_fZ;
}
// With KORVEL_AGENTS_SEEDS naming a folder, the level is written there as
// the level fuzzer's text and binary seeds ("text_agents_level", first byte
// even, and "binary_agents_level", odd, without the word 16 the fuzzer puts
// in front), its graph cut down to 3 x 3 nodes for the fuzzer's input
// size.
void WriteAgentsSeeds(oCGameLevel& a_rLevel)
{
    const char* pDir = std::getenv("KORVEL_AGENTS_SEEDS");
    if (pDir == nullptr)
        return;
    auto* pGraph = dynamic_cast<oCPfAstarGraphGO*>(a_rLevel.FindGoByName(oCString("Graph")));
    ASSERT_NE(pGraph, nullptr);
    pGraph->m_uGridSize = 3;
    pGraph->m_fGridSpace = 4.0f;
    pGraph->_UiSetCreateGraph(true);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    const std::string sText = std::string(pDir) + "/text_agents_level.ot";
    ASSERT_TRUE(a_rLevel.SaveLevelText(oCString(sText.c_str()), 0, &oIdentifier, &oLinks));
    std::ifstream oText(sText, std::ios::binary);
    const std::string sTextBytes((std::istreambuf_iterator<char>(oText)), std::istreambuf_iterator<char>());
    std::remove(sText.c_str());
    std::ofstream(std::string(pDir) + "/text_agents_level", std::ios::binary) << ' ' << sTextBytes;
    oCMemoryBinaryStream oStream;
    ASSERT_TRUE(a_rLevel.SaveLevelToStream(oStream, 0, &oIdentifier, &oLinks));
    ASSERT_GT(oStream.Bytes.Count(), 4u);
    std::ofstream oBinary(std::string(pDir) + "/binary_agents_level", std::ios::binary);
    oBinary << '\x01';
    oBinary.write(reinterpret_cast<const char*>(&oStream.Bytes[0]) + 4,
                  static_cast<std::streamsize>(oStream.Bytes.Count() - 4));
}
} // namespace

TEST(SampleAgentsLevel, ThePathGoesRoundTheCratesAndTheAgentsCrossWithoutOverlapping)
{
    oSResourceManager::Get().Start();
    char aTemplate[] = "/tmp/oAgentsLevelXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteAgentsLevel(sRoot));
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/01_Zadaz/LVL01_Agents.level.ot").c_str()),
                                         &oIdentifier, &oLinks));
    ASSERT_EQ(oLevel.GetObjects().Count(), 13u);
    auto* pGraphGo = dynamic_cast<oCPfAstarGraphGO*>(oLevel.FindGoByName(oCString("Graph")));
    auto* pTestScene = dynamic_cast<oCRVOTestSceneGo*>(oLevel.FindGoByName(oCString("Agents")));
    auto* pSteering = dynamic_cast<oCSteeringTestGo*>(oLevel.FindGoByName(oCString("SteeringTest")));
    oCGameObject* apCrates[2] = {oLevel.FindGoByName(oCString("Crate1")), oLevel.FindGoByName(oCString("Crate2"))};
    ASSERT_NE(pGraphGo, nullptr);
    ASSERT_NE(pTestScene, nullptr);
    ASSERT_NE(pSteering, nullptr);
    ASSERT_NE(apCrates[0], nullptr);
    ASSERT_NE(apCrates[1], nullptr);
    std::vector<oCRVOTestAgentGo*> vpAgents;
    for (int i = 0; i < oSampleAgentsCount; ++i)
    {
        auto* p = dynamic_cast<oCRVOTestAgentGo*>(oLevel.FindGoByName(oCString(("Agent" + std::to_string(i)).c_str())));
        ASSERT_NE(p, nullptr) << i;
        vpAgents.push_back(p);
    }
    // The stored graph: 16 x 16 points less the four inside each crate.
    const oCPathFindingAstarGraph& rGraph = pGraphGo->GetGraphComponent().GetGraph();
    EXPECT_EQ(pGraphGo->m_uGridSize, 16u);
    EXPECT_EQ(rGraph.GetNodes().Count(), 256u - 8u);
    oCBox3 aCrateBoxes[2];
    for (int i = 0; i < 2; ++i)
        apCrates[i]->GetBounds(aCrateBoxes[i]);
    for (const oCPathFindingAstarNode* pNode : rGraph.GetNodes())
        for (const oCBox3& rBox : aCrateBoxes)
            EXPECT_FALSE(Inside(rBox, pNode->GetPosition()));

    // A walker's request from the west of the graph to its east, straight
    // through both crates.
    auto* pWalker = oTCreateSerializable<oCDummyGo>();
    pWalker->SetName(oCString("Walker"));
    auto* pRequest = static_cast<oCGoCptPfAstarRequest*>(
        pWalker->AddNewComponent(oCGoCptPfAstarRequest::GetStaticMetaClass(), oCString("Path")));
    ASSERT_NE(pRequest, nullptr);
    pRequest->m_sProfileName = oCString("Crossing");
    oLevel.AddObject(pWalker);

    // Registered in a started scene with an A* context, as the program's
    // level manager registers a dependency; taken out again at the end.
    struct oSRun
    {
        oCGameLevel& m_rLevel;
        oCGameScene m_oScene;
        oCPathFindingAstarSceneContext m_oAstar;
        explicit oSRun(oCGameLevel& a_rLevel) : m_rLevel(a_rLevel)
        {
            m_oScene.AddContext(&m_oAstar);
            m_oAstar.GetWorld().AddProfile(new oCCrossingProfile());
            m_oScene.Start();
            m_oScene.RegisterLevel(&m_rLevel, true);
        }
        ~oSRun()
        {
            EXPECT_TRUE(m_oScene.UnregisterLevel(&m_rLevel));
            m_oScene.RemoveContext(&m_oAstar);
        }
    } oRun(oLevel);
    oCGameScene& oScene = oRun.m_oScene;
    oCPathFindingAstarSceneContext& oAstar = oRun.m_oAstar;
    EXPECT_EQ(rGraph.GetWorld(), &oAstar.GetWorld());
    ASSERT_NE(pRequest->GetRequest().GetProfile(), nullptr);
    ASSERT_EQ(vpAgents[0]->GetTestScene(), pTestScene);
    EXPECT_EQ(pTestScene->GetGpnRoot().m_uItemCount, 8u);

    // Nearest nodes (-16.25, -1.25) and (16.25, 1.25) from the centre, in
    // the two rows that cross the crates.
    const oCVec3 v3From = oSampleAgentsCentre + oCVec3(-16.0f, 0.0f, -1.0f);
    const oCVec3 v3To = oSampleAgentsCentre + oCVec3(16.0f, 0.0f, 1.0f);
    pRequest->Start(v3From, v3To);
    EXPECT_EQ(pRequest->GetRequest().GetState(), oCPathFindingAstarRequest::oEState::Queued);
    const float fStartYaw = pSteering->GetSteeringAngle().GetHeading();
    oCQuaternion qTurned;
    qTurned.SetFromEuler(oCVec3(0.0f, 2.0f, 0.0f));
    pSteering->SetRotation(qTurned);

    testing::internal::CaptureStdout();
    float fClosest = 1e9f;
    for (int iFrame = 0; iFrame < 60 * 30; ++iFrame)
    {
        EXPECT_TRUE(oScene.GetMainScheduler().Run(AgentsFrame()));
        for (int i = 0; i < oSampleAgentsCount; ++i)
            for (int j = i + 1; j < oSampleAgentsCount; ++j)
                fClosest = std::min(fClosest, Horizontal(vpAgents[i]->GetAgentPosition() -
                                                         vpAgents[j]->GetAgentPosition()));
    }
    const std::string sOutput = testing::internal::GetCapturedStdout();

    // The request: answered through the scene's context, round the crates.
    const oCPathFindingAstarRequest& rAnswer = pRequest->GetRequest();
    ASSERT_EQ(rAnswer.GetState(), oCPathFindingAstarRequest::oEState::PathFound);
    const oCTVector<oCPathFindingAstarNode*>& rvPath = rAnswer.GetPath();
    ASSERT_GE(rvPath.Count(), 2u);
    EXPECT_LT(Horizontal(rvPath[0]->GetPosition() - v3From), 0.5f);
    EXPECT_LT(Horizontal(rvPath[rvPath.Count() - 1]->GetPosition() - v3To), 0.5f);
    float fLength = 0.0f;
    for (std::uint32_t i = 1; i < rvPath.Count(); ++i)
    {
        const oCVec3 v3Step = rvPath[i]->GetPosition() - rvPath[i - 1]->GetPosition();
        EXPECT_NEAR(Horizontal(v3Step), pGraphGo->m_fGridSpace, 1e-4f) << "neighbours only";
        fLength += Horizontal(v3Step);
    }
    EXPECT_NEAR(rAnswer.GetCost(), fLength, 1e-3f);
    // Without the crates 13 steps east and one north; round them it takes
    // two more north-south steps.
    EXPECT_FLOAT_EQ(fLength, 16.0f * pGraphGo->m_fGridSpace);

    // The agents: all at their targets and at rest, never closer than two
    // radii, and each told once that it came to rest.
    EXPECT_GE(fClosest, 2.0f * pTestScene->m_fRadius) << "closest approach";
    for (oCRVOTestAgentGo* p : vpAgents)
    {
        EXPECT_LT(Horizontal(p->GetAgentPosition() - p->m_v3Target), 0.5f) << p->GetName().GetText();
        EXPECT_TRUE(p->IsStopped()) << p->GetName().GetText();
        const std::string sLine = "RVO Test Agent: " + std::string(p->GetName().GetText()) + " came to rest ";
        const std::size_t uAt = sOutput.find(sLine);
        ASSERT_NE(uAt, std::string::npos) << sOutput;
        EXPECT_EQ(sOutput.find(sLine, uAt + 1), std::string::npos) << sOutput;
        EXPECT_EQ(sOutput.compare(uAt + sLine.size(), 1, "0"), 0) << sOutput;
    }

    // The steering test turned from its placed yaw (1) to the new one (2).
    EXPECT_NEAR(fStartYaw, 1.0f, 1e-4f);
    EXPECT_NEAR(pSteering->GetSteeringAngle().GetHeading(), 2.0f, 1e-3f);

    std::system(("rm -rf '" + sRoot + "'").c_str());
}

TEST(SampleAgentsLevel, SeedsForTheLevelFuzzer)
{
    char aTemplate[] = "/tmp/oAgentsSeedsXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteAgentsLevel(sRoot));
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/01_Zadaz/LVL01_Agents.level.ot").c_str()),
                                         &oIdentifier, &oLinks));
    WriteAgentsSeeds(oLevel);
    std::system(("rm -rf '" + sRoot + "'").c_str());
}
