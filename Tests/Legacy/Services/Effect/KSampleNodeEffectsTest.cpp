#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"
#include "Legacy/Scene/Effects/CGlowNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/CTrailNodeFx.h"
#include "Tools/LegacyRecords/oLegacySampleEffects.h"

#include <gtest/gtest.h>

// The sample level's node effects: the glow, the fog box and the particle node under
// the crate, the trail on Walker's bones.
class KSampleNodeEffectsTest : public KLegacySampleTest
{
};

TEST_F(KSampleNodeEffectsTest, TheSampleLevelsFogBoxParticlesAndTrailLoadAndRun)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pCrate = Object<CNode>(11, 3);
    auto* pMist = Object<CFogBoxNodeFx>(11, 26);
    auto* pSparks = Object<CParticlesNodeFx>(11, 19);
    auto* pSlash = Object<CTrailNodeFx>(11, 27);
    auto* pWalker = Object<CAnimatedNode>(11, 21);
    ASSERT_TRUE(pCrate && pMist && pSparks && pSlash && pWalker);
    // Under the crate: the glow, the fog box, then the particle node.
    auto* pHalo = Object<CGlowNodeFx>(11, 11);
    ASSERT_NE(nullptr, pHalo);
    EXPECT_EQ(pHalo, pCrate->m_pFirstChild);
    EXPECT_EQ(pMist, pHalo->m_pNext);
    EXPECT_EQ(2u, pHalo->GetPointCount());
    EXPECT_EQ(pSparks, pMist->m_pNext);
    EXPECT_STREQ(oLegacySampleMist, pMist->GetFxName());
    EXPECT_EQ(1u, pMist->GetBoxCount());
    EXPECT_EQ(8u, pMist->GetSpriteCount());
    // The particle node's point set of three drives its emitter's point list.
    EXPECT_EQ(CParticlesNodeFx::KindPointSet, pSparks->GetKind());
    ASSERT_NE(nullptr, pSparks->GetPointList());
    EXPECT_EQ(3, pSparks->GetPointList()->m_iCount);
    EXPECT_TRUE(pSparks->IsActive());
    // The trail's two strips on Walker's bones 0 and 2, 1 and 2.
    EXPECT_EQ(pSlash, pWalker->m_pFirstChild);
    ASSERT_EQ(2u, pSlash->GetStripCount());
    EXPECT_EQ(0, pSlash->GetStrip(0)->m_uBoneA);
    EXPECT_EQ(2, pSlash->GetStrip(0)->m_uBoneB);

    // A legacy frame draws the fog box's eight sprites; the particle node,
    // without engine settings, plays its legacy part alone.
    pSlash->SetStripEmitting(0, true, false);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(1u, pMist->GetVisibleBoxes());
    EXPECT_EQ(8u, pMist->GetSpritesDrawn());
    EXPECT_TRUE(pSparks->HasFailed());
    EXPECT_NE(0u, pSparks->GetEmitter()->m_uFlags & 0x8);
    EXPECT_EQ(8u, pSlash->GetHistoryLength());
    StopLegacyGame();
}
