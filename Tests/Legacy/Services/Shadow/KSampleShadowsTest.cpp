#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Clones/CClone.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleShadows.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sample level's shared models and shadows: the animated node with its
// chain, the clones bound to the clone set, the animations and their pairs,
// the texture with its localised image and the two-spot shadow service.
class KSampleShadowsTest : public KLegacySampleTest
{
};

TEST_F(KSampleShadowsTest, TheSampleLevelsClonesAnimationsTextureAndShadowsLoad)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    // The level-wide sector root holds Barrel, Soldier, Walker and Shadows
    // before the crate, the drawn ground, the siege tower's body and node,
    // the two jumping Romans, the two steles' leaves, the shield formation,
    // the machines' parts (ten projectile leaves: four scrap, four shots, two
    // bombs; the catapult's branch, its four balls and its blast leaf, the
    // boss's branch), the archer's node and the heroes' mechanisms last (the two cable cars,
    // the block, both catapults, the trio catapult's arm and the lever), then the
    // guarded post's enemies and the coin pools' pickup effects.
    auto* pSectorRoot = Object<CSGBranch>(11, 2);
    ASSERT_NE(nullptr, pSectorRoot);
    std::vector<std::string> vChildren;
    for (CSGLeaf* p = pSectorRoot->m_pFirstChild; p && vChildren.size() < 64; p = p->m_pNext)
        vChildren.push_back(p->IsNode() ? static_cast<CNode*>(p)->GetName() : "?");
    std::vector<std::string> vExpected{"Barrel",       "Soldier", "Walker",        "Shadows",       "CRATE", "GROUND",
                                         "TOWER BODY",   "TOWER",   "JUMPING ROMAN", "JUMPING ROMAN", "WILD BOAR",
                                         "WILD BOAR",    "WILD BOAR", "?",           "?",             "FORMATION"};
    vExpected.insert(vExpected.end(), 11, "?");
    vExpected.insert(vExpected.end(), 4, "CATAPULT BALL");
    vExpected.insert(vExpected.end(), 2, "?");
    // The archer, a soldier, after the machines.
    vExpected.push_back("ENEMY");
    vExpected.insert(vExpected.end(), 5, "?");
    vExpected.insert(vExpected.end(), {"TRIO CATAPULT ARM", "LEVER"});
    // Then the guarded post's five enemies, whose bodies follow their nodes.
    vExpected.insert(vExpected.end(), 5, "ENEMY");
    // Then the six coin pools' pickup effects.
    vExpected.insert(vExpected.end(), 6, "CoinPick");
    EXPECT_EQ(vExpected, vChildren);
    // The animated node: three bones, two animation names, one chain.
    auto* pWalker = Object<CAnimatedNode>(11, 21);
    ASSERT_NE(nullptr, pWalker);
    EXPECT_EQ(3, pWalker->GetBoneCount());
    ASSERT_EQ(2, pWalker->GetAnimationNameCount());
    EXPECT_STREQ("Run", pWalker->GetAnimationName(1));
    EXPECT_NE(nullptr, pWalker->m_pChains);
    // Two animations, then the heroes' clips and the guarded post's
    // soldiers'; the dictionary's pairs name the two each alone.
    CAnimationManager* pAnimations = KGetAnimationManager();
    ASSERT_NE(nullptr, pAnimations);
    ASSERT_EQ(2 + 3 * oLegacySampleHeroClipCount + oLegacySampleSoldierClipCount, pAnimations->GetCount());
    EXPECT_EQ(4.0f, pAnimations->GetAnimation(1)->m_fDuration);
    auto* pPairs = Object<CAnimationDictionary>(9, 1);
    ASSERT_NE(nullptr, pPairs);
    EXPECT_EQ(pAnimations->GetAnimation(1), pPairs->GetPair(1).m_pFirst);
    EXPECT_EQ(nullptr, pPairs->GetPair(1).m_pAlternative);
    // The clone manager bound both clones to their members, the set's
    // first two; the heroes' animated clones follow them.
    auto* pBarrel = Object<CClone>(11, 12);
    auto* pSoldier = Object<CAnimatedClone>(11, 22);
    ASSERT_TRUE(pBarrel && pSoldier);
    EXPECT_NE(nullptr, pBarrel->m_oModel.m_pInstance);
    EXPECT_NE(nullptr, pSoldier->m_oModel.m_pInstance);
    EXPECT_NE(nullptr, pSoldier->GetHierarchy());
    EXPECT_EQ(2.0f, pSoldier->GetRadius());
    for (std::size_t i = 1; i <= 3; ++i)
    {
        auto* pHero = Object<CAnimatedClone>(11, 22, i);
        ASSERT_NE(nullptr, pHero) << i;
        EXPECT_STREQ(oLegacySampleHeroNodeNames[i - 1], pHero->GetName());
        EXPECT_NE(nullptr, pHero->m_oModel.m_pInstance) << i;
        EXPECT_NE(pSoldier->GetHierarchy(), pHero->GetHierarchy()) << i;
        EXPECT_EQ(oLegacySampleHeroCollisionHeight, pHero->GetRadius()) << i;
    }
    // The 4 x 4 grey texture, which the level localisation file read at the
    // level's start has made white in place; reading it again keeps it so.
    auto* pService = dynamic_cast<CKSrvShadow*>(oGetLegacyYellowPages()->GetShadowService());
    ASSERT_NE(nullptr, pService);
    GfxTexture* pBlob = pService->GetShadowTexture();
    ASSERT_NE(nullptr, pBlob);
    EXPECT_STREQ(oLegacySampleShadowTexture, pBlob->m_acName);
    const auto FirstRed = [pBlob]() {
        const std::uint8_t* pPixels = pBlob->m_pRaster ? GfxRasterLock(GfxRasterLockRead, pBlob->m_pRaster, 0) : nullptr;
        const int iRed = pPixels ? pPixels[0] : -1;
        if (pPixels)
            GfxRasterUnlock(pBlob->m_pRaster);
        return iRed;
    };
    ASSERT_NE(nullptr, pBlob->m_pRaster);
    EXPECT_EQ(4, pBlob->m_pRaster->m_iWidth);
    EXPECT_EQ(0xFF, FirstRed());
    ASSERT_EQ(1, Loader()->ReadLocalisationFile(0, KSaveLevelLoc, 1));
    EXPECT_EQ(pBlob, pService->GetShadowTexture());
    EXPECT_EQ(0xFF, FirstRed());
    // The shadow service: two spots over the node "Shadows", hidden while
    // nothing asks; a request for the crate draws one particle.
    EXPECT_EQ(2u, pService->GetSpotCount());
    ASSERT_NE(nullptr, pService->GetShadowNode());
    EXPECT_STREQ("Shadows", pService->GetShadowNode()->GetName());
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(pService->GetShadowNode()->m_uFlags & CSGLeaf::FlagHidden);
    auto* pCpnt = Object<CKShadowCpnt>(6, 18);
    auto* pCrate = Object<CNode>(11, 3);
    ASSERT_TRUE(pCpnt && pCrate);
    EXPECT_EQ(1.5f, pCpnt->m_fWidth);
    KSShadowRequest oRequest;
    pService->AddShadow(pCpnt, pCrate, &oRequest);
    pCpnt->m_uAlways = 1;
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(1, pService->GetDrawnCount());
    EXPECT_FALSE(pService->GetShadowNode()->m_uFlags & CSGLeaf::FlagHidden);
    pService->RemoveShadow(pCrate, pCpnt);
    StopLegacyGame();
}
