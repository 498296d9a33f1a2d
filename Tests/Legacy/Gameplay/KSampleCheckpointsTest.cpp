/*
 * Runs a generated sample game through the real engine loop and checks how player progress is
 * kept: checkpoint zones and restarts, bonus pools and stele challenges, and the engine entities
 * behind the heroes. A test writes the sample's data, starts the engine, switches to level 1, then
 * drives the play by moving the leader and stepping frames, reading the outcome from the player
 * record, the manager and the hooks. The order matters, because level objects are looked up only
 * after the level change. The last test also swaps the scene layer's function table for recorders,
 * which has to happen before the level is prepared.
 */
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikBonusPool.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Tools/LegacyRecords/oLegacySampleCheckpoints.h"
#include "Tools/LegacyRecords/oLegacySampleSteles.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The sample level's checkpoint stone, zone and restart beacons on the
// legacy loop of the Torvik game (its manager keeps the player records), at
// 0.02 s a frame.
class KSampleCheckpointsTest : public KLegacySampleTest
{
protected:
    // Moves a hero without walking him: the position is set first, then copied to his node, then
    // the node's world matrix is recomputed, so code reading any of the three sees the same place
    // in the next frame.
    static void Place(IKHkTrio* a_pHero, const std::array<float, 3>& a_rAt)
    {
        a_pHero->m_vPosition = {a_rAt[0], a_rAt[1], a_rAt[2]};
        a_pHero->ApplyToNode();
        a_pHero->m_pNode->UpdateWorldMatrix();
    }
    // The Torvik game at level 1, its manager, player and heroes.
    void StartLevelOne()
    {
        // The data has to be on disk before the engine starts from the same root. Results go into
        // members because gtest's fatal assertions need a function returning void.
        for (const auto& rFile : oBuildLegacySampleTorvikGame())
            WriteFile(rFile.first, rFile.second);
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        // Naming the next level does not switch to it; ChangeLevel does, so the player and the
        // heroes are fetched after it.
        m_pManager->SetNextLevel(1);
        ASSERT_TRUE(m_pManager->ChangeLevel());
        m_pPlayer = m_pManager->GetCurrentPlayer();
        auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
        ASSERT_TRUE(m_pPlayer && pTrio);
        m_pLeader = pTrio->GetHero(0);
        ASSERT_TRUE(m_pLeader && m_pLeader->m_pNode);
    }
    static int Shown(const CKGrpBonusPool* a_pPool)
    {
        // Hooks of another class fail the cast and are skipped, as are hidden bonuses; an empty
        // pool gives 0.
        int iShown = 0;
        for (IKHook* p = a_pPool->m_pFirstHook; p; p = p->m_pNextHook)
            if (auto* pBonus = dynamic_cast<CKHkBasicBonus*>(p); pBonus && pBonus->IsShown())
                ++iShown;
        return iShown;
    }
    // The leader at a point until a condition holds (at most 10 s).
    template<class TDone>
    bool LeaderAtUntil(const std::array<float, 3>& a_rAt, TDone&& a_rDone)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. 500
        // frames of 0.02 s make the 10 s limit.
        for (int i = 0; i < 500 && !a_rDone(); ++i)
        {
            // Placed again before every frame, so whatever the hero's own update did to his
            // position in the last frame cannot carry him away from the point.
            Place(m_pLeader, a_rAt);
            if (!LegacyFrameStep())
                return false;
        }
        // Asked once more after the loop, so a condition first met by the 500th frame still counts
        // as success.
        return a_rDone();
    }
    // Null until StartLevelOne fills them; the first test keeps its own locals instead.
    CKTorvikGameManager* m_pManager = nullptr;
    CKTorvikPlayer* m_pPlayer = nullptr;
    IKHkTrio* m_pLeader = nullptr;
};

// Follows one checkpoint through its life: untouched, zone entered, stone struck, another zone
// entered, loop restarted. The steps build on each other, since the restart at the end uses the
// beacons recorded when the leader first entered the stone's zone.
TEST_F(KSampleCheckpointsTest, TheLeaderReachesTheStoneAndARestartBringsTheHeroesBackToIt)
{
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        WriteFile(rFile.first, rFile.second);
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    CKHkTorvikCheckpoint* pStone = Object<CKHkTorvikCheckpoint>(2, 193);
    CKGrpTorvikCheckpoint* pGroup = Object<CKGrpTorvikCheckpoint>(4, 75);
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    ASSERT_TRUE(pStone && pGroup);
    ASSERT_EQ(pGroup, pStone->m_pCheckpointGroup);
    ASSERT_NE(nullptr, pStone->m_pNode);
    EXPECT_FLOAT_EQ(oLegacySampleCheckpointRadius, pGroup->m_fZoneRadius);
    CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    ASSERT_NE(nullptr, pTrio);
    IKHkTrio* apHeroes[3] = {pTrio->GetHero(0), pTrio->GetHero(1), pTrio->GetHero(2)};
    for (IKHkTrio* p : apHeroes)
        ASSERT_TRUE(p && p->m_pNode);
    // The group hangs in the level's group tree, which the game manager's
    // level group 0 roots: the game layer's checkpoint areas find it there.
    auto* pRoot = dynamic_cast<IKBaseGroup*>(pManager->GetLevelObject(0));
    ASSERT_NE(nullptr, pRoot);
    EXPECT_EQ(pRoot, pGroup->m_pParent);
    bool bChild = false;
    // Siblings are chained through m_pNextGroup; the walk ends at the first match or at the end of
    // the chain.
    for (IKBaseGroup* p = pRoot->m_pFirstChild; p && !bChild; p = p->m_pNextGroup)
        bChild = p == pGroup;
    EXPECT_TRUE(bChild) << "the checkpoint group is a child of the root group";

    // The stone stands at its beacon; the heroes' start is outside its zone.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    ASSERT_NE(nullptr, pStone->m_pNode->GetFrame());
    const GfxVector3 vStone = pStone->m_pNode->GetFrame()->m_oModel.m_vPos;
    EXPECT_FLOAT_EQ(oLegacySampleStonePoint[0], vStone.x);
    EXPECT_FLOAT_EQ(oLegacySampleStonePoint[2], vStone.z);
    // The stone's id and the checkpoint number are separate values: the id indexes the manager's
    // reached checkpoints, while the number is what a zone writes into the player record. Both
    // happen to be 0 here.
    EXPECT_EQ(0, pStone->m_u8CheckpointId);
    EXPECT_EQ(0, pPlayer->m_u8CheckpointNumber);
    EXPECT_EQ(CKHkTorvikCheckpoint::StateIdle, pStone->GetState());
    EXPECT_FALSE(pManager->IsCheckpointReached(1, 0));

    // The leader in the stone's zone: the checkpoint's number and the
    // restart beacons fill the player record.
    Place(apHeroes[0], {oLegacySampleStonePoint[0], 0.0f, oLegacySampleStonePoint[2] + 2.0f});
    ASSERT_TRUE(LegacyFrameStep());
    // A single frame in the zone is enough to fill the record, before the stone is struck. The
    // level stored beside the number is the 1 given to SetNextLevel.
    EXPECT_EQ(oLegacySampleStoneNumber, pPlayer->m_u8CheckpointNumber);
    EXPECT_EQ(1, pPlayer->m_u8CheckpointLevel);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[std::size_t(i)][0], pPlayer->m_av3RestartPos[i].x) << i;
        EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[std::size_t(i)][2], pPlayer->m_av3RestartPos[i].z) << i;
    }
    // Four positions are compared but three headings, one for each hero. Half pi is the heading
    // that the restart below turns into a facing of +x.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(3.14159265f / 2.0f, pPlayer->m_afRestartHeading[i]) << i;

    // Struck: it activates, marks the chapter's checkpoint and stays lit.
    EXPECT_EQ(1, pStone->OnMessage(CKHkTorvikCheckpoint::MessageActivate, nullptr));
    // Activation may take several frames; the wait is capped at ten, 0.2 s, and the check after it
    // decides whether the state was reached.
    for (int i = 0; i < 10 && pStone->GetState() != CKHkTorvikCheckpoint::StateActivated; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(CKHkTorvikCheckpoint::StateActivated, pStone->GetState());
    EXPECT_TRUE(pManager->IsCheckpointReached(1, 0));
    // Holds the stone's id, 0, and not the number its zone wrote.
    EXPECT_EQ(0, pPlayer->m_iLastCheckpoint);

    // The zone elsewhere changes the number; it keeps the nearest restart
    // beacons, which are the stone's.
    Place(apHeroes[0], {oLegacySampleZonePoint[0], 0.0f, oLegacySampleZonePoint[2] - 1.0f});
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(oLegacySampleZoneNumber, pPlayer->m_u8CheckpointNumber);
    EXPECT_FLOAT_EQ(oLegacySampleRestartPoints[0][0], pPlayer->m_av3RestartPos[0].x);
    // Leaving for another zone does not put the stone out.
    EXPECT_EQ(CKHkTorvikCheckpoint::StateActivated, pStone->GetState());

    // A restart of the loop brings each hero back to his restart beacon,
    // facing +x.
    KGetGameLoop()->Restart();
    // Checked before any further frame, so Restart itself must have moved the heroes. The leader
    // was last placed by the other zone, which makes his return visible.
    for (int i = 0; i < 3; ++i)
    {
        const auto& rAt = oLegacySampleRestartPoints[std::size_t(i)];
        EXPECT_NEAR(rAt[0], apHeroes[i]->m_vPosition.x, 1e-4f) << i;
        EXPECT_NEAR(rAt[2], apHeroes[i]->m_vPosition.z, 1e-4f) << i;
        EXPECT_NEAR(1.0f, apHeroes[i]->m_vFacing.x, 1e-4f) << i;
    }
    // One frame after the restart, the progress is still there: a restart resets where the heroes
    // stand, not which checkpoints were reached.
    ASSERT_TRUE(LegacyFrameStep());
    EXPECT_TRUE(pManager->IsCheckpointReached(1, 0));
    EXPECT_EQ(CKHkTorvikCheckpoint::StateActivated, pStone->GetState());
    StopLegacyGame();
}

TEST_F(KSampleCheckpointsTest, TheLeaderTakesCoinsAndWinsTheCollectChallengeByTakingItsTokens)
{
    StartLevelOne();
    // The crates' pool is the first heroes' pool.
    CKGrpTorvikBonusPool* pCoins = Object<CKGrpTorvikBonusPool>(4, 63, 1);
    CKGrpTorvikBonusPool* pTokens = Object<CKGrpTorvikBonusPool>(4, 63, 2);
    CKGrpTorvikBonusPool* pOtherLook = Object<CKGrpTorvikBonusPool>(4, 63, 3);
    CKHkParkourSteleTorvik* pStele = Object<CKHkParkourSteleTorvik>(2, 214, 0);
    ASSERT_TRUE(pCoins && pTokens && pOtherLook && pStele);
    // The three pools differ only by the last lookup index, so their kinds prove which is which: 1
    // for coins, 11 for the tokens, 10 for the tokens' alternative look.
    ASSERT_EQ(1u, pCoins->m_u32BonusKind);
    ASSERT_EQ(11u, pTokens->m_u32BonusKind);
    ASSERT_EQ(10u, pOtherLook->m_u32BonusKind);
    ASSERT_EQ(KGetBonusGroup(), dynamic_cast<CKGrpBonus*>(pCoins->m_pParent));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    // Both coins rest on their beacons; the tokens are withheld.
    EXPECT_EQ(2, Shown(pCoins));
    EXPECT_EQ(0, Shown(pTokens));
    EXPECT_EQ(0, Shown(pOtherLook));
    EXPECT_EQ(nullptr, CKHkParkourSteleTorvik::GetNearbyStele());

    // Between the coins the leader draws both: one money each.
    const std::uint32_t uMoney = m_pPlayer->m_uMoney;
    const auto& rCoins = oLegacySampleHeroCoinPoints;
    // Halfway along x between the coins, on the first one's z. The wait asks for exactly two more:
    // a third money would run out the 500 frames and fail.
    EXPECT_TRUE(LeaderAtUntil({(rCoins[0][0] + rCoins[1][0]) / 2.0f, 0.0f, rCoins[0][2]},
                              [&] { return m_pPlayer->m_uMoney == uMoney + 2; }))
        << m_pPlayer->m_uMoney - uMoney;

    // Beside the collect stele: it is near; started, it reveals both tokens
    // and counts down at once (no start banner).
    const std::array<float, 3> vBeside = {oLegacySampleCollectStele[0] - 1.0f, 0.0f, oLegacySampleCollectStele[2]};
    ASSERT_TRUE(LeaderAtUntil(vBeside, [] { return CKHkParkourSteleTorvik::GetNearbyStele() != nullptr; }));
    EXPECT_EQ(pStele, CKHkParkourSteleTorvik::GetNearbyStele());
    // Empties the call record, so the list taken after the message holds just what starting the
    // challenge produced.
    KTakeRecordedCalls();
    EXPECT_EQ(0, pStele->OnMessage(CKHkParkourSteleTorvik::MessageStart, nullptr));
    const std::vector<std::string> vCalls = KTakeRecordedCalls();
    EXPECT_EQ(1, std::count(vCalls.begin(), vCalls.end(), std::string("Hud.SteleStart(0,0)")));
    EXPECT_EQ(pStele, CKHkParkourSteleTorvik::GetActiveStele());
    // No frame has run since the message, so the active stele, the countdown state and the total
    // of two tokens are all set by the message itself.
    EXPECT_EQ(CKHkParkourSteleTorvik::StateCountdown, pStele->m_iState);
    EXPECT_EQ(2, pStele->m_u8BonusTotal);
    // The leader is held beside the stele through the countdown, away from the tokens, so none is
    // taken before the challenge runs.
    ASSERT_TRUE(LeaderAtUntil(vBeside, [&] { return pStele->m_iState == CKHkParkourSteleTorvik::StateRunning; }));
    EXPECT_EQ(2, Shown(pTokens));
    EXPECT_EQ(0, Shown(pOtherLook)) << "the alternative look is off";

    // Each token taken counts and gives nothing else; the second wins.
    const std::uint32_t uMoneyBefore = m_pPlayer->m_uMoney;
    EXPECT_TRUE(LeaderAtUntil(oLegacySampleTokenPoints[0], [&] { return pStele->m_u8BonusTaken == 1; }));
    EXPECT_EQ(CKHkParkourSteleTorvik::StateRunning, pStele->m_iState);
    // Taking the last token ends the challenge: with taken equal to the total of 2, the stele
    // falls back to idle.
    EXPECT_TRUE(LeaderAtUntil(oLegacySampleTokenPoints[1],
                              [&] { return pStele->m_iState == CKHkParkourSteleTorvik::StateIdle; }));
    EXPECT_EQ(uMoneyBefore, m_pPlayer->m_uMoney);
    EXPECT_EQ(nullptr, CKHkParkourSteleTorvik::GetActiveStele());
    // A first win makes the best and the last time the same. Staying within the medal time at
    // index 2 goes with medal 3.
    EXPECT_GT(pStele->m_fBestTime, 0.0f);
    EXPECT_LE(pStele->m_fBestTime, oLegacySampleSteleMedalTimes[2]);
    EXPECT_EQ(pStele->m_fBestTime, pStele->m_fLastTime);
    EXPECT_EQ(3, pStele->m_iMedal);
    EXPECT_EQ(0, pStele->m_u8BonusTotal);
    StopLegacyGame();
}

// The other way to win: no tokens to collect, just an end point to reach in time, with extra
// crates open only while the challenge runs.
TEST_F(KSampleCheckpointsTest, TheTimeAttackSteleOpensTheChallengeCratesAndIsWonAtItsEndPoint)
{
    StartLevelOne();
    CKHkParkourSteleTorvik* pStele = Object<CKHkParkourSteleTorvik>(2, 214, 1);
    auto* pCpnt = Object<CKGrpMecaCpntTorvik>(6, 2);
    ASSERT_TRUE(pStele && pCpnt);
    ASSERT_EQ(CKHkParkourSteleTorvik::ModeTimeAttack, pStele->m_u8Mode);
    // Counts the component slots from the first challenge slot up to index 4 whose crates-off flag
    // is clear; null slots are skipped. The 3 expected during the run therefore needs the first
    // challenge slot to be 2 or lower.
    const auto ChallengeCratesEnabled = [pCpnt]() {
        int iEnabled = 0;
        for (int i = CKHkParkourSteleTorvik::FirstChallengeCrateCpnt; i < 5; ++i)
            if (const CKCrateCpnt* p = pCpnt->m_apCrateCpnts[i])
                iEnabled += (p->m_u16Flags & CKCrateCpnt::FlagCratesOff) == 0;
        return iEnabled;
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(0, ChallengeCratesEnabled());
    const auto& rAt = oLegacySampleTimeAttackStele;
    const std::array<float, 3> vBeside = {rAt[0] - 1.0f, 0.0f, rAt[2]};
    // Waits for this stele by name, since the level also holds the collect stele.
    ASSERT_TRUE(LeaderAtUntil(vBeside, [&] { return CKHkParkourSteleTorvik::GetNearbyStele() == pStele; }));
    pStele->OnMessage(CKHkParkourSteleTorvik::MessageStart, nullptr);
    ASSERT_TRUE(LeaderAtUntil(vBeside, [&] { return pStele->m_iState == CKHkParkourSteleTorvik::StateRunning; }));
    EXPECT_EQ(3, ChallengeCratesEnabled());
    // The end point is stored as an offset from the stele, so the stele's x and z are added to get
    // a place in the world.
    const std::array<float, 3> vEnd = {rAt[0] + oLegacySampleTimeAttackEnd[0], 0.0f, rAt[2] + oLegacySampleTimeAttackEnd[2]};
    EXPECT_TRUE(LeaderAtUntil(vEnd, [&] { return pStele->m_iState == CKHkParkourSteleTorvik::StateIdle; }));
    EXPECT_GT(pStele->m_fBestTime, 0.0f);
    EXPECT_EQ(3, pStele->m_iMedal);
    // Winning closes the crates again, back to the count before the start.
    EXPECT_EQ(0, ChallengeCratesEnabled());
    StopLegacyGame();
}

namespace
{
// The game layer's entity calls, recorded: each hero's template is its
// index's own word, each entity made a number of its own.
std::vector<std::string> s_vHeroEntityCalls;
// Starts at 1 because the number is returned as the entity pointer, and 0 would read as a null
// entity.
std::uintptr_t s_uNextHeroEntity = 1;
// The returned word is only a label and is never dereferenced here: index 2 gives 0x102, which
// HeroCreate then records in decimal as "Create(258)".
const void* HeroSettings(int a_iHero)
{
    s_vHeroEntityCalls.push_back("Settings(" + std::to_string(a_iHero) + ")");
    return reinterpret_cast<const void*>(std::uintptr_t(0x100 + a_iHero));
}
void* HeroCreate(const void* a_pSettings)
{
    s_vHeroEntityCalls.push_back("Create(" + std::to_string(reinterpret_cast<std::uintptr_t>(a_pSettings)) + ")");
    return reinterpret_cast<void*>(s_uNextHeroEntity++);
}
void HeroAppend(void*) {}
// Reports failure unless the spawn data names a hook, so a hero that spawns without passing one is
// refused.
bool HeroSpawn(void*, const KSEntitySpawnData* a_pData)
{
    return a_pData != nullptr && a_pData->m_pHook != nullptr;
}
// Nothing is freed, as the entity is just a number; the record is what the test looks for.
void HeroDelete(void* a_pEntity)
{
    s_vHeroEntityCalls.push_back("Delete(" + std::to_string(reinterpret_cast<std::uintptr_t>(a_pEntity)) + ")");
}
} // namespace

// Each hero makes its engine entity from the template the game layer gives
// its index when the level is prepared, and releases it when it is cleared
// (the level going): an entity left behind would place itself on a freed
// hero's node.
TEST_F(KSampleCheckpointsTest, EachHeroMakesItsEntityFromItsTemplateAndReleasesItWithTheLevel)
{
    KSceneGameLayer& rLayer = KGetSceneGameLayer();
    // Puts the layer's whole function table back on leaving the test, also when a fatal assertion
    // returns early. The copy is taken here, before the pointers are replaced below.
    struct oSRestore
    {
        KSceneGameLayer& m_rLayer;
        const KSceneGameLayer m_oBefore;
        ~oSRestore() { m_rLayer = m_oBefore; }
    } oRestore{rLayer, rLayer};
    // Both are statics that outlive a test run, so they are reset for the record and the numbering
    // to begin afresh.
    s_vHeroEntityCalls.clear();
    s_uNextHeroEntity = 1;
    rLayer.m_pfnHeroEntitySettings = &HeroSettings;
    rLayer.m_pfnEntityCreate = &HeroCreate;
    rLayer.m_pfnEntityAppend = &HeroAppend;
    rLayer.m_pfnEntitySpawn = &HeroSpawn;
    rLayer.m_pfnEntityUnlinkAndDelete = &HeroDelete;
    StartLevelOne();
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    ASSERT_NE(nullptr, pTrio);
    std::vector<void*> vEntities;
    for (int i = 0; i < 3; ++i)
    {
        IKHkTrio* pHero = pTrio->GetHero(i);
        ASSERT_NE(nullptr, pHero);
        EXPECT_NE(nullptr, pHero->m_pEntity) << i;
        // Looks up the hero's own index and not his place in the trio, as the two need not agree.
        // Index 1 is expected as "Create(257)".
        EXPECT_NE(s_vHeroEntityCalls.end(),
                  std::find(s_vHeroEntityCalls.begin(), s_vHeroEntityCalls.end(),
                            "Create(" + std::to_string(0x100 + pHero->GetHeroIndex()) + ")"))
            << "hero " << i << " made from its own template";
        // Kept aside because Clear nulls the hero's pointer, and the number is needed to find its
        // deletion.
        vEntities.push_back(pHero->m_pEntity);
    }
    // Cleared by hand while the recorders are still installed: the restore above runs at the end
    // of the test body, before the fixture's TearDown.
    for (int i = 0; i < 3; ++i)
    {
        pTrio->GetHero(i)->Clear();
        EXPECT_EQ(nullptr, pTrio->GetHero(i)->m_pEntity) << i;
        EXPECT_NE(s_vHeroEntityCalls.end(),
                  std::find(s_vHeroEntityCalls.begin(), s_vHeroEntityCalls.end(),
                            "Delete(" + std::to_string(reinterpret_cast<std::uintptr_t>(vEntities[std::size_t(i)])) +
                                ")"))
            << "hero " << i << "'s entity released";
    }
}
