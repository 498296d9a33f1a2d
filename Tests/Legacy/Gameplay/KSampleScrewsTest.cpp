// The sample level's corkscrew and crumbly wall: they load with the level,
// their lives run in its frames, the corkscrew rises to its target and
// sinks back, and the wall breaks after its hits.
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCorkscrew.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrumblyZone.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Tools/LegacyRecords/oLegacySampleScrews.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A hook of the second hero's class, whose box touches the wall.
class KSampleWallHitter : public IKHkMeca
{
public:
    void Clear() override {}
    int GetClassId() const override { return 29; }
};

class KSampleScrewsTest : public KLegacySampleTest
{
protected:
    // Loads the sample and starts the two lives as a level start does
    // (this harness steps the game loop without the game flow's start).
    void StartSample()
    {
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pScrew = Object<CKHkCorkscrew>(2, 44);
        m_pWall = Object<CKHkCrumblyZone>(2, 102);
        ASSERT_TRUE(m_pScrew && m_pWall);
        ASSERT_TRUE(m_pScrew->m_pLife && m_pWall->m_pLife);
        m_pScrew->m_pLife->Start();
        m_pWall->m_pLife->Start();
    }
    CKHkCorkscrew* m_pScrew = nullptr;
    CKHkCrumblyZone* m_pWall = nullptr;
};

TEST_F(KSampleScrewsTest, TheCorkscrewRisesToItsTargetTurningAndSinksBack)
{
    StartSample();
    // On its branch, the step its first child, with the step's ground; its
    // marker the sample's marker 1; enabled from the level start.
    ASSERT_NE(nullptr, m_pScrew->GetPart());
    ASSERT_NE(nullptr, m_pScrew->m_pGround);
    EXPECT_EQ(static_cast<CSGLeaf*>(m_pScrew->GetPart()), m_pScrew->m_pGround->m_pNode);
    const auto* pMarkers = dynamic_cast<const CKSrvMarker*>(oGetLegacyYellowPages()->GetMarkerService());
    ASSERT_NE(nullptr, pMarkers);
    EXPECT_EQ(pMarkers->GetMarker(oLegacySampleScrewMarker), m_pScrew->m_pMarker);
    EXPECT_TRUE(m_pScrew->m_u32Flags & KScrewMeca::FlagEnabled);
    EXPECT_FLOAT_EQ(3.0f, m_pScrew->m_fMaxHeight);

    // Sent to its full height, it rises a little each frame (faster while
    // far), turning half a radian per unit, its ground carried along.
    ASSERT_EQ(0, m_pScrew->OnMessage(0x0998, nullptr));
    EXPECT_FLOAT_EQ(3.0f, m_pScrew->m_fTargetHeight);
    float fLast = m_pScrew->GetHeight();
    float fLastRise = 1.0f;
    int iFrames = 0;
    for (; iFrames < 400 && m_pScrew->GetHeight() < 3.0f; ++iFrames)
    {
        ASSERT_TRUE(LegacyFrameStep());
        const float fHeight = m_pScrew->GetHeight();
        const float fRise = fHeight - fLast;
        ASSERT_GT(fRise, 0.0f) << "frame " << iFrames;
        ASSERT_LE(fRise, fLastRise + 1e-6f) << "frame " << iFrames;
        fLast = fHeight;
        fLastRise = fRise;
    }
    ASSERT_FLOAT_EQ(3.0f, m_pScrew->GetHeight());
    // From 3.5 a second at the bottom down to the least 0.5: about two
    // seconds of 0.02 s frames.
    EXPECT_GT(iFrames, 80);
    EXPECT_LT(iFrames, 120);
    const GfxMatrix& rPart = m_pScrew->GetPart()->GetFrame()->m_oModel;
    EXPECT_NEAR(std::cos(1.5f), rPart.m_vRight.x, 1e-4f);
    EXPECT_NEAR(std::fabs(std::sin(1.5f)), std::fabs(rPart.m_vRight.z), 1e-4f);
    EXPECT_NEAR(3.0f, m_pScrew->m_pGround->m_oLocalToWorld.m_vPos.y, 1e-5f);
    EXPECT_NEAR(-3.0f, m_pScrew->m_pGround->m_oLocalToWorld.m_vPos.x, 1e-5f);

    // Arrived (no heroes aboard), it sinks back to the bottom at 1.5 a
    // second.
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FLOAT_EQ(0.0f, m_pScrew->m_fTargetHeight);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_NEAR(3.0f - 0.03f, m_pScrew->GetHeight(), 1e-5f);
    for (int i = 0; i < 200 && m_pScrew->GetHeight() > 0.0f; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_FLOAT_EQ(0.0f, m_pScrew->GetHeight());
    EXPECT_NEAR(0.0f, m_pScrew->m_pGround->m_oLocalToWorld.m_vPos.y, 1e-5f);
}

TEST_F(KSampleScrewsTest, TheCrumblyWallBreaksAfterItsHits)
{
    StartSample();
    // Intact: its leaf shown, its box and wall on, three hits needed.
    ASSERT_TRUE(m_pWall->m_pIntactNode && m_pWall->m_pBrokenNode && m_pWall->m_pCollision && m_pWall->m_pWall);
    EXPECT_EQ(m_pWall->m_pIntactNode, m_pWall->m_pNode);
    EXPECT_NE(nullptr, dynamic_cast<CDynamicWall*>(m_pWall->m_pWall));
    EXPECT_EQ(static_cast<IKBaseClass*>(m_pWall), m_pWall->m_pCollision->m_pOwner);
    EXPECT_TRUE(m_pWall->m_pWall->m_uStateFlags & ICollisionMesh::StateActive);
    EXPECT_TRUE(m_pWall->m_pCollision->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
    EXPECT_EQ(oLegacySampleCrumblyHits, m_pWall->GetHitsLeft());

    // The second hero runs into it, once every few frames (each contact a
    // frame long).
    KSampleWallHitter oHero;
    CKAABB oHeroBox;
    oHeroBox.m_pOwner = &oHero;
    CSCollisionPair oPair;
    oPair.m_pFirst = m_pWall->m_pCollision;
    oPair.m_pSecond = &oHeroBox;
    for (int iHit = 1; iHit <= oLegacySampleCrumblyHits; ++iHit)
    {
        EXPECT_FALSE(m_pWall->IsBroken()) << "hit " << iHit;
        CSPairContactLink oLink{nullptr, &oPair};
        EXPECT_EQ(0, m_pWall->OnMessage(CKSrvCollision::MessagePairContacts, &oLink));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(LegacyFrameStep());
        EXPECT_EQ(oLegacySampleCrumblyHits - iHit, m_pWall->GetHitsLeft()) << "hit " << iHit;
    }
    // Broken: the broken leaf, the box and the wall off.
    EXPECT_TRUE(m_pWall->IsBroken());
    EXPECT_EQ(m_pWall->m_pBrokenNode, m_pWall->m_pNode);
    EXPECT_FALSE(m_pWall->m_pWall->m_uStateFlags & ICollisionMesh::StateActive);
    EXPECT_FALSE(m_pWall->m_pCollision->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
}
} // namespace
