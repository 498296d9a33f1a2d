/*
 * Checks what the manager does to the player record: damage, hearts, money, laurels, checkpoints,
 * the power-up and the gauge, and also the limits applied when a saved record is read. The fixture
 * starts in level 2, so chapter values go to entry 1 of their tables, and two hooks collect the
 * achievements. The tests write the record and display fields directly, call a manager method and
 * read the fields back. No frame update runs here; a method that needs elapsed time gets it as an
 * argument.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

namespace
{
class KOpsTorvikManager : public CKTorvikGameManager
{
public:
    // Writes the number without loading a level. Money, laurels and checkpoints use it as the
    // chapter, and table entries are the number less one.
    void SetLevelNumber(int a_iLevel) { m_i32NumLevel = a_iLevel; }
};

// These two lists are static because the hooks that fill them are lambdas without captures; SetUp
// empties them for the next test.
std::vector<std::string> s_vAchievedNames;
std::vector<int> s_vAchievedValues;

// A manager after Init (its player 0 is a fresh record), achievements
// recorded.
class CKTorvikPlayerOpsTest : public ::testing::Test
{
protected:
    // Puts the hooks in place before Init and clears the game flags after it, so the tests see
    // only flags raised by their own calls.
    void SetUp() override
    {
        oRestoreLegacyCore();
        s_vAchievedNames.clear();
        s_vAchievedValues.clear();
        KGetSceneGameLayer().m_pfnAchieveByName = [](const char* a_pName) { s_vAchievedNames.push_back(a_pName); };
        KGetSceneGameLayer().m_pfnAchieveValue = [](int a_iEntry) { s_vAchievedValues.push_back(a_iEntry); };
        ASSERT_EQ(1, m_oManager.Init());
        ASSERT_NE(nullptr, m_oManager.GetCurrentPlayer());
        m_oManager.m_u32GameFlags = 0;
        m_oManager.SetLevelNumber(2);
    }
    // The layer is global, so both hooks are removed once the manager is shut down.
    void TearDown() override
    {
        m_oManager.Shutdown();
        KGetSceneGameLayer().m_pfnAchieveByName = nullptr;
        KGetSceneGameLayer().m_pfnAchieveValue = nullptr;
    }
    CKTorvikPlayer& Player() { return *m_oManager.GetCurrentPlayer(); }

    KOpsTorvikManager m_oManager;
};
} // namespace

// At most one heart goes per hit, and only when more than three are left and the new health fits
// in one heart less. So 17 - 3 = 14 fits in three hearts and the fourth goes, while 20 - 3 = 17
// still needs it. A hit of 30 on six hearts leaves five.
TEST_F(CKTorvikPlayerOpsTest, DamageTakesHeartsOnlyAboveThreeAndStoresTheNewHealthLast)
{
    struct KCase
    {
        int m_iHealth, m_iHearts, m_iDamage;
        int m_iHealthAfter, m_iHeartsAfter;
    };
    for (const KCase& c : {KCase{15, 3, 3, 12, 3}, KCase{17, 4, 3, 14, 3}, KCase{20, 4, 3, 17, 4}, KCase{4, 3, 9, 0, 3},
                           KCase{30, 6, 30, 0, 5}, KCase{16, 4, 1, 15, 3}})
    {
        // Health is a byte, so damage above it has to stop at 0 and not wrap around: 4 - 9 must
        // read 0.
        Player().m_u8Health = std::uint8_t(c.m_iHealth);
        Player().m_u8Hearts = std::uint8_t(c.m_iHearts);
        // Cleared for each row, so that FlagRestarted must come from this very call.
        m_oManager.m_u32GameFlags = 0;
        m_oManager.DamagePlayer(c.m_iDamage);
        EXPECT_EQ(c.m_iHealthAfter, Player().m_u8Health) << c.m_iHealth << "/" << c.m_iHearts << " -" << c.m_iDamage;
        EXPECT_EQ(c.m_iHeartsAfter, Player().m_u8Hearts) << c.m_iHealth << "/" << c.m_iHearts << " -" << c.m_iDamage;
        EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagRestarted));
    }
}

TEST_F(CKTorvikPlayerOpsTest, ThePowerUpEndsWhenTheStepReachesTheTimeLeft)
{
    Player().m_u8PowerLevel = 2;
    Player().m_fPowerUpTime = 0.5f;
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagBit9, true);
    // 0.5 and 0.25 are exact in binary, so the results can be compared without a tolerance.
    m_oManager.CountDownPowerUp(0.25f);
    EXPECT_EQ(0.25f, Player().m_fPowerUpTime);
    EXPECT_EQ(2, Player().m_u8PowerLevel);
    EXPECT_FALSE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagBit9));
    // The step is equal to the time left. That already ends the power-up and takes the level from
    // 2 straight to 0.
    m_oManager.CountDownPowerUp(0.25f);
    EXPECT_EQ(0.0f, Player().m_fPowerUpTime);
    EXPECT_EQ(0, Player().m_u8PowerLevel);
    Player().m_uMoneyMultiplier = 5;
    Player().m_fMoneyMultiplierTime = 1.0f;
    // The multiplier follows the same rule: a step equal to its time ends it and clears the
    // factor.
    m_oManager.CountDownMoneyMultiplier(1.0f);
    EXPECT_EQ(0u, Player().m_uMoneyMultiplier);
    EXPECT_EQ(0.0f, Player().m_fMoneyMultiplierTime);
    // A potion raises the level and restarts the time.
    m_oManager.m_oDisplay.m_fPowerDuration = 12.0f;
    // The level rises from 0 to 1 and the time becomes the display's duration. FlagBit9, which the
    // countdown had cleared, is set again.
    m_oManager.DrinkPotion();
    EXPECT_EQ(1, Player().m_u8PowerLevel);
    EXPECT_EQ(12.0f, Player().m_fPowerUpTime);
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagBit19));
    EXPECT_TRUE(m_oManager.GetGameFlag(CKTorvikGameManager::FlagBit9));
}

TEST_F(CKTorvikPlayerOpsTest, CheckpointsPastTheirChaptersCountAreIgnored)
{
    // A checkpoint's bit is its number plus the entries of the chapters before it. Chapter 3
    // begins at 1 + 5 = 6, so checkpoint 3 is bit 9. Checkpoint 4 would be bit 10, which belongs
    // to chapter 4, and must be ignored.
    m_oManager.SetCheckpointReached(3, 4);
    EXPECT_EQ(0u, Player().m_uCheckpointsReached);
    m_oManager.SetCheckpointReached(3, 3);
    EXPECT_EQ(1u << 9, Player().m_uCheckpointsReached);
    EXPECT_TRUE(m_oManager.IsCheckpointReached(3, 3));
    EXPECT_FALSE(m_oManager.IsCheckpointReached(3, 4));
    // The numbers just outside the six chapters: they have no bits, so setting does nothing and
    // asking answers false.
    for (int iChapter : {0, 7})
    {
        m_oManager.SetCheckpointReached(iChapter, 0);
        EXPECT_FALSE(m_oManager.IsCheckpointReached(iChapter, 0));
    }
    EXPECT_EQ(1u << 9, Player().m_uCheckpointsReached);
    // Chapter 6 begins after 1 + 5 + 4 + 5 + 5 = 20 entries, so its only checkpoint is bit 20.
    m_oManager.SetCheckpointReached(6, 0);
    EXPECT_EQ((1u << 9) | (1u << 20), Player().m_uCheckpointsReached);
    struct KCase
    {
        int m_iLevel, m_iCount;
    };
    for (const KCase& c : {KCase{0, 0}, KCase{1, 1}, KCase{2, 5}, KCase{3, 4}, KCase{4, 5}, KCase{5, 5}, KCase{6, 1}, KCase{7, 0}})
    {
        m_oManager.SetLevelNumber(c.m_iLevel);
        EXPECT_EQ(c.m_iCount, m_oManager.CheckpointCount()) << c.m_iLevel;
    }
    m_oManager.SetLevelNumber(3);
    // This form takes the chapter from the level number, so bit 9 set above is found in level 3.
    // On the map there is no chapter and the answer is false.
    EXPECT_TRUE(m_oManager.IsCurrentCheckpointReached(3));
    m_oManager.SetLevelNumber(7);
    EXPECT_FALSE(m_oManager.IsCurrentCheckpointReached(0));
}

// A new heart fills the hearts held before and adds the gain: 7 health with 3 hearts and a gain of
// 5 becomes 3 * 5 + 5 = 20. Six hearts and 30 health are the limit, and a player at health 0 gets
// nothing.
TEST_F(CKTorvikPlayerOpsTest, AHeartBringsBackTheHealthLostAndTheSixthIsAnAchievement)
{
    struct KCase
    {
        int m_iHealth, m_iHearts, m_iGain;
        int m_iHealthAfter, m_iHeartsAfter;
        bool m_bAchieved;
    };
    for (const KCase& c : {KCase{7, 3, 5, 20, 4, false}, KCase{7, 3, 0, 15, 4, false}, KCase{20, 5, 5, 30, 6, true},
                           KCase{30, 6, 5, 30, 6, true}, KCase{0, 3, 5, 0, 3, false}})
    {
        s_vAchievedNames.clear();
        Player().m_u8Health = std::uint8_t(c.m_iHealth);
        Player().m_u8Hearts = std::uint8_t(c.m_iHearts);
        const int iAnswer = m_oManager.AddHeart(c.m_iGain);
        // The answer is the number of hearts, or 0 when the player has no health.
        EXPECT_EQ(c.m_iHealth == 0 ? 0 : c.m_iHeartsAfter, iAnswer);
        EXPECT_EQ(c.m_iHealthAfter, Player().m_u8Health) << c.m_iHealth << "/" << c.m_iHearts;
        EXPECT_EQ(c.m_iHeartsAfter, Player().m_u8Hearts) << c.m_iHealth << "/" << c.m_iHearts;
        // The row that begins with six hearts reports the achievement as well, so it depends on
        // the count reached and not on a heart gained.
        EXPECT_EQ(c.m_bAchieved ? std::vector<std::string>{"ACH_SHIELD_MAX"} : std::vector<std::string>{}, s_vAchievedNames);
    }
    Player().m_u8Health = 12;
    Player().m_u8Hearts = 3;
    // 12 + 9 would be 21, but three hearts hold only 15. The next call shows that health 0 cannot
    // be raised this way.
    EXPECT_EQ(15, m_oManager.AddHealth(9));
    Player().m_u8Health = 0;
    EXPECT_EQ(0, m_oManager.AddHealth(9));
    EXPECT_EQ(0, Player().m_u8Health);
}

TEST_F(CKTorvikPlayerOpsTest, MoneyIsCappedMultipliedAndCollectedWithinItsLimits)
{
    EXPECT_EQ(25u, m_oManager.AddMoney(25));
    EXPECT_EQ(25u, Player().m_auChapterMoney[1]);
    // The multiplier counts while its time runs.
    Player().m_uMoneyMultiplier = 3;
    // Adding 0 gives back the total unchanged. The factor is set, but its time is still 0.
    EXPECT_EQ(25u, m_oManager.AddMoney(0));
    Player().m_fMoneyMultiplierTime = 1.0f;
    // The factor applies to the gain and not to the total: 25 + 3 * 10 = 55.
    EXPECT_EQ(55u, m_oManager.AddMoney(10));
    // The factor itself is limited to 100.
    EXPECT_EQ(100u, m_oManager.AddMoneyMultiplier(500));
    // At the cap, with the money goal reached once.
    Player().m_uMoney = CKTorvikPlayer::MaxMoney - 1;
    Player().m_fMoneyMultiplierTime = 0.0f;
    // In 32 bits this sum would wrap around to MaxMoney - 2, so the limit has to be applied
    // without relying on the plain sum.
    EXPECT_EQ(CKTorvikPlayer::MaxMoney, m_oManager.AddMoney(0xFFFFFFFFu));
    EXPECT_EQ(CKTorvikPlayer::MaxMoney, Player().m_uMoney);
    EXPECT_FALSE(s_vAchievedValues.empty());
    // The collect counter takes the gain up to its limit; the rest is money.
    Player().m_uMoney = 10;
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagCoinQuest, true);
    m_oManager.m_u32PendingCoins = 3;
    m_oManager.m_u32QuestTarget = 5;
    // While the collect flag is set the answer is the counter and not the money: 3 + 1 = 4, and
    // the money stays at 10.
    EXPECT_EQ(4u, m_oManager.AddMoney(1));
    EXPECT_EQ(10u, Player().m_uMoney);
    // The counter needs only 1 to reach 5. The other 3 go to the money, 10 + 3 = 13.
    EXPECT_EQ(5u, m_oManager.AddMoney(4));
    EXPECT_EQ(13u, Player().m_uMoney);
    // Outside the chapters no chapter entry changes.
    m_oManager.SetGameFlag(CKTorvikGameManager::FlagCoinQuest, false);
    m_oManager.SetLevelNumber(7);
    const std::uint32_t uChapterTwo = Player().m_auChapterMoney[1];
    // The total still grows, 13 + 5 = 18, but level 7 has no chapter entry to add to.
    m_oManager.AddMoney(5);
    EXPECT_EQ(18u, Player().m_uMoney);
    EXPECT_EQ(uChapterTwo, Player().m_auChapterMoney[1]);
}

TEST_F(CKTorvikPlayerOpsTest, LaurelsCountPerChapterOnlyInChaptersOneToSix)
{
    // In level 2 a laurel raises the total and chapter entry 1, and sets bit 16 of the progress
    // word.
    m_oManager.AddLaurel();
    EXPECT_EQ(1, Player().m_u8Laurels);
    EXPECT_EQ(1, Player().m_au8ChapterLaurels[1]);
    EXPECT_NE(0u, Player().m_uProgressC & (1u << 16));
    EXPECT_EQ(std::vector<std::string>{"ACH_LAUREL_ONE"}, s_vAchievedNames);
    // Outside the chapters the total grows, nothing else.
    m_oManager.SetLevelNumber(7);
    const std::uint32_t uProgressC = Player().m_uProgressC;
    // One short of 63, the total at which the second achievement comes along with the usual one.
    Player().m_u8Laurels = 62;
    s_vAchievedNames.clear();
    m_oManager.AddLaurel();
    EXPECT_EQ(63, Player().m_u8Laurels);
    EXPECT_EQ(uProgressC, Player().m_uProgressC);
    for (int i = 0; i < CKTorvikPlayer::ChapterCount; ++i)
        EXPECT_EQ(i == 1 ? 1 : 0, Player().m_au8ChapterLaurels[i]) << i;
    EXPECT_EQ((std::vector<std::string>{"ACH_LAUREL_ONE", "ACH_LAUREL_ALL"}), s_vAchievedNames);
}

// Values read from a save are brought into range by Load itself, so the rest of the game can rely
// on the limits. This needs only a player record, no manager.
TEST(CKTorvikPlayerSaveTest, SavedMoneyAboveTheCapAndUnknownHeroStatesReadAsTheirLimits)
{
    // Progress: the money and a chapter's money above 9,999,999.
    oSLegacyPlayerSave oSave;
    oSave.m_uMoney = 12345678;
    oSave.m_auChapterMoney[4] = 0xFFFFFFFFu;
    std::vector<std::uint8_t> vProgress = oLegacyPlayerProgressData(oSave);
    // The sizes are asserted because Load reads the fields one after another: a record of another
    // length would shift what follows.
    ASSERT_EQ(81u, vProgress.size());
    CKTorvikPlayer oPlayer;
    {
        KMemBytes oBytes(vProgress);
        ASSERT_EQ(1, oPlayer.Load(&oBytes.m_oFile, KSaveProgress));
    }
    EXPECT_EQ(CKTorvikPlayer::MaxMoney, oPlayer.m_uMoney);
    EXPECT_EQ(CKTorvikPlayer::MaxMoney, oPlayer.m_auChapterMoney[4]);
    // Level state: modes 11-15 and follower 3 read as none (10, 2).
    struct KCase
    {
        std::uint32_t m_uSaved, m_uRead;
    };
    // The word holds three groups of six bits, a mode in the lower four and a follower in the
    // upper two. 0x3FFFF has 15 and 3 in all the groups and reads as 10 and 2, which is 0x2AAAA.
    // The bits above the groups pass through unchanged.
    for (const KCase& c : {KCase{0x2AAAAu, 0x2AAAAu}, KCase{0x0000Fu, 0x0000Au}, KCase{0x00030u, 0x00020u},
                           KCase{0x3FFFFu, 0x2AAAAu}, KCase{0x01045u, 0x01045u}, KCase{0xFFFC0000u | 0x0B00Bu, 0xFFFC0000u | 0x0A00Au}})
    {
        oSave.m_uHeroStates = c.m_uSaved;
        const std::vector<std::uint8_t> vState = oLegacyPlayerLevelStateData(oSave);
        ASSERT_EQ(113u, vState.size());
        KMemBytes oBytes(vState);
        ASSERT_EQ(1, oPlayer.Load(&oBytes.m_oFile, KSaveCheckpoint));
        EXPECT_EQ(c.m_uRead, oPlayer.m_uHeroStates) << std::hex << c.m_uSaved;
    }
}

TEST_F(CKTorvikPlayerOpsTest, WithoutTheGameLayerAchievementsByNameAreRecorded)
{
    // With the hook gone, an achievement goes to the call record instead of getting lost.
    KGetSceneGameLayer().m_pfnAchieveByName = nullptr;
    KSetCallRecording(true);
    KTakeRecordedCalls();
    Player().m_u8Laurels = 62;
    m_oManager.AddLaurel();
    std::vector<std::string> vAchieved;
    for (const std::string& r : KTakeRecordedCalls())
        if (r.rfind("Game.Achieve(", 0) == 0)
            vAchieved.push_back(r);
    KSetCallRecording(false);
    EXPECT_EQ((std::vector<std::string>{"Game.Achieve(ACH_LAUREL_ONE)", "Game.Achieve(ACH_LAUREL_ALL)"}), vAchieved);
    // With no level set the index is 0, and a null hero has a null counterpart.
    EXPECT_EQ(0, KLegacyLevelIndex());
    EXPECT_EQ(nullptr, KHeroCounterpart(nullptr));
}

namespace
{
// Read by the difficulty hook, which has no captures; the test changes it for each row.
int s_iComboDifficulty = 1;
} // namespace

// While the gauge is inactive a hit raises the counters, by the difficulty's step if a power-up
// runs and by 1 if not. While it is active the counters stand still and the hit gives time back:
// the duration divided by the threshold, 10 / 10 = 1 s, up to the full duration.
TEST_F(CKTorvikPlayerOpsTest, AComboHitCountsByTheDifficultyStepDuringThePowerUpAndRefillsTheActiveGauge)
{
    struct KCase
    {
        bool m_bGaugeActive;
        float m_fPowerUp;
        int m_iDifficulty;
        std::uint8_t m_u8Full;
        float m_fTimeLeft;
        std::uint32_t m_uHitsAfter;
        float m_fTimeLeftAfter;
        bool m_bRefill;
    };
    // Combo steps by difficulty: 1, 2, 2, 3; any other difficulty takes 1's.
    const KCase aCases[] = {
        {false, 0.0f, 3, 10, 4.0f, 6, 4.0f, false}, // no power-up: one hit
        {false, 0.5f, 0, 10, 4.0f, 6, 4.0f, false},
        {false, 0.5f, 3, 10, 4.0f, 8, 4.0f, false},
        {false, 0.5f, 7, 10, 4.0f, 7, 4.0f, false},
        {true, 0.5f, 3, 10, 4.0f, 5, 5.0f, true},  // 10 s over 10 hits
        {true, 0.0f, 1, 10, 9.5f, 5, 10.0f, true}, // never past the duration
        {true, 0.0f, 1, 0, 2.0f, 5, 10.0f, true},  // no threshold: full at once
    };
    KGetEnemyGameLayer().m_pfnDifficulty = [] { return s_iComboDifficulty; };
    for (const KCase& r : aCases)
    {
        SCOPED_TRACE(::testing::Message() << r.m_bGaugeActive << " " << r.m_fPowerUp << " " << r.m_iDifficulty
                                          << " " << int(r.m_u8Full));
        s_iComboDifficulty = r.m_iDifficulty;
        // Bit 14 of this word marks the gauge as active.
        Player().m_uProgressB = r.m_bGaugeActive ? 1u << 14 : 0u;
        Player().m_fPowerUpTime = r.m_fPowerUp;
        m_oManager.m_u32HitCount = 5;
        // The best count begins above the current 5 and may only rise: 8 hits make it 8, while 5
        // or 6 leave it at 6.
        m_oManager.m_u32BestHitCount = 6;
        m_oManager.m_oDisplay.m_u32PowerCounter = 5;
        // This threshold is the divisor of the refill, so the row with 0 shows that the division
        // is avoided and the gauge filled instead.
        m_oManager.m_oDisplay.m_au8PowerLevels[2] = r.m_u8Full;
        m_oManager.m_oDisplay.m_fPowerDuration = 10.0f;
        m_oManager.m_oDisplay.m_fPowerTimeLeft = r.m_fTimeLeft;
        m_oManager.m_u8StateFlags = 0;
        m_oManager.CountComboHit();
        EXPECT_EQ(r.m_uHitsAfter, m_oManager.m_u32HitCount);
        EXPECT_EQ(r.m_uHitsAfter, m_oManager.m_oDisplay.m_u32PowerCounter);
        EXPECT_EQ(std::max(6u, r.m_uHitsAfter), m_oManager.m_u32BestHitCount);
        EXPECT_FLOAT_EQ(r.m_fTimeLeftAfter, m_oManager.m_oDisplay.m_fPowerTimeLeft);
        EXPECT_EQ(r.m_bRefill, (m_oManager.m_u8StateFlags & CKTorvikGameManager::StatePowerRefill) != 0);
    }
    // The fixture does not touch the enemies' layer, so the hook is removed here.
    KGetEnemyGameLayer().m_pfnDifficulty = nullptr;
}

namespace
{
// Changed by the test between calls and read by the difficulty hook, which has no captures.
int s_iGaugeDifficulty = 1;
} // namespace

// The gauge drain: costs from the game record (drain factor 2, divisor 4,
// move costs 0, 10, 20, 40, 4, 8, 12), the difficulty's factor from the
// enemies' table; the gauge is the display's power time left while the
// progress word holds bit 14.
TEST_F(CKTorvikPlayerOpsTest, MovesMarkTheirBitAndDrainTheGaugeByDifficultyUntilItRunsOut)
{
    KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    // A copy of the whole layer, written back on the last line of the test, because both the hook
    // and the drain table are replaced and the layer is global.
    const KEnemyGameLayer oKept = rLayer;
    rLayer.m_pfnDifficulty = [] { return s_iGaugeDifficulty; };
    rLayer.m_afGaugeDrain[0] = 0.5f;
    rLayer.m_afGaugeDrain[1] = 1.0f;
    rLayer.m_afGaugeDrain[2] = 1.5f;
    rLayer.m_afGaugeDrain[3] = 2.0f;
    // The power words are integers, and this one holds the drain factor as the bits of a float, so
    // it is written with bit_cast and not converted.
    m_oManager.m_au32HeroPowers[1] = std::bit_cast<std::uint32_t>(2.0f);
    // Byte 0 is the divisor and the byte at 1 + move is that move's cost, so move 3 costs 40 and
    // move 6 costs 12.
    const std::uint8_t auBytes[8] = {4, 0, 10, 20, 40, 4, 8, 12};
    std::copy(std::begin(auBytes), std::end(auBytes), m_oManager.m_au8GameBytes);
    const std::uint32_t uActive = CKTorvikGameManager::GaugeActiveBit;
    // Brings the gauge to a known state before a case. The two hit counters are not 0, so that
    // their clearing at the gauge's end can be seen.
    const auto fnStart = [&](float a_fGauge) {
        Player().m_uProgressB = uActive;
        m_oManager.m_oDisplay.m_fPowerTimeLeft = a_fGauge;
        m_oManager.m_oDisplay.m_u32PowerCounter = 7;
        m_oManager.m_u32HitCount = 5;
        m_oManager.m_u8StateFlags = 0;
    };

    // Move 1 (cost 10) x the difficulty's factor x 2 / 4; difficulty 1 and
    // any outside 0-3 take the medium factor.
    const struct
    {
        int m_iDifficulty;
        float m_fLeft;
    } aDifficulties[] = {{0, 97.5f}, {1, 95.0f}, {2, 92.5f}, {3, 90.0f}, {5, 95.0f}, {-1, 95.0f}};
    // At difficulty 0 the drain is 10 * 0.5 * 2 / 4 = 2.5, which leaves 97.5; at difficulty 3 it
    // is 10. These values are exact in binary, so they are compared without a tolerance.
    for (const auto& r : aDifficulties)
    {
        s_iGaugeDifficulty = r.m_iDifficulty;
        fnStart(100.0f);
        m_oManager.SpendGauge(1);
        EXPECT_EQ(r.m_fLeft, m_oManager.m_oDisplay.m_fPowerTimeLeft) << r.m_iDifficulty;
        EXPECT_NE(0, m_oManager.m_u8StateFlags & CKTorvikGameManager::StatePowerRetime) << r.m_iDifficulty;
        EXPECT_EQ(uActive, Player().m_uProgressB) << r.m_iDifficulty;
    }

    // Gauge 10 against a cost of 10 (move 2 at difficulty 1): 0 left and
    // still active; a move of cost 0 keeps it; the next costly move ends it.
    s_iGaugeDifficulty = 1;
    // The drain is 20 * 1 * 2 / 4 = 10, exactly what the gauge holds. Reaching 0 this way does not
    // end it yet.
    fnStart(10.0f);
    m_oManager.SpendGauge(2);
    EXPECT_EQ(0.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    EXPECT_EQ(uActive, Player().m_uProgressB & uActive);
    m_oManager.SpendGauge(0);
    EXPECT_EQ(uActive, Player().m_uProgressB & uActive);
    m_oManager.m_u8StateFlags = 0;
    // UseMove marks the move and also spends from the gauge. Move 4 drains 4 * 2 / 4 = 2 from a
    // gauge of 0, which ends it: bit 14 goes, bit 7 + 4 = 11 stays as the move's mark, and both
    // hit counters return to 0.
    m_oManager.UseMove(4);
    EXPECT_EQ(0.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    EXPECT_EQ(0u, Player().m_uProgressB & uActive);
    EXPECT_EQ(1u << 11, Player().m_uProgressB);
    EXPECT_NE(0, m_oManager.m_u8StateFlags & CKTorvikGameManager::StatePowerRetime);
    EXPECT_EQ(0u, m_oManager.m_oDisplay.m_u32PowerCounter);
    EXPECT_EQ(0u, m_oManager.m_u32HitCount);

    // Inactive: UseMove(3) sets bit 10 and costs nothing.
    fnStart(50.0f);
    Player().m_uProgressB = 0;
    m_oManager.UseMove(3);
    EXPECT_EQ(1u << 10, Player().m_uProgressB);
    EXPECT_EQ(50.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    EXPECT_EQ(0, m_oManager.m_u8StateFlags);

    // Move 6's cost is the last game byte; a move past 6 marks nothing (its
    // bit would be the gauge's own) and costs nothing; a divisor of 0 and a
    // drain factor that is not a number drain nothing.
    fnStart(50.0f);
    // 12 * 1 * 2 / 4 = 6, and 50 - 6 = 44.
    m_oManager.SpendGauge(6);
    EXPECT_EQ(44.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    Player().m_uProgressB = 0;
    // A move's bit is 7 plus its number, so move 7 would land on bit 14 and switch the gauge on.
    // It is tried with the gauge off and then on, and the word must not change either time.
    m_oManager.UseMove(7);
    EXPECT_EQ(0u, Player().m_uProgressB);
    fnStart(50.0f);
    m_oManager.UseMove(7);
    EXPECT_EQ(uActive, Player().m_uProgressB);
    EXPECT_EQ(50.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    // With a divisor of 0 the formula has no usable result, so the gauge must keep its value and
    // stay active.
    m_oManager.m_au8GameBytes[0] = 0;
    m_oManager.SpendGauge(3);
    EXPECT_EQ(50.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    EXPECT_EQ(uActive, Player().m_uProgressB);
    m_oManager.m_au8GameBytes[0] = 4;
    // Subtracting a NaN would turn the gauge itself into a NaN, and no later comparison with 0
    // could end it.
    m_oManager.m_au32HeroPowers[1] = 0x7FC00000u;
    m_oManager.SpendGauge(3);
    EXPECT_EQ(50.0f, m_oManager.m_oDisplay.m_fPowerTimeLeft);
    EXPECT_EQ(uActive, Player().m_uProgressB);
    rLayer = oKept;
}

// The latch takes 1 only while the player record's gauge counter is 0, and
// nothing clears it again.
TEST_F(CKTorvikPlayerOpsTest, TheGaugeLatchIsSetWhenTheCounterIsZeroAndStays)
{
    // The latch is 0 after Init, so the 1 seen later comes from the call made at counter 0.
    EXPECT_EQ(0, m_oManager.m_u8GaugeLatch);
    Player().m_u8GaugeCounter = 3;
    m_oManager.LatchWhenCounterZero();
    EXPECT_EQ(0, m_oManager.m_u8GaugeLatch);
    Player().m_u8GaugeCounter = 0;
    m_oManager.LatchWhenCounterZero();
    EXPECT_EQ(1, m_oManager.m_u8GaugeLatch);
    // The counter leaves 0 again and the call is repeated: the latch must keep its 1 and not
    // follow the counter.
    Player().m_u8GaugeCounter = 1;
    m_oManager.LatchWhenCounterZero();
    EXPECT_EQ(1, m_oManager.m_u8GaugeLatch);
    // A new game leaves the counter at 0.
    Player().Restart();
    // The counter was 1 just before, so this 0 is the work of Restart.
    EXPECT_EQ(0, Player().m_u8GaugeCounter);
}
