#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Camera/CKCameraClassicTrack.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The sample level's classic camera follows the crate as it is walked
// towards the edge of sector 1's ground (z = -5): the ground's border
// keeps the eye on the ground's side.
class KSampleCameraWalkTest : public KLegacyGameTest
{
};

TEST_F(KSampleCameraWalkTest, TheClassicEyeStaysOnTheSampleGroundAsTheCrateWalksToItsEdge)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pLevel = dynamic_cast<CKLevel*>(oGetLegacyYellowPages()->GetLevel());
    ASSERT_NE(nullptr, pLevel);
    // Sector 1 (with the ground) streams in on the loader thread.
    for (int i = 0; i < 5000 && pLevel->GetCurrentSector() != 1; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        if (pLevel->GetCurrentSector() != 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(1, pLevel->GetCurrentSector());
    CKSrvCamera* pService = KGetCameraService();
    ASSERT_NE(nullptr, pService);
    auto* pClassic = dynamic_cast<CKCameraClassicTrack*>(Loader()->ResolveObjectRef(oLegacyRef(7, 3)));
    auto* pCrate = dynamic_cast<CSGMovable*>(Loader()->ResolveObjectRef(oLegacyRef(11, 3)));
    ASSERT_NE(nullptr, pClassic);
    ASSERT_NE(nullptr, pCrate);
    pService->m_uFlags &= ~CKSrvCamera::FlagSectors;
    pService->SwitchTo(pClassic, 0.0f, 0);
    ASSERT_TRUE(LegacyFrameStep());
    ASSERT_EQ(pClassic, pService->m_pActiveCamera);
    // The eye trails 5 behind the crate along -z: walking the crate from
    // z = 2 to z = -2 asks for an eye 2 units past the edge.
    float fMostBehind = 100.0f;
    for (int i = 0; i <= 80; ++i)
    {
        SetNodeMatrixPosition(pCrate, {0.0f, 0.0f, 2.0f - 4.0f * float(i) / 80.0f});
        ASSERT_TRUE(LegacyFrameStep());
        fMostBehind = std::min(fMostBehind, pService->m_vCorrectedEye.z);
    }
    for (int i = 0; i < 50; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        fMostBehind = std::min(fMostBehind, pService->m_vCorrectedEye.z);
    }
    EXPECT_NEAR(-2.0f, pService->m_vFollowedPoint.z, 1e-4f);
    EXPECT_GT(fMostBehind, -5.0f);
    EXPECT_LT(pService->m_vCorrectedEye.z, -2.0f);
    StopLegacyGame();
}
