#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Services/Camera/CKCameraClassicTrack.h"
#include "Legacy/Services/Camera/CKCameraTracks.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <gtest/gtest.h>

#include <cmath>

// The sample level lists a rigid and a classic track after its first
// camera; switched to, each follows the crate.
class KSampleCameraTracksTest : public KLegacyGameTest
{
};

TEST_F(KSampleCameraTracksTest, TheSampleLevelsTracksFollowTheCrate)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKSrvCamera* pService = KGetCameraService();
    ASSERT_NE(nullptr, pService);
    auto* pRigid = dynamic_cast<CKCameraRigidTrack*>(Loader()->ResolveObjectRef(oLegacyRef(7, 2)));
    auto* pClassic = dynamic_cast<CKCameraClassicTrack*>(Loader()->ResolveObjectRef(oLegacyRef(7, 3)));
    ASSERT_NE(nullptr, pRigid);
    ASSERT_NE(nullptr, pClassic);
    ASSERT_NE(nullptr, pService->m_pCameraList);
    EXPECT_EQ(pRigid, pService->m_pCameraList->m_pNextCamera);
    EXPECT_EQ(pClassic, pRigid->m_pNextCamera);
    // The crate stands at (0, 0, 2). The sector would take its own camera
    // back: sector choice is turned off for the test.
    pService->m_uFlags &= ~CKSrvCamera::FlagSectors;
    pService->SwitchTo(pRigid, 0.0f, 0);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(pRigid, pService->m_pActiveCamera);
    EXPECT_NEAR(3.0f, pRigid->m_vEye.y, 1e-4f);
    EXPECT_NEAR(-4.0f, pRigid->m_vEye.z, 1e-4f);
    EXPECT_NEAR(1.0f, pRigid->m_vTarget.y, 1e-4f);
    // The classic track (base distance 5) stands 5 from its target.
    pService->SwitchTo(pClassic, 0.0f, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(pClassic, pService->m_pActiveCamera);
    const GfxVector3& rEye = pClassic->m_vEye;
    const GfxVector3& rTarget = pClassic->m_vTarget;
    EXPECT_NEAR(5.0f, std::hypot(rEye.x - rTarget.x, rEye.z - rTarget.z), 1e-3f);
    EXPECT_NEAR(2.0f, rTarget.z, 1e-4f);
}
