#include "oSampleLevel1Terrain.h"

#include "oSampleCameraTemplates.h"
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

namespace
{
// The climber: an unseen basic hero on the physics character, steered by
// the arrow keys in world space as the walk test's walker is, standing on
// the map's low ground at its grid column 64 (the foot of a hill, 1.6 m
// up); Up walks it north up the hill's slope, on the terrain's physics
// collision alone. The detector "Hilltop", 38 m north and 4.4 m higher,
// logs "Climber reached the hilltop" when the hero enters it. False when
// a component could not be made.
bool SampleAddClimber(oCGameLevel& a_rLevel, float a_fEast)
{
    const float fX = a_fEast - 64.0f + 64.0f;
    const float fStartZ = -64.0f + 6.0f;
    const float fTopZ = -64.0f + 44.0f;
    auto* pClimber = oTCreateSerializable<oCBasicHeroGo>();
    pClimber->SetName(oCString("Climber"));
    pClimber->m_bWorldSpaceStick = true;
    pClimber->m_bUsePhysics = true;
    pClimber->m_bShowBody = false;
    // Half a metre over the ground: the terrain's collision may come in
    // after the hero.
    pClimber->SetPosition(oCVec3(fX, oSampleTerrainHeight(64, 6) + 0.5f, fStartZ));
    a_rLevel.AddObject(pClimber);
    auto* pTop = oTCreateSerializable<oCDetectorGo>();
    pTop->SetName(oCString("Hilltop"));
    // The hero's centre stands 0.3 m over its feet.
    pTop->SetPosition(oCVec3(fX, oSampleTerrainHeight(64, 44) + 0.3f, fTopZ));
    pTop->m_oExtent.SetSphere(1.5f);
    pTop->m_vpTargets.AddPath(oSStringRef("level:Climber"));
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    pLog->m_sMsg = "Climber reached the hilltop";
    pTop->m_oEnterSignal.AddCall(pLog);
    a_rLevel.AddObject(pTop);
    // The hill's camera: the sample top-down camera on an entity at the
    // hilltop, which the game's camera becomes while the climber stands
    // there. The camera context switches it: the staging "HillStaging", a
    // box 3 m round the top that watches the climber, shows the fixed camera
    // "HillCamera" while the climber is inside; the entity's staged camera
    // activates the top-down camera while "HillCamera" is the frame camera
    // and deactivates it when the context switches away. The top-down camera
    // blends in over half a second and looks south down the slope the
    // climber came up.
    const oCVec3 v3Top(fX, oSampleTerrainHeight(64, 44), fTopZ);
    auto* pHillCamera = oTCreateSerializable<oCCameraGameObject>();
    pHillCamera->SetName(oCString("HillCamera"));
    pHillCamera->m_v3Position = v3Top + oCVec3(0.0f, 6.0f, 12.0f);
    pHillCamera->m_v3TargetPoint = v3Top + oCVec3(0.0f, -4.0f, -20.0f);
    a_rLevel.AddObject(pHillCamera);
    auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
    pStaging->SetName(oCString("HillStaging"));
    pStaging->m_pActivator.SetPath(oSStringRef("level:Climber"));
    pStaging->m_pCamera.SetPath(oSStringRef("level:HillCamera"));
    pStaging->m_m4Box.SetTranslationPart(v3Top);
    pStaging->m_v3BoxMin = oCVec3(-3.0f, -2.0f, -3.0f);
    pStaging->m_v3BoxMax = oCVec3(3.0f, 3.0f, 3.0f);
    pStaging->m_fMargin = 0.0f;
    pStaging->m_iPriority = 3;
    a_rLevel.AddObject(pStaging);
    auto* pView = oTCreateSerializable<oCEntitySpawnerGo>();
    pView->SetName(oCString("HillView"));
    pView->SetPosition(v3Top);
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
    pCamera->m_fDistance = 14.0f;
    pCamera->m_fPitch = 0.45f;
    pCamera->m_fYaw = 0.0f;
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
    // 10 km east of the walk: beyond the far plane of every camera there
    // (the cinematic's own is 5 km), so that only the view below sees it.
    constexpr float kfEast = 10000.0f;
    if (!oSampleAddTerrain(oLevel, oCVec3(kfEast - 64.0f, 0.0f, -64.0f)))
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
    pPoints->m_v3StartEye = oCVec3(kfEast + 10.0f, 7.0f, -66.0f);
    pPoints->m_v3StartTarget = oCVec3(kfEast + 10.0f, 2.0f, -50.0f);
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
    if (!SampleAddClimber(oLevel, kfEast))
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
