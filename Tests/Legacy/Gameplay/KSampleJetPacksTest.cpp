/*
 * Starts the engine on freshly written sample records and checks how the squad, its hooks, the
 * hearth and the component are linked. Each Roman is then flown in turn by updating its life
 * directly rather than by running level frames. Both flights share one clock and one component,
 * and a Roman is stopped and detached before the next is placed.
 */
#include "KMecaTestHelpers.h"

#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"
#include "Tools/LegacyRecords/oLegacySampleJetPacks.h"

#include <gtest/gtest.h>

#include <cmath>

// The sample level's jet-pack squad: two Romans in its hook list over the
// sample hearth, its one level target; lent their component and added to
// the squad they hover in the band below the box top and wander there.
class KSampleJetPacksTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        // The layer is reached through a global accessor, so it is replaced here and again in
        // TearDown to keep one test's state out of another.
        KGetEnemyGameLayer() = KEnemyGameLayer{};
    }
    void TearDown() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }
};

TEST_F(KSampleJetPacksTest, TheSampleSquadHoldsTwoRomansOverTheHearthThatFlyInItsBoxOnceLentTheirComponent)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pSquad = Object<CKGrpSquadJetPack>(4, 64);
    auto* pCpnt = Object<CKJetPackRomanCpnt>(6, 23);
    auto* pHearth = Object<CKHkHearth>(2, 33);
    ASSERT_TRUE(pSquad && pCpnt && pHearth);
    auto* pFirst = dynamic_cast<CKHkJetPackRoman*>(pSquad->m_pFirstHook);
    ASSERT_NE(nullptr, pFirst);
    auto* pSecond = dynamic_cast<CKHkJetPackRoman*>(pFirst->m_pNextHook);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(nullptr, pSecond->m_pNextHook);
    ASSERT_EQ(1u, pSquad->m_apJetTargets.size());
    EXPECT_EQ(pHearth, pSquad->m_apJetTargets[0]);
    EXPECT_EQ(oLegacySampleJetPackPeriod, pSquad->m_fSendTimer);
    // The sample gives the box as centre and half extent, the zone as corners: centre 5 and half 3
    // would give a top of 8.
    EXPECT_FLOAT_EQ(oLegacySampleJetPackBoxCentre[1] + oLegacySampleJetPackBoxHalf[1], pSquad->m_oZone.m_v3Max.y);
    EXPECT_EQ(oLegacySampleJetPackHitPoints, pCpnt->m_u8MaxHitPoints);

    KMecaTestTime oTime;
    const float fTop = pSquad->m_oZone.m_v3Max.y;
    const float fHeight = fTop - pSquad->m_oZone.m_v3Min.y;
    for (CKHkJetPackRoman* p : {pFirst, pSecond})
    {
        EXPECT_EQ(pSquad, p->m_pGroup);
        auto* pLife = dynamic_cast<CKHkEnemyLife*>(p->m_pLife);
        ASSERT_NE(nullptr, pLife);
        // Lent before placing, since the height expected below depends on this component's ceiling
        // fraction.
        p->m_pCpnt = pCpnt;
        pSquad->OnMemberPlaced(p);
        // Placed mid-band: a height of 10 and a fraction of 0.4 would put it 2 below the top.
        EXPECT_FLOAT_EQ(fTop - fHeight * pCpnt->m_fCeilingFraction * 0.5f, p->m_v3Position.y);
        pLife->Start();
        // Fifty steps of 0.05 make 2.5 simulated seconds.
        for (int i = 0; i < 50; ++i)
            pLife->Update(&oTime.Step(0.05f));
        EXPECT_EQ(CKHkJetPackRoman::StateWander, p->GetState());
        // The ceiling height is the band's lower edge, the box top its upper one.
        EXPECT_GE(p->m_v3Position.y, p->m_fCeilingHeight);
        EXPECT_LE(p->m_v3Position.y, fTop);
        EXPECT_LE(std::fabs(p->m_v3Position.x - oLegacySampleJetPackBoxCentre[0]), oLegacySampleJetPackBoxHalf[0]);
        pLife->Stop();
        p->Deactivate();
        p->m_pCpnt = nullptr;
    }
}
