// The sample level's cable cars: they load with the level, their lives run
// in its frames, the cable car's motor drives it along its spline to the
// end and back, a boarded leader is let off at its exit marker, and the
// towed car's handle settles on the heroes' floor under its rope.
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTowedTelepher.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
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
