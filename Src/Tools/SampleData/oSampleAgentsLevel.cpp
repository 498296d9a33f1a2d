/*
 * Assembles a test level in memory and saves it as text below the given root. Positions are all
 * taken from oSampleAgentsCentre, so moving that constant moves the whole layout. The crates go in
 * before the graph is created, because the graph has to leave out the points they cover.
 */
#include "oSampleAgentsLevel.h"

#include "Engine/Entities/Action/oCRVOTestAgentGo.h"
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"
#include "Engine/Entities/Action/oCSteeringTestGo.h"
#include "Engine/Navigation/Objects/oCPfAstarGraphGO.h"
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCQuaternion.h"

#include <cmath>
#include <string>

namespace
{
// The position is the box's centre and the extents are halves, so a crate measures 4 x 2 x 4.
// Crate1, centred on x = 35, covers x from 33 to 37.
void SampleAgentsCrate(oCGameLevel& a_rLevel, const char* a_pName, const oCVec3& a_v3Position)
{
    auto* pCrate = oTCreateSerializable<oCPhysicStaticBoxGo>();
    pCrate->SetName(oCString(a_pName));
    pCrate->SetPosition(a_v3Position);
    pCrate->SetHalfExtent(oCVec3(2.0f, 1.0f, 2.0f));
    a_rLevel.AddObject(pCrate);
}
} // namespace

bool oSampleWriteAgentsLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    const oCVec3& v3Centre = oSampleAgentsCentre;
    oCGameLevel oLevel;
    SampleAgentsCrate(oLevel, "Crate1", v3Centre + oCVec3(-5.0f, 0.0f, 0.0f));
    SampleAgentsCrate(oLevel, "Crate2", v3Centre + oCVec3(5.0f, 0.0f, 0.0f));

    // The agents steer three times as hard as by default: at 1 they turn
    // too late and brush past each other.
    auto* pScene = oTCreateSerializable<oCRVOTestSceneGo>();
    // The agents' sync parent path, "level:Agents", refers to this name.
    pScene->SetName(oCString("Agents"));
    pScene->SetPosition(v3Centre + oCVec3(0.0f, 0.0f, -14.0f));
    pScene->m_oTargetSteering.m_fWeight = 3.0f;
    oLevel.AddObject(pScene);
    // Off the graph's points: a placed object's bounds (half a metre about
    // it) would leave a point out.
    for (int i = 0; i < oSampleAgentsCount; ++i)
    {
        // Spreads the agents evenly over a full turn. Agent 2 of 8 is at a quarter turn: its
        // offset is (0, 0, 10), so it starts at (40, 0, 10) and heads for (40, 0, -10). Agents 0
        // and 4 cross along x, straight through both crates' places.
        const float fAngle = 6.2831855f * static_cast<float>(i) / static_cast<float>(oSampleAgentsCount);
        const oCVec3 v3Offset(oSampleAgentsCircle * std::cos(fAngle), 0.0f, oSampleAgentsCircle * std::sin(fAngle));
        auto* pAgent = oTCreateSerializable<oCRVOTestAgentGo>();
        pAgent->SetName(oCString(("Agent" + std::to_string(i)).c_str()));
        pAgent->SetPosition(v3Centre + v3Offset);
        pAgent->m_v3Target = v3Centre - v3Offset;
        pAgent->SetHasSyncParent(true);
        pAgent->SetSyncParentPath(oSStringRef("level:Agents"));
        oLevel.AddObject(pAgent);
    }

    auto* pSteering = oTCreateSerializable<oCSteeringTestGo>();
    pSteering->SetName(oCString("SteeringTest"));
    pSteering->SetPosition(v3Centre + oCVec3(0.0f, 0.0f, 12.0f));
    oCQuaternion qYaw;
    qYaw.SetFromEuler(oCVec3(0.0f, 1.0f, 0.0f));
    pSteering->SetRotation(qYaw);
    oLevel.AddObject(pSteering);

    // Built here, as the editor's "Create graph" builds it, round the
    // crates: the level keeps the graph.
    auto* pGraph = oTCreateSerializable<oCPfAstarGraphGO>();
    pGraph->SetName(oCString("Graph"));
    oLevel.AddObject(pGraph);
    // Position and grid size are set before the creation call, which builds the graph from them.
    pGraph->SetPosition(v3Centre);
    pGraph->m_uGridSize = oCPfAstarGraphGO::DefaultGridSize;
    pGraph->_UiSetCreateGraph(true);

    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    // The result of the save is the function's result, so a level that could not be written is
    // reported as false.
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Agents.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
