// Fuzzes the stored forms of the camera objects through both object-file
// loaders: the first byte picks the binary loader (bit 0x80) or the text
// one and, in its low three bits, the class read: 0 a camera staging, 1 a
// basic camera, 2 a general camera, 3 a third-person camera, 4 a spherical
// camera, 5 a basic follow camera (6, 7: a staging again). The rest is the
// file. An object that loads is written again in both forms, and its binary
// form must read back into a fresh object that writes the same bytes. Then
// it joins a level of a game scene with a camera context, beside basic
// cameras named "Cam", "Hero", "Target", "P" and "T" and a placed object
// "Walker" that its pointers may name, starts, runs frames while "Hero" and
// "Walker" walk through the box a staging would test (a third-person or
// spherical camera is activated on the first frame and computes a record on
// each), its level's
// loaded state turning off and on again, stops and
// unloads: the context must then hold no staging, no camera and no
// modifier. After each frame the object and the context draw for the editor
// (the camera flag on, each set of draw options): every point, radius and
// colour reaching the drawer must be finite.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Camera/Objects/oCBasicCamGo.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/Objects/oCCameraThirdPersonGo.h"
#include "Engine/Camera/Objects/oCSphericalCameraGo.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// A placed object that walks (the placed-object class itself is abstract).
class oCCameraFuzzWalkerGo : public oCPosRotGo
{
};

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

bool CameraFuzzFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

bool CameraFuzzFinite(const oCColor& a_c)
{
    return std::isfinite(a_c.m_fR) && std::isfinite(a_c.m_fG) && std::isfinite(a_c.m_fB) && std::isfinite(a_c.m_fA);
}

// Checks what reaches it; the shapes the base builds come back as lines.
class oCCameraFuzzDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
    {
        CameraFuzzCheck(CameraFuzzFinite(a_v3From) && CameraFuzzFinite(a_v3To) && CameraFuzzFinite(a_cColor) &&
                        std::isfinite(a_fWidth));
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float) override
    {
        for (uint32_t i = 0; i < a_uCount; ++i)
            CameraFuzzCheck(CameraFuzzFinite(a_pv3Points[i]));
        CameraFuzzCheck(CameraFuzzFinite(a_cColor));
    }
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override
    {
        CameraFuzzCheck(CameraFuzzFinite(a_v3Centre) && std::isfinite(a_fRadius) && CameraFuzzFinite(a_cColor));
    }
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor) override
    {
        CameraFuzzCheck(a_szText != nullptr && CameraFuzzFinite(a_v3Position) && std::isfinite(a_fSize) &&
                        CameraFuzzFinite(a_cColor));
    }
};

void CameraFuzzDraw(oCGameObject& a_rObject, oCCameraSceneContext& a_rContext)
{
    oCCameraFuzzDrawer oDrawer;
    for (int i = 0; i < 4; ++i)
    {
        oSDebugDrawContext oOptions;
        oOptions.m_u8DrawBounds = i == 1;
        oOptions.m_u8Selected = i == 2;
        oOptions.m_u8Edited = i == 3;
        oOptions.m_cColor = oCColor(1.0f, 0.5f, 0.0f, 1.0f);
        a_rObject.DebugDraw(oDrawer, oOptions);
    }
    a_rContext.DebugDraw(&oDrawer, 0);
}

template <class T> T* CameraFuzzNew()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

void CameraFuzzRun(oCGameObject* a_pObject)
{
    oCDebugDrawFlagsMgr oFlags;
    oFlags.RegisterFlag(oCameraDebugDrawFlagId, "Camera", "").m_bActive = true;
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
        // Levels free their objects as the meta classes allocate them.
        void* pStorage = oAlignedMalloc(sizeof(oCCameraFuzzWalkerGo), alignof(oCCameraFuzzWalkerGo));
        oCCameraFuzzWalkerGo* pWalker = ::new (pStorage) oCCameraFuzzWalkerGo();
        pWalker->SetName(oCString("Walker"));
        pLevel->m_oLevel.AddObject(pWalker);
        pLevel->m_oLevel.AddObject(a_pObject);
        CameraFuzzDraw(*a_pObject, oCameras);
        oICameraInterfaceGo* pCamera = nullptr;
        if (auto* pThirdPerson = dynamic_cast<oCCameraThirdPersonGo*>(a_pObject))
            pCamera = pThirdPerson;
        else if (auto* pSpherical = dynamic_cast<oCSphericalCameraGo*>(a_pObject))
            pCamera = pSpherical;
        oCCamera oRecord;
        oScene.Start();
        const float afX[] = {0.0f, 1e3f, -0.25f, 0.0f};
        float fTotal = 0.0f;
        int iFrame = 0;
        for (float fX : afX)
        {
            pHero->SetPosition(oCVec3(fX, 5.0f, fX * 0.5f));
            pWalker->SetPosition(oCVec3(fX * 0.5f, 0.0f, fX));
            fTotal += 0.25f;
            if (iFrame == 1 || iFrame == 2)
                pLevel->m_oLevel.SetLoaded(iFrame == 2);
            ++iFrame;
            oScene.Frame(oSTime{0.25f, fTotal});
            if (pCamera != nullptr)
            {
                if (iFrame == 1)
                    pCamera->SetCameraActive(true);
                pCamera->ComputeCameraParams(oRecord);
            }
            CameraFuzzDraw(*a_pObject, oCameras);
        }
        oScene.Stop();
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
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
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    switch (a_pData[0] & 7u)
    {
    case 1:
        return CameraFuzzClass<oCBasicCameraGo>(bBinary, a_pData + 1, a_uSize - 1);
    case 2:
        return CameraFuzzClass<oCCameraGameObject>(bBinary, a_pData + 1, a_uSize - 1);
    case 3:
        return CameraFuzzClass<oCCameraThirdPersonGo>(bBinary, a_pData + 1, a_uSize - 1);
    case 4:
        return CameraFuzzClass<oCSphericalCameraGo>(bBinary, a_pData + 1, a_uSize - 1);
    case 5:
        return CameraFuzzClass<oCBasicCamGo>(bBinary, a_pData + 1, a_uSize - 1);
    default:
        return CameraFuzzClass<oCCameraStagingGO>(bBinary, a_pData + 1, a_uSize - 1);
    }
}
