#include "KFrameworkTestHelpers.h"

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikLife.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/Sound/KSoundTestHelpers.h"
#include "Tools/LegacyRecords/oLegacySampleActionSounds.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

// The sample level's three heroes: loaded with LVL001, started at their
// start points, their animation states run, standing on their ground in
// sector 1; what a checkpoint save keeps of them and of LVL001's player
// record reads back.
class KSampleHeroesTest : public KLegacySampleTest
{
};

TEST_F(KSampleHeroesTest, TheHeroesLoadWithTheLevelAndStartWhereTheirStartPointsAre)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    IKHkTrio* apHeroes[3] = {Object<CKHkTorvik>(2, 28), Object<CKHkGrumbo>(2, 29), Object<CKHkWuffel>(2, 30)};
    const int aiStates[3] = {CKHkTorvik::AnimStateCount, CKHkGrumbo::AnimStateCount,
                             CKHkWuffel::AnimStateCount};
    for (int i = 0; i < 3; ++i)
    {
        IKHkTrio* pHero = apHeroes[i];
        ASSERT_NE(nullptr, pHero) << i;
        ASSERT_NE(nullptr, pHero->m_pNode) << i;
        EXPECT_EQ(pHero->m_pNode, pHero->m_pHandNode) << i;
        // Its node is an animated clone bound to its member of the clone
        // set, whose model is named by the hero's model path.
        const auto* pNode = dynamic_cast<const CAnimatedClone*>(pHero->m_pNode);
        ASSERT_NE(nullptr, pNode) << i;
        EXPECT_STREQ(oLegacySampleHeroNodeNames[i], pNode->GetName());
        EXPECT_EQ(oLegacySampleHeroModelPaths[i], pNode->m_oModel.m_sName) << i;
        EXPECT_NE(nullptr, pNode->m_oModel.m_pInstance) << i;
        EXPECT_NE(nullptr, pNode->GetHierarchy()) << i;
        // Its member's skeleton is its rig's: a bone for the body and each
        // limb.
        EXPECT_EQ(int(oLegacySampleHeroRig(i).m_vBones.size()), pNode->GetBoneCount()) << i;
        ASSERT_EQ(oLegacySampleHeroClipCount, pNode->GetAnimationNameCount()) << i;
        EXPECT_STREQ(oLegacySampleHeroClipNames[1], pNode->GetAnimationName(1)) << i;
        // Every entry of its dictionary names one of the heroes' clips.
        ASSERT_NE(nullptr, pHero->m_pAnimDict) << i;
        EXPECT_EQ(oLegacySampleHeroAnimations, pHero->m_pAnimDict->GetCount()) << i;
        for (int iEntry = 0; iEntry < oLegacySampleHeroAnimations; ++iEntry)
        {
            const GfxAnimation* pClip = pHero->m_pAnimDict->GetPair(iEntry).m_pFirst;
            ASSERT_NE(nullptr, pClip) << i << " " << iEntry;
            EXPECT_EQ(oLegacySampleHeroClipDurations[oLegacySampleHeroClip(iEntry)], pClip->m_fDuration)
                << i << " " << iEntry;
            EXPECT_EQ(nullptr, pHero->m_pAnimDict->GetPair(iEntry).m_pAlternative) << i << " " << iEntry;
        }
        ASSERT_NE(nullptr, pHero->m_pShadow) << i;
        EXPECT_EQ(pHero->m_pShadow, pHero->GetComponent(CKShadowCpnt::ClassWord)) << i;
        EXPECT_EQ(oLegacySampleHeroCollisionHeight, pHero->m_fCollisionHeight) << i;
        EXPECT_EQ(oLegacySampleHeroFloatDepth, pHero->m_fFloatDepth) << i;
        pHero->InitAtLevelStart();
        EXPECT_EQ(oLegacySampleHeroStart[0] + float(i), pHero->m_vPosition.x) << i;
        EXPECT_EQ(i == 0 ? 0 : 3, pHero->m_u8Control) << i;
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

TEST_F(KSampleHeroesTest, TheHeroesLivesStandThemAtTheirPlacesOnTheirGroundIdling)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    IKHkTrio* apHeroes[3] = {Object<CKHkTorvik>(2, 28), Object<CKHkGrumbo>(2, 29), Object<CKHkWuffel>(2, 30)};
    // The life service started its bundles before the level was read: the
    // lives start here as a level start does. They come in a bundle of
    // their own, one list in hero order.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, apHeroes[i]) << i;
        ASSERT_NE(nullptr, dynamic_cast<IKHkTrioLife*>(apHeroes[i]->m_pLife)) << i;
        EXPECT_EQ(apHeroes[i], apHeroes[i]->m_pLife->m_pHook) << i;
        EXPECT_EQ(i < 2 ? apHeroes[i + 1]->m_pLife : nullptr, apHeroes[i]->m_pLife->m_pNextLife) << i;
        apHeroes[i]->m_pLife->Start();
    }
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    for (int i = 0; i < 3; ++i)
    {
        IKHkTrio* pHero = apHeroes[i];
        EXPECT_EQ(pHero->GetControlMode(),
                  dynamic_cast<IKHkTrioLife*>(pHero->m_pLife)->m_oLifeStates.m_uCurrent);
        // The leader stays at its start point; the followers have walked up
        // beside it and stand there, following.
        if (i == 0)
            EXPECT_NEAR(oLegacySampleHeroStart[0], pHero->m_vPosition.x, 1e-3f);
        else
        {
            EXPECT_LT(std::hypot(pHero->m_vPosition.x - apHeroes[0]->m_vPosition.x,
                                 pHero->m_vPosition.z - apHeroes[0]->m_vPosition.z),
                      2.5f)
                << i;
            EXPECT_EQ(0, pHero->m_oTrackerStates.m_uCurrent) << i;
        }
        EXPECT_EQ(0.0f, pHero->m_fSpeed) << i;
        EXPECT_NEAR(0.0f, pHero->m_vPosition.y, 1e-3f) << i;
        EXPECT_EQ(0, pHero->GetAirState()) << i;
        EXPECT_EQ(1, pHero->m_oGround.m_uSector) << i;
        EXPECT_EQ(i == 0 ? 0 : 1, pHero->GetControlMode()) << i;
    }
    // The first hero idles.
    EXPECT_EQ(22, apHeroes[0]->m_oAnimStates.m_uCurrent);
    StopLegacyGame();
}

TEST_F(KSampleHeroesTest, TheLeaderSlidesDownTheSampleSlidePassingItsMarks)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKHkTorvik* pHero = Object<CKHkTorvik>(2, 28);
    CKTorvikSlideFP* pSlide = Object<CKTorvikSlideFP>(12, 58);
    ASSERT_TRUE(pHero && pSlide && pHero->m_pLife);
    ASSERT_NE(nullptr, pSlide->m_pPath);
    pHero->m_pLife->Start();
    EXPECT_EQ(2u, pSlide->m_u32MarkCount);
    pHero->m_u8Control = 7u << 1;
    pHero->m_vPosition = {oLegacySampleSlideTop[0], oLegacySampleSlideTop[1], oLegacySampleSlideTop[2]};
    pHero->m_vFacing = {-1.0f, 0.0f, 0.0f};
    pHero->m_fHeading = IKHkTrio::GetHeading(pHero->m_vFacing);
    pHero->ApplyToNode();
    pHero->m_pNode->UpdateWorldMatrix();
    pHero->EnterSlide(pSlide);
    EXPECT_NEAR(oLegacySampleSlideTop[0], pHero->m_vBodyPos.x, 1e-4f);
    KSetCallRecording(true);
    KTakeRecordedCalls();
    float fLowest = pHero->m_vBodyPos.y;
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        fLowest = std::min(fLowest, pHero->m_vBodyPos.y);
    }
    // The marks' raises among the level's own.
    const std::vector<std::string> vRaises = Calls({"Service5.Raise(8)", "Service5.Raise(17)"});
    KSetCallRecording(false);
    // Down the slope to the floor, past both marks, each once.
    EXPECT_LT(pHero->m_vBodyPos.x, 31.0f);
    EXPECT_NEAR(0.0f, fLowest, 0.05f);
    EXPECT_EQ((std::vector<std::string>{"Service5.Raise(8)", "Service5.Raise(17)"}), vRaises);
    // Off the path's end the marks are evaluated up to 0 again: a new pass
    // fires them again.
    EXPECT_EQ(-1.0f, pHero->m_fPathParam);
    EXPECT_EQ(0.0f, pSlide->m_fLastParam);
    StopLegacyGame();
}

TEST_F(KSampleHeroesTest, ACheckpointSaveKeepsTheHeldObjectUnderTheHand)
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
    EXPECT_EQ(std::vector<std::uint8_t>({std::uint8_t(uDogWord), std::uint8_t(uDogWord >> 8),
                                         std::uint8_t(uDogWord >> 16), std::uint8_t(uDogWord >> 24)}),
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
}

TEST_F(KSampleHeroesTest, TheHeroesStandOnAGroundOfTheirOwnWithAStepASlopeAndAWall)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKCollisionQueries oQueries;
    oQueries.UpdateKlusters();
    struct KCase
    {
        float m_fX, m_fZ;
        float m_fGround;
    };
    // Each hero's start, the step, the slope (rising 1 in 4 from x = 30),
    // the floor beside the wall; the sector's own ground still answers.
    const std::vector<KCase> vCases = {
        {oLegacySampleHeroStart[0], oLegacySampleHeroStart[2], 0.0f},
        {oLegacySampleHeroStart[0] + 1.0f, oLegacySampleHeroStart[2], 0.0f},
        {oLegacySampleHeroStart[0] + 2.0f, oLegacySampleHeroStart[2], 0.0f},
        {40.0f, -10.0f, 0.3f},
        {49.0f, -19.0f, 0.3f},
        {34.0f, 10.0f, 1.0f},
        {48.0f, 19.0f, 4.5f},
        {12.0f, -18.0f, 0.0f},
        {0.5f, 1.0f, 0.0f},
    };
    for (const KCase& c : vCases)
    {
        CSGroundContact oGround;
        ASSERT_TRUE(oQueries.ProbeGround({0.5f, 1.0f, 0}, oGround, {c.m_fX, c.m_fGround + 0.5f, c.m_fZ}))
            << c.m_fX;
        EXPECT_EQ(1, oGround.m_uSector) << c.m_fX;
        EXPECT_EQ(CSGroundContact::OnSurface, oGround.m_iState) << c.m_fX;
        EXPECT_NEAR(0.5f, oGround.m_fDistance, 1e-4f) << c.m_fX << " " << c.m_fZ;
        EXPECT_GT(oGround.m_vNormal.y, c.m_fX > 30.0f && c.m_fZ > 0.0f ? 0.96f : 0.999f) << c.m_fX;
    }
    // Past the square there is no ground.
    CSGroundContact oOutside;
    EXPECT_FALSE(oQueries.ProbeGround({0.5f, 1.0f, 0}, oOutside, {20.0f, 0.5f, 25.0f}));
    // Walking +x from the floor at z = -10 meets the wall at x = 28; at z =
    // 0 nothing stands in the way.
    CSSegmentHit oHit;
    ASSERT_TRUE(oQueries.IntersectSegment({{20.0f, 1.0f, -10.0f}, {10.0f, 0.0f, 0.0f}}, oHit,
                                          CKCollisionQueries::KindWalls));
    EXPECT_NEAR(0.8f, oHit.m_fFraction, 1e-5f);
    EXPECT_EQ(1, oHit.m_uSector);
    CSSegmentHit oFree;
    EXPECT_FALSE(oQueries.IntersectSegment({{20.0f, 1.0f, 0.0f}, {8.0f, 0.0f, 0.0f}}, oFree,
                                           CKCollisionQueries::KindWalls));
    StopLegacyGame();
}

TEST_F(KSampleHeroesTest, LevelOnesPlayerRecordSurvivesACheckpointImageAndItsTwoSaves)
{
    // This game's manager (the program's sample) keeps CKTorvikPlayer
    // records; LVL001 lists them.
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        WriteFile(rFile.first, rFile.second);
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CKTorvikGameManager* pManager =
        dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    ASSERT_EQ(1, pManager->GetLevelNumber());
    ASSERT_NE(nullptr, Object<CKHkTorvik>(2, 28));
    CKTorvikPlayer* pPlayer = dynamic_cast<CKTorvikPlayer*>(pManager->GetPlayer(0));
    ASSERT_NE(nullptr, pPlayer);
    pPlayer->m_uMoney = 4321;
    pPlayer->m_iLastCheckpoint = 7;
    pPlayer->m_uHeroStates = 0x2AA80u | 0x11u;
    pPlayer->m_av3RestartPos[1] = {1.0f, 2.0f, 3.0f};
    pPlayer->m_afRestartHeading[2] = 1.5f;
    pPlayer->m_au8Flags[31] = 0x5A;

    // The checkpoint image the saving manager writes holds the level state.
    CFileInMem oImage;
    oImage.Init(64, 64);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oImage, 1, 0));
    ASSERT_EQ(1, KGetGameLoop()->GetSavingManager()->SaveGame(&oFile, KSaveCheckpoint, 0));
    pPlayer->m_uHeroStates = CKTorvikPlayer().m_uHeroStates;
    pPlayer->m_av3RestartPos[1] = {};
    pPlayer->m_afRestartHeading[2] = -1.0f;
    pPlayer->m_au8Flags[31] = 0;
    oFile.Seek(0, 0);
    ASSERT_TRUE(Loader()->LoadObjectList(&oFile, KSaveCheckpoint));
    EXPECT_EQ(0x2AA91u, pPlayer->m_uHeroStates);
    EXPECT_EQ(2.0f, pPlayer->m_av3RestartPos[1].y);
    EXPECT_EQ(1.5f, pPlayer->m_afRestartHeading[2]);
    EXPECT_EQ(0x5A, pPlayer->m_au8Flags[31]);

    // The record's own two saves read back into a fresh one.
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
    EXPECT_EQ(3.0f, oRead.m_av3RestartPos[1].z);
}

// The heroes' marked corner, in this game's LVL001: the leader that walks
// onto it lays a mark trail from the river's pool, and, the corner being
// harmful ground of kind 3 too, loses that kind's points, hops and is
// pushed back towards where it last stood safely, off the corner, where the
// trail is given back.
TEST_F(KSampleHeroesTest, OnTheMarkedCornerTheLeaderLeavesMarksAndIsHurtAndPushedOff)
{
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        WriteFile(rFile.first, rFile.second);
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKHkTorvik* pHero = Object<CKHkTorvik>(2, 28);
    ASSERT_TRUE(pHero && pHero->m_pLife);
    CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    pHero->m_pLife->Start();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_NE(nullptr, pHero->m_oGround.m_pMesh);
    EXPECT_EQ(0, pHero->m_oGround.m_pMesh->m_uGroundFlags & oLegacySampleHeroMarkedFlags) << "the start is plain";
    EXPECT_EQ(nullptr, pHero->m_pMarkTrail);
    const int iHealth = pPlayer->m_u8Health;

    const float fX = 0.5f * (oLegacySampleHeroMarkedBox.m_aMin[0] + oLegacySampleHeroMarkedBox.m_aMax[0]);
    const float fZ = 0.5f * (oLegacySampleHeroMarkedBox.m_aMin[2] + oLegacySampleHeroMarkedBox.m_aMax[2]);
    pHero->m_vPosition = {fX, 0.0f, fZ};
    pHero->ApplyToNode();
    pHero->m_pNode->UpdateWorldMatrix();
    ASSERT_TRUE(LegacyFrameStep());
    ASSERT_NE(nullptr, pHero->m_oGround.m_pMesh);
    EXPECT_EQ(oLegacySampleHeroMarkedFlags, pHero->m_oGround.m_pMesh->m_uGroundFlags);
    EXPECT_EQ(1, pHero->m_oGround.m_uSector);
    EXPECT_NE(nullptr, pHero->m_pMarkTrail) << "the mark trail";
    EXPECT_EQ(iHealth - oLegacySampleHeroHazardDamage[1], int(pPlayer->m_u8Health)) << "harm of kind 3";
    EXPECT_NE(0, pHero->GetAirState()) << "the hop";
    EXPECT_FLOAT_EQ(oLegacySampleHeroHazardPush, pHero->m_fPushSpeed);
    // Pushed towards its start, it lands off the corner and gives the trail
    // back.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(0, pHero->GetAirState());
    EXPECT_GT(std::max(pHero->m_vPosition.x - oLegacySampleHeroMarkedBox.m_aMax[0],
                       oLegacySampleHeroMarkedBox.m_aMin[2] - pHero->m_vPosition.z),
              0.0f)
        << pHero->m_vPosition.x << " " << pHero->m_vPosition.z;
    EXPECT_EQ(0, pHero->m_oGround.m_pMesh->m_uGroundFlags & oLegacySampleHeroMarkedFlags);
    EXPECT_EQ(nullptr, pHero->m_pMarkTrail);
    EXPECT_LT(int(pPlayer->m_u8Health), iHealth);
    StopLegacyGame();
}

// LVL001's heroes' group: level group 1 of the game manager, its three
// heroes in order with their lives, run by the heroes' bundle; a switch
// hands the lead to the second hero, whose mode base stays.
TEST_F(KSampleHeroesTest, TheHeroesGroupLeadsTheFirstHeroAndHandsTheLeadOnWhenSwitched)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    auto* pTrio = dynamic_cast<CKGrpTrio*>(pManager->GetLevelObject(1));
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* apHeroes[3] = {Object<CKHkTorvik>(2, 28), Object<CKHkGrumbo>(2, 29), Object<CKHkWuffel>(2, 30)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(apHeroes[i], pTrio->m_apHero[i]) << i;
        EXPECT_EQ(pTrio, apHeroes[i]->m_pGroup) << i;
        EXPECT_EQ(apHeroes[i]->m_pLife, pTrio->m_apHeroLife[i]) << i;
        apHeroes[i]->m_pLife->Start();
    }
    ASSERT_NE(nullptr, pTrio->m_pBundle);
    auto* pLife = dynamic_cast<CKGrpTrioLife*>(pTrio->m_pBundle->m_pGroupLife);
    ASSERT_NE(nullptr, pLife);
    EXPECT_EQ(pTrio, pLife->GetTrio());
    pLife->Start();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(apHeroes[0], pTrio->GetLeader());
    EXPECT_NEAR(oLegacySampleHeroStart[0], pTrio->GetLeaderPosition().x, 1e-3f);
    EXPECT_EQ(0, pTrio->OnMessage(0x4801, nullptr));
    EXPECT_EQ(apHeroes[1], pTrio->GetLeader());
    EXPECT_EQ(apHeroes[0], pTrio->GetTracker());
    EXPECT_EQ(0, apHeroes[1]->GetControlMode());
    EXPECT_TRUE(apHeroes[0]->IsFollower());
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(0, apHeroes[1]->GetControlMode());
    StopLegacyGame();
}

// LVL001's group effects: the ring grows in the group's frames from its
// hidden node and sphere and ends, the aura pairs and halo are hidden
// leaves, the marker lists hold the level's three markers each.
TEST_F(KSampleHeroesTest, TheHeroesGroupRunsItsShockRingAndHoldsItsEffectObjects)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    auto* pTrio = dynamic_cast<CKGrpTrio*>(pManager->GetLevelObject(1));
    ASSERT_NE(nullptr, pTrio);
    auto* pRing = dynamic_cast<CSGLeaf*>(pTrio->m_pRingNode);
    auto* pSphere = dynamic_cast<CKDynamicBoundingSphere*>(pTrio->m_pRingSphere);
    ASSERT_TRUE(pRing && pSphere);
    EXPECT_TRUE(pRing->m_uFlags & CSGLeaf::FlagHidden);
    for (IKBaseClass* p : pTrio->m_apAuraNodes)
        EXPECT_NE(nullptr, dynamic_cast<CSGLeaf*>(p));
    EXPECT_NE(nullptr, dynamic_cast<CSGLeaf*>(pTrio->m_pHaloNode));
    for (const CKGrpTrio::SMarkerList* pList : {&pTrio->m_vpGoMarkers, &pTrio->m_vpJumpMarkers, &pTrio->m_vpTeleportMarkers})
    {
        ASSERT_EQ(3, pList->GetCount());
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(nullptr, pList->At(i)) << i;
    }
    const auto* pSounds = dynamic_cast<const CKSoundDictionaryID*>(pTrio->m_pSoundList);
    ASSERT_NE(nullptr, pSounds);
    EXPECT_EQ(7u, pSounds->GetCount());

    pTrio->StartRing(pTrio->GetLeaderPosition(), pTrio->m_aoRingParams[0]);
    EXPECT_FALSE(pRing->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(pSphere->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    int iFrames = 0;
    while ((pSphere->m_uVolumeFlags & IKBoundingVolume::FlagPairs) && iFrames++ < 500)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_LT(iFrames, 500) << "the ring ends in the group's frames";
    EXPECT_GT(pSphere->m_fRadius, 2.8f);
    EXPECT_TRUE(pRing->m_uFlags & CSGLeaf::FlagHidden);
    StopLegacyGame();
}

// A go or jump order to a marker on a path cell the enemies may walk onto
// runs, and is reported for the level's makers; one on a blocked cell or off
// the grid runs without a word.
TEST_F(KSampleHeroesTest, AnOrderToAMarkerOnACellOpenToEnemiesIsReported)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    auto* pTrio = dynamic_cast<CKGrpTrio*>(pManager->GetLevelObject(1));
    ASSERT_NE(nullptr, pTrio);
    ASSERT_EQ(3, pTrio->m_vpGoMarkers.GetCount());
    // Slot 0 keeps the level's first marker (on an open cell of the west
    // zone); slot 1 on the west zone's wall of blocked cells; slot 2 off the
    // grid.
    CSMarker oOnTheWall, oOffTheGrid;
    oOnTheWall.m_afPosition[0] = -3.5f;
    oOffTheGrid.m_afPosition[0] = -100.0f;
    const std::vector<const CSMarker*> vKept = pTrio->m_vpGoMarkers.m_vSlots;
    pTrio->m_vpGoMarkers.m_vSlots[1] = &oOnTheWall;
    pTrio->m_vpGoMarkers.m_vSlots[2] = &oOffTheGrid;
    IKHkTrio* pTracker = pTrio->GetHero(pTrio->m_u8Tracker);
    ASSERT_NE(nullptr, pTracker);
    struct SCase
    {
        int m_iMessage;
        std::uint8_t m_uRequest;
        const char* m_pText;
    };
    const SCase aCases[] = {
        {0x4813, 1,
         "Trio.Text(L'évènement Va à balise 0 a été reçu par le groupe Trio. Il va être exécuter mais il faudrait "
         "que sa balise ne soit pas sur une case de PF autorisée pour les ennemis.)"},
        {0x4845, 2,
         "Trio.Text(L'évènement Saute à balise 0 a été reçu par le groupe Trio. Il va être exécuter mais il faudrait "
         "que sa balise ne soit pas sur une case de PF autorisée pour les ennemis.)"},
        {0x4814, 1, nullptr},
        {0x4815, 1, nullptr},
    };
    KSetCallRecording(true);
    for (const SCase& c : aCases)
    {
        pTracker->m_u8TrackerRequest = 0;
        KTakeRecordedCalls();
        EXPECT_EQ(0, pTrio->OnMessage(c.m_iMessage, nullptr)) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uRequest, pTracker->m_u8TrackerRequest) << std::hex << c.m_iMessage;
        std::vector<std::string> vTexts;
        for (const std::string& s : KTakeRecordedCalls())
            if (s.rfind("Trio.Text(", 0) == 0)
                vTexts.push_back(s);
        EXPECT_EQ(c.m_pText ? std::vector<std::string>{c.m_pText} : std::vector<std::string>{}, vTexts)
            << std::hex << c.m_iMessage;
    }
    KSetCallRecording(false);
    pTrio->m_vpGoMarkers.m_vSlots = vKept;
    StopLegacyGame();
}

namespace
{
// The engine's input as a test scripts it: the first dictionary is context
// 0, its values by position; a value other than 0 counts as held.
class KScriptedSampleInput : public IKInputBridge
{
public:
    int GetContext(int a_iDictionaryIndex) override { return a_iDictionaryIndex == 0 ? 0 : -1; }
    bool IsUnavailable(int, int) override { return false; }
    int GetValue(int a_iContext, int a_iPosition) override
    {
        return a_iContext == 0 && a_iPosition >= 0 && a_iPosition < 32 ? m_aiValues[a_iPosition] : 0;
    }
    int IsPressed(int a_iContext, int a_iPosition) override { return GetValue(a_iContext, a_iPosition) != 0 ? 255 : 0; }
    float GetTimeSincePress(int, int) override { return 0.0f; }
    void QueueVibration(int, float, float) override {}
    void DropVibration() override {}
    bool GetPadStick(KPadStick&) override { return false; }

    int m_aiValues[32] = {};
};

// Installs a bridge for one test; the layer never keeps it past the test.
struct KInstalledInput
{
    explicit KInstalledInput(IKInputBridge* a_pBridge) { KGetLegacyGameLayer().m_pInputBridge = a_pBridge; }
    ~KInstalledInput() { KGetLegacyGameLayer().m_pInputBridge = nullptr; }
};
} // namespace

// LVL001 started with the heroes' input scripted: the bridge is installed
// before the engine starts (the legacy input binds each action to its bridge
// context when it reads its configuration), the heroes' lives and their
// group's life started, and the heroes' actions enabled as the in-game state
// does.
class KScriptedHeroesTest : public KSampleHeroesTest
{
protected:
    void StartScripted()
    {
        m_oInstalled.emplace(&m_oInput);
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        ASSERT_TRUE(RunUntilSectorLoaded(1));
        auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, pManager);
        m_pTrio = dynamic_cast<CKGrpTrio*>(pManager->GetLevelObject(1));
        ASSERT_NE(nullptr, m_pTrio);
        m_apHeroes = {Object<CKHkTorvik>(2, 28), Object<CKHkGrumbo>(2, 29), Object<CKHkWuffel>(2, 30)};
        for (IKHkTrio* pHero : m_apHeroes)
        {
            ASSERT_NE(nullptr, pHero);
            pHero->m_pLife->Start();
        }
        m_pTrio->m_pBundle->m_pGroupLife->Start();
        ASSERT_NE(nullptr, m_pTrio->m_pInputMap);
        ASSERT_EQ(1, m_pTrio->m_pInputMap->m_pOwner->SetMappingEnabled(0, 1));
        Frames(10);
    }
    void Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            ASSERT_TRUE(LegacyFrameStep());
    }
    static float FlatDistance(const KV3d& a, const KV3d& b)
    {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
    // The heroes other than a_pLeader follow it: in "Suivre Leader", on the
    // floor, beside it.
    void ExpectFollowing(const IKHkTrio* a_pLeader, const char* a_pWhen) const
    {
        for (const IKHkTrio* pHero : m_apHeroes)
        {
            if (pHero == a_pLeader)
                continue;
            EXPECT_TRUE(pHero->IsFollower()) << a_pWhen;
            EXPECT_EQ(0, pHero->m_oTrackerStates.m_uCurrent) << a_pWhen;
            EXPECT_EQ(0, pHero->GetAirState()) << a_pWhen;
            EXPECT_NEAR(0.0f, pHero->m_vPosition.y, 1e-3f) << a_pWhen;
            EXPECT_LT(FlatDistance(pHero->m_vPosition, a_pLeader->m_vPosition), 4.0f) << a_pWhen;
        }
    }

    KScriptedSampleInput m_oInput;
    std::optional<KInstalledInput> m_oInstalled;
    CKGrpTrio* m_pTrio = nullptr;
    std::array<IKHkTrio*, 3> m_apHeroes = {};
};

// On a scripted stick held forward, LVL001's leader runs forward across its
// ground (the sample's heroes accelerate), the other two follow it at its
// side, and all stop when it is let go; a punch press then plays the first
// punch.
TEST_F(KScriptedHeroesTest, OnAScriptedStickTheLeaderRunsTheOthersFollowAndAPunchPressPunches)
{
    ASSERT_NO_FATAL_FAILURE(StartScripted());
    IKHkTrio* pLeader = m_apHeroes[0];
    ASSERT_EQ(pLeader, m_pTrio->GetLeader());
    std::array<KV3d, 3> avStart = {};
    for (int i = 0; i < 3; ++i)
        avStart[std::size_t(i)] = m_apHeroes[std::size_t(i)]->m_vPosition;
    m_oInput.m_aiValues[0] = 255; // the stick forward
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    EXPECT_EQ(3u, pLeader->m_u32Input & 7u); // the run class
    EXPECT_FLOAT_EQ(pLeader->m_aafSpeedByClass[0][3], pLeader->m_fSpeed);
    EXPECT_GT(pLeader->m_vPosition.z - avStart[0].z, 1.0f);
    EXPECT_NEAR(avStart[0].x, pLeader->m_vPosition.x, 1e-3f);
    EXPECT_NEAR(0.0f, pLeader->m_vPosition.y, 1e-3f);
    EXPECT_EQ(0, pLeader->GetAirState());
    ExpectFollowing(pLeader, "running");
    for (int i = 1; i < 3; ++i)
    {
        const IKHkTrio* pHero = m_apHeroes[std::size_t(i)];
        EXPECT_GT(pHero->m_vPosition.z - avStart[std::size_t(i)].z, 1.0f) << i << ": it came along";
        EXPECT_GT(pHero->m_fSpeed, 0.0f) << i;
    }

    // The river's pool would lend it its trails; its plain ground (neither
    // marked nor water) takes none.
    ASSERT_NE(nullptr, Object<CKHkWaterFx>(2, 180));
    EXPECT_EQ(pLeader->m_pTrailSource, Object<CKHkWaterFx>(2, 180));
    EXPECT_EQ(nullptr, pLeader->m_pMarkTrail);
    EXPECT_EQ(nullptr, pLeader->m_pWakeTrail);

    m_oInput.m_aiValues[0] = 0;
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    EXPECT_EQ(0.0f, pLeader->m_fSpeed);
    ExpectFollowing(pLeader, "stopped");
    std::array<KV3d, 3> avStopped = {};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.0f, m_apHeroes[std::size_t(i)]->m_fSpeed) << i;
        avStopped[std::size_t(i)] = m_apHeroes[std::size_t(i)]->m_vPosition;
    }
    ASSERT_NO_FATAL_FAILURE(Frames(1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(avStopped[std::size_t(i)].z, m_apHeroes[std::size_t(i)]->m_vPosition.z) << i;

    EXPECT_EQ(0, pLeader->m_oFightStates.m_uCurrent);
    m_oInput.m_aiValues[5] = 255; // one press of the punch button
    ASSERT_NO_FATAL_FAILURE(Frames(1));
    m_oInput.m_aiValues[5] = 0;
    EXPECT_EQ(1, pLeader->m_oFightStates.m_uCurrent) << "the punch combo";
    EXPECT_NE(0, pLeader->GetFightPhase());
    EXPECT_EQ(12, pLeader->m_oAnimStates.m_uCurrent) << "the first hero's punch animation";
    ASSERT_NO_FATAL_FAILURE(Frames(30));
    EXPECT_EQ(0, pLeader->m_oFightStates.m_uCurrent) << "the punch ended";
    EXPECT_EQ(0, pLeader->GetFightPhase());
    StopLegacyGame();
}

// A switch hands the lead to the second hero (the message a situation sends
// the group; the player has no switch button): the stick then steers it,
// and the first hero follows with the dog.
TEST_F(KScriptedHeroesTest, AfterASwitchTheStickSteersTheNewLeaderAndTheFirstFollows)
{
    ASSERT_NO_FATAL_FAILURE(StartScripted());
    IKHkTrio* pFirst = m_apHeroes[0];
    IKHkTrio* pSecond = m_apHeroes[1];
    EXPECT_EQ(0, m_pTrio->OnMessage(0x4801, nullptr));
    ASSERT_EQ(pSecond, m_pTrio->GetLeader());
    EXPECT_EQ(pFirst, m_pTrio->GetTracker());
    const KV3d vStart = pSecond->m_vPosition;
    m_oInput.m_aiValues[0] = 255;
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    EXPECT_EQ(0, pSecond->GetControlMode());
    EXPECT_FALSE(pSecond->IsFollower());
    EXPECT_EQ(3u, pSecond->m_u32Input & 7u);
    EXPECT_GT(pSecond->m_vPosition.z - vStart.z, 1.0f);
    EXPECT_EQ(0u, pFirst->m_u32Input & 7u) << "the first hero reads no stick";
    ExpectFollowing(pSecond, "after the switch");
    m_oInput.m_aiValues[0] = 0;
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    ExpectFollowing(pSecond, "stopped after the switch");

    // The camera follows the new leader.
    auto* pCamera = dynamic_cast<CKSrvCamera*>(oGetLegacyYellowPages()->GetCameraService());
    ASSERT_NE(nullptr, pCamera);
    EXPECT_EQ(pSecond->m_pNode, pCamera->m_pFollowedNode);
    StopLegacyGame();
}

// A change of the heroes' animation state plays its entry's clip on the
// hero's node, from the hero's own set: the leader stands at the start,
// walks or runs on foot while the stick is held (its followers too), stands
// again once it is let go and plays the strike for the punch; each node
// always plays the clip its hero's entry names, and the clip in play runs on
// with the legacy frames.
TEST_F(KScriptedHeroesTest, EachAnimationStateChangePlaysItsClipOnTheHerosNode)
{
    ASSERT_NO_FATAL_FAILURE(StartScripted());
    CAnimationManager* pClips = KGetAnimationManager();
    ASSERT_NE(nullptr, pClips);
    // The heroes' clips, then the guarded post's soldiers' last.
    ASSERT_GE(pClips->GetCount(), 3 * oLegacySampleHeroClipCount + oLegacySampleSoldierClipCount);
    const int iFirstClip = pClips->GetCount() - 3 * oLegacySampleHeroClipCount - oLegacySampleSoldierClipCount;
    const auto Clip = [&](std::size_t a_uHero, oESampleHeroRigClip a_eClip) {
        return pClips->GetAnimation(iFirstClip + int(a_uHero) * oLegacySampleHeroClipCount + int(a_eClip));
    };
    std::array<CAnimatedClone*, 3> apNodes = {};
    for (std::size_t i = 0; i < 3; ++i)
    {
        apNodes[i] = dynamic_cast<CAnimatedClone*>(m_apHeroes[i]->m_pNode);
        ASSERT_NE(nullptr, apNodes[i]) << i;
        ASSERT_NE(nullptr, apNodes[i]->GetInterpolator()) << i;
    }
    const auto ExpectEntriesPlay = [&](const char* a_pWhen) {
        for (std::size_t i = 0; i < 3; ++i)
        {
            const int iEntry = int(m_apHeroes[i]->m_u32AnimIndex);
            EXPECT_EQ(Clip(i, oESampleHeroRigClip(oLegacySampleHeroClip(iEntry))), apNodes[i]->m_pCurrent)
                << a_pWhen << " " << i;
            EXPECT_EQ(apNodes[i]->m_pCurrent, apNodes[i]->GetInterpolator()->m_pCurrentAnim) << a_pWhen << " " << i;
        }
    };
    EXPECT_EQ(Clip(0, oESampleHeroRigClip::Idle), apNodes[0]->m_pCurrent) << "standing";
    ExpectEntriesPlay("at the start");
    const float fStanding = apNodes[0]->m_fAnimationTime;
    ASSERT_NO_FATAL_FAILURE(Frames(5));
    EXPECT_GT(apNodes[0]->m_fAnimationTime, fStanding) << "the standing clip runs";

    m_oInput.m_aiValues[0] = 255;
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(apNodes[i]->m_pCurrent == Clip(i, oESampleHeroRigClip::Walk) ||
                    apNodes[i]->m_pCurrent == Clip(i, oESampleHeroRigClip::Run))
            << i << ": on foot";
    EXPECT_EQ(Clip(0, oESampleHeroRigClip::Run), apNodes[0]->m_pCurrent) << "the leader runs at full stick";
    ExpectEntriesPlay("running");
    m_oInput.m_aiValues[0] = 0;
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    EXPECT_EQ(Clip(0, oESampleHeroRigClip::Idle), apNodes[0]->m_pCurrent) << "standing again";
    ExpectEntriesPlay("stopped");

    m_oInput.m_aiValues[5] = 255;
    ASSERT_NO_FATAL_FAILURE(Frames(1));
    m_oInput.m_aiValues[5] = 0;
    ASSERT_EQ(12, m_apHeroes[0]->m_oAnimStates.m_uCurrent);
    EXPECT_EQ(Clip(0, oESampleHeroRigClip::Strike), apNodes[0]->m_pCurrent) << "punching";
    StopLegacyGame();
}

// The sounds of play reach the sound module as the program's bridge binds
// them: every entry of the level is bound by its file name (the strike's and
// the pickup's among them), the leader's punch starts the strike, once, and
// a coin drawn to the leader starts the pickup when it is taken; neither
// plays the other's sound.
TEST_F(KScriptedHeroesTest, APunchPlaysTheStrikeAndATakenCoinThePickup)
{
    KSoundRecordingRouting::Install();
    ASSERT_NO_FATAL_FAILURE(StartScripted());
    const KSoundStrings vBound = KSoundRecordingRouting::Take("Bind ");
    for (const char* pName : {oLegacySampleStrikeSoundName, oLegacySamplePickupSoundName})
        EXPECT_NE(std::find(vBound.begin(), vBound.end(), std::string("Bind ") + pName), vBound.end()) << pName;
    const std::string sStrike = "Start " + KSoundRecordingRouting::Hex(oLegacySampleStrikeSound) + " ";
    const std::string sPickup = "Start " + KSoundRecordingRouting::Hex(oLegacySamplePickupSound) + " ";
    ASSERT_NO_FATAL_FAILURE(Frames(5));
    EXPECT_TRUE(KSoundRecordingRouting::Take(sStrike.c_str()).empty()) << "no strike before the punch";

    m_oInput.m_aiValues[5] = 255; // one press of the punch button
    ASSERT_NO_FATAL_FAILURE(Frames(1));
    m_oInput.m_aiValues[5] = 0;
    ASSERT_NO_FATAL_FAILURE(Frames(30));
    const KSoundStrings vStarts = KSoundRecordingRouting::Take("Start ");
    EXPECT_EQ(1, std::count_if(vStarts.begin(), vStarts.end(),
                               [&](const std::string& r) { return r.rfind(sStrike, 0) == 0; }))
        << "the punch's one blow";
    EXPECT_EQ(0, std::count_if(vStarts.begin(), vStarts.end(),
                               [&](const std::string& r) { return r.rfind(sPickup, 0) == 0; }));

    // A coin of the level's pool, drawn to the leader, flies to it and is
    // taken.
    CKGrpBonus* pGroup = KGetBonusGroup();
    ASSERT_NE(nullptr, pGroup);
    CKGrpBonusPool* pPool = pGroup->FindPool(0);
    ASSERT_NE(nullptr, pPool);
    CKHkBasicBonus* pCoin = nullptr;
    for (int i = 0; i < 2000 && !pCoin; ++i)
    {
        for (IKHook* p = pPool->m_pFirstHook; p && !pCoin; p = p->m_pNextHook)
            if (auto* pShown = dynamic_cast<CKHkBasicBonus*>(p); pShown && pShown->IsShown())
                pCoin = pShown;
        if (!pCoin)
            ASSERT_NO_FATAL_FAILURE(Frames(1));
    }
    ASSERT_NE(nullptr, pCoin);
    ASSERT_NO_FATAL_FAILURE(Frames(5));
    KSoundRecordingRouting::Take();
    pCoin->Attract(m_apHeroes[0], IKHkBonus::NoBeacon);
    ASSERT_TRUE(pCoin->IsAttracted());
    KSoundStrings vPicked;
    for (int i = 0; i < 300 && pCoin->IsAttracted(); ++i)
    {
        ASSERT_NO_FATAL_FAILURE(Frames(1));
        for (const std::string& r : KSoundRecordingRouting::Take("Start "))
            vPicked.push_back(r);
    }
    EXPECT_FALSE(pCoin->IsAttracted()) << "the coin was taken";
    EXPECT_EQ(1, std::count_if(vPicked.begin(), vPicked.end(),
                               [&](const std::string& r) { return r.rfind(sPickup, 0) == 0; }))
        << "the coin's pickup";
    EXPECT_EQ(0, std::count_if(vPicked.begin(), vPicked.end(),
                               [&](const std::string& r) { return r.rfind(sStrike, 0) == 0; }));
    StopLegacyGame();
    KSoundRecordingRouting::Uninstall();
}

namespace
{
struct KHeroFxCall
{
    void* m_pCpnt;
    int m_iFx;
    bool m_bOn;
    bool operator==(const KHeroFxCall&) const = default;
};
std::vector<KHeroFxCall> s_vHeroFxCalls;
} // namespace

// The heroes' moves switch their engine components' effects: the leader's
// punch turns its first effect on as the blow starts and off once it is
// over, and nothing else is switched while it stands and strikes. (The
// engine components are stand-ins here: the calls carry them.)
TEST_F(KScriptedHeroesTest, APunchSwitchesTheLeadersFirstEffectOnAndOff)
{
    ASSERT_NO_FATAL_FAILURE(StartScripted());
    int aiCpnts[3] = {};
    for (int i = 0; i < 3; ++i)
        m_apHeroes[i]->SetEngineCpnt(&aiCpnts[i]);
    s_vHeroFxCalls.clear();
    KGetSceneGameLayer().m_pfnHeroFx = [](void* a_p, int a_iFx, bool a_bOn) {
        s_vHeroFxCalls.push_back({a_p, a_iFx, a_bOn});
    };
    ASSERT_NO_FATAL_FAILURE(Frames(5));
    EXPECT_TRUE(s_vHeroFxCalls.empty()) << "standing";

    m_oInput.m_aiValues[5] = 255; // one press of the punch button
    ASSERT_NO_FATAL_FAILURE(Frames(1));
    m_oInput.m_aiValues[5] = 0;
    ASSERT_NO_FATAL_FAILURE(Frames(60));
    EXPECT_EQ(s_vHeroFxCalls, (std::vector<KHeroFxCall>{{&aiCpnts[0], 0, true}, {&aiCpnts[0], 0, false}}))
        << "the punch's one blow";
    KGetSceneGameLayer().m_pfnHeroFx = nullptr;
    for (IKHkTrio* pHero : m_apHeroes)
        pHero->ClearEngineCpnt();
    StopLegacyGame();
}
