#include "oSampleStagingLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Hash/oSGuid.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraShakeCall.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/Objects/oCCameraThirdPersonGo.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamShake.h"
#include "Engine/Cinematics/Blocs/oLightCineBlocs.h"
#include "Engine/Cinematics/Blocs/oObjectCineBlocs.h"
#include "Engine/Cinematics/Blocs/oSoundCineBlocs.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "oSampleArcherStaging.h"
#include "oSampleFightStaging.h"
#include "oSampleRemasterEntities.h"

namespace
{
// Behind the walker's start, where no other run walks: a wall across the
// floor's near edge (z -2 to -2.5, 3 m high) and the third-person camera
// "FollowCamera", which the staging "BackStaging" (z -2 to -0.75) selects
// once the walker backs towards the wall (it keeps facing the ramp).
// Placed on activation in front of the walker, it swings behind it once the
// camera stick has rested half a second, looking over the walker's head;
// there it would stand beyond the wall, and its ray (static shapes only, not
// the walker's own body) pulls it in to the walker's side. The detector
// "BackWall" there logs "Walker reached the back wall" and shakes the frame
// camera from then on: a quick jitter of a few centimetres and a steady
// tilt about the view.
void SampleBackWall(oCGameLevel& a_rLevel)
{
    auto* pWall = oTCreateSerializable<oCPhysicStaticBoxGo>();
    pWall->SetName(oCString("WalkBackWall"));
    pWall->SetHalfExtent(oCVec3(3.0f, 1.5f, 0.25f));
    pWall->SetPosition(oCVec3(0.0f, 1.5f, -2.25f));
    a_rLevel.AddObject(pWall);
    auto* pCamera = oTCreateSerializable<oCCameraThirdPersonGo>();
    pCamera->SetName(oCString("FollowCamera"));
    pCamera->m_pTarget.SetPath(oSStringRef("scene:Walker"));
    pCamera->m_v3PivotOffset = oCVec3(0.0f, 1.0f, 0.0f);
    pCamera->m_v3LookAtOffset = oCVec3(0.0f, 1.0f, 0.0f);
    pCamera->m_fFieldOfView = 70.0f;
    pCamera->m_fMinDistance = 3.0f;
    pCamera->m_fMaxDistance = 4.0f;
    pCamera->m_bAutoAlign = true;
    pCamera->m_fAutoAlignIdleDelay = 0.5f;
    pCamera->m_fAutoAlignTime = 1.5f;
    pCamera->m_bCollision = true;
    pCamera->m_oCollisionFilter = oCPhysicFilter(0x8000, 0x0001);
    a_rLevel.AddObject(pCamera);
    auto* pGoal = oTCreateSerializable<oCDetectorGo>();
    pGoal->SetName(oCString("BackWall"));
    pGoal->SetPosition(oCVec3(0.0f, 0.3f, -1.5f));
    pGoal->m_oExtent.SetSphere(0.5f);
    pGoal->m_vpTargets.AddPath(oSStringRef("scene:Walker"));
    auto* pLog = static_cast<oCLogGameCall*>(oCreateSerializable(oCLogGameCall::GetStaticMetaClass()));
    pLog->m_sMsg = "Walker reached the back wall";
    pGoal->m_oEnterSignal.AddCall(pLog);
    auto* pShake = static_cast<oCCameraShakeCall*>(oCreateSerializable(oCCameraShakeCall::GetStaticMetaClass()));
    pShake->m_oNoise.m_v3MoveAmount = oCVec3(0.04f, 0.04f, 0.0f);
    pShake->m_oNoise.m_v3MoveFrequency = oCVec3(6.0f, 7.0f, 0.0f);
    // Frequency 0: the same roll at every time, so that a frame shows it.
    pShake->m_oNoise.m_v3RollAmount = oCVec3(0.0f, 0.0f, 0.2f);
    pGoal->m_oEnterSignal.AddCall(pShake);
    a_rLevel.AddObject(pGoal);
}

// The camera shot, the cinematic "CameraShot": the walker's jump (Space,
// which no other run presses) plays it, and its aim (Ctrl held) logs
// "Camera shot handed the camera back" and stops it (oSampleRemasterMeshes.cpp
// wires both). The shot's camera root fades the cinematic camera in over 1 s
// and, stopped, back out over 1 s to the camera the scene shows; its point
// shot holds a view from above the floor's near half; a shake turns it about
// the view from half a second in, at its largest one second later, where a
// stick-time bloc ("Hold", released by no event) holds the cinematic: the
// held frame is the same on every machine. A game-call bloc logs "Camera
// shot took the camera" at 1 s.
void SampleCameraShot(oCGameLevel& a_rLevel)
{
    auto* pGo = oTCreateSerializable<oCCinematicGo>();
    pGo->SetName(oCString("CameraShot"));
    oCCinematic& rShot = pGo->m_oCinematic.m_oCinematic;
    constexpr float kfLong = 60.0f;
    rShot.SetDuration(kfLong);
    auto* pRoot = oTCreateSerializable<oCCamRootCineBloc>();
    pRoot->m_eBlend = oCCameraModifier::BlendLinear;
    pRoot->m_fBlendTime = 1.0f;
    pRoot->m_fDuration = kfLong;
    rShot.AddBloc(pRoot);
    auto* pPoints = oTCreateSerializable<oCCamAnimPointsCineBloc>();
    pPoints->m_iShot = oSCamAnimShot::Static;
    pPoints->m_v3StartEye = oCVec3(0.0f, 7.0f, -4.0f);
    pPoints->m_v3StartTarget = oCVec3(0.0f, 0.0f, 2.0f);
    pPoints->m_fStartFieldOfView = pPoints->m_fEndFieldOfView = 60.0f;
    pPoints->m_fDuration = kfLong;
    rShot.AddBloc(pPoints);
    auto* pShake = oTCreateSerializable<oCCineBlocCamShake>();
    pShake->m_fStartTime = 0.5f;
    pShake->m_fDuration = kfLong;
    pShake->m_fDecayStart = kfLong;
    // sin(0.5 π τ): largest at τ = 1, where the hold stands.
    pShake->m_oShake.m_oRollZ.m_fAmplitudeMean = 0.25f;
    pShake->m_oShake.m_oRollZ.m_fFrequenceMean = 0.5f;
    pShake->m_oShake.m_oRollZ.m_bInverseSinRand = false;
    rShot.AddBloc(pShake);
    auto* pTook = oTCreateSerializable<oCCineBlocGameCall>();
    pTook->m_fStartTime = 1.0f;
    auto* pTookLog = oTCreateSerializable<oCLogGameCall>();
    pTookLog->m_sMsg = "Camera shot took the camera";
    pTook->m_oGameSignal.AddCall(pTookLog, true);
    rShot.AddBloc(pTook);
    auto* pHold = oTCreateSerializable<oCStickTimeBloc>();
    pHold->m_sBlocName = "Hold";
    pHold->m_fStartTime = 1.5f;
    rShot.AddBloc(pHold);
    a_rLevel.AddObject(pGo);

}
// The lights out, the cinematic "LightsOut": the walker's jump plays it
// beside the camera shot and its aim stops it with the shot
// (oSampleRemasterMeshes.cpp wires both). From half a second in a
// light-override bloc hides every visible light of the scene and a show/hide
// bloc hides the white cube of sector 1 ("Cube"), and a game-call bloc logs
// "Lights went out", and a play-event bloc plays the sample bank's 2D
// "cinematic/lights_out" (the look-switch chirp) through the game's bank set;
// a stick-time bloc holds the cinematic at 1.5 s, inside their span, as the
// shot holds its view (the held frame is the same on every machine).
// Stopped, both blocs stop: the lights and the cube come back. The remaster look shows the held shot dark and without the cube;
// the original look draws neither the lights nor the cube.
void SampleLightsOut(oCGameLevel& a_rLevel)
{
    auto* pGo = oTCreateSerializable<oCCinematicGo>();
    pGo->SetName(oCString("LightsOut"));
    oCCinematic& rCinematic = pGo->m_oCinematic.m_oCinematic;
    constexpr float kfLong = 60.0f;
    rCinematic.SetDuration(kfLong);
    auto* pDark = oTCreateSerializable<oCLightOverrideCineBloc>();
    pDark->m_fStartTime = 0.5f;
    pDark->m_fDuration = kfLong;
    rCinematic.AddBloc(pDark);
    auto* pHide = oTCreateSerializable<oCShowHideCineBloc>();
    pHide->m_fStartTime = 0.5f;
    pHide->m_fDuration = kfLong;
    pHide->m_pGo.SetPath(oSStringRef("scene:Cube"));
    pHide->m_bShow = false;
    rCinematic.AddBloc(pHide);
    auto* pSaid = oTCreateSerializable<oCCineBlocGameCall>();
    pSaid->m_fStartTime = 0.5f;
    auto* pSaidLog = oTCreateSerializable<oCLogGameCall>();
    pSaidLog->m_sMsg = "Lights went out";
    pSaid->m_oGameSignal.AddCall(pSaidLog, true);
    rCinematic.AddBloc(pSaid);
    oSampleAddChirpBloc(rCinematic, "LightsOutSound", 0.5f);
    auto* pHold = oTCreateSerializable<oCStickTimeBloc>();
    pHold->m_sBlocName = "Hold";
    pHold->m_fStartTime = 1.5f;
    rCinematic.AddBloc(pHold);
    a_rLevel.AddObject(pGo);
}

// The heroes' leader at rest at the near edge of the heroes' floor (x 10.4,
// where a walk towards the walk test stops) is watched by the staging
// "HeroesStaging" over that edge, whose fixed camera "HeroesCamera" stands
// off the floor in front of the leader, a little to its right, and looks at
// its chest: the leader fills a good part of the frame, its followers behind
// it. The staging watches the hero marker, which the leader's engine entity
// moves; a leader only passing by does not reach the box's inner part.
void SampleHeroesStaging(oCGameLevel& a_rLevel)
{
    auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
    pCamera->SetName(oCString("HeroesCamera"));
    pCamera->m_v3Position = oCVec3(7.0f, 2.2f, -2.5f);
    pCamera->m_v3TargetPoint = oCVec3(10.6f, 0.9f, 0.0f);
    pCamera->m_fFieldOfView = 60.0f;
    a_rLevel.AddObject(pCamera);
    auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
    pStaging->SetName(oCString("HeroesStaging"));
    pStaging->m_pActivator.SetPath(oSStringRef(oSampleHeroMarkerPath));
    pStaging->m_pCamera.SetPath(oSStringRef("level:HeroesCamera"));
    pStaging->m_m4Box.SetTranslationPart(oCVec3(10.4f, 0.0f, 0.0f));
    pStaging->m_v3BoxMin = oCVec3(-0.6f, -1.0f, -1.5f);
    pStaging->m_v3BoxMax = oCVec3(0.6f, 3.0f, 1.5f);
    pStaging->m_fMargin = 0.25f;
    pStaging->m_iPriority = 2;
    pStaging->m_fBlendTime = 0.5f;
    a_rLevel.AddObject(pStaging);
}
} // namespace

void oSampleAddChirpBloc(oCCinematic& a_rCinematic, const char* a_pszName, float a_fStart)
{
    auto* pSound = oTCreateSerializable<oCPlayFModEventCineBloc>();
    pSound->m_sBlocName = a_pszName;
    pSound->m_fStartTime = a_fStart;
    pSound->m_fDuration = 1.0f;
    pSound->m_oEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Bank\\Korvel1.bankset"), nullptr));
    oSGuid oEvent;
    oEvent.Parse("{5a7c9e10-2b4d-4f61-8a73-c4d5e6f70812}");
    pSound->m_oEvent.SetId(oEvent);
    a_rCinematic.AddBloc(pSound);
}

bool oSampleWriteStagingLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    oCGameLevel oLevel;
    const auto Camera = [&](const char* a_pszName, const oCVec3& a_v3Position, const char* a_pszTarget,
                            const oCVec3& a_v3Target)
    {
        auto* pCamera = oTCreateSerializable<oCCameraGameObject>();
        pCamera->SetName(oCString(a_pszName));
        pCamera->m_v3Position = a_v3Position;
        if (a_pszTarget != nullptr)
            pCamera->m_pTarget.SetPath(oSStringRef(a_pszTarget));
        pCamera->m_v3TargetOffset = oCVec3(0.0f, 1.0f, 0.0f);
        pCamera->m_v3TargetPoint = a_v3Target;
        pCamera->m_fFieldOfView = 60.0f;
        oLevel.AddObject(pCamera);
    };
    Camera("RampCamera", oCVec3(5.0f, 3.0f, 1.0f), "scene:Walker", oCVec3());
    Camera("PlateauCamera", oCVec3(-4.0f, 5.0f, 9.0f), nullptr, oCVec3(0.0f, 0.5f, 5.5f));
    const auto Staging = [&](const char* a_pszName, const char* a_pszCamera, const char* a_pszParent,
                             float a_fZ, float a_fHalfZ, std::int32_t a_iPriority, float a_fBlend)
    {
        auto* pStaging = oTCreateSerializable<oCCameraStagingGO>();
        pStaging->SetName(oCString(a_pszName));
        pStaging->m_pActivator.SetPath(oSStringRef("scene:Walker"));
        pStaging->m_pCamera.SetPath(oSStringRef(a_pszCamera));
        if (a_pszParent != nullptr)
            pStaging->m_pParent.SetPath(oSStringRef(a_pszParent));
        pStaging->m_m4Box.SetTranslationPart(oCVec3(0.0f, 0.0f, a_fZ));
        pStaging->m_v3BoxMin = oCVec3(-1.5f, -1.0f, -a_fHalfZ);
        pStaging->m_v3BoxMax = oCVec3(1.5f, 3.0f, a_fHalfZ);
        pStaging->m_fMargin = 0.25f;
        pStaging->m_iPriority = a_iPriority;
        pStaging->m_fBlendTime = a_fBlend;
        oLevel.AddObject(pStaging);
    };
    Staging("RampStaging", "level:RampCamera", nullptr, 4.75f, 2.25f, 0, 0.5f);
    Staging("PlateauStaging", "level:PlateauCamera", "level:RampStaging", 5.875f, 1.125f, 1, 1.0f);
    SampleBackWall(oLevel);
    SampleCameraShot(oLevel);
    SampleLightsOut(oLevel);
    SampleHeroesStaging(oLevel);
    oSampleAddPostStaging(oLevel);
    oSampleAddArcherStaging(oLevel);
    Staging("BackStaging", "level:FollowCamera", nullptr, -1.375f, 0.625f, 0, 0.5f);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Cameras.level.ot")),
                                0, &oIdentifier, &oLinks);
}
