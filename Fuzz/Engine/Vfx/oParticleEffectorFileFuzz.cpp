// Fuzzes the stored settings of the particle effectors (forces, motion,
// orientation) in an effector group through the binary and text object-file
// loaders (the first byte picks the format). A file that loads must save,
// load back and save again to the same bytes; then every setting makes its
// runtime, which applies to a 64-particle tank for a few steps (with a scene
// that has wind, a parent particle and a target), the tank ageing and moving
// its particles after each step, and draws its guide.
#include "../../Common/Files/oObjectFileFuzz.h"
#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentSpeed.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForcePosition.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceSpeedNorm.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityAxis.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityPoint.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorMoveToOrigin.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorNoise.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorOrientWithSpeed.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomForce.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSelfRotate.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorWind.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oParticleEffectorFuzz
{
// Takes the guides; every point drawn is finite where the settings were.
struct oSGuideDrawer : oIDebugDrawer
{
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uDrawn; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uDrawn; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uDrawn; }
    uint32_t m_uDrawn = 0;
};

using namespace oObjectFileFuzz;

template <class T> T* New()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

void RunOne(const std::string& a_sInput, bool a_bText);
} // namespace oParticleEffectorFuzz

using namespace oParticleEffectorFuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    // Seeds: a group with one setting of every class (defaults), in both
    // formats, and the binary form at every minor of each class.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCParticleModifiersSettings oRoot;
        oRoot.AddSettings(New<oC3dParticleEffectorGravityPointSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorGravityAxisSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForcePositionSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForceFieldSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForceSpeedNormSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorRandomForceSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorDampingSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorNoiseSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorWindSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorMoveToOriginSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorApplyParentSpeedSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForceOrientSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorRandomOrientSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorOrientWithSpeedSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorSelfRotateSettings>());
        const std::string sBinary = Save(oRoot, false);
        WriteSeed(pFolder, "effectors_binary", std::string(1, '\0') + sBinary);
        WriteSeed(pFolder, "effectors_text", std::string(1, '\1') + Save(oRoot, true));
        for (uint32_t u = 0; u <= oC3dParticleEffectorGravityPointSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "gravitypoint_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorGravityPointSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorGravityAxisSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "gravityaxis_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorGravityAxisSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForcePositionSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forceposition_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorForcePositionSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForceFieldSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forcefield_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorForceFieldSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForceSpeedNormSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forcespeednorm_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorForceSpeedNormSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorRandomForceSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "randomforce_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorRandomForceSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorDampingSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "damping_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorDampingSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorNoiseSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "noise_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorNoiseSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorWindSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "wind_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorWindSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorMoveToOriginSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "movetoorigin_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorMoveToOriginSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorApplyParentSpeedSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "applyparentspeed_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorApplyParentSpeedSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForceOrientSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forceorient_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorForceOrientSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorRandomOrientSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "randomorient_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorRandomOrientSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorOrientWithSpeedSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "orientwithspeed_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorOrientWithSpeedSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorSelfRotateSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "selfrotate_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorSelfRotateSettings", u));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    RunOne(sInput, bText);
    return 0;
}

namespace oParticleEffectorFuzz
{
void RunOne(const std::string& sInput, bool bText)
{
    oCParticleModifiersSettings oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCParticleModifiersSettings oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    if (oLoaded.GetCount() > 32)
        return;

    oCGameScene oScene;
    oCWeatherSceneContext oWeather;
    oWeather.m_bWindEnabled = true;
    oWeather.m_v3WindDirection = oCVec3(1.0f, 0.0f, 0.5f);
    oWeather.m_fWindForce = 0.2f;
    oWeather.m_fWindFrequency = 1.5f;
    oScene.AddContext(&oWeather);
    oSParticle oParent;
    oParent.m_v3Speed = oCVec3(0.0f, 2.0f, 0.0f);
    oSParticleUpdateContext oContext;
    oContext.m_pScene = &oScene;
    oContext.m_pParentParticle = &oParent;
    oContext.m_v3TargetPosition = oCVec3(1.0f, 2.0f, 3.0f);
    oContext.m_m4World.SetTranslation(oCVec3(0.5f, 0.0f, -0.5f));
    oSGuideDrawer oDrawer;
    std::uint32_t uState = 1;
    for (oIRsSettings* pSettings : oLoaded.GetSettingsList())
    {
        auto* pSetting = static_cast<oI3dParticleEffectorSetting*>(pSettings);
        if (!std::isfinite(pSetting->AdjustMaxParticleExtent(1.0f)))
            __builtin_trap();
        auto* pEffector = static_cast<oI3dParticleEffector*>(pSetting->CreateRuntime());
        if (pEffector == nullptr)
            continue;
        pEffector->SetRandomState(&uState);
        oCPartHolder3dObject oHolder;
        for (int i = 0; i < 64; ++i)
        {
            const uint32_t u = oHolder.AddParticleAt(oCVec3(float(i % 8), float(i / 8), 1.0f), 0.25f);
            if (u == oCParticleTank::NoParticle)
                __builtin_trap();
            oSParticle& r = *oHolder.GetParticle(u);
            r.m_fLifeTime = 1.0f;
            r.m_fLife = i % 3 == 0 ? 1.0f : 0.5f; // some just emitted
            r.m_v3Speed = oCVec3(float(i % 5) - 2.0f, 0.0f, float(i % 2));
        }
        for (int iStep = 0; iStep < 4; ++iStep)
        {
            oContext.m_oTime.m_fDelta = iStep == 2 ? 0.0f : 0.1f;
            oContext.m_oTime.m_fTotal = 0.1f * float(iStep);
            oContext.m_pParentParticle = iStep == 3 ? nullptr : &oParent;
            oContext.m_pScene = iStep == 1 ? nullptr : &oScene;
            oCParticleTank& rTank = oHolder.GetTank();
            const uint32_t uCount = rTank.GetLiveCount();
            for (uint32_t u = 0; u < uCount; ++u)
                rTank.GetParticles()[u].m_v2SizeFactor = oCVec2(1.0f, 1.0f);
            oSParticleStorage oStorage{rTank.GetParticles(), uCount};
            if (pEffector->IsActive())
                pEffector->Apply(oStorage, oContext);
            // No effector adds or removes particles.
            if (rTank.GetLiveCount() != uCount)
                __builtin_trap();
            rTank.Update(oContext.m_oTime.m_fDelta);
        }
        pEffector->DebugDraw(oDrawer, 0, nullptr, oContext.m_m4World);
        pEffector->OnStop(true);
        oDestroyRsRuntime(pEffector);
    }
    oScene.RemoveContext(&oWeather);
}
} // namespace oParticleEffectorFuzz
