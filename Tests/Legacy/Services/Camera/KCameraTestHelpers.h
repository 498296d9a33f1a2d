/*
 * Builds a running camera service for tests and supplies the cameras, sectors and scene leaves it
 * works on. The fixture installs its window-size and frame-time hooks, starts the scene module,
 * then has the factory create the service and initialises it. Each frame advances the shared time
 * object and passes it to the service, so a test places its objects, steps frames and reads the
 * results from public fields. Teardown releases the service before the leaves and the module, then
 * resets the hooks and the global game state.
 */
#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/KSceneLevelFile.h"
#include "Legacy/Scene/KSceneModule.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKCameraSector.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Camera/KCameraGameState.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyCameraRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A camera that counts its updates and may pose as another class.
class KCountingCamera : public CKCamera
{
public:
    int GetClassId() const override { return m_iClassId; }
    void Update(IKTime* a_pTime) override
    {
        (void)a_pTime;
        // The base update is not called, so this class moves neither eye nor target: they stay as
        // a test placed them, and only the counter shows that the service reached the camera.
        ++m_iUpdates;
    }
    void ResetEyeMotion() override { ++m_iEyeResets; }
    void SnapBehindTarget() override { ++m_iSnaps; }
    void SwingBehindTarget() override { ++m_iSwings; }

    // Starts as the inherited class id; a test overwrites it to make the camera report another
    // class, while its C++ type stays the same.
    int m_iClassId = ClassId;
    int m_iUpdates = 0;
    int m_iEyeResets = 0;
    int m_iSnaps = 0;
    int m_iSwings = 0;
};

// A camera looking from an eye to a target, with a 60 degree field of view.
inline void KCameraPlace(CKCamera& a_rCamera, const GfxVector3& a_rEye, const GfxVector3& a_rTarget,
                         float a_fFov = 60.0f)
{
    // Initial and current values are set alike, so a reset to the initial ones leads back to the
    // same view.
    a_rCamera.m_vInitialEye = a_rCamera.m_vEye = a_rEye;
    a_rCamera.m_vInitialTarget = a_rCamera.m_vTarget = a_rTarget;
    a_rCamera.m_vInitialUp = a_rCamera.m_vUp = {0.0f, 1.0f, 0.0f};
    a_rCamera.m_fInitialFov = a_rCamera.m_fFov = a_fFov;
    a_rCamera.m_fFar = 200.0f;
    a_rCamera.m_fNear = 0.5f;
}

// A sector box with its camera, flags, transition and next sector.
inline void KCameraSectorBox(CKCameraSector& a_rSector, const GfxVector3& a_rMin, const GfxVector3& a_rMax,
                             CKCamera* a_pCamera, std::uint8_t a_uFlags, float a_fDuration = 0.0f,
                             std::uint8_t a_uCurve = 0, CKCameraSector* a_pNext = nullptr)
{
    a_rSector.m_vMin = a_rMin;
    a_rSector.m_vMax = a_rMax;
    a_rSector.m_pCamera = a_pCamera;
    a_rSector.m_uFlags = a_uFlags;
    a_rSector.m_fDuration = a_fDuration;
    a_rSector.m_uCurve = a_uCurve;
    a_rSector.m_pNextSector = a_pNext;
}

// The graphics module with a 320 x 240 screen in the registry, a legacy
// time whose frames take the given time, and the camera service made by
// the factory and initialised on that screen.
class KCameraTest : public ::testing::Test, protected KSceneModule, protected KSceneLevelFile
{
protected:
    static void CameraTestWindow(int* a_piWidth, int* a_piHeight)
    {
        *a_piWidth = 320;
        *a_piHeight = 240;
    }
    static float& FrameTime()
    {
        // The static outlives a single test, which is why SetUp puts 0.02 back. The hook reads it
        // on every call, so a test can change the step between frames.
        static float s_f = 0.02f;
        return s_f;
    }

    void SetUp() override
    {
        oRestoreLegacyCore();
        KGetSceneGameLayer() = KSceneGameLayer{};
        KGetSceneGameLayer().m_pfnMainWindowSize = &CameraTestWindow;
        KGetCameraGameState() = KCameraGameState{};
        FrameTime() = 0.02f;
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return FrameTime(); };
        // A fatal assertion inside StartModule returns only from StartModule; the macro makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(StartModule());
        m_pService = dynamic_cast<CKSrvCamera*>(oGetLegacyFactory()->Create(1, CKSrvCamera::ClassId));
        ASSERT_NE(nullptr, m_pService);
        ASSERT_EQ(1, m_pService->Init());
        m_oTime.Init(nullptr);
    }
    void TearDown() override
    {
        m_pLoader.reset();
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the service may still
        // be null here.
        if (m_pService)
        {
            m_pService->Clear();
            m_pService->Shutdown();
            oGetLegacyFactory()->Destroy(m_pService);
        }
        // The leaves outlive the service, which may still point to them while it clears, but are
        // freed before the module stops.
        m_vNodes.clear();
        StopModule();
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        KGetSceneGameLayer() = KSceneGameLayer{};
        KGetCameraGameState() = KCameraGameState{};
    }

    // One legacy frame of the service.
    void Frame(int a_iCount = 1)
    {
        for (int i = 0; i < a_iCount; ++i)
        {
            // Time moves first, so the service sees the step of this frame: Frame(5) at 0.02 s
            // makes five updates over 0.1 s.
            m_oTime.Update();
            m_pService->Update(&m_oTime);
        }
    }
    // A scene leaf at a world position (its frame on no parent).
    CSGLeaf* Node(const GfxVector3& a_rPosition)
    {
        // The fixture owns the leaf. Growth of the vector moves only the owning pointers, so
        // leaves handed out earlier keep their addresses until TearDown.
        m_vNodes.push_back(std::make_unique<CSGLeaf>());
        CSGLeaf* p = m_vNodes.back().get();
        MoveNode(p, a_rPosition);
        return p;
    }
    static void MoveNode(CSGLeaf* a_pNode, const GfxVector3& a_rPosition)
    {
        SetNodeMatrixPosition(a_pNode, a_rPosition);
        a_pNode->UpdateWorldMatrix();
    }
    CScreen* Screen() const { return m_pModule->GetRenderer()->GetScreen(); }

    CKSrvCamera* m_pService = nullptr;
    CKTime m_oTime;
    std::vector<std::unique_ptr<CSGLeaf>> m_vNodes;
};
