// Fuzzes the stored form of the camera shake game call through both
// object-file loaders: the first byte's bit 0x80 picks the binary loader,
// else the text one; the rest is the file. A call that loads is written
// again in both forms, and its binary form must read back into a fresh call
// that writes the same bytes. Then it joins a signal of a started game scene
// with a camera context, fires twice (its delay as read), runs frames that
// apply the modifier tree, and its signal unregisters: the context's root
// must then hold no modifier, and the noise no parent.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraShakeCall.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstdlib>
#include <vector>

namespace
{
void ShakeFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::vector<std::uint8_t> ShakeFuzzBinary(oISerializable& a_rObject)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    ShakeFuzzCheck(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::vector<std::uint8_t>(oStream.Bytes.begin(), oStream.Bytes.end());
}

oCCameraShakeCall* ShakeFuzzNew()
{
    return static_cast<oCCameraShakeCall*>(oCreateSerializable(oCCameraShakeCall::GetStaticMetaClass()));
}

void ShakeFuzzRun(oCCameraShakeCall* a_pCall)
{
    oCGameScene oScene;
    oCCameraSceneContext oCameras;
    oScene.AddContext(&oCameras);
    oScene.Start();
    {
        oCGameCallSignal oSignal;
        ShakeFuzzCheck(oSignal.Register(&oScene)); // nothing here destroys the signal
        // The signal owns the call from here.
        oSignal.AddCall(a_pCall);
        oSGameCallContext oContext;
        oContext.m_pScene = &oScene;
        float fTotal = 0.0f;
        for (int i = 0; i < 6; ++i)
        {
            if (i == 0 || i == 3)
                oSignal.Trigger(oContext);
            fTotal += 0.5f;
            oScene.Frame(oSTime{0.5f, fTotal});
            ShakeFuzzCheck(oCameras.GetRootModifier().GetChildCount() <= 1u);
        }
        ShakeFuzzCheck(oSignal.CancelPending());
        ShakeFuzzCheck(oCameras.GetRootModifier().GetChildCount() == 0u &&
                       a_pCall->m_oNoise.GetParentCount() == 0u && a_pCall->GetCameraContext() == nullptr);
        ShakeFuzzCheck(oSignal.Clear());
    }
    oScene.Stop();
    oScene.RemoveContext(&oCameras);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    oCCameraShakeCall* pCall = ShakeFuzzNew();
    ShakeFuzzCheck(pCall != nullptr);
    if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, *pCall))
    {
        oDestroySerializable(pCall);
        return 0;
    }
    oFuzzSaveBothForms(*pCall);
    const std::vector<std::uint8_t> vFirst = ShakeFuzzBinary(*pCall);
    {
        oCCameraShakeCall* pAgain = ShakeFuzzNew();
        ShakeFuzzCheck(oFuzzLoadObject(true, vFirst.data(), vFirst.size(), *pAgain));
        ShakeFuzzCheck(ShakeFuzzBinary(*pAgain) == vFirst);
        oDestroySerializable(pAgain);
    }
    ShakeFuzzRun(pCall);
    return 0;
}
