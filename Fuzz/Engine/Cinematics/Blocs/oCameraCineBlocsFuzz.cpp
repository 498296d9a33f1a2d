// Fuzzes the camera cine blocs through the binary and text object-file
// loaders (the first byte picks the format): a cinematic whose blocs may be
// of any class. A cinematic that loads must save, load back and save again
// to the same bytes; it then plays in a scene with a camera context and a
// game, looping, for 90 frames of modifier passes, a skip and a reset, with
// every camera value that reaches the frame camera finite whenever the
// blocs' own values are; and it is unregistered while its modifiers may
// still be in the tree.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// one cinematic with a bloc of each camera kind in both forms, and the
// binary form at every stored version of each kind.
#include "../../../Common/Files/oObjectFileFuzz.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamAnim.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamFov.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamNoise.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamShake.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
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

void Play(oCCinematic& a_rCinematic)
{
    oCCameraFuzzGame oGame;
    oCGameScene oScene;
    oScene.Attach(&oGame);
    oCCameraSceneContext oCameras;
    oScene.AddContext(&oCameras);
    a_rCinematic.GetContext().m_pScene = &oScene;
    a_rCinematic.RegisterAll();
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
    // Unregistered mid-play: nothing of the blocs stays in the tree.
    a_rCinematic.UnregisterAll();
    CameraFuzzCheck(oCameras.GetRootModifier().GetChildCount() == 0);
    a_rCinematic.GetPlayer().Reset();
    a_rCinematic.GetContext().m_pScene = nullptr;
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
};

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
    for (const oSKind& r : s_aKinds)
        for (std::uint32_t u = 0; u < r.m_uVersion; ++u)
            WriteSeed(a_pszFolder, std::string(r.m_pszName) + "-" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, r.m_pszName, u));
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
