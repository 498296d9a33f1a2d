// The sample level's hero mechanisms: they load with the level, their lives
// run in its frames, the cable car's motor drives it along its spline to the
// end and back, the leader standing on its floor boards it at its attach
// point and rides it, a boarded leader is let off at its exit marker, the
// towed car's handle settles on the heroes' floor under its rope, the
// leader at a hand-hold point is offered the block and pushes it to its
// second stop, and the trio catapult offers itself to the leader on its
// seat and throws the heroes along its flight.
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumboCatapult.h"
#include "Legacy/Gameplay/Heroes/CKHkPushPullTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTowedTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTrioCatapult.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace
{
class KSampleHeroMechanismsTest : public KLegacySampleTest
{
protected:
    // Loads the sample and starts the two lives as a level start does.
    void StartSample()
    {
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pCar = Object<CKHkTelepher>(2, 158);
        m_pTowed = Object<CKHkTowedTelepher>(2, 159);
        ASSERT_TRUE(m_pCar && m_pTowed);
        ASSERT_TRUE(m_pCar->m_pLife && m_pTowed->m_pLife);
        m_pCar->m_pLife->Start();
        m_pTowed->m_pLife->Start();
    }
    static KV3d At(CSGMovable* a_pNode)
    {
        const GfxMatrix* p = KMecaNodeMatrix(a_pNode);
        return p ? KV3d{p->m_vPos.x, p->m_vPos.y, p->m_vPos.z} : KV3d{};
    }
    CKHkTelepher* m_pCar = nullptr;
    CKHkTowedTelepher* m_pTowed = nullptr;
};

TEST_F(KSampleHeroMechanismsTest, TheCableCarRunsItsSplineAndLetsTheLeaderOffAtItsExitMarker)
{
    StartSample();
    CKHkTelepher& c = *m_pCar;
    // Its parts: the flagged spline with its two flags, the floor on its
    // node, the level's exit marker, three sounds.
    ASSERT_TRUE(c.m_pPath && c.m_pPath->m_pPath && c.m_pGround && c.m_pSounds);
    EXPECT_EQ(2u, c.m_pPath->GetFlagCount());
    EXPECT_EQ(static_cast<CSGLeaf*>(c.m_pNode), c.m_pGround->m_pNode);
    const auto* pMarkers = dynamic_cast<const CKSrvMarker*>(oGetLegacyYellowPages()->GetMarkerService());
    ASSERT_NE(nullptr, pMarkers);
    EXPECT_EQ(pMarkers->GetMarker(oLegacySampleCableCarExitMarker), c.m_pExitMarker);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagMotor));
    const float fLength = c.PathLength();
    EXPECT_GT(fLength, 12.0f);

    // The motor drives it from the spline's first point to its last, where
    // it stops and turns back.
    const auto& p = oLegacySampleCableCarPoints;
    EXPECT_NEAR(p[0][2], At(c.m_pNode).z, 1e-4f);
    int iFrames = 0;
    for (; iFrames < 2000 && !c.Has(CKHkTelepher::FlagReversed); ++iFrames)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_TRUE(c.Has(CKHkTelepher::FlagReversed));
    EXPECT_FLOAT_EQ(fLength, c.m_fDistance);
    EXPECT_NEAR(p[2][0], At(c.m_pNode).x, 0.05f);
    EXPECT_NEAR(p[2][2], At(c.m_pNode).z, 0.05f);
    // At 2 a second (after a short start), about six seconds of frames.
    EXPECT_GT(iFrames, 250);
    EXPECT_LT(iFrames, 500);
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_LT(c.m_fDistance, fLength) << "the motor drives it back";

    // The leader boards; the exit command lets him off at the marker.
    auto* pHeroes = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    ASSERT_NE(nullptr, pHeroes);
    auto* pLeader = dynamic_cast<IKHkTrio*>(pHeroes->GetLeader());
    ASSERT_NE(nullptr, pLeader);
    EXPECT_NE(nullptr, dynamic_cast<CKHkTorvik*>(pLeader));
    KHeroRideRecord oRide{pLeader, 1};
    ASSERT_EQ(0, c.OnMessage(CKHkTelepher::MessageBoard, &oRide));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying));
    EXPECT_EQ(static_cast<IKHook*>(pLeader), c.m_pRider);
    ASSERT_EQ(0, c.OnMessage(0x09A4, nullptr));
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagCarrying));
    ASSERT_TRUE(LegacyFrameStep());
}

TEST_F(KSampleHeroMechanismsTest, TheTowedCarsHandleSettlesOnTheHeroesFloorUnderItsRope)
{
    StartSample();
    // The heroes' floor is in sector 1.
    ASSERT_TRUE(RunUntilSectorLoaded(1));
    CKHkTowedTelepher& c = *m_pTowed;
    ASSERT_TRUE(c.m_pHandleNode && c.m_pRopeNode && c.m_pHandleVolume && c.m_pTensionFx);
    EXPECT_EQ(static_cast<IKBaseClass*>(&c), c.m_pHandleVolume->m_pOwner);
    EXPECT_FALSE(c.m_pHandleVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs) << "nobody aboard";
    EXPECT_FLOAT_EQ(oLegacySampleTowedCarStart, c.m_fDistance);
    const KV3d vCabin = At(c.m_pNode);
    EXPECT_NEAR(oLegacySampleTowedCarPath[0][2] + oLegacySampleTowedCarStart, vCabin.z, 1e-4f);
    // Lifted off the floor and let go, the handle comes down by at most a
    // unit a second and settles at its height above the heroes' floor.
    SetNodeMatrixPosition(c.m_pHandleNode, GfxVector3{vCabin.x, 1.5f, vCabin.z});
    c.m_fHandleY = 1.5f;
    c.SetSwingAtRest(false);
    float fLast = 1.5f;
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        const float fNow = At(c.m_pHandleNode).y;
        ASSERT_LE(fLast - fNow, 0.02f * 1.5f + 1e-5f) << "frame " << i;
        fLast = fNow;
    }
    EXPECT_NEAR(oLegacySampleTowedHandleHeight, At(c.m_pHandleNode).y, 1e-4f);
    // Nothing moves: the swing and then the handle come to rest.
    for (int i = 0; i < 1000 && !c.Has(CKHkTowedTelepher::FlagHandleAtRest); ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(c.Has(CKHkTowedTelepher::FlagHandleAtRest));
    // Under the rope's attach point (the cabin hangs still).
    EXPECT_NEAR(vCabin.x, At(c.m_pHandleNode).x, 0.1f);
    EXPECT_NEAR(vCabin.z, At(c.m_pHandleNode).z, 0.1f);
    EXPECT_NEAR(oLegacySampleTowedHandleHeight, At(c.m_pHandleNode).y, 1e-4f);
    // The rope runs from the handle up to the attach point above the cabin
    // (the cabin may lean a little).
    const float fRope = vCabin.y + oLegacySampleTowedRopeOffset - oLegacySampleTowedHandleHeight;
    EXPECT_NEAR(oLegacySampleTowedHandleHeight, At(c.m_pRopeNode).y, 1e-3f);
    ASSERT_NE(nullptr, c.m_pRopeMatrix);
    EXPECT_NEAR(fRope, c.m_pRopeMatrix->m_vRight.x, 0.02f);
}
} // namespace

namespace
{
class KSampleHeroDevicesTest : public KLegacySampleTest
{
protected:
    // The sample loaded, the heroes' floor (sector 1, with the kluster of
    // the mechanisms' grounds) loaded, the mechanisms' and the heroes' lives
    // started as a level start does.
    void StartSample()
    {
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        ASSERT_TRUE(RunUntilSectorLoaded(1));
        m_pBlock = Object<CKHkPushPullTorvik>(2, 147);
        m_pTrio = Object<CKHkTrioCatapult>(2, 190);
        m_pLever = Object<CKHkGrumboCatapult>(2, 191);
        m_pCar = Object<CKHkTelepher>(2, 158);
        ASSERT_TRUE(m_pBlock && m_pTrio && m_pLever && m_pCar);
        for (IKHkMeca* p : std::initializer_list<IKHkMeca*>{m_pBlock, m_pTrio, m_pLever, m_pCar})
        {
            ASSERT_TRUE(p->m_pLife);
            p->m_pLife->Start();
        }
        m_pHeroes = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
        ASSERT_NE(nullptr, m_pHeroes);
        m_pLeader = dynamic_cast<IKHkTrio*>(m_pHeroes->GetLeader());
        ASSERT_NE(nullptr, m_pLeader);
        for (int i = 0; i < CKGrpTrio::HeroCount; ++i)
            if (IKHkTrio* pHero = m_pHeroes->GetHero(i); pHero && pHero->m_pLife)
                pHero->m_pLife->Start();
        // The frames' world matrices as the first drawn frame brings them
        // up to date (nothing draws here).
        for (IKHkMeca* p : std::initializer_list<IKHkMeca*>{m_pBlock, m_pTrio, m_pLever, m_pCar})
            GfxFrameGetWorldMatrix(GfxFrameMarkDirty(p->m_pNode->GetFrame()));
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(LegacyFrameStep());
    }
    // The leader put at a point (it falls onto what is under it).
    void PlaceLeader(float a_fX, float a_fY, float a_fZ)
    {
        m_pLeader->m_vPosition = {a_fX, a_fY, a_fZ};
        m_pLeader->ApplyToNode();
    }
    // A node's world position, brought up to date.
    static KV3d At(CSGMovable* a_pNode)
    {
        GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
        const GfxMatrix* p = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
        return p ? KV3d{p->m_vPos.x, p->m_vPos.y, p->m_vPos.z} : KV3d{};
    }
    CKHkPushPullTorvik* m_pBlock = nullptr;
    CKHkTrioCatapult* m_pTrio = nullptr;
    CKHkGrumboCatapult* m_pLever = nullptr;
    CKHkTelepher* m_pCar = nullptr;
    CKGrpTrio* m_pHeroes = nullptr;
    IKHkTrio* m_pLeader = nullptr;
};

TEST_F(KSampleHeroDevicesTest, TheLeaderOnTheCarsFloorBoardsAtItsAttachPointAndRidesIt)
{
    StartSample();
    CKHkTelepher& c = *m_pCar;
    // Stopped at its start, the car's boarding point is its node's marked
    // child.
    ASSERT_EQ(0, c.OnMessage(0x0997, nullptr));
    ASSERT_EQ(0, c.OnMessage(0x099C, nullptr));
    CSGLeaf* pBoard = c.BoardingPoint();
    ASSERT_NE(nullptr, pBoard);
    EXPECT_EQ(static_cast<CSGLeaf*>(c.m_pNode), static_cast<CSGLeaf*>(pBoard->m_pParent));
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagOffered));
    // The leader put just over the floor lands on it (a ground of the
    // sector's kluster), is offered the car, walks up to the boarding point,
    // hangs under it and boards (0x0908).
    const KV3d vCar = At(c.m_pNode);
    const auto& p = oLegacySampleCableCarPoints;
    EXPECT_NEAR(p[0][2], vCar.z, 1e-3f);
    PlaceLeader(vCar.x, vCar.y + 0.1f, vCar.z);
    int iFrames = 0;
    for (; iFrames < 300 && !c.Has(CKHkTelepher::FlagCarrying); ++iFrames)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_TRUE(c.Has(CKHkTelepher::FlagCarrying)) << "boarded";
    EXPECT_EQ(static_cast<IKBaseClass*>(c.m_pGround), m_pHeroes->GetLeaderGround());
    EXPECT_EQ(static_cast<IKHook*>(m_pLeader), c.m_pRider);
    EXPECT_EQ(pBoard, m_pLeader->m_pCableHandle);
    EXPECT_EQ(static_cast<IKHook*>(&c), m_pLeader->m_pCableCar);
    EXPECT_EQ(static_cast<CSGLeaf*>(pBoard), static_cast<CSGLeaf*>(m_pLeader->m_pNode->m_pParent)) << "hangs under it";
    EXPECT_FALSE(c.Has(CKHkTelepher::FlagOffered));
    // The ride: the motor runs the car along its spline with the leader
    // aboard.
    const float fStart = c.m_fDistance;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_GT(c.m_fDistance, fStart + 1.0f);
    EXPECT_TRUE(c.Has(CKHkTelepher::FlagCarrying)) << "still aboard";
    const KV3d vNow = At(c.m_pNode), vLeader = At(m_pLeader->m_pNode);
    EXPECT_NEAR(vNow.x, vLeader.x, 0.5f);
    EXPECT_NEAR(vNow.z, vLeader.z, 0.5f);
}

TEST_F(KSampleHeroDevicesTest, TheLeaderAtAHandHoldIsOfferedTheBlockAndPushesItToItsSecondStop)
{
    StartSample();
    CKHkPushPullTorvik& b = *m_pBlock;
    // Its four hand-hold points are branches under its node; its track has
    // a stop at either end.
    ASSERT_TRUE(b.m_pHandFirst0 && b.m_pHandOther0 && b.m_pHandFirst1 && b.m_pHandOther1);
    for (CSGLeaf* p : {b.m_pHandFirst0, b.m_pHandOther0, b.m_pHandFirst1, b.m_pHandOther1})
    {
        EXPECT_NE(nullptr, dynamic_cast<CSGBranch*>(p));
        EXPECT_EQ(static_cast<CSGLeaf*>(b.m_pNode), static_cast<CSGLeaf*>(p->m_pParent));
    }
    ASSERT_TRUE(b.m_pPath && b.m_pSpline);
    EXPECT_EQ(2u, b.m_pPath->GetFlagCount());
    const float fLength = oLegacySampleBlockTrack[1][2] - oLegacySampleBlockTrack[0][2];
    EXPECT_NEAR(fLength, b.TrackLength(), 1e-4f);
    EXPECT_TRUE(b.m_u8State & CKHkPushPullTorvik::StateTorvikEnabled);
    EXPECT_TRUE(b.m_u8State & CKHkPushPullTorvik::StateOthersEnabled);

    // Torvik at the first side's point, on the floor: the block at its
    // start offers him only a push.
    const KV3d vHand = At(b.m_pHandFirst0);
    EXPECT_NEAR(oLegacySampleBlockTrack[0][2] - oLegacySampleBlockHandOffset, vHand.z, 1e-3f);
    EXPECT_NEAR(0.0f, vHand.y, 1e-3f);
    PlaceLeader(vHand.x, 0.0f, vHand.z);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(static_cast<IKHook*>(&b), m_pLeader->m_pPushObject);
    EXPECT_EQ(b.m_pHandFirst0, m_pLeader->m_pPushHandle);
    EXPECT_EQ(std::uint32_t(CKHkPushPullTorvik::MovePush), m_pLeader->m_u32PushDirs);

    // Held and pushed (the hero's 0x0901 and 0x0903), it slides to the
    // track's end, the second stop.
    ASSERT_EQ(0, b.OnMessage(IKHkPushPull::MessageHold, m_pLeader));
    int iFrames = 0;
    for (; iFrames < 600 && b.m_fPosition < fLength; ++iFrames)
    {
        float fPush = 2.0f * 0.02f;
        b.OnMessage(IKHkPushPull::MessagePush, &fPush);
        ASSERT_TRUE(LegacyFrameStep());
    }
    EXPECT_FLOAT_EQ(fLength, b.m_fPosition) << iFrames << " frames";
    EXPECT_NEAR(oLegacySampleBlockTrack[1][2], At(b.m_pNode).z, 0.05f);
    ASSERT_EQ(0, b.OnMessage(IKHkPushPull::MessageHold, nullptr));
}

TEST_F(KSampleHeroDevicesTest, TheTrioCatapultOffersItselfOnItsSeatAndThrowsTheHeroesAlongItsFlight)
{
    StartSample();
    CKHkTrioCatapult& c = *m_pTrio;
    ASSERT_TRUE(c.m_pArm && c.m_pSeat && c.m_pSeatPoint && c.m_pPointB && c.m_pPointC && c.m_pFlightPath);
    EXPECT_FALSE(c.Has(CKHkTrioCatapult::FlagOff));
    for (CSGLeaf* p : {c.m_pSeatPoint, c.m_pPointB, c.m_pPointC})
        EXPECT_EQ(static_cast<CSGLeaf*>(c.m_pNode), static_cast<CSGLeaf*>(p->m_pParent));
    // The leader on the seat (a ground of the sector's kluster) is offered
    // the catapult.
    const auto& a = oLegacySampleTrioCatapultAt;
    PlaceLeader(a[0], a[1] + oLegacySampleSeatHeight + 0.1f, a[2]);
    for (int i = 0; i < 20 && m_pLeader->m_pTrioCatapult != &c; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(static_cast<IKBaseClass*>(c.m_pSeat), m_pHeroes->GetLeaderGround());
    EXPECT_EQ(static_cast<IKHook*>(&c), m_pLeader->m_pTrioCatapult);

    // Seated (the heroes' 0x5131: the two places and the seat point) and
    // launched: after the delay the arm throws (0x5133 to the group), the
    // flight carries the seats along the path to its end, the landing
    // tells the group (0x5135), raises the landing event and gives the lead
    // to Grumbo.
    CSGLeaf* apSeats[3] = {};
    c.OnMessage(CKHkTrioCatapult::MessageSeats, apSeats);
    EXPECT_EQ(c.m_pPointB, apSeats[0]);
    EXPECT_EQ(c.m_pPointC, apSeats[1]);
    EXPECT_EQ(c.m_pSeatPoint, apSeats[2]);
    EXPECT_FLOAT_EQ(oLegacySampleTrioLaunchDelay, c.m_fLaunchTimer);
    c.OnMessage(CKHkTrioCatapult::MessageLaunch, nullptr);
    m_pLeader->m_u32Action &= ~((1u << 15) | (1u << 16));
    int iFrames = 0;
    for (; iFrames < 100 && !c.Has(CKHkTrioCatapult::FlagFlying); ++iFrames)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_TRUE(c.Has(CKHkTrioCatapult::FlagFlying)) << "thrown";
    EXPECT_GE(iFrames, int(oLegacySampleTrioLaunchDelay / 0.02f) - 1) << "after the launch delay";
    const auto& f = oLegacySampleTrioFlight;
    KTrioCatapultFlight oFlight;
    float fLastZ = -1e9f;
    for (iFrames = 0; iFrames < 500 && c.Has(CKHkTrioCatapult::FlagFlying); ++iFrames)
    {
        c.OnMessage(CKHkTrioCatapult::MessageFlight, &oFlight);
        // The seat point's place is the path's; the others a unit to
        // either side of it, as they sit.
        ASSERT_GE(oFlight.m_avPositions[2].z, fLastZ);
        fLastZ = oFlight.m_avPositions[2].z;
        EXPECT_NEAR(oFlight.m_avPositions[2].x - 1.0f, oFlight.m_avPositions[0].x, 1e-4f);
        EXPECT_NEAR(oFlight.m_avPositions[2].x + 1.0f, oFlight.m_avPositions[1].x, 1e-4f);
        ASSERT_TRUE(LegacyFrameStep());
    }
    ASSERT_FALSE(c.Has(CKHkTrioCatapult::FlagFlying)) << "landed";
    EXPECT_NEAR(f[2][0], oFlight.m_avPositions[2].x, 1e-3f);
    EXPECT_NEAR(f[2][2], oFlight.m_avPositions[2].z, 0.05f);
    EXPECT_NEAR(f[2][1], oFlight.m_avPositions[2].y, 0.05f);
    EXPECT_TRUE(m_pLeader->m_u32Action & (1u << 16)) << "the landing told";
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_NE(nullptr, dynamic_cast<CKHkGrumbo*>(m_pHeroes->GetLeader())) << "the lead to Grumbo";
}
} // namespace
