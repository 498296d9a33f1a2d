#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacySampleEnd.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
int s_iGameCompleted = 0;
void CountGameCompleted() { ++s_iGameCompleted; }
} // namespace

// The end of the sample game's level 1 on the legacy loop of the Torvik game:
// the leader walking into the far strip of the heroes' ground ends the game
// through the manager's credits message, as the last level's end does.
class KSampleEndTest : public KLegacySampleTest
{
protected:
    void SetUp() override
    {
        KLegacySampleTest::SetUp();
        s_iGameCompleted = 0;
        m_pfnSaved = KGetSceneGameLayer().m_pfnGameCompleted;
        KGetSceneGameLayer().m_pfnGameCompleted = &CountGameCompleted;
    }
    void TearDown() override
    {
        KGetSceneGameLayer().m_pfnGameCompleted = m_pfnSaved;
        KLegacySampleTest::TearDown();
    }
    // The leader held at each point in turn for a second of 0.02 s frames.
    bool LeaderAt(IKHkTrio* a_pLeader, const std::array<float, 3>& a_rAt)
    {
        for (int i = 0; i < 50; ++i)
        {
            a_pLeader->m_vPosition = {a_rAt[0], a_rAt[1], a_rAt[2]};
            a_pLeader->ApplyToNode();
            a_pLeader->m_pNode->UpdateWorldMatrix();
            if (!LegacyFrameStep())
                return false;
        }
        return true;
    }
    void (*m_pfnSaved)() = nullptr;
};

TEST_F(KSampleEndTest, TheLeaderEnteringTheFarStripEndsTheGameOnceWherePlacesShortOfItDoNot)
{
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        WriteFile(rFile.first, rFile.second);
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* pLeader = pTrio->GetHero(0);
    ASSERT_TRUE(pLeader && pLeader->m_pNode);
    static_assert(oLegacySampleCreditsMessage == CKTorvikGameManager::MessageCredits);

    struct SPlace
    {
        const char* m_pszWhere;
        std::array<float, 3> m_afAt;
        int m_iCompleted;
    };
    const SPlace aPlaces[] = {
        {"the heroes' start", {20.0f, 0.0f, 0.0f}, 0},
        {"a metre short of the strip, on the step", {oLegacySampleEndX - 1.0f, 0.3f, -2.0f}, 0},
        {"a metre short of the strip, on the slope", {oLegacySampleEndX - 1.0f, 0.25f * (oLegacySampleEndX - 31.0f), 10.0f}, 0},
        {"inside the strip, on the step", {oLegacySampleEndX + 1.0f, 0.3f, -2.0f}, 1},
        // Staying inside, and moving about inside, ends nothing more.
        {"further inside, on the step", {oLegacySampleEndX + 3.0f, 0.3f, -12.0f}, 1},
        {"back out", {30.0f, 0.0f, 0.0f}, 1},
        // Walking in again is the legacy game's concern (its credits are on):
        // the zone raises its event again, and the manager answers it again.
        {"inside the strip, on the slope", {oLegacySampleEndX + 2.0f, 0.25f * (oLegacySampleEndX - 28.0f), 10.0f}, 2},
    };
    for (const SPlace& r : aPlaces)
    {
        ASSERT_TRUE(LeaderAt(pLeader, r.m_afAt)) << r.m_pszWhere;
        EXPECT_EQ(r.m_iCompleted, s_iGameCompleted) << "the leader at " << r.m_pszWhere;
    }
}
