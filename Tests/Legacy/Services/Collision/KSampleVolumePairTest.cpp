#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

// The sample legacy level's sphere and box touch from the first frame: the
// collision service activates their pair and the crate node that owns them
// gets the contact.
class KSampleVolumePairTest : public KLegacyGameTest
{
};

TEST_F(KSampleVolumePairTest, TheSampleLevelsPairReachesItsOwner)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pService = dynamic_cast<CKSrvCollision*>(oGetLegacyYellowPages()->GetCollisionService());
    ASSERT_NE(pService, nullptr);
    // The crate's pair first, then the leader's two fists against each of
    // the guarded post's five enemies; the crate and the five enemies own
    // them.
    ASSERT_EQ(pService->GetPairCount(), 11);
    ASSERT_EQ(pService->GetOwnerCount(), 6);
    IKBaseClass* pCrate = Loader()->ResolveObjectRef(oLegacyRef(11, 3));
    ASSERT_NE(pCrate, nullptr);
    EXPECT_EQ(pService->GetOwner(0)->m_pOwner, pCrate);
    auto* pSphere = dynamic_cast<CKBoundingSphere*>(Loader()->ResolveObjectRef(oLegacyRef(11, 14)));
    ASSERT_NE(pSphere, nullptr);
    EXPECT_EQ(pSphere->m_pOwner, pCrate);
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(pService->GetFirstActivePair(), pService->GetPair(0));
    const CSPairContactLink* pLink = pService->GetOwner(0)->m_pContacts;
    ASSERT_NE(pLink, nullptr);
    EXPECT_EQ(pLink->m_pPair, pService->GetPair(0));
    EXPECT_EQ(pLink->m_pNext, nullptr);
    EXPECT_EQ(pService->GetPair(0)->m_uContact, 0);
    // The sphere's centre lies inside the box: a depth past its radius.
    EXPECT_GT(KCollisionContacts()[0].m_fDepth, 1.0f);
    // Moved apart, the pair misses and the crate hears nothing.
    pSphere->GetFrame()->m_oWorld.m_vPos = GfxVector3{5.0f, 0.0f, 0.0f};
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(pService->GetOwner(0)->m_pContacts, nullptr);
    StopLegacyGame();
}
