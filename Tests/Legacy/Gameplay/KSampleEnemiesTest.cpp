#include "KMecaTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacySampleEnemies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
std::vector<std::int32_t> s_vSampleBeaten;
} // namespace

// The sample level's seizable enemy: loaded with LVL001 in its test squad,
// with its life and its kind's component; lent the component it stands on
// the level's ground, and a defeat knocks it down and takes it out of the
// scene.
class KSampleEnemiesTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        s_vSampleBeaten.clear();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = [](std::int32_t a_i) { s_vSampleBeaten.push_back(a_i); };
    }
    void TearDown() override
    {
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }
};

TEST_F(KSampleEnemiesTest, TheSampleEnemyStandsOnTheLevelsGroundOnceLentItsComponentAndFallsWhenDefeated)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pEnemy = Object<CKHkBasicEnemy>(2, 93);
    auto* pLife = Object<CKHkEnemyLife>(3, 93);
    auto* pCpnt = Object<CKBasicEnemyCpnt>(6, 10);
    ASSERT_TRUE(pEnemy && pLife && pCpnt);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pEnemy->m_pGroup);
    ASSERT_NE(nullptr, pSquad);
    EXPECT_EQ(pEnemy, pSquad->m_pFirstHook);
    EXPECT_EQ(nullptr, pEnemy->m_pNextHook);
    EXPECT_EQ(pEnemy, pLife->m_pHook);
    ASSERT_NE(nullptr, dynamic_cast<CNode*>(pEnemy->m_pNode));
    EXPECT_EQ(nullptr, pEnemy->m_pCpnt);
    EXPECT_EQ(3, pCpnt->m_u8MaxHitPoints);
    EXPECT_EQ(oLegacySampleEnemyPosition[0], pEnemy->m_v3Position.x);
    EXPECT_EQ(oLegacySampleEnemyPosition[2], pEnemy->m_v3Position.z);

    // Without its component its life leaves it alone.
    KMecaTestTime oTime;
    pEnemy->m_v3Position.y = 0.4f;
    pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ(0.4f, pEnemy->m_v3Position.y);

    // Lent, restarted and started as a squad brings a member into play: it
    // walks on the ground (a drop under 1 snaps it down) and its node
    // follows. The probe finds the ground once the level's sectors are in,
    // within the first frames.
    pEnemy->m_pCpnt = pCpnt;
    pEnemy->Restart();
    pLife->Start();
    EXPECT_EQ(3, pEnemy->m_u8HitPoints);
    for (int i = 0; i < 2000 && pEnemy->m_oGround.m_iState != CSGroundContact::OnSurface; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        pEnemy->m_v3Position.y = 0.4f;
        pLife->Update(&oTime.Step(0.02f));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(CSGroundContact::OnSurface, pEnemy->m_oGround.m_iState);
    EXPECT_EQ(0.0f, pEnemy->m_v3Position.y);
    EXPECT_EQ(IKHkSeizableEnemy::StateNormal, pEnemy->GetState());
    const GfxMatrix& rModel = pEnemy->m_pNode->GetFrame()->m_oModel;
    EXPECT_EQ(oLegacySampleEnemyPosition[0], rModel.m_vPos.x);
    EXPECT_EQ(0.0f, rModel.m_vPos.y);

    // Defeated: reported once, knocked down, then out of the scene.
    EXPECT_EQ(0, pEnemy->OnMessage(0x4C02, nullptr));
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, pEnemy->GetState());
    for (int i = 0; i < 5; ++i)
        pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ((std::vector<std::int32_t>{-1}), s_vSampleBeaten);
    EXPECT_NE(0u, pEnemy->m_u32Flags & 1u);
    pLife->Stop();
    pEnemy->Deactivate();
    pEnemy->m_pCpnt = nullptr;
}
