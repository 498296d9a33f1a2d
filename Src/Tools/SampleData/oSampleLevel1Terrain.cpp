#include "oSampleLevel1Terrain.h"

#include "oSampleCameraTemplates.h"
#include "oSampleRemasterEntities.h"
#include "oSampleScreenShow.h"
#include "oSampleStoryEvent.h"
#include "oSampleStoryTaunt.h"
#include "oSampleTerrainLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"
#include "Engine/Entities/oCEntityCpntKeyController.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Game/Hero/oCBasicHeroGo.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/World/oCQ1EntityCpntStagedCamera.h"
#include "Tools/LegacyRecords/oLegacySampleHill.h"

namespace
{
oCVec3 HillCorner()
{
    return oCVec3(oLegacySampleHillCorner[0], oLegacySampleHillCorner[1], oLegacySampleHillCorner[2]);
}

// The climber: an unseen basic hero on the physics character, steered by
// the arrow keys in world space as the walk test's walker is, standing on
// the map's low ground at its grid column 64 (the foot of a hill, 1.6 m
// up); Up walks it north up the hill's slope, on the terrain's physics
// collision alone. The detector "Hilltop", 38 m north and 4.4 m higher,
// logs "Climber reached the hilltop" when the hero enters it.
void SampleAddClimber(oCGameLevel& a_rLevel)
{
    const oCVec3 v3Corner = HillCorner();
    const float fX = v3Corner.m_fX + 64.0f;
    const float fStartZ = v3Corner.m_fZ + 6.0f;
    const float fTopZ = v3Corner.m_fZ + 44.0f;
    auto* pClimber = oTCreateSerializable<oCBasicHeroGo>();
    pClimber->SetName(oCString("Climber"));
    pClimber->m_bWorldSpaceStick = true;
    pClimber->m_bUsePhysics = true;
    pClimber->m_bShowBody = false;
    // Half a metre over the ground: the terrain's collision may come in
    // after the hero.
    pClimber->SetPosition(oCVec3(fX, v3Corner.m_fY + oSampleTerrainHeight(64, 6) + 0.5f, fStartZ));
    a_rLevel.AddObject(pClimber);
    auto* pTop = oTCreateSerializable<oCDetectorGo>();
    pTop->SetName(oCString("Hilltop"));
    // The hero's centre stands 0.3 m over its feet.
    pTop->SetPosition(oCVec3(fX, v3Corner.m_fY + oSampleTerrainHeight(64, 44) + 0.3f, fTopZ));
    pTop->m_oExtent.SetSphere(1.5f);
    pTop->m_vpTargets.AddPath(oSStringRef("level:Climber"));
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    pLog->m_sMsg = "Climber reached the hilltop";
    pTop->m_oEnterSignal.AddCall(pLog);
    a_rLevel.AddObject(pTop);
}

// The heroes' hill (oLegacySampleHill.h): from the entry off the heroes'
// step the leader walks south to row oSampleHillWalkRow, then along +x up
// to the crest near the ground's east end. Two detectors watch the hero
// marker (moved with the leader) on the way, each a box 2 m along x and 8 m
// across the rows, its height 1.6 m about the ground there, so that only a
// leader carried up the slope enters it: "HillSlope" halfway up logs
// "Leader walked up the hill's slope", "HillCrest" "Leader reached the
// hill's crest". The hill's camera: the sample top-down camera on an entity
// at the crest, which the game's camera becomes while the leader climbs the
// upper half of the slope. The camera context switches it: the staging
// "HillStaging", a box over that half that watches the hero marker, shows
// the fixed camera "HillCamera" while the leader is inside; the entity's
// staged camera activates the top-down camera while "HillCamera" is the
// frame camera and deactivates it when the context switches away. The
// top-down camera blends in over half a second and looks west down the
// slope at the leader coming up, the terrain's low ground on its right.
// False when a component could not be made.
bool SampleAddHeroesHill(oCGameLevel& a_rLevel)
{
    const auto Ground = [](unsigned a_uI, unsigned a_uJ)
    { return oCVec3(oLegacySampleHillX(a_uI), oLegacySampleHillHeight(a_uI, a_uJ), oLegacySampleHillZ(a_uJ)); };
    const auto Watch = [&](const char* a_pName, unsigned a_uColumn, const char* a_pMessage)
    {
        auto* pDetector = oTCreateSerializable<oCDetectorGo>();
        pDetector->SetName(oCString(a_pName));
        pDetector->SetPosition(Ground(a_uColumn, oSampleHillWalkRow) + oCVec3(0.0f, 0.2f, 0.0f));
        pDetector->m_oExtent.SetBox(oCVec3(1.0f, 0.8f, 4.0f));
        pDetector->m_vpTargets.AddPath(oSStringRef(oSampleHeroMarkerPath));
        auto* pLog = oTCreateSerializable<oCLogGameCall>();
        pLog->m_sMsg = a_pMessage;
        pDetector->m_oEnterSignal.AddCall(pLog);
        a_rLevel.AddObject(pDetector);
    };
    Watch("HillSlope", oSampleHillSlopeColumn, "Leader walked up the hill's slope");
    Watch("HillCrest", oSampleHillCrestColumn, "Leader reached the hill's crest");
    // The upper half of the climb, from column 82 (x 51) to the ground's
    // east end, over the ground's width.
    const oCVec3 v3Low = Ground(82, oLegacySampleHillRows[0]);
    const oCVec3 v3High(oLegacySampleHillX(oLegacySampleHillColumns[1]), 7.0f,
                        oLegacySampleHillZ(oLegacySampleHillRows[1]));
    const oCVec3 v3Crest = Ground(oSampleHillCrestColumn, oSampleHillWalkRow);
    auto* pHillCamera = oTCreateSerializable<oCCameraGameObject>();
    pHillCamera->SetName(oCString("HillCamera"));
    pHillCamera->m_v3Position = v3Crest + oCVec3(12.0f, 6.0f, 0.0f);
    pHillCamera->m_v3TargetPoint = v3Crest + oCVec3(-10.0f, -2.0f, 0.0f);
    a_rLevel.AddObject(pHillCamera);
    auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
    pStaging->SetName(oCString("HillStaging"));
    pStaging->m_pActivator.SetPath(oSStringRef(oSampleHeroMarkerPath));
    pStaging->m_pCamera.SetPath(oSStringRef("level:HillCamera"));
    const oCVec3 v3Centre = (v3Low + v3High) * 0.5f;
    pStaging->m_m4Box.SetTranslationPart(oCVec3(v3Centre.m_fX, 0.0f, v3Centre.m_fZ));
    pStaging->m_v3BoxMin = oCVec3(v3Low.m_fX - v3Centre.m_fX, -2.0f, v3Low.m_fZ - v3Centre.m_fZ);
    pStaging->m_v3BoxMax = oCVec3(v3High.m_fX - v3Centre.m_fX, v3High.m_fY, v3High.m_fZ - v3Centre.m_fZ);
    pStaging->m_fMargin = 0.0f;
    pStaging->m_iPriority = 3;
    a_rLevel.AddObject(pStaging);
    auto* pView = oTCreateSerializable<oCEntitySpawnerGo>();
    pView->SetName(oCString("HillView"));
    pView->SetPosition(v3Crest);
    pView->m_bSpawnAtStart = true;
    oCEntitySettings& rSettings = pView->GetSettings();
    oSampleBuildTopDownCameraTemplate(rSettings);
    auto* pCamera =
        rSettings.FindCpntSettings<oCEntityCpntTopDownCameraSettings>(oCHashId(oSStringRef("Camera")).GetHash());
    auto* pStaged = static_cast<oCQ1EntityCpntStagedCameraSettings*>(
        rSettings.CreateCpntSettings(oCQ1EntityCpntStagedCameraSettings::GetStaticMetaClass()));
    if (pCamera == nullptr || pStaged == nullptr)
    {
        oDestroySerializable(pView);
        return false;
    }
    pCamera->m_bActivatedOnStart = false;
    // East of the crest, looking west.
    pCamera->m_fDistance = 10.0f;
    pCamera->m_fPitch = 0.4f;
    pCamera->m_fYaw = 1.5707963f;
    pStaged->SetUniqueName(oCString("Staged"));
    pStaged->m_bActivatedOnStart = true;
    pStaged->m_pCamera.SetPath(oSStringRef("scene:HillCamera"));
    pStaged->m_oCameraCpntPicker.SetSelectionText(oCString("Camera"));
    a_rLevel.AddObject(pView);
    return true;
}
} // namespace

bool oSampleWriteLevel1Terrain(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    oCGameLevel oLevel;
    // South of the heroes' walk, behind the legacy camera's view
    // (oLegacySampleHill.h).
    const oCVec3 v3Corner = HillCorner();
    if (!oSampleAddTerrain(oLevel, v3Corner))
        return false;
    // The level's wind: the terrain's grass bends in it.
    oSampleAddWeather(oLevel);
    // The view, held while T is held (no legacy binding uses T): the key
    // controller activates the cinematic component on the stroke and
    // deactivates it on the release. The timeline's camera root fades its
    // camera in over half a second; its point shot looks north over the low
    // ground of the map's south edge, grass and rocks before the hills; a
    // stick-time bloc holds it at 1 s (the grass goes on bending in the
    // level's wind). A game-call bloc logs "Terrain view took
    // the camera" at 0.75 s. The remaster look draws the terrain; the
    // original look draws the legacy scene alone.
    auto* pView = oTCreateSerializable<oCEntitySpawnerGo>();
    pView->SetName(oCString("TerrainView"));
    // At the origin: the timeline, placed at the entity, keeps the shot's
    // world points.
    pView->m_bSpawnAtStart = true;
    oCEntitySettings& rSettings = pView->GetSettings();
    auto* pCinematic = static_cast<oCEntityCpntCinematicSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpntCinematicSettings::GetStaticMetaClass()));
    auto* pKey = static_cast<oCEntityCpntKeyControllerSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpntKeyControllerSettings::GetStaticMetaClass()));
    if (!pCinematic || !pKey)
    {
        oDestroySerializable(pView);
        return false;
    }
    pCinematic->SetUniqueName(oCString("Shot"));
    pKey->m_bActivatedOnStart = true;
    pKey->m_uKey = oInputKeyByName("T");
    pKey->m_oTargetPicker.SetSelectionText(oCString("Shot"));
    oCCinematic& rShot = pCinematic->m_oTimeline;
    constexpr float kfLong = 60.0f;
    rShot.SetDuration(kfLong);
    auto* pRoot = oTCreateSerializable<oCCamRootCineBloc>();
    pRoot->m_eBlend = oCCameraModifier::BlendLinear;
    pRoot->m_fBlendTime = 0.5f;
    pRoot->m_fDuration = kfLong;
    rShot.AddBloc(pRoot);
    auto* pPoints = oTCreateSerializable<oCCamAnimPointsCineBloc>();
    pPoints->m_iShot = oSCamAnimShot::Static;
    pPoints->m_v3StartEye = v3Corner + oCVec3(74.0f, 7.0f, -2.0f);
    pPoints->m_v3StartTarget = v3Corner + oCVec3(74.0f, 2.0f, 14.0f);
    pPoints->m_fStartFieldOfView = pPoints->m_fEndFieldOfView = 60.0f;
    pPoints->m_fDuration = kfLong;
    rShot.AddBloc(pPoints);
    auto* pTook = oTCreateSerializable<oCCineBlocGameCall>();
    pTook->m_fStartTime = 0.75f;
    auto* pTookLog = oTCreateSerializable<oCLogGameCall>();
    pTookLog->m_sMsg = "Terrain view took the camera";
    pTook->m_oGameSignal.AddCall(pTookLog, true);
    rShot.AddBloc(pTook);
    auto* pHold = oTCreateSerializable<oCStickTimeBloc>();
    pHold->m_sBlocName = "Hold";
    pHold->m_fStartTime = 1.0f;
    rShot.AddBloc(pHold);
    oLevel.AddObject(pView);
    SampleAddClimber(oLevel);
    if (!SampleAddHeroesHill(oLevel))
        return false;
    oSampleAddScreenShow(oLevel);
    if (!oSampleWriteTaunter(a_sRoot))
        return false;
    oSampleAddStoryEvent(oLevel);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Terrain.level.ot")),
                                0, &oIdentifier, &oLinks);
}
