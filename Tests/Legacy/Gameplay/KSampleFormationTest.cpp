#include "KMecaTestHelpers.h"

#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkSquareTurtle.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "KTrioTestHero.h"
#include "Tools/LegacyRecords/oLegacySampleFormation.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<std::int32_t> s_vFormationBeaten;

bool FormationVolumeOn(const IKBoundingVolume* a_pVolume)
{
    return a_pVolume && (a_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0;
}
} // namespace

// The sample level's square formation: loaded with LVL001 in a squad of its
// own, with its life, its eleven sounds, its soldiers and volumes hung under
// its node; taken from its pool by its squad, which lends it its component
// and the timed-pattern order, it runs the component's two pattern steps
// with their warning, notes the heroes' leader coming near and breaks under
// two blows on its shield.
class KSampleFormationTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        s_vFormationBeaten.clear();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = [](std::int32_t a_i) { s_vFormationBeaten.push_back(a_i); };
    }
    void TearDown() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }
};

TEST_F(KSampleFormationTest, TheSampleFormationOpensItsPatternStepsAfterTheWarningAndBreaksUnderTwoBlows)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    auto* pTurtle = Object<CKHkSquareTurtle>(2, 110);
    auto* pLife = Object<CKHkSquareTurtleLife>(3, 102);
    auto* pCpnt = Object<CKSquareTurtleCpnt>(6, 29);
    auto* pTrio = Object<CKGrpTrio>(4, 12);
    ASSERT_TRUE(pTurtle && pLife && pCpnt && pTrio) << !!pTurtle << !!pLife << !!pCpnt << !!pTrio;
    // Waiting in its pool, without a component, until its squad takes it.
    auto* pPool = dynamic_cast<CKGrpPoolSquad*>(pTurtle->m_pGroup);
    ASSERT_NE(nullptr, pPool);
    EXPECT_EQ(pTurtle, pPool->GetFirstHook());
    auto* pGroup = dynamic_cast<CKGrpEnemy*>(pPool->m_pParent);
    ASSERT_NE(nullptr, pGroup);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pGroup->m_pFirstChild);
    ASSERT_NE(nullptr, pSquad);
    ASSERT_EQ(1u, pSquad->m_vPools.size());
    EXPECT_EQ(pPool, pSquad->m_vPools[0].m_pPool);
    EXPECT_EQ(pCpnt, pSquad->m_vPools[0].m_pCpnt);
    ASSERT_EQ(1u, pSquad->m_vChoreographies.size());
    EXPECT_EQ(nullptr, pSquad->m_pFirstHook);
    EXPECT_EQ(pTurtle, pLife->m_pHook);
    EXPECT_EQ(nullptr, pTurtle->m_pCpnt);
    // The group's life and the formation's run in a bundle of their own.
    ASSERT_NE(nullptr, pGroup->m_pBundle);
    EXPECT_EQ(pLife, pGroup->m_pBundle->m_pFirstLife);

    // The component as written.
    EXPECT_EQ(oLegacySampleFormationHitPoints, pCpnt->m_u8MaxHitPoints);
    ASSERT_EQ(oLegacySampleFormationPatterns.size(), pCpnt->m_u32PatternCount);
    for (std::uint32_t i = 0; i < pCpnt->m_u32PatternCount; ++i)
    {
        EXPECT_EQ(oLegacySampleFormationPatterns[i].m_fSeconds, pCpnt->GetPattern(i).GetDuration()) << i;
        EXPECT_EQ(oLegacySampleFormationPatterns[i].m_uMask, pCpnt->GetPattern(i).m_u16Mask) << i;
    }
    EXPECT_EQ(oLegacySampleFormationWarning, pCpnt->GetWarningTime());
    EXPECT_EQ(oLegacySampleFormationApproach, pCpnt->GetApproachRange());
    EXPECT_EQ(5, pCpnt->m_u16TurtleF);

    // Prepared: the looks, the soldiers and the eight volumes hang under the
    // node, the damaged look hidden; the soldier boxes sit on the soldiers.
    auto* pNode = dynamic_cast<CNode*>(pTurtle->m_pNode);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(Object<CSGBranch>(11, 2), pNode->m_pParent);
    ASSERT_TRUE(pTurtle->m_pIntactNode && pTurtle->m_pBrokenNode);
    EXPECT_EQ(pNode, pTurtle->m_pIntactNode->m_pParent);
    EXPECT_EQ(pNode, pTurtle->m_pBrokenNode->m_pParent);
    EXPECT_NE(0, pTurtle->m_pBrokenNode->m_uFlags & CSGLeaf::FlagHidden);
    ASSERT_NE(nullptr, pTurtle->m_pSounds);
    EXPECT_EQ(11u, pTurtle->m_pSounds->GetCount());
    for (int i = 0; i < CKHkSquareTurtle::SoldierCount; ++i)
    {
        CAnimatedNode* pClone = pTurtle->m_apSoldierClones[i];
        ASSERT_NE(nullptr, pClone) << i;
        EXPECT_EQ(pNode, pClone->m_pParent) << i;
    }
    for (int i = 0; i < CKHkSquareTurtle::VolumeCount; ++i)
    {
        ASSERT_NE(nullptr, pTurtle->m_apVolumes[i]) << i;
        EXPECT_EQ(pNode, pTurtle->m_apVolumes[i]->m_pParent) << i;
        EXPECT_EQ(pTurtle, pTurtle->m_apVolumes[i]->m_pOwner) << i;
    }
    EXPECT_EQ(5.5f, pTurtle->GetSphere()->m_fRadius);
    EXPECT_EQ(3, pTurtle->GetShield(0)->m_uKindCode);
    EXPECT_EQ(1, pTurtle->GetWall(0)->m_uKindCode);
    for (int i = 0; i < CKHkSquareTurtle::SoldierVolumeCount; ++i)
    {
        EXPECT_EQ(2, pTurtle->GetSoldierVolume(i)->m_uKindCode) << i;
        EXPECT_FLOAT_EQ(oLegacySampleFormationSoldiers[std::size_t(i)][0],
                        pTurtle->m_av3SoldierVolumePositions[i].x) << i;
        EXPECT_FLOAT_EQ(oLegacySampleFormationSoldiers[std::size_t(i)][2],
                        pTurtle->m_av3SoldierVolumePositions[i].z) << i;
    }

    // The test steps the squad and the formation on its own clock: the
    // frame's run of their bundle is frozen. The squad's first step brings
    // the formation into play on its component, the next gives it the
    // choreography's timed-pattern order.
    pGroup->m_pBundle->m_pGroupLife->m_u32Flags |= IKLife::FlagFrozen;
    pLife->m_u32Flags |= IKLife::FlagFrozen;
    KMecaTestTime oTime;
    pSquad->Update(&oTime.Step(0.05f));
    EXPECT_EQ(pTurtle, pSquad->m_pFirstHook);
    EXPECT_EQ(pSquad, pTurtle->m_pGroup);
    EXPECT_EQ(pCpnt, pTurtle->m_pCpnt);
    pSquad->Update(&oTime.Step(0.05f));
    EXPECT_EQ(5u, pTurtle->m_uSquadWord & 7u);
    pLife->Start();
    EXPECT_EQ(oLegacySampleFormationHitPoints, pTurtle->m_u8HitPoints);
    float fTime = 0.0f;
    const auto fnRunTo = [&](float a_fUntil) {
        while (fTime < a_fUntil)
        {
            // The frame refreshes the scene's world matrices (the formation's
            // node among them), which the approach check reads.
            ASSERT_TRUE(LegacyFrameStep());
            pLife->Update(&oTime.Step(0.05f));
            fTime += 0.05f;
        }
    };
    // The first step taken is the table's second (the centre alone, after
    // its warning), then the first (the four sides, after theirs); a
    // soldier's box is on only while it is open, and it plays its list's
    // pair for its state (the open one the 4 s animation).
    const struct
    {
        float m_fAt;
        std::uint16_t m_uOpen;
        std::uint16_t m_uWarned;
    } aSteps[] = {
        {0.5f, 0x00, 0x01},
        {1.5f, 0x01, 0x00},
        {2.6f, 0x01, 0x1E},
        {4.0f, 0x1E, 0x00},
    };
    for (const auto& r : aSteps)
    {
        fnRunTo(r.m_fAt);
        EXPECT_EQ(r.m_uOpen, pTurtle->m_u16RaisedMask) << r.m_fAt;
        EXPECT_EQ(r.m_uWarned, pTurtle->m_u16LoweredMask) << r.m_fAt;
        for (int i = 0; i < CKHkSquareTurtle::SoldierCount; ++i)
        {
            const bool bOpen = (r.m_uOpen & (1u << i)) != 0 && (r.m_uWarned & (1u << i)) == 0;
            EXPECT_EQ(bOpen, FormationVolumeOn(pTurtle->GetSoldierVolume(i))) << r.m_fAt << " " << i;
            const GfxAnimation* pCurrent = pTurtle->m_apSoldierClones[i]->m_pCurrent;
            ASSERT_NE(nullptr, pCurrent) << r.m_fAt << " " << i;
            EXPECT_EQ(bOpen ? 4.0f : 2.0f, pCurrent->m_fDuration) << r.m_fAt << " " << i;
        }
    }

    // The heroes' leader within the approach range, then away again.
    IKHkTrio* pHero = dynamic_cast<IKHkTrio*>(pTrio->GetLeader());
    ASSERT_NE(nullptr, pHero);
    const KV3d vAt = {oLegacySampleFormationAt[0], oLegacySampleFormationAt[1], oLegacySampleFormationAt[2]};
    const auto fnPlaceHero = [&](float a_fDistance) {
        const KV3d v = {vAt.x, 0.0f, vAt.z - a_fDistance};
        pHero->m_vPosition = v;
        KTrioPlaceLeader(*pTrio, v);
    };
    EXPECT_EQ(0, pTurtle->m_u8ProgressFlags & IKHkRomanTurtle::ProgressHeroNear);
    fnPlaceHero(oLegacySampleFormationApproach - 1.0f);
    fnRunTo(fTime + 0.05f);
    EXPECT_NE(0, pTurtle->m_u8ProgressFlags & IKHkRomanTurtle::ProgressHeroNear);
    fnPlaceHero(oLegacySampleFormationApproach + 1.0f);
    fnRunTo(fTime + 0.05f);
    EXPECT_EQ(0, pTurtle->m_u8ProgressFlags & IKHkRomanTurtle::ProgressHeroNear);

    // Two blows of the leader's fist on the shield, apart by more than the
    // hitter's memory: the first shows the damaged look, the second breaks
    // the formation: reported once, its soldiers hidden, its volumes off,
    // the hook finished.
    CKBoundingSphere oFist;
    oFist.m_pOwner = pHero;
    const auto fnStrike = [&] {
        CSCollisionPair oPair;
        oPair.m_pFirst = &oFist;
        oPair.m_pSecond = pTurtle->GetShield(0);
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        pTurtle->OnMessage(CKSrvCollision::MessagePairContacts, &oLink);
    };
    fnStrike();
    fnRunTo(fTime + 0.2f);
    EXPECT_EQ(oLegacySampleFormationHitPoints - 1, pTurtle->m_u8HitPoints);
    EXPECT_NE(0, pTurtle->m_pIntactNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(0, pTurtle->m_pBrokenNode->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(s_vFormationBeaten.empty());
    fnStrike();
    fnRunTo(fTime + 0.2f);
    EXPECT_EQ(0, pTurtle->m_u8HitPoints);
    EXPECT_EQ(1u, s_vFormationBeaten.size());
    EXPECT_NE(0u, pTurtle->m_uEnemyFlags & IKHkRomanTurtle::FlagBroken);
    EXPECT_NE(0u, pTurtle->m_u32Flags & 1u);
    EXPECT_NE(0, pTurtle->m_pBrokenNode->m_uFlags & CSGLeaf::FlagHidden);
    for (int i = 0; i < CKHkSquareTurtle::SoldierCount; ++i)
        EXPECT_NE(0, pTurtle->m_apSoldierClones[i]->m_uFlags & CSGLeaf::FlagHidden) << i;
    for (int i = 0; i < CKHkSquareTurtle::VolumeCount; ++i)
        EXPECT_FALSE(FormationVolumeOn(pTurtle->m_apVolumes[i])) << i;
    pLife->Stop();
    pTurtle->Deactivate();
    pTurtle->m_pCpnt = nullptr;
}
