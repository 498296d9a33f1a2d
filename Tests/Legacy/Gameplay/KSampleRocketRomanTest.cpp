#include "KMecaTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Enemies/CKHkRocketRoman.h"
#include "Legacy/Gameplay/Enemies/CKRocketRomanCpnt.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacySampleFire.h"
#include "Tools/LegacyRecords/oLegacySampleRocketRoman.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
std::vector<std::int32_t> s_vRocketBeaten;

// The sample's rocket Roman, its squad, life and component from LVL001,
// the sample torch, and a heroes' group the test lends the manager (the
// sample has no heroes) whose leader stands far away.
class KSampleRocketRomanTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        s_vRocketBeaten.clear();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KGetEnemyGameLayer().m_pfnEnemyBeaten = [](std::int32_t a_i) { s_vRocketBeaten.push_back(a_i); };
    }
    void TearDown() override
    {
        m_oLeader.m_pHeld = nullptr;
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        m_oLeader.m_pNode = nullptr;
        m_pLeaderNode.reset();
        KGetEnemyGameLayer() = KEnemyGameLayer{};
        KLegacySampleTest::TearDown();
    }
    void MoveLeader(const KV3d& a_rAt)
    {
        KTrioPlaceLeader(m_oTrio, a_rAt);
    }

    IKGameManager* m_pManager = nullptr;
    CKGrpTrio m_oTrio;
    KTrioTestHero m_oLeader;
    std::unique_ptr<CSGLeaf> m_pLeaderNode;
};
} // namespace

// Lent its component and started, the Roman stands on the level's ground by
// the torch; the heroes' leader coming by with the torch burning lights its
// rocket, and alone in its squad it climbs out of the level, beaten once.
TEST_F(KSampleRocketRomanTest, TheRocketRomanByTheTorchLightsAndRisesOutOfTheLevel)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    auto* pRoman = Object<CKHkRocketRoman>(2, 164);
    auto* pCpnt = Object<CKRocketRomanCpnt>(6, 19);
    auto* pTorch = Object<CKHkTorch>(2, 32);
    ASSERT_TRUE(pRoman && pCpnt && pTorch);
    auto* pLife = dynamic_cast<CKHkEnemyLife*>(pRoman->m_pLife);
    ASSERT_NE(nullptr, pLife);
    auto* pSquad = dynamic_cast<CKGrpSquad*>(pRoman->m_pGroup);
    ASSERT_NE(nullptr, pSquad);
    EXPECT_EQ(pRoman, pSquad->m_pFirstHook);
    ASSERT_NE(nullptr, pRoman->m_pRocketVolume);
    ASSERT_NE(nullptr, pRoman->m_pRideAnims);
    ASSERT_NE(nullptr, pRoman->m_pRocketSounds);
    EXPECT_EQ(4u, pRoman->m_pRocketSounds->GetCount());
    EXPECT_EQ(oLegacySampleRocketIgnition, pCpnt->m_fIgnitionDistance);
    EXPECT_EQ(nullptr, pCpnt->m_pFixedTarget);
    const float fToTorch = std::hypot(oLegacySampleRocketRomanAt[0] - oLegacySampleTorchAt[0],
                                      oLegacySampleRocketRomanAt[2] - oLegacySampleTorchAt[2]);
    EXPECT_LT(fToTorch, oLegacySampleRocketIgnition);

    m_oTrio.m_apHero[0] = &m_oLeader;
    m_pLeaderNode = std::make_unique<CSGLeaf>();
    m_oLeader.m_pNode = m_pLeaderNode.get();
    MoveLeader({20.0f, 0.0f, 20.0f});
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &m_oTrio);

    // Lent, restarted and started as a squad brings a member into play; it
    // stands on the level's ground once the sectors are in.
    pRoman->m_pCpnt = pCpnt;
    pRoman->Restart();
    pLife->Start();
    KMecaTestTime oTime;
    for (int i = 0; i < 2000 && pRoman->m_oGround.m_iState != CSGroundContact::OnSurface; ++i)
    {
        ASSERT_TRUE(LegacyFrameStep());
        pLife->Update(&oTime.Step(0.02f));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(CSGroundContact::OnSurface, pRoman->m_oGround.m_iState);
    EXPECT_EQ(CKHkRocketRoman::PhaseUnlit, pRoman->GetPhase());

    // An unlit torch in the leader's hand beside it lights nothing; a
    // burning one does.
    m_oLeader.m_pHeld = pTorch;
    MoveLeader({oLegacySampleTorchAt[0], 0.0f, oLegacySampleTorchAt[2]});
    for (int i = 0; i < 5; ++i)
        pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ(CKHkRocketRoman::PhaseUnlit, pRoman->GetPhase());
    pTorch->m_u8Flags = std::uint8_t(pTorch->m_u8Flags | (CKHkTorch::FullLevel << CKHkTorch::LevelShift));
    pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ(CKHkRocketRoman::PhaseLaunching, pRoman->GetPhase());
    EXPECT_EQ(CKHkRocketRoman::StateRide, pRoman->GetState());
    EXPECT_EQ(nullptr, pRoman->m_pRocketTarget);

    // Launched with no one to fly at, it climbs away and is beaten once.
    const float fStart = pRoman->m_v3Position.y;
    int iFrames = 0;
    while (pRoman->GetState() == CKHkRocketRoman::StateRide && iFrames < 2000)
    {
        pLife->Update(&oTime.Step(0.02f));
        ++iFrames;
    }
    EXPECT_EQ(IKHkSeizableEnemy::StateDefeated, pRoman->GetState());
    EXPECT_GT(pRoman->m_v3Position.y, fStart + 1.0f);
    EXPECT_EQ(1u, s_vRocketBeaten.size());
    const GfxMatrix& rModel = pRoman->m_pNode->GetFrame()->m_oModel;
    EXPECT_GT(rModel.m_vAt.y, 0.9f);
    for (int i = 0; i < 5; ++i)
        pLife->Update(&oTime.Step(0.02f));
    EXPECT_EQ(1u, s_vRocketBeaten.size());
    EXPECT_NE(0u, pRoman->m_u32Flags & 1u);
    pLife->Stop();
    pRoman->Deactivate();
    pRoman->m_pCpnt = nullptr;
}
