#include "KGameTestHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Camera/CKCameraSector.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <cmath>

using KSampleCameraTest = KLegacyGameTest;

// The sample level's camera service follows the crate with the camera of
// the one sector around it (blended in over the sector's half second from
// the first output) and writes the view node: at the camera's eye, looking
// at the crate.
TEST_F(KSampleCameraTest, TheSampleLevelsCameraLooksAtTheCrate)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKSrvCamera* pService = KGetCameraService();
    ASSERT_NE(nullptr, pService);
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    CKCamera* pCamera = dynamic_cast<CKCamera*>(Loader()->ResolveObjectRef(oLegacyRef(7, 1)));
    ASSERT_NE(nullptr, pCamera);
    EXPECT_EQ(pCamera, pService->m_pActiveCamera);
    EXPECT_EQ(Loader()->ResolveObjectRef(oLegacyRef(12, 8)), pService->GetCurrentSector());
    EXPECT_EQ(Loader()->ResolveObjectRef(oLegacyRef(11, 3)), pService->m_pFollowedNode);
    EXPECT_FLOAT_EQ(2.0f, pService->m_vFollowedPoint.z);
    ASSERT_NE(nullptr, pService->m_pViewNode);
    const GfxMatrix* pView = GfxFrameGetWorldMatrix(pService->m_pViewNode->GetFrame());
    ASSERT_NE(nullptr, pView);
    EXPECT_NEAR(3.0f, pView->m_vPos.y, 1e-5f);
    EXPECT_NEAR(-6.0f, pView->m_vPos.z, 1e-5f);
    const float fLength = std::sqrt(9.0f + 64.0f);
    EXPECT_NEAR(-3.0f / fLength, pView->m_vAt.y, 1e-3f);
    EXPECT_NEAR(8.0f / fLength, pView->m_vAt.z, 1e-3f);
    // The game manager's start binds the input's "Camera" map (the sample's
    // last action at position 0).
    IKGameManager* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->Start();
    CKInput* pInput = dynamic_cast<CKInput*>(oGetLegacyYellowPages()->GetInputModule());
    ASSERT_NE(nullptr, pInput);
    EXPECT_EQ(pInput->GetCell(pInput->FindActionByName("Camera"), 0), pService->GetCameraInput());
    ASSERT_NE(nullptr, pService->GetCameraInput());
    EXPECT_EQ(21, pService->GetCameraInput()->ActionAt(0));
    EXPECT_EQ(pInput->GetResult(21), pService->GetCameraAction(0));
    EXPECT_EQ(0, pService->GetCameraAction(1));
}
