// The sample level's river: the water surface, its ground and the pool
// load with the level, and their lives run in its frames.
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Water/CKHkBoat.h"
#include "Legacy/Gameplay/Water/CKHkWater.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <gtest/gtest.h>

namespace
{
class KSampleWaterTest : public KLegacySampleTest
{
};

TEST_F(KSampleWaterTest, TheRiverLoadsAndItsLivesRun)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pWater = Object<CKHkWater>(2, 173);
    auto* pFx = Object<CKHkWaterFx>(2, 180);
    auto* pWaterLife = Object<CKHkWaterLife>(3, 115);
    auto* pFxLife = Object<CKHkWaterFxLife>(3, 120);
    ASSERT_TRUE(pWater && pFx && pWaterLife && pFxLife);
    // The river node is the hook's node and its surface, under the crate,
    // its ground a dynamic water ground following it.
    ASSERT_NE(nullptr, pWater->m_pSurfaceNode);
    EXPECT_EQ(pWater->m_pNode, pWater->m_pSurfaceNode);
    EXPECT_STREQ("River", pWater->m_pSurfaceNode->GetName());
    EXPECT_EQ(Object<CNode>(11, 3), static_cast<IKBaseClass*>(pWater->m_pSurfaceNode->m_pParent));
    ASSERT_EQ(1u, pWater->m_u32WaterGroundCount);
    CGround* pGround = pWater->m_apWaterGrounds[0];
    ASSERT_NE(nullptr, dynamic_cast<CDynamicGround*>(pGround));
    EXPECT_TRUE(pGround->m_uGroundFlags & 0x2);
    EXPECT_EQ(4, pFx->m_u8SplashCount);
    EXPECT_EQ(4, pFx->m_u8WakeCount);
    ASSERT_NE(nullptr, pFx->GetSplash(3).m_pColumnNode);
    EXPECT_STREQ("Splash3", pFx->GetSplash(3).m_pColumnNode->GetName());
    EXPECT_STREQ("RiverFx", pFx->m_pParticleNode->GetName());
    // One bundle carries both lives.
    const CKBundle* pBundle = nullptr;
    for (int i = 0; const CKBundle* p = Object<CKBundle>(12, 3, std::uint32_t(i)); ++i)
        if (p->m_pFirstLife == pWaterLife)
            pBundle = p;
    ASSERT_NE(nullptr, pBundle);
    EXPECT_EQ(pFxLife, pWaterLife->m_pNextLife);

    // The lives run in the level's frames: the ground takes the surface's
    // height (the river's, 3 below the crate); a splash started in the pool
    // ages a frame step a frame and draws its ring.
    // (The life service started its bundles before the level was read: the
    // lives are started here as a level start does.)
    pWaterLife->Start();
    pFxLife->Start();
    pGround->m_fReferenceHeight = 100.0f;
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FLOAT_EQ(-3.0f, pGround->m_fReferenceHeight);
    ASSERT_TRUE(pFx->StartSplash(1.0f, GfxVector3{0.0f, -3.0f, 2.0f}));
    KSWaterSplash* pSplash = pFx->GetActiveSplash(0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_NEAR(0.06f, pSplash->m_fAge, 1e-5f);
    EXPECT_EQ(1, pFx->GetDrawnCount());
    EXPECT_FALSE(pFx->m_pParticleNode->m_uFlags & CSGLeaf::FlagHidden);

    // The boat on its 100-unit line, its exits the sample's markers 0 and 2,
    // its life after the pool's; started, it sits at the line's start.
    auto* pBoat = Object<CKHkBoat>(2, 39);
    auto* pBoatLife = Object<CKHkBoatLife>(3, 55);
    ASSERT_TRUE(pBoat && pBoatLife);
    EXPECT_EQ(pBoatLife, pFxLife->m_pNextLife);
    EXPECT_FLOAT_EQ(100.0f, pBoat->GetPathLength());
    EXPECT_EQ(pFx, pBoat->m_pWakePool);
    EXPECT_NE(nullptr, pBoat->m_pExitMarkerA);
    EXPECT_NE(nullptr, pBoat->m_pExitMarkerB);
    EXPECT_NE(pBoat->m_pExitMarkerA, pBoat->m_pExitMarkerB);
    pBoatLife->Start();
    EXPECT_EQ(3u, pBoat->GetPathKind());
    EXPECT_FLOAT_EQ(-50.0f, pBoat->m_vPosition.z);
    EXPECT_EQ(0, pBoat->OnMessage(0x4914, nullptr));
    EXPECT_FLOAT_EQ(0.0f, pBoat->m_vPosition.z);
}
} // namespace
