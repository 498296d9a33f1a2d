// Fuzzes stored weather settings objects through both object-file loaders:
// the first byte picks the binary loader (bit 0x80) or the text one; the
// rest is the file. An object that loads holds a finite wind, is registered
// in a scene with a weather context, run for a frame (the context then
// holds its wind), unregistered (the context back to no wind), and written
// again in both forms.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Terrain/oCWeatherSettingsGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // A crash must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    auto* pSettings = oTCreateSerializable<oCWeatherSettingsGo>();
    if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, *pSettings))
    {
        oDestroySerializable(pSettings);
        return 0;
    }
    const oCVec3& v3 = pSettings->m_v3WindDirection;
    if (!std::isfinite(v3.m_fX) || !std::isfinite(v3.m_fY) || !std::isfinite(v3.m_fZ) ||
        !std::isfinite(pSettings->m_fWindForce) || !std::isfinite(pSettings->m_fWindFrequency))
        __builtin_trap();
    {
        oCGameScene oScene;
        oCWeatherSceneContext oWeather;
        oScene.AddContext(&oWeather);
        auto pLevel = std::make_unique<oCGameLevel>();
        pLevel->AddObject(pSettings);
        oScene.RegisterLevel(pLevel.get(), true);
        if (!oScene.GetMainScheduler().Run(oSTime{0.1f, 0.1f}))
            __builtin_trap();
        if (oWeather.m_bWindEnabled != pSettings->m_bWindEnabled ||
            oWeather.m_fWindForce != pSettings->m_fWindForce / 100.0f)
            __builtin_trap();
        oFuzzSaveBothForms(*pSettings);
        if (!oScene.UnregisterLevel(pLevel.get()))
            __builtin_trap(); // nothing here ends the scene or the level
        if (oWeather.m_bWindEnabled || oWeather.m_fWindForce != 0.0f)
            __builtin_trap();
        oScene.RemoveContext(&oWeather);
    }
    return 0;
}
