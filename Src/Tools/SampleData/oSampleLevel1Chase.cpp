// Level 1's chasers: a navigation mesh over the ground round the heroes'
// start, a row of crates across it, and chasers that walk round the crates
// to the heroes.
#include "oSampleLevel1Chase.h"

#include "oSampleCameraTemplates.h"
#include "oSampleNavigationLevel.h"
#include "oSampleStandardObjects.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntGameCall.h"
#include "Engine/Entities/oCEntityCpntKeyController.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Entities/oCEntityCpntTest.h"
#include "Engine/Entities/oCEntityCpntTester.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshGo.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/World/oCQ1EntityCpntCrowdAgent.h"

#include <string>
#include <vector>

namespace
{
template <class T> T* ChaseCpnt(oCEntitySettings& a_rTemplate, const char* a_pName, bool a_bOnStart)
{
    T* p = static_cast<T*>(a_rTemplate.CreateCpntSettings(T::GetStaticMetaClass()));
    if (p != nullptr)
    {
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = a_bOnStart;
    }
    return p;
}

constexpr std::int32_t kiChaseTilesX = 2;
constexpr std::int32_t kiChaseTilesZ = 2;

// The chase's own meshes in colours that read under the level's sun: the
// sample's white cube glows there, and no ground was drawn under the chase.
bool WriteChaseMeshes(const std::string& a_sRoot)
{
    return oSampleWriteBoxMesh(a_sRoot, oSampleChaseGroundMesh, oCVec3(16.0f, -0.1f, -8.0f),
                               oCVec3(32.0f, 0.0f, 8.0f), oCColor(0.26f, 0.34f, 0.18f, 1.0f)) &&
           oSampleWriteBoxMesh(a_sRoot, oSampleChaseCrateMesh, oCVec3(-0.5f, 0.0f, -0.5f),
                               oCVec3(0.5f, 1.0f, 0.5f), oCColor(0.5f, 0.32f, 0.16f, 1.0f)) &&
           oSampleWriteBoxMesh(a_sRoot, oSampleChaserMesh, oCVec3(-0.3f, 0.0f, -0.3f),
                               oCVec3(0.3f, 0.9f, 0.3f), oCColor(0.75f, 0.1f, 0.08f, 1.0f));
}

std::string ChaseTileName(std::int32_t a_i)
{
    return "ChaseMesh tile " + std::to_string(a_i);
}
} // namespace

void oSampleBuildLevel1ChaserTemplate(oCEntitySettings& a_rTemplate, std::uint32_t a_uIndex)
{
    auto* pTraverser = ChaseCpnt<oCEntityCpntGpnTraverserSettings>(a_rTemplate, "Traverser", true);
    auto* pTargets = ChaseCpnt<oCEntityCpntGpnTargetComputerSettings>(a_rTemplate, "Targets", true);
    auto* pProfile = ChaseCpnt<oCEntityCpntPathfindingProfileSettings>(a_rTemplate, "Profile", true);
    auto* pAttack = ChaseCpnt<oCEntityCpntAttackPosComputerSettings>(a_rTemplate, "AttackPos", true);
    auto* pCrowd = ChaseCpnt<oCQ1EntityCpntCrowdAgentSettings>(a_rTemplate, "Crowd", true);
    auto* pMove = ChaseCpnt<oCEntityCpntCharacterLocomotionSettings>(a_rTemplate, "Move", true);
    auto* pBody = ChaseCpnt<oCEntityCpnt3dGraphicObjectSettings>(a_rTemplate, "Body", true);
    auto* pNear = ChaseCpnt<oCEntityCpntTesterSettings>(a_rTemplate, "Near", true);
    auto* pReached = ChaseCpnt<oCEntityCpntGameCallSettings>(a_rTemplate, "Reached", false);
    auto* pWalking = ChaseCpnt<oCEntityCpntTesterSettings>(a_rTemplate, "Walking", true);
    auto* pJoined = ChaseCpnt<oCEntityCpntGameCallSettings>(a_rTemplate, "Joined", false);
    auto* pInCrowd = oTCreateSerializable<oCEntityCpntSimpleBoolTestSettings>();
    auto* pJoinedLog = oTCreateSerializable<oCLogGameCall>();
    auto* pClosest = oTCreateSerializable<oCEntityGpnClosestTraverserSettings>();
    auto* pInRange = oTCreateSerializable<oCEntityCpntSimpleBoolTestSettings>();
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    if (!pTraverser || !pTargets || !pProfile || !pAttack || !pCrowd || !pMove || !pBody || !pNear ||
        !pReached || !pWalking || !pJoined || !pClosest || !pInRange || !pLog || !pInCrowd || !pJoinedLog)
    {
        for (oISerializable* p :
             {static_cast<oISerializable*>(pClosest), static_cast<oISerializable*>(pInRange),
              static_cast<oISerializable*>(pLog), static_cast<oISerializable*>(pInCrowd),
              static_cast<oISerializable*>(pJoinedLog)})
            if (p != nullptr)
                oDestroySerializable(p);
        return;
    }
    const auto Source = [](oCEntityCpntValuePicker& a_rPicker, const char* a_pCpnt, std::uint32_t a_uOutput)
    { a_rPicker.SetSource(oCHashId(oSStringRef(a_pCpnt)), std::int32_t(a_uOutput)); };
    // The heroes, wherever they stand on the ground round their start.
    pTraverser->m_oCommon.m_oGpnFilter.m_iGpnId = oSampleHeroGpnId;
    pClosest->m_oMaxDistance.m_oDefaultValue.SetFloat(40.0f);
    pTraverser->AddTraverser(pClosest);
    pTargets->m_oGpnTraverserCpnt.SetSelectionText(oCString("Traverser"));
    pTargets->m_oMaxTargetCount.m_oDefaultValue.SetInt(1);
    pProfile->m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.4f);
    pProfile->m_fSearchExtent = 4.0f;
    Source(pAttack->m_oTargetPosition, "Targets", oCEntityCpntGpnTargetComputer::TargetPositionOutputId);
    pAttack->m_oStayWhenInRange.m_oDefaultValue.SetBool(true);
    pAttack->m_fMinDistance = 1.0f;
    pAttack->m_fPreferredDistance = 1.5f;
    pAttack->m_fMaxDistance = 2.5f;
    pAttack->m_oPathfindingProfileCpnt.SetSelectionText(oCString("Profile"));
    // The chase's crowd walks each chaser round the crates and the others.
    Source(pCrowd->m_oTargetPicker, "AttackPos", oCEntityCpntAttackPosComputer::AttackPositionOutputId);
    pCrowd->m_oAgent.SetRadius(0.4f);
    pCrowd->m_oAgent.SetSpeedMax(2.5f);
    pCrowd->m_oAgent.SetAccelerationMax(6.0f);
    Source(pMove->m_oSteeringValuePicker, "Crowd", oCQ1EntityCpntCrowdAgent::SteeringOutputId);
    pMove->m_oSteeringValuePicker.m_oDefaultValue.SetVec3(oCVec3());
    pMove->m_oMinMoveSpeed.m_oDefaultValue.SetFloat(1.0f);
    pMove->m_oMaxMoveSpeed.m_oDefaultValue.SetFloat(2.5f);
    pMove->m_oMoveAcceleration.m_oDefaultValue.SetFloat(2.0f);
    pMove->m_oMoveTurningSpeed.m_oDefaultValue.SetFloat(6.0f);
    pBody->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    pBody->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef(oSampleChaserMesh));
    // Following the attack position's in-range answer, not once.
    pNear->m_bAutoDeactivate = false;
    pNear->m_oActivateOnTrue.SetSelectionText(oCString("Reached"));
    pInRange->ResetDefaults(pNear);
    Source(pInRange->m_oValue, "AttackPos", oCEntityCpntAttackPosComputer::InRangeOutputId);
    pNear->m_oTest.AddTest(pInRange);
    pLog->m_sMsg = oCString(("Chaser " + std::to_string(a_uIndex) + " reached the heroes").c_str());
    pReached->m_oCallSignal.AddCall(pLog, true);
    // Each time the chaser joins a crowd (once, as the level starts).
    pWalking->m_bAutoDeactivate = false;
    pWalking->m_oActivateOnTrue.SetSelectionText(oCString("Joined"));
    pInCrowd->ResetDefaults(pWalking);
    Source(pInCrowd->m_oValue, "Crowd", oCQ1EntityCpntCrowdAgent::InCrowdOutputId);
    pWalking->m_oTest.AddTest(pInCrowd);
    pJoinedLog->m_sMsg =
        oCString(("Chaser " + std::to_string(a_uIndex) + " walks in the chase's crowd").c_str());
    pJoined->m_oCallSignal.AddCall(pJoinedLog, true);
}

bool oSampleWriteLevel1Chase(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    if (!WriteChaseMeshes(a_sRoot))
        return false;
    oCGameLevel oLevel;
    // The ground as it is seen (no legacy ground lies under the chase).
    auto* pGround = oTCreateSerializable<oCStaticMeshGO>();
    pGround->SetName(oCString("ChaseGround"));
    pGround->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef(oSampleChaseGroundMesh));
    oLevel.AddObject(pGround);
    // The ground round the heroes' start, its top at y 0; it stops 4 m west
    // of the start, so that the chasers stay out of the way of the heroes'
    // other walks (the checkpoint, the merchant) and wait at its edge.
    oSampleAddNavBox(oLevel, "CollisionSol", oCVec3(24.0f, -0.25f, 0.0f), oCVec3(8.0f, 0.25f, 8.0f), 0.0f);
    // The crates: a row of cubes (a metre, standing on their base), each
    // over a box that carves the ground under it.
    std::int32_t iCrate = 0;
    for (float fZ = -oSampleChaseCrateHalfRow; fZ <= oSampleChaseCrateHalfRow + 0.01f; fZ += 1.0f)
    {
        const std::string sName = "Crate " + std::to_string(++iCrate);
        auto* pCrate = oTCreateSerializable<oCStaticMeshGO>();
        pCrate->SetName(oCString(sName.c_str()));
        pCrate->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef(oSampleChaseCrateMesh));
        pCrate->SetPosition(oCVec3(oSampleChaseCrateX, 0.0f, fZ));
        oLevel.AddObject(pCrate);
        oSampleAddNavBox(oLevel, "CollisionHole", oCVec3(oSampleChaseCrateX, 0.5f, fZ),
                         oCVec3(0.5f, 1.0f, 0.5f), 0.0f);
    }
    // 2 x 2 tiles of 9.6 m (32 cells of 0.3 m) from the ground's
    // south-west corner, built from the boxes alone.
    auto* pMeshGo = oTCreateSerializable<oCBasicDetourNavMeshByTilesGo>();
    pMeshGo->SetName(oCString("ChaseMesh"));
    oCDetourNavMeshByTiles& rMesh = *pMeshGo->GetNavMesh();
    rMesh.GetConfig().GetRecastConfig().tileSize = 32;
    rMesh.SetLocalBounds(oCBox3(oCVec3(16.0f, -1.0f, -8.0f),
                                oCVec3(16.0f + 9.6f * kiChaseTilesX, 4.0f, -8.0f + 9.6f * kiChaseTilesZ)));
    rMesh.m_bUseCollision = false;
    rMesh.m_bEnabled = true;
    rMesh.Rebuild();
    oLevel.AddObject(pMeshGo);
    std::vector<oCBasicDetourMeshTileGo*> vpTiles;
    for (std::int32_t i = 0; i < kiChaseTilesX * kiChaseTilesZ; ++i)
    {
        auto* pTile = oTCreateSerializable<oCBasicDetourMeshTileGo>();
        pTile->SetName(oCString(ChaseTileName(i).c_str()));
        pTile->m_oTile.SetTileCoordinates(i % kiChaseTilesX, i / kiChaseTilesX);
        pTile->m_oNavMeshGo.SetPath(oSStringRef("level:ChaseMesh"));
        oLevel.AddObject(pTile);
        vpTiles.push_back(pTile);
    }
    if (!oSampleBakeNavTiles(oLevel, vpTiles.data(), vpTiles.size()))
        return false;
    // The single-tile mesh over the same ground, whose crowd walks the
    // chasers (the tiled mesh answers their attack positions' paths).
    auto* pCrowdMesh = oTCreateSerializable<oCBasicDetourNavMeshGo>();
    pCrowdMesh->SetName(oCString("ChaseCrowdMesh"));
    pCrowdMesh->SetPosition(oCVec3(24.0f, 1.5f, 0.0f));
    pCrowdMesh->m_oExtent.SetBox(oCVec3(8.0f, 2.5f, 8.0f));
    pCrowdMesh->m_oCrowdAgentSettings.SetRadius(0.4f);
    pCrowdMesh->m_bBuilt = true;
    oLevel.AddObject(pCrowdMesh);
    if (!oSampleBakeNavMesh(oLevel, *pCrowdMesh))
        return false;
    // Unregistration empties the tile objects' names.
    for (std::int32_t i = 0; i < kiChaseTilesX * kiChaseTilesZ; ++i)
        vpTiles[std::size_t(i)]->SetName(oCString(ChaseTileName(i).c_str()));
    for (std::uint32_t i = 0; i < oSampleChaserCount; ++i)
    {
        auto* pChaser = oTCreateSerializable<oCEntitySpawnerGo>();
        pChaser->SetName(oCString(("Chaser " + std::to_string(i + 1)).c_str()));
        pChaser->SetPosition(oCVec3(oSampleChaserStart[0], oSampleChaserStart[1],
                                    oSampleChaserStart[2] + oSampleChaserSpacing * float(i)));
        pChaser->m_bSpawnAtStart = true;
        oSampleBuildLevel1ChaserTemplate(pChaser->GetSettings(), i + 1);
        oLevel.AddObject(pChaser);
    }
    // The view over the chase, held while V is held (no legacy binding uses
    // V): the sample's top-down camera on an entity over the crates, which
    // the key controller activates on the stroke and deactivates on the
    // release; it blends in over half a second and looks down steeply.
    auto* pView = oTCreateSerializable<oCEntitySpawnerGo>();
    pView->SetName(oCString("ChaseView"));
    pView->SetPosition(oCVec3(oSampleChaseCrateX, 0.0f, 0.0f));
    pView->m_bSpawnAtStart = true;
    oCEntitySettings& rView = pView->GetSettings();
    oSampleBuildTopDownCameraTemplate(rView);
    auto* pCamera =
        rView.FindCpntSettings<oCEntityCpntTopDownCameraSettings>(oCHashId(oSStringRef("Camera")).GetHash());
    auto* pKey = ChaseCpnt<oCEntityCpntKeyControllerSettings>(rView, "Key", true);
    if (pCamera == nullptr || pKey == nullptr)
    {
        oDestroySerializable(pView);
        return false;
    }
    pCamera->m_bActivatedOnStart = false;
    pCamera->m_fDistance = 10.0f;
    pCamera->m_fPitch = 1.25f;
    pCamera->m_fYaw = 0.0f;
    pKey->m_uKey = oInputKeyByName("V");
    pKey->m_oTargetPicker.SetSelectionText(oCString("Camera"));
    oLevel.AddObject(pView);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Chase.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
