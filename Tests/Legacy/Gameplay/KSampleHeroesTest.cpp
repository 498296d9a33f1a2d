#include "KFrameworkTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"

#include <gtest/gtest.h>

// The sample level's three heroes: loaded with LVL001, started at their
// start points, their animation states run; what a checkpoint save keeps of
// them and of the player record reads back.
class KSampleHeroesTest : public KLegacySampleTest
{
};

TEST_F(KSampleHeroesTest, TheHeroesLoadWithTheLevelAndStartWhereTheirStartPointsAre)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    IKHkTrio* apHeroes[3] = {Object<CKHkTorvik>(2, 28), Object<CKHkGrumbo>(2, 29), Object<CKHkWuffel>(2, 30)};
    const int aiStates[3] = {CKHkTorvik::AnimStateCount, CKHkGrumbo::AnimStateCount, CKHkWuffel::AnimStateCount};
    for (int i = 0; i < 3; ++i)
    {
        IKHkTrio* pHero = apHeroes[i];
        ASSERT_NE(nullptr, pHero) << i;
        ASSERT_NE(nullptr, pHero->m_pNode) << i;
        EXPECT_EQ(pHero->m_pNode, pHero->m_pHandNode) << i;
        ASSERT_NE(nullptr, pHero->m_pAnimDict) << i;
        EXPECT_EQ(oLegacySampleHeroAnimations, pHero->m_pAnimDict->GetCount()) << i;
        ASSERT_NE(nullptr, pHero->m_pShadow) << i;
        EXPECT_EQ(pHero->m_pShadow, pHero->GetComponent(CKShadowCpnt::ClassWord)) << i;
        EXPECT_EQ(oLegacySampleHeroCollisionHeight, pHero->m_fCollisionHeight) << i;
        EXPECT_EQ(oLegacySampleHeroFloatDepth, pHero->m_fFloatDepth) << i;
        pHero->InitAtLevelStart();
        EXPECT_EQ(oLegacySampleHeroStart[0] + float(i), pHero->m_vPosition.x) << i;
        EXPECT_EQ(i == 0 ? 0 : 1, pHero->m_u8Control) << i;
        // Facing +z: heading pi / 2.
        EXPECT_NEAR(1.5707964f, pHero->m_fHeading, 1e-6f) << i;
        pHero->BuildAnimStates();
        EXPECT_EQ(aiStates[i], pHero->m_oAnimStates.m_uCount) << i;
    }
    // On foot and still, the first hero idles.
    apHeroes[0]->RunAnimStates();
    EXPECT_EQ(22, apHeroes[0]->m_oAnimStates.m_uCurrent);
    EXPECT_EQ(0u, apHeroes[0]->m_u32AnimIndex);
}

TEST_F(KSampleHeroesTest, ACheckpointSaveKeepsTheHeldObjectAndThePlayerRecord)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKHkTorvik* pHero = Object<CKHkTorvik>(2, 28);
    CKHkWuffel* pDog = Object<CKHkWuffel>(2, 30);
    ASSERT_NE(nullptr, pHero);
    ASSERT_NE(nullptr, pDog);
    // The first hero carries the dog: the image holds the dog's word.
    pHero->m_pHeld = pDog;
    KFwRefWriter oWriter(Loader());
    KMemBytes oImage({});
    oImage.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, pHero->Save(&oImage.m_oFile, KSaveCheckpoint));
    const std::vector<std::uint8_t> vHeld = oImage.Used();
    const std::uint32_t uDogWord = oLegacyRef(2, 30);
    EXPECT_EQ(std::vector<std::uint8_t>({std::uint8_t(uDogWord), std::uint8_t(uDogWord >> 8), std::uint8_t(uDogWord >> 16),
                                         std::uint8_t(uDogWord >> 24)}),
              vHeld);
    pHero->m_pHeld = nullptr;
    KMemBytes oBack(vHeld);
    oBack.m_oFile.SetReader(Loader());
    ASSERT_EQ(1, pHero->Load(&oBack.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(pDog, pHero->m_pHeld);
    // Prepare of the save hangs the dog's node under the hand.
    ASSERT_EQ(1, pHero->Prepare(KSaveCheckpoint));
    EXPECT_EQ(pHero->m_pHandNode, pDog->m_pNode->m_pParent);
    pHero->m_pHeld = nullptr;

    // The player record's two saves read back into a fresh record (the
    // sample's manager keeps no player of this class: the factory makes
    // it).
    IKBaseClass* pObject = oGetLegacyFactory()->Create(12, 100);
    CKTorvikPlayer* pPlayer = dynamic_cast<CKTorvikPlayer*>(pObject);
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_uMoney = 4321;
    pPlayer->m_uHeroStates = 0x2AA80u | 0x11u;
    pPlayer->m_av3RestartPos[1] = {1.0f, 2.0f, 3.0f};
    pPlayer->m_iLastCheckpoint = 7;
    CKTorvikPlayer oRead;
    for (int iKind : {KSaveProgress, KSaveCheckpoint})
    {
        KMemBytes oSave({});
        ASSERT_EQ(1, pPlayer->Save(&oSave.m_oFile, iKind));
        EXPECT_EQ(iKind == KSaveProgress ? 81u : 113u, oSave.Used().size());
        KMemBytes oLoad(oSave.Used());
        ASSERT_EQ(1, oRead.Load(&oLoad.m_oFile, iKind));
    }
    EXPECT_EQ(4321u, oRead.m_uMoney);
    EXPECT_EQ(7, oRead.m_iLastCheckpoint);
    EXPECT_EQ(0x2AA91u, oRead.m_uHeroStates);
    EXPECT_EQ(2.0f, oRead.m_av3RestartPos[1].y);
    oGetLegacyFactory()->Destroy(pObject);
}
