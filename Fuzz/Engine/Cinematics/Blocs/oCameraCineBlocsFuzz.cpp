// Fuzzes the camera, object, screen, ramp, pad, sound, effect and shadow
// cine blocs through the binary and text object-file loaders (the first byte
// picks the format): a cinematic whose blocs may be of any class. A cinematic
// that loads must save, load back and save again to the same bytes; it then
// plays in a scene with a camera context, a physics world, a game with a UI
// desktop and a level of objects the object blocs name (a marker, a light, an
// animated mesh, a render settings object, a spot light with a shadow mask),
// looping, for 90 frames of modifier passes, a skip and a reset; and it is
// unregistered while its modifiers may still be in the tree, after which no
// modifier stays there, the world steps again, shadows are on, no bloc's node
// hangs in the scene graph, the light holds no mask's entry and no 2D,
// black-bar or picture window stays under the UI root.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// one cinematic with a bloc of each camera kind, one with a bloc of each
// object kind, one with a bloc of each screen, ramp and pad kind and one with
// a bloc of each sound, effect and shadow kind, in both forms, the binary
// form at every stored version of each kind, the event blocs under their old
// class names and the 2D element under its old name.
#include "../../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamAnim.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamFov.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamNoise.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamShake.h"
#include "Engine/Cinematics/Blocs/oCAnimatedMeshGoControllerCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCineBlocParticle.h"
#include "Engine/Cinematics/Blocs/oShadowCineBlocs.h"
#include "Engine/Cinematics/Blocs/oSoundCineBlocs.h"
#include "Engine/Cinematics/Blocs/oLightCineBlocs.h"
#include "Engine/Cinematics/Blocs/oObjectCineBlocs.h"
#include "Engine/Cinematics/Blocs/oFloatRampMethodCineBlocs.h"
#include "Engine/Cinematics/Blocs/oObjectTrackCineBlocs.h"
#include "Engine/Cinematics/Blocs/oPictureFadeCineBlocs.h"
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"
#include "Engine/Cinematics/Blocs/oServiceCineBlocs.h"
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace oObjectFileFuzz;

namespace
{
class oCCameraFuzzGame : public oIGame
{
};

void CameraFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Times the player can afford to walk: durations and starts within a
// minute. A stored list may hold empty entries (the cinematic keeps them).
bool Affordable(const oCCinematic& a_rCinematic)
{
    if (a_rCinematic.GetBlocs().Count() > 16 || !(a_rCinematic.GetDuration() <= 60.0f))
        return false;
    for (const oICineBloc* pBloc : a_rCinematic.GetBlocs())
        if (pBloc != nullptr && !(pBloc->m_fStartTime <= 60.0f))
            return false;
    return true;
}

template <class T> T* AddObject(oSLoadedLevel& a_rLevel, const char* a_pszName)
{
    T* p = oTCreateSerializable<T>();
    p->SetName(oCString(a_pszName));
    a_rLevel.m_oLevel.AddObject(p);
    return p;
}

void Play(oCCinematic& a_rCinematic)
{
    oSUIManager oManager;
    oCUIDesktop oDesktop;
    oDesktop.SetSize(1280, 720);
    oDesktop.SetInsets(0, 0);
    oManager.m_vpDesktops.Add(&oDesktop);
    oCCameraFuzzGame oGame;
    oGame.CreateUiDesktop();
    CameraFuzzCheck(oGame.GetUiDesktop() != nullptr);
    oCGameScene oScene;
    oScene.Attach(&oGame);
    oCCameraSceneContext oCameras;
    oScene.AddContext(&oCameras);
    oCBulletWorld oWorld;
    oScene.m_pPhysicWorld = &oWorld;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    CameraFuzzCheck(pLevel != nullptr);
    AddObject<oCDummyGo>(*pLevel, "A");
    AddObject<oCDummyGo>(*pLevel, "B");
    AddObject<oCOmniLightGo>(*pLevel, "Lamp");
    AddObject<oCAnimatedMeshGo>(*pLevel, "Mesh");
    AddObject<oCRenderSettingsGo>(*pLevel, "Fog");
    auto* pSpot = AddObject<oCSpotLightGo>(*pLevel, "Spot");
    auto* pMask = oTCreateSerializable<oCSpotLightShadowMaskGo>();
    pMask->SetName(oCString("Mask"));
    pMask->m_pLight.SetPath(oSStringRef("Spot"));
    pMask->oCMatrixGo::SetPosition(oCVec3(0.0f, 0.0f, 5.0f));
    pLevel->m_oLevel.AddObject(pMask);
    const std::uint32_t uRootChildren = oScene.GetSceneGraph().GetRoot().GetChildren().GetCount();
    a_rCinematic.GetContext().m_pScene = &oScene;
    a_rCinematic.GetContext().m_pLevel = &pLevel->m_oLevel;
    oCUIWindow* pUiRoot = a_rCinematic.GetUiRootWindow();
    CameraFuzzCheck(pUiRoot != nullptr);
    const std::uint32_t uUiWindows = pUiRoot->GetChildCount();
    a_rCinematic.RegisterAll();
    a_rCinematic.PostGameRegisterAll();
    a_rCinematic.GetPlayer().Play(0.0f, true);
    oCCamera oFrame;
    float fTotal = 0.0f;
    for (int i = 0; i < 90; ++i)
    {
        const float fDelta = 1.0f / 30.0f;
        fTotal += fDelta;
        a_rCinematic.GetPlayer().Update(fDelta);
        oFrame = oGame.GetGameCamera();
        oCameras.GetRootModifier().Update(oSTime{fDelta, fTotal}, oFrame, 1.0f);
        if (i == 45)
            a_rCinematic.GetPlayer().SkipTo(a_rCinematic.GetDuration() * 0.75f);
    }
    // Unregistered mid-play: nothing of the blocs stays in the tree, and no
    // sleep holds the world.
    a_rCinematic.UnregisterAll();
    CameraFuzzCheck(oCameras.GetRootModifier().GetChildCount() == 0);
    CameraFuzzCheck(oWorld.GetSteppingHolds() == 0);
    CameraFuzzCheck(oGetRenderSwitches().m_bShadows && oCDisableShadowCineBloc::GetHoldCount() == 0);
    CameraFuzzCheck(oScene.GetSceneGraph().GetRoot().GetChildren().GetCount() == uRootChildren);
    CameraFuzzCheck(pSpot->m_oLight.GetOverrides().Count() == 0);
    CameraFuzzCheck(pUiRoot->GetChildCount() == uUiWindows);
    // The stops of the camera blocs leave the cinematic alone.
    CameraFuzzCheck(a_rCinematic.GetPlayer().Reset());
    a_rCinematic.GetContext().m_pScene = nullptr;
    a_rCinematic.GetContext().m_pLevel = nullptr;
    (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    oScene.m_pPhysicWorld = nullptr;
    oScene.RemoveContext(&oCameras);
}

template <class T> T* New()
{
    return oTCreateSerializable<T>();
}

// The class-table entry's minor word of each camera kind, and its version.
struct oSKind
{
    const char* m_pszName;
    std::uint32_t m_uVersion;
};
const oSKind s_aKinds[] = {
    {"oCCamRootCineBloc", 0},   {"oCCineBlocCamAnim", oCCineBlocCamAnim::VersionMinor},
    {"oCCamAnimPointsCineBloc", oCCamAnimPointsCineBloc::VersionMinor},
    {"oCCineBlocCamShake", oCCineBlocCamShake::VersionMinor},
    {"oCCameraShakeAxis", oCCameraShakeAxis::VersionMinor},   {"oCCineBlocCamNoise", 0},
    {"oCCineBlocCamFov", oCCineBlocCamFov::VersionMinor},
    {"oCObjectTrackAnimCineBloc", oCObjectTrackAnimCineBloc::VersionMinor},
    {"oCCineBlocDummyAnim", oCCineBlocDummyAnim::VersionMinor},
    {"oCAnimatedMeshGoControllerCineBloc", oCAnimatedMeshGoControllerCineBloc::VersionMinor},
    {"oCShowHideCineBloc", oCShowHideCineBloc::VersionMinor},
    {"oCPlayFModEventCineBloc", oCPlayFModEventCineBloc::VersionMinor},
    {"oCCineBlocSound", oCCineBlocSound::VersionMinor},
    {"oICineBloc2dElement", oICineBloc2dElement::VersionMinor},
    {"oCCineBloc2dText", oCCineBloc2dText::VersionMinor},
    {"oCCineBlocBlackBars", oCCineBlocBlackBars::VersionMinor},
    {"oIPictureDurationCineBloc", oIPictureDurationCineBloc::VersionMinor},
    {"oIFloatRampCineBloc", oIFloatRampCineBloc::VersionMinor},
    {"oCFloatNoiseMethodCineBloc", oCFloatNoiseMethodCineBloc::VersionMinor},
    {"oCInputPadVibrationCineBloc", oCInputPadVibrationCineBloc::VersionMinor},
};

// A cinematic of every sound, effect and shadow kind: two overlapping
// shadow blocs, a stop-event bloc between two play-event blocs of its tag.
void FillSoundEffectBlocs(oCCinematic& a_rCinematic)
{
    a_rCinematic.SetDuration(4.0f);
    for (int i = 0; i < 2; ++i)
    {
        auto* pPlay = New<oCPlayFModEventCineBloc>();
        pPlay->m_sInstanceIdentifier = "Tag";
        pPlay->m_b3d = i == 0;
        pPlay->m_bUpdate3d = pPlay->m_bStopOnBlocExit = true;
        pPlay->m_pPlayPosition.SetPath(oSStringRef(i == 0 ? "scene:A" : ""));
        pPlay->m_fStartTime = float(i);
        pPlay->m_oEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Main.bankset"), nullptr));
        a_rCinematic.AddBloc(pPlay);
    }
    auto* pStop = New<oCStopFModEventCineBloc>();
    pStop->m_sInstanceIdentifier = "Tag";
    pStop->m_bForceStop = true;
    pStop->m_fStartTime = 0.5f;
    a_rCinematic.AddBloc(pStop);
    auto* pSound = New<oCCineBlocSound>();
    pSound->m_oDesc.m_b2d = true;
    pSound->m_fDuration = 1.0f;
    a_rCinematic.AddBloc(pSound);
    auto* pParticle = New<oCCineBlocParticle>();
    pParticle->m_fDuration = 2.0f;
    a_rCinematic.AddBloc(pParticle);
    for (int i = 0; i < 2; ++i)
    {
        auto* pShadows = New<oCDisableShadowCineBloc>();
        pShadows->m_fStartTime = 2.0f * float(i);
        pShadows->SetDuration(i == 0 ? 4.0f : 1.0f);
        a_rCinematic.AddBloc(pShadows);
    }
    auto* pMask = New<oCSpotLightShadowMaskCineBloc>();
    pMask->m_pShadowMask.SetPath(oSStringRef("scene:Mask"));
    pMask->SetDuration(2.0f);
    a_rCinematic.AddBloc(pMask);
}

// The binary save with a class-table name replaced (its length word too).
std::string Renamed(std::string a_sFile, const std::string& a_sOld, const std::string& a_sNew)
{
    const size_t u = a_sFile.find(a_sOld);
    if (u == std::string::npos || u < 4)
        return a_sFile;
    const std::uint32_t uLength = std::uint32_t(a_sNew.size());
    a_sFile.replace(u, a_sOld.size(), a_sNew);
    std::memcpy(&a_sFile[u - 4], &uLength, 4);
    return a_sFile;
}

// A cinematic of every object kind, naming the objects Play places.
void FillObjectBlocs(oCCinematic& a_rCinematic)
{
    a_rCinematic.SetDuration(4.0f);
    auto* pTrack = New<oCObjectTrackAnimCineBloc>();
    pTrack->m_pTarget.SetPath(oSStringRef("scene:A"));
    pTrack->SetDuration(2.0f);
    pTrack->m_fSpeed = -1.5f;
    a_rCinematic.AddBloc(pTrack);
    auto* pMove = New<oCCineBlocDummyAnim>();
    pMove->m_pTarget.SetPath(oSStringRef("scene:B"));
    pMove->m_pPoint1.SetPath(oSStringRef("level:A"));
    pMove->m_pPoint2.SetPath(oSStringRef("scene:Lamp"));
    pMove->m_fDuration = 2.0f;
    pMove->m_eEase = oSEase::InOutSine;
    pMove->m_v3LocalOffset = oCVec3(0, 1, 0);
    a_rCinematic.AddBloc(pMove);
    auto* pMesh = New<oCAnimatedMeshGoControllerCineBloc>();
    pMesh->m_pTarget.SetPath(oSStringRef("scene:Mesh"));
    pMesh->m_pStartTransform.SetPath(oSStringRef("scene:A"));
    pMesh->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Cine\\walk.anim"));
    a_rCinematic.AddBloc(pMesh);
    auto* pLook = New<oCObjectLookAtCineBloc>();
    pLook->m_pTarget.SetPath(oSStringRef("scene:A"));
    pLook->m_pAt.SetPath(oSStringRef("scene:B"));
    pLook->m_fStartTime = 1.0f;
    a_rCinematic.AddBloc(pLook);
    auto* pAttach = New<oCGoBoneAttachCineBloc>();
    pAttach->m_oAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef("scene:Mesh"));
    pAttach->m_oAttach.m_pAttached.SetPath(oSStringRef("scene:B"));
    a_rCinematic.AddBloc(pAttach);
    auto* pShow = New<oCShowHideCineBloc>();
    pShow->m_pGo.SetPath(oSStringRef("scene:Lamp"));
    pShow->m_bShow = false;
    pShow->m_bForceLightVisibility = true;
    a_rCinematic.AddBloc(pShow);
    auto* pDark = New<oCLightOverrideCineBloc>();
    pDark->m_fStartTime = 0.5f;
    a_rCinematic.AddBloc(pDark);
    auto* pForce = New<oCCameraActiveLightCineBloc>();
    pForce->m_pLight.SetPath(oSStringRef("scene:Lamp"));
    pForce->m_bEnable = oCTriBool(oCTriBool::False);
    a_rCinematic.AddBloc(pForce);
    auto* pSet = New<oCCineBlocObjectValueSet>();
    pSet->m_pTargetGoPtr.SetPath(oSStringRef("scene:A"));
    pSet->m_uMetaMemberId = 0x1234;
    a_rCinematic.AddBloc(pSet);
    auto* pSettings = New<oCCineBlocRenderSettings>();
    pSettings->m_fFadeIn = 0.5f;
    pSettings->m_fFadeOut = 0.5f;
    pSettings->m_vpSettings.AddPath(oSStringRef("scene:Fog"));
    a_rCinematic.AddBloc(pSettings);
    for (int i = 0; i < 2; ++i)
    {
        auto* pSleep = New<oCPreventPhysicWorldUpdateCineBloc>();
        pSleep->m_fStartTime = 0.5f * float(i);
        a_rCinematic.AddBloc(pSleep);
    }
}

// A cinematic of every screen, ramp and pad kind, the method blocs calling
// objects Play places.
void FillScreenBlocs(oCCinematic& a_rCinematic)
{
    a_rCinematic.SetDuration(3.0f);
    auto* pText = New<oCCineBloc2dText>();
    pText->m_sText = "Lights out";
    pText->m_fHeightRatio = 0.1f;
    pText->m_eAnchorX = pText->m_eAlignX = 1;
    pText->m_fPosX = 0.0f;
    pText->m_fPosY = -0.2f;
    a_rCinematic.AddBloc(pText);
    auto* pPicture = New<oCCineBloc2dPicture>();
    pPicture->m_rTexture.Set(oSStringRef("Textures"), oSStringRef("Cine\\logo.tga"));
    pPicture->m_fZoom = 0.5f;
    pPicture->m_fWidthRatio = 0.25f;
    pPicture->m_fStartTime = 0.5f;
    a_rCinematic.AddBloc(pPicture);
    auto* pBars = New<oCCineBlocBlackBars>();
    pBars->m_fDuration = 3.0f;
    pBars->m_fFadeDurationOut = 0.25f;
    a_rCinematic.AddBloc(pBars);
    auto* pIn = New<oCPictureCineBlocFadeIn>();
    pIn->m_rTexture.Set(oSStringRef("Textures"), oSStringRef("Cine\\black.tga"));
    pIn->m_fTimeToStayStill = 0.25f;
    a_rCinematic.AddBloc(pIn);
    auto* pOut = New<oCPictureCineBlocFadeOut>();
    pOut->m_fStartTime = 1.0f;
    pOut->m_oColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    a_rCinematic.AddBloc(pOut);
    auto* pOutIn = New<oCPictureCineBlocFadeOutIn>();
    pOutIn->m_fDuration = 3.0f;
    pOutIn->m_fFadeOutDuration = 0.5f;
    pOutIn->m_fFadeInDuration = 0.75f;
    a_rCinematic.AddBloc(pOutIn);
    auto* pBasic = New<oCBasicFloatRampCineBloc>();
    a_rCinematic.AddBloc(pBasic);
    auto* pRamp = New<oCFloatRampMethodCineBloc>();
    pRamp->m_fMagnitude = 2.0f;
    pRamp->m_oDelegate.m_pTarget.SetPath(oSStringRef("scene:Lamp"));
    pRamp->m_oDelegate.m_uMethodId = 0x1234;
    a_rCinematic.AddBloc(pRamp);
    auto* pNoise = New<oCFloatNoiseMethodCineBloc>();
    pNoise->m_fDuration = 2.0f;
    pNoise->m_fPhase = 0.25f;
    pNoise->m_oDelegate.m_pTarget.SetPath(oSStringRef("level:A"));
    a_rCinematic.AddBloc(pNoise);
    for (std::int32_t iPriority : {oCInputPadVibrationCineBloc::DefaultPriority, 5})
    {
        auto* pPad = New<oCInputPadVibrationCineBloc>();
        pPad->m_fMagnitude = 0.75f;
        pPad->SetStepPriority(iPriority);
        a_rCinematic.AddBloc(pPad);
    }
}

void WriteSeeds(const char* a_pszFolder)
{
    oCCinematic oCinematic;
    oCinematic.SetDuration(4.0f);
    auto* pRoot = New<oCCamRootCineBloc>();
    pRoot->m_eBlend = oCCameraModifier::BlendLinear;
    pRoot->m_fDuration = 4.0f;
    oCinematic.AddBloc(pRoot);
    auto* pAnim = New<oCCineBlocCamAnim>();
    pAnim->m_iMode = oSCineCamAnimMode::Manual;
    oSBoneTransform oKey;
    pAnim->m_oTrack.AddKey(0.0f, oKey);
    oKey.m_v3Translation = oCVec3(4, 1, 2);
    pAnim->m_oTrack.AddKey(2.0f, oKey);
    pAnim->m_fRoll = 0.25f;
    oCinematic.AddBloc(pAnim);
    auto* pPoints = New<oCCamAnimPointsCineBloc>();
    pPoints->m_iShot = oSCamAnimShot::Orbit;
    pPoints->m_fStartTime = 1.0f;
    pPoints->m_fDuration = 2.0f;
    pPoints->m_fBlendInTime = 0.5f;
    pPoints->m_fBlendOutTime = 0.5f;
    pPoints->m_bOverrideNearFar = true;
    pPoints->m_uFogMode = 1;
    oCinematic.AddBloc(pPoints);
    auto* pShake = New<oCCineBlocCamShake>();
    pShake->m_oShake.m_oMoveX.m_fAmplitudeMean = 0.1f;
    pShake->m_oShake.m_oRollZ.m_fAmplitudeBias = 0.05f;
    pShake->m_fDecayStart = 0.5f;
    pShake->m_bAttenuateByDistance = true;
    oCinematic.AddBloc(pShake);
    auto* pNoise = New<oCCineBlocCamNoise>();
    pNoise->m_fEaseInOut = 0.5f;
    pNoise->m_oCamModifier.m_v3MoveAmount = oCVec3(0.1f, 0.1f, 0);
    oCinematic.AddBloc(pNoise);
    auto* pFov = New<oCCineBlocCamFov>();
    oCinematic.AddBloc(pFov);
    const std::string sBinary = Save(oCinematic, false);
    WriteSeed(a_pszFolder, "camera-blocs-binary", std::string(1, '\0') + sBinary);
    WriteSeed(a_pszFolder, "camera-blocs-text", std::string(1, '\1') + Save(oCinematic, true));
    oCCinematic oObjects;
    FillObjectBlocs(oObjects);
    const std::string sObjects = Save(oObjects, false);
    WriteSeed(a_pszFolder, "object-blocs-binary", std::string(1, '\0') + sObjects);
    WriteSeed(a_pszFolder, "object-blocs-text", std::string(1, '\1') + Save(oObjects, true));
    oCCinematic oSounds;
    FillSoundEffectBlocs(oSounds);
    const std::string sSounds = Save(oSounds, false);
    WriteSeed(a_pszFolder, "sound-effect-blocs-binary", std::string(1, '\0') + sSounds);
    WriteSeed(a_pszFolder, "sound-effect-blocs-text", std::string(1, '\1') + Save(oSounds, true));
    WriteSeed(a_pszFolder, "oCCineBlocFModEvent",
              std::string(1, '\0') + Renamed(sSounds, "oCPlayFModEventCineBloc", "oCCineBlocFModEvent"));
    WriteSeed(a_pszFolder, "oCCineBlocStopFModEvent",
              std::string(1, '\0') + Renamed(sSounds, "oCStopFModEventCineBloc", "oCCineBlocStopFModEvent"));
    oCCinematic oScreen;
    FillScreenBlocs(oScreen);
    const std::string sScreen = Save(oScreen, false);
    WriteSeed(a_pszFolder, "screen-blocs-binary", std::string(1, '\0') + sScreen);
    WriteSeed(a_pszFolder, "screen-blocs-text", std::string(1, '\1') + Save(oScreen, true));
    for (const oSKind& r : s_aKinds)
        for (std::uint32_t u = 0; u < r.m_uVersion; ++u)
        {
            const std::string& rsFile = sBinary.find(r.m_pszName) != std::string::npos    ? sBinary
                                        : sObjects.find(r.m_pszName) != std::string::npos ? sObjects
                                        : sScreen.find(r.m_pszName) != std::string::npos  ? sScreen
                                                                                          : sSounds;
            WriteSeed(a_pszFolder, std::string(r.m_pszName) + "-" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(rsFile, r.m_pszName, u));
        }
    // The 2D element's first name (same length), which only 1.0 carried.
    std::string sOldName = WithMinor(sScreen, "oICineBloc2dElement", 0);
    const size_t uName = sOldName.find("oICineBloc2dElement");
    if (uName != std::string::npos)
        sOldName.replace(uName, 19, "oCCineBloc2dElement");
    WriteSeed(a_pszFolder, "oCCineBloc2dElement-0", std::string(1, '\0') + sOldName);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    if (const char* pszFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oCCinematic oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return 0;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCCinematic oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    if (Affordable(oLoaded))
        Play(oLoaded);
    return 0;
}
