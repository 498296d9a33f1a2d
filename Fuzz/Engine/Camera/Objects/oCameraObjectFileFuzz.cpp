// Fuzzes the stored forms of the camera objects through both object-file
// loaders: the first byte picks the binary loader (bit 0x80) or the text
// one and, in its low two bits, the class read: 0 a camera staging, 1 a
// basic camera, 2 a general camera (3: a staging again). The rest is the
// file. An object that loads is written again in both forms, and its binary
// form must read back into a fresh object that writes the same bytes. Then
// it joins a level of a game scene with a camera context, beside basic
// cameras named "Cam", "Hero", "Target", "P" and "T" that its pointers may
// name, starts, runs frames while "Hero" walks through the box a staging
// would test, stops and unloads: the context must then hold no staging, no
// camera and no modifier.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstdlib>
#include <vector>

namespace
{
void CameraFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::vector<std::uint8_t> CameraFuzzBinary(oISerializable& a_rObject)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    CameraFuzzCheck(oSaver.WriteHeader(oStream) && oSaver.Process(&a_rObject, "Object"));
    return std::vector<std::uint8_t>(oStream.Bytes.begin(), oStream.Bytes.end());
}

template <class T> T* CameraFuzzNew()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

void CameraFuzzRun(oCGameObject* a_pObject)
{
    oCGameScene oScene;
    oCCameraSceneContext oCameras;
    oScene.AddContext(&oCameras);
    {
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        oCBasicCameraGo* pHero = nullptr;
        const char* const apszNames[] = {"Cam", "Hero", "Target", "P", "T"};
        for (const char* pszName : apszNames)
        {
            auto* p = CameraFuzzNew<oCBasicCameraGo>();
            CameraFuzzCheck(p != nullptr);
            p->SetName(oCString(pszName));
            pLevel->m_oLevel.AddObject(p);
            if (pszName == apszNames[1])
                pHero = p;
        }
        pLevel->m_oLevel.AddObject(a_pObject);
        oScene.Start();
        const float afX[] = {0.0f, 1e3f, -0.25f, 0.0f};
        float fTotal = 0.0f;
        for (float fX : afX)
        {
            pHero->SetPosition(oCVec3(fX, 5.0f, fX * 0.5f));
            fTotal += 0.25f;
            oScene.Frame(oSTime{0.25f, fTotal});
        }
        oScene.Stop();
        oScene.GetLevelManager().UnloadAll();
    }
    CameraFuzzCheck(oCameras.GetStagingCount() == 0 && oCameras.GetCurrentStaging() == nullptr &&
                    oCameras.GetPreviousStaging() == nullptr && oCameras.GetFrameCamera() == nullptr &&
                    oCameras.GetPreviousCamera() == nullptr && oCameras.GetBlendSource() == nullptr &&
                    oCameras.GetRootModifier().GetChildCount() == 0);
    oScene.RemoveContext(&oCameras);
}

template <class T> int CameraFuzzClass(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    T* pObject = CameraFuzzNew<T>();
    CameraFuzzCheck(pObject != nullptr);
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, *pObject))
    {
        oDestroySerializable(pObject);
        return 0;
    }
    oFuzzSaveBothForms(*pObject);
    const std::vector<std::uint8_t> vFirst = CameraFuzzBinary(*pObject);
    {
        T* pAgain = CameraFuzzNew<T>();
        CameraFuzzCheck(oFuzzLoadObject(true, vFirst.data(), vFirst.size(), *pAgain));
        CameraFuzzCheck(CameraFuzzBinary(*pAgain) == vFirst);
        oDestroySerializable(pAgain);
    }
    // The level owns it from here.
    CameraFuzzRun(pObject);
    return 0;
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    switch (a_pData[0] & 3u)
    {
    case 1:
        return CameraFuzzClass<oCBasicCameraGo>(bBinary, a_pData + 1, a_uSize - 1);
    case 2:
        return CameraFuzzClass<oCCameraGameObject>(bBinary, a_pData + 1, a_uSize - 1);
    default:
        return CameraFuzzClass<oCCameraStagingGO>(bBinary, a_pData + 1, a_uSize - 1);
    }
}
