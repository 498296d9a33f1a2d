// The sample level's hearth, torch, water jet, wind, powder keg and helmet
// cage: they load with the level, their lives run in its frames; the torch
// is offered to the leader beside it, picked up and lit, put out by the
// running jet and by the strong gust; the hearth offers itself to the torch
// bearer and lights on its message; the wind runs calm, light and strong on
// its timers; the keg is offered to the torch bearer and blows when its
// fuse has burnt; the cage counts a hit of one and a strong one of three and
// breaks into coins; the gun stands half way along its track and is offered
// to the leader within reach.
#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHelmetCage.h"
#include "Legacy/Gameplay/Mechanisms/CKHkMachinegun.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPowderKeg.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/CKHkWaterJet.h"
#include "Legacy/Gameplay/Mechanisms/CKHkWind.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacySampleFire.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
// A heroes' group that keeps the messages it is sent with their parameters.
class KSampleFireTrio : public CKGrpTrio
{
public:
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        m_vMessages.emplace_back(a_iMessage, a_pParameter);
        return 1;
    }
    // Whether the message came with the parameter since the last look.
    bool Took(int a_iMessage, const void* a_pParameter)
    {
        bool bFound = false;
        for (const auto& r : m_vMessages)
            bFound = bFound || (r.first == a_iMessage && r.second == a_pParameter);
        m_vMessages.clear();
        return bFound;
    }
    std::vector<std::pair<int, void*>> m_vMessages;
};

// The test lends the manager a heroes' group (the sample has no heroes)
// whose leader stands far away, and starts the lives of no sector as the
// level's start would.
class KSampleFireTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        m_oLeader.m_pHeld = nullptr;
        m_oTrio.m_apHero[1] = nullptr;
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        m_pLeaderNode.reset();
        KLegacySampleTest::TearDown();
    }
    void StartSample()
    {
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        m_pHearth = Object<CKHkHearth>(2, 33);
        m_pTorch = Object<CKHkTorch>(2, 32);
        m_pJet = Object<CKHkWaterJet>(2, 76);
        m_pWind = Object<CKHkWind>(2, 73);
        m_pKeg = Object<CKHkPowderKeg>(2, 77);
        m_pCage = Object<CKHkHelmetCage>(2, 108);
        m_pGun = Object<CKHkMachinegun>(2, 31);
        m_pCpnt = CKGrpMecaCpntTorvik::FromLevel();
        ASSERT_TRUE(m_pHearth && m_pTorch && m_pJet && m_pWind && m_pKeg && m_pCage && m_pGun && m_pCpnt);
        m_oTrio.m_apHero[0] = &m_oLeader;
        // Made once the engine is up, which gives it its frame.
        m_pLeaderNode = std::make_unique<CSGLeaf>();
        m_oLeader.m_pNode = m_pLeaderNode.get();
        MoveLeader({20.0f, 0.0f, 20.0f});
        KLevelObjectAccess::SetLevelObject(m_pManager, 1, &m_oTrio);
        for (IKHkMeca* p : std::vector<IKHkMeca*>{m_pHearth, m_pTorch, m_pJet, m_pWind, m_pKeg, m_pCage})
        {
            ASSERT_NE(nullptr, p->m_pLife);
            p->m_pLife->Start();
        }
        ASSERT_NE(nullptr, dynamic_cast<CKHkMachinegunLife*>(m_pGun->m_pLife));
        m_pGun->m_pLife->Start();
        // Their nodes stand outside the scene graph: their world matrices
        // are brought up to date here, as the leader's are.
        for (CSGMovable* p : std::initializer_list<CSGMovable*>{m_pHearth->m_pNode, m_pTorch->m_pNode, m_pJet->m_pZone,
                                                                m_pWind->m_pNode, m_pKeg->m_pNode, m_pGun->m_pNode})
            GfxFrameGetWorldMatrix(GfxFrameMarkDirty(p->GetFrame()));
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        KTrioPlaceLeader(m_oTrio, a_rAt);
        SetNodeMatrixPosition(m_pLeaderNode.get(), {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(m_pLeaderNode->GetFrame());
    }
    // The torch in the leader's hand at a place (the heroes hang it there).
    void MoveTorch(const float (&a_afAt)[3])
    {
        SetNodeMatrixPosition(m_pTorch->m_pNode, {a_afAt[0], a_afAt[1], a_afAt[2]});
        GfxFrameGetWorldMatrix(m_pTorch->m_pNode->GetFrame());
    }
    // Picked up and lit to its full level, held by the heroes.
    void TakeLitTorch()
    {
        EXPECT_EQ(0, m_pTorch->OnMessage(0x0C07, nullptr));
        m_oLeader.m_pHeld = m_pTorch;
        EXPECT_EQ(0, m_pTorch->OnMessage(0x5128, nullptr));
    }
    void Frames(int a_iFrames)
    {
        for (int i = 0; i < a_iFrames; ++i)
            ASSERT_TRUE(LegacyFrameStep());
    }
    // The torch's flames (indexed effects 1-4) that are on, as a mask of
    // bits 1-4.
    int FlamesOn() const
    {
        int iMask = 0;
        for (int i = 1; i <= 4; ++i)
            if (m_pCpnt->GetIndexedFx(i)->IsActive())
                iMask |= 1 << i;
        return iMask;
    }

    IKGameManager* m_pManager = nullptr;
    CKHkHearth* m_pHearth = nullptr;
    CKHkTorch* m_pTorch = nullptr;
    CKHkWaterJet* m_pJet = nullptr;
    CKHkWind* m_pWind = nullptr;
    CKHkPowderKeg* m_pKeg = nullptr;
    CKHkHelmetCage* m_pCage = nullptr;
    CKHkMachinegun* m_pGun = nullptr;
    CKGrpMecaCpntTorvik* m_pCpnt = nullptr;
    KSampleFireTrio m_oTrio;
    KBonusLeader m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
};

TEST_F(KSampleFireTest, TheTorchIsOfferedTakenLitAndPutOutByTheRunningJet)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    // The component holds the torch's seven effects and the hearth's three.
    for (int i = 0; i < 7; ++i)
        ASSERT_NE(nullptr, m_pCpnt->GetIndexedFx(i)) << i;
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, m_pCpnt->GetTripleFx(i)) << i;
    ASSERT_NE(nullptr, m_pTorch->m_pFlameHolder);
    EXPECT_EQ(m_pTorch->m_pNode, m_pTorch->m_pFlameHolder->m_pParent);
    ASSERT_NE(nullptr, m_pJet->m_pZone);
    ASSERT_NE(nullptr, dynamic_cast<CParticlesNodeFx*>(m_pJet->m_pNode));

    // Lying where its rest matrix puts it, it is offered only to a leader
    // within reach.
    EXPECT_EQ(CKHkTorch::StateLying, m_pTorch->GetState());
    const GfxVector3 vLying = m_pTorch->m_pNode->GetPosition();
    EXPECT_FLOAT_EQ(oLegacySampleTorchAt[0], vLying.x);
    EXPECT_FLOAT_EQ(oLegacySampleTorchAt[2], vLying.z);
    Frames(5);
    EXPECT_FALSE(m_oTrio.Took(CKHkTorch::MessageOffer, m_pTorch));
    MoveLeader({oLegacySampleTorchAt[0] + oLegacySampleTorchPickup * 0.5f, 0.0f, oLegacySampleTorchAt[2]});
    Frames(1);
    EXPECT_TRUE(m_oTrio.Took(CKHkTorch::MessageOffer, m_pTorch));

    // Taken, it is out until lit; lit, its last flame burns.
    EXPECT_EQ(0, m_pTorch->OnMessage(0x0C07, nullptr));
    m_oLeader.m_pHeld = m_pTorch;
    EXPECT_EQ(CKHkTorch::StateCarried, m_pTorch->GetState());
    EXPECT_EQ(0, m_pTorch->GetFlameLevel());
    EXPECT_EQ(0, m_pTorch->OnMessage(0x5128, nullptr));
    Frames(1);
    EXPECT_EQ(CKHkTorch::FullLevel, m_pTorch->GetFlameLevel());
    EXPECT_EQ(1 << 4, FlamesOn());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(m_pTorch->m_pFlameHolder, m_pCpnt->GetIndexedFx(i)->m_pParent) << i;

    // In the jet's zone it burns while the jet is off, and goes out the
    // frame the jet runs.
    EXPECT_FALSE(m_pJet->IsRunning());
    MoveTorch(oLegacySampleJetZoneAt);
    Frames(5);
    EXPECT_EQ(CKHkTorch::FullLevel, m_pTorch->GetFlameLevel());
    EXPECT_EQ(0, m_pJet->OnMessage(CKHkWaterJet::MessageOn, nullptr));
    EXPECT_TRUE(m_pJet->IsRunning());
    Frames(1);
    EXPECT_EQ(0, m_pTorch->GetFlameLevel());
    EXPECT_EQ(CKHkTorch::StateCarried, m_pTorch->GetState());
    Frames(1);
    EXPECT_EQ(0, FlamesOn());
    // Lit again outside the zone it keeps burning beside the running jet.
    const float afBeside[3] = {oLegacySampleJetZoneAt[0] - 2.0f, oLegacySampleJetZoneAt[1], oLegacySampleJetZoneAt[2]};
    MoveTorch(afBeside);
    EXPECT_EQ(0, m_pTorch->OnMessage(0x5128, nullptr));
    Frames(5);
    EXPECT_EQ(CKHkTorch::FullLevel, m_pTorch->GetFlameLevel());
}

TEST_F(KSampleFireTest, TheHearthOffersItselfToTheTorchBearerAndLightsOnItsMessage)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    ASSERT_NE(nullptr, m_pHearth->m_pFireNode);
    EXPECT_FALSE(m_pHearth->IsLit());
    EXPECT_FALSE(m_pHearth->m_pFireNode->m_uFlags & CKHkHearth::FireBurning);

    // The leader beside it: no offer with empty hands, one with the torch.
    MoveLeader({oLegacySampleHearthAt[0] + oLegacySampleHearthOffer * 0.5f, 0.0f, oLegacySampleHearthAt[2]});
    Frames(2);
    EXPECT_FALSE(m_oTrio.Took(CKHkHearth::MessageOffer, m_pHearth));
    TakeLitTorch();
    Frames(1);
    EXPECT_TRUE(m_oTrio.Took(CKHkHearth::MessageOffer, m_pHearth));
    MoveLeader({20.0f, 0.0f, 20.0f});
    Frames(1);
    EXPECT_FALSE(m_oTrio.Took(CKHkHearth::MessageOffer, m_pHearth));

    // Lit by its message, its fire burns; put out, it stops.
    EXPECT_EQ(0, m_pHearth->OnMessage(0x5128, nullptr));
    Frames(1);
    EXPECT_TRUE(m_pHearth->IsLit());
    EXPECT_TRUE(m_pHearth->m_pFireNode->m_uFlags & CKHkHearth::FireBurning);
    std::uint8_t uLit = 0;
    EXPECT_EQ(0, m_pHearth->OnMessage(0x512A, &uLit));
    EXPECT_EQ(1, uLit);
    EXPECT_EQ(0, m_pHearth->OnMessage(0x5129, nullptr));
    EXPECT_FALSE(m_pHearth->IsLit());
    EXPECT_FALSE(m_pHearth->m_pFireNode->m_uFlags & CKHkHearth::FireBurning);
}

TEST_F(KSampleFireTest, TheWindRunsItsCycleAndItsStrongGustPutsTheTorchOut)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    auto* pLight = dynamic_cast<CFogBoxNodeFx*>(m_pWind->m_pEffectA);
    auto* pStrong = dynamic_cast<CFogBoxNodeFx*>(m_pWind->m_pEffectB);
    ASSERT_TRUE(pLight && pStrong);
    ASSERT_NE(nullptr, dynamic_cast<IKBoundingBox*>(m_pWind->m_pNode));
    // A lit torch held in the box burns through the calm and the light gust.
    TakeLitTorch();
    MoveTorch(oLegacySampleWindAt);

    // Calm, light, strong and calm again, each for its time (0.02 s
    // frames), the effects fading to match.
    EXPECT_EQ(CKHkWind::ModeCalm, m_pWind->GetMode());
    const int aiModes[3] = {CKHkWind::ModeGustA, CKHkWind::ModeGustB, CKHkWind::ModeCalm};
    for (int iStep = 0; iStep < 3; ++iStep)
    {
        const int iFrom = m_pWind->GetMode();
        int iFrames = 0;
        for (; iFrames < 200 && m_pWind->GetMode() == iFrom; ++iFrames)
        {
            ASSERT_TRUE(LegacyFrameStep());
            // The strong gust puts the torch out in its first frame.
            ASSERT_EQ(iStep < 2 ? CKHkTorch::FullLevel : 0, m_pTorch->GetFlameLevel())
                << "step " << iStep << " frame " << iFrames;
        }
        EXPECT_EQ(aiModes[iStep], m_pWind->GetMode()) << "step " << iStep;
        EXPECT_NEAR(oLegacySampleWindTimes[iStep] / 0.02f, float(iFrames), 1.5f) << "step " << iStep;
        EXPECT_FLOAT_EQ(iStep == 0 ? pLight->m_fMaxIntensity : 0.0f, pLight->m_fTargetIntensity) << "step " << iStep;
        EXPECT_FLOAT_EQ(iStep == 1 ? pStrong->m_fMaxIntensity : 0.0f, pStrong->m_fTargetIntensity) << "step " << iStep;
    }
    EXPECT_EQ(0, m_pTorch->GetFlameLevel());
}
TEST_F(KSampleFireTest, TheKegIsOfferedToTheTorchBearerAndBlowsWhenItsFuseHasBurnt)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    ASSERT_TRUE(m_pKeg->m_pGround && m_pKeg->m_pBody && m_pCpnt->GetSparkFx());
    EXPECT_EQ(static_cast<IKBaseClass*>(m_pKeg), m_pKeg->m_pBody->m_pOwner);
    EXPECT_EQ(CKHkPowderKeg::StateIntact, m_pKeg->GetState());
    EXPECT_FALSE(m_pKeg->m_pNode->m_uFlags & CSGLeaf::FlagHidden);

    // Within reach: no offer with empty hands, one with a torch.
    MoveLeader({oLegacySampleKegAt[0] + oLegacySampleKegReach * 0.5f, 0.0f, oLegacySampleKegAt[2]});
    Frames(2);
    EXPECT_FALSE(m_oTrio.Took(CKHkPowderKeg::MessageOffer, m_pKeg));
    TakeLitTorch();
    Frames(1);
    EXPECT_TRUE(m_oTrio.Took(CKHkPowderKeg::MessageOffer, m_pKeg));

    // Lit, it burns its fuse (0.02 s frames) and blows: its node hidden.
    EXPECT_EQ(0, m_pKeg->OnMessage(0x5128, nullptr));
    EXPECT_EQ(CKHkPowderKeg::StateLit, m_pKeg->GetState());
    int iFrames = 0;
    for (; iFrames < 200 && m_pKeg->GetState() == CKHkPowderKeg::StateLit; ++iFrames)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(CKHkPowderKeg::StateExploded, m_pKeg->GetState());
    EXPECT_NEAR(oLegacySampleKegFuse / 0.02f, float(iFrames), 1.5f);
    EXPECT_TRUE(m_pKeg->m_pNode->m_uFlags & CSGLeaf::FlagHidden);
}

TEST_F(KSampleFireTest, TheCageCountsAHitOfOneAndAStrongHitOfThreeAndBreaksIntoCoins)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    ASSERT_TRUE(m_pCage->m_pWall && m_pCage->m_pBrokenWall && m_pCage->m_pCage && m_pCage->m_pBrokenCage);
    EXPECT_EQ(static_cast<IKBaseClass*>(m_pCage), m_pCage->m_pWall->m_pOwner);
    EXPECT_EQ(oLegacySampleCageHits, m_pCage->GetHitsLeft());
    EXPECT_FALSE(m_pCage->IsBroken());
    CKGrpBonusPool* pCoins = KGetBonusGroup() ? KGetBonusGroup()->FindPool(1) : nullptr;
    ASSERT_NE(nullptr, pCoins);
    ASSERT_EQ(nullptr, pCoins->m_pMoving);

    // An attack of another hook counts one; the second hero's (the active
    // one, the leader) counts three and breaks it.
    KBonusLeader oStranger;
    auto pAttack = std::make_unique<CKBoundingSphere>();
    pAttack->m_uKindMask = 0x0002;
    const auto Attack = [&](IKHook* a_pOwner) {
        pAttack->m_pOwner = a_pOwner;
        CSCollisionPair oPair;
        oPair.m_pFirst = pAttack.get();
        oPair.m_pSecond = m_pCage->CurrentWall();
        CSPairContactLink oLink{nullptr, &oPair};
        EXPECT_EQ(0, m_pCage->OnMessage(CKSrvCollision::MessagePairContacts, &oLink));
        Frames(3);
    };
    Attack(&oStranger);
    EXPECT_EQ(oLegacySampleCageHits - 1, m_pCage->GetHitsLeft());
    EXPECT_FALSE(m_pCage->IsBroken());
    m_oTrio.m_apHero[1] = &m_oLeader;
    m_oTrio.m_u8Leader = 1;
    Attack(&m_oLeader);
    EXPECT_EQ(0, m_pCage->GetHitsLeft());
    EXPECT_TRUE(m_pCage->IsBroken());
    EXPECT_EQ(m_pCage->m_pBrokenCage, m_pCage->VisibleCage());
    EXPECT_FALSE(m_pCage->m_pBrokenCage->m_uFlags & CSGLeaf::FlagHidden);
    // Its coins fly from the crates' pool.
    EXPECT_NE(nullptr, pCoins->m_pMoving);
}
TEST_F(KSampleFireTest, TheGunStandsHalfWayAlongItsTrackAndIsOfferedToTheLeaderWithinReach)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    // The one hook of the machine-gun group, on its track.
    auto* pGuns = Object<CKGrpMachinegun>(4, 10);
    ASSERT_NE(nullptr, pGuns);
    EXPECT_EQ(static_cast<IKHook*>(m_pGun), pGuns->m_pFirstHook);
    ASSERT_NE(nullptr, m_pGun->m_pTrack);
    const float fLength = oLegacySampleGunTrack[1][0] - oLegacySampleGunTrack[0][0];
    EXPECT_NEAR(fLength, m_pGun->TrackLength(), 1e-4f);

    // Started half way along it, with its wheels about it.
    EXPECT_NEAR(oLegacySampleGunStart * fLength, m_pGun->m_fPosition, 1e-4f);
    const GfxVector3 vAt = m_pGun->m_pNode->GetPosition();
    EXPECT_NEAR(0.5f * (oLegacySampleGunTrack[0][0] + oLegacySampleGunTrack[1][0]), vAt.x, 1e-4f);
    EXPECT_NEAR(oLegacySampleGunTrack[0][2], vAt.z, 1e-4f);
    ASSERT_TRUE(m_pGun->m_apWheels[0] && m_pGun->m_apWheels[3]);
    const GfxVector3 vFirst = m_pGun->m_apWheels[0]->GetFrame()->m_oModel.m_vPos;
    const GfxVector3 vLast = m_pGun->m_apWheels[3]->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(oLegacySampleGunWheels[0], vFirst.x);
    EXPECT_FLOAT_EQ(oLegacySampleGunWheels[1], vFirst.z);
    EXPECT_FLOAT_EQ(-oLegacySampleGunWheels[0], vLast.x);
    EXPECT_FLOAT_EQ(-oLegacySampleGunWheels[1], vLast.z);

    // Offered to the leader only within reach.
    Frames(2);
    EXPECT_FALSE(m_oTrio.Took(CKHkMachinegun::MessageOffer, m_pGun));
    MoveLeader({vAt.x + oLegacySampleGunReach * 0.5f, 0.0f, vAt.z});
    Frames(1);
    EXPECT_TRUE(m_oTrio.Took(CKHkMachinegun::MessageOffer, m_pGun));

    // Mounted, it stays where it stands and fires nothing: the sample's
    // input has no map of the gun's.
    EXPECT_EQ(0, m_pGun->OnMessage(CKHkMachinegun::MessageMount, m_pGun));
    EXPECT_EQ(0, m_pGun->OnMessage(CKHkMachinegun::MessageSteering, nullptr));
    EXPECT_TRUE(m_pGun->IsMounted());
    EXPECT_EQ(-1, m_pGun->GetInputMap());
    Frames(10);
    EXPECT_NEAR(oLegacySampleGunStart * fLength, m_pGun->m_fPosition, 1e-4f);
    EXPECT_FALSE(m_oTrio.Took(CKHkMachinegun::MessageFired, m_pGun));
}
} // namespace

// The first hero takes the sample's torch in its special action 5 and
// lights it at the burning hearth in action 7; a burning torch lights the
// cold hearth.
TEST_F(KSampleFireTest, TheFirstHeroTakesTheSampleTorchAndLightsItAtTheHearth)
{
    ASSERT_NO_FATAL_FAILURE(StartSample());
    auto* pHero = dynamic_cast<CKHkTorvik*>(oGetLegacyFactory()->Create(2, CKHkTorvik::ClassId));
    ASSERT_NE(nullptr, pHero);
    auto pHand = std::make_unique<CSGBranch>();
    CSGBranch* pTorchParent = m_pTorch->m_pNode->m_pParent;
    pHero->m_pGroup = &m_oTrio;
    pHero->m_pHandNode = pHand.get();
    pHero->BuildSpecialStates();
    pHero->m_oSpecialStates.m_uCurrent = 0;
    m_oTrio.m_pOfferedObject = m_pTorch;

    // Taking: the torch is told at animation 36 and hangs in the hand.
    pHero->RunSpecialStates(5);
    EXPECT_EQ(11, pHero->GetSpecialPhase());
    EXPECT_EQ(CKHkTorch::StateLying, m_pTorch->GetState());
    pHero->m_u32AnimIndex = 36;
    pHero->RunSpecialStates(5);
    EXPECT_EQ(12, pHero->GetSpecialPhase());
    EXPECT_EQ(CKHkTorch::StateCarried, m_pTorch->GetState());
    EXPECT_EQ(m_pTorch, pHero->m_pHeld);
    EXPECT_EQ(pHand.get(), m_pTorch->m_pNode->m_pParent);
    EXPECT_EQ(0, m_pTorch->GetFlameLevel());

    // At the burning hearth the press goes to the fire place, and lighting
    // at animation 38 lights the torch.
    EXPECT_EQ(0, m_pHearth->OnMessage(0x5128, nullptr));
    Frames(1);
    ASSERT_TRUE(m_pHearth->IsLit());
    pHero->m_pHearth = m_pHearth;
    pHero->m_u32Action = 1u << 8;
    pHero->TakePunch();
    EXPECT_NE(0u, pHero->m_u32Input & (1u << 13));
    EXPECT_NE(0u, pHero->m_u32Action & (1u << 27)) << "the fire burns";
    pHero->m_oSpecialStates.m_uCurrent = 0;
    pHero->RunSpecialStates(7);
    pHero->m_fHeading = pHero->m_fTargetHeading;
    pHero->RunSpecialStates(7);
    EXPECT_EQ(16, pHero->GetSpecialPhase());
    pHero->m_u32Action |= (1u << 8) | (1u << 27);
    pHero->m_u32AnimIndex = 38;
    pHero->RunSpecialStates(7);
    EXPECT_EQ(17, pHero->GetSpecialPhase());
    Frames(1);
    EXPECT_EQ(CKHkTorch::FullLevel, m_pTorch->GetFlameLevel());

    // The burning torch lights the hearth once it is out.
    EXPECT_EQ(0, m_pHearth->OnMessage(0x5129, nullptr));
    ASSERT_FALSE(m_pHearth->IsLit());
    pHero->m_oSpecialStates.m_uCurrent = 0;
    pHero->m_u32Action = (1u << 8) | (1u << 26);
    pHero->m_u32AnimIndex = 0;
    pHero->RunSpecialStates(7);
    pHero->m_fHeading = pHero->m_fTargetHeading;
    pHero->RunSpecialStates(7);
    pHero->m_u32Action = (1u << 8) | (1u << 26);
    pHero->m_u32AnimIndex = 38;
    pHero->RunSpecialStates(7);
    Frames(1);
    EXPECT_TRUE(m_pHearth->IsLit());

    // The torch goes back where the level keeps it.
    m_pTorch->m_pNode->m_pParent->RemoveChild(m_pTorch->m_pNode);
    if (pTorchParent)
        pTorchParent->AddChild(m_pTorch->m_pNode);
    m_oTrio.m_pOfferedObject = nullptr;
    pHero->m_pHeld = nullptr;
    pHero->m_pGroup = nullptr;
    pHero->m_pHandNode = nullptr;
    pHero->Clear();
    oGetLegacyFactory()->Destroy(pHero);
}
