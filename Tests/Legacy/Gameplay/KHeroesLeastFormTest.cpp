/*
 * Checks the answers of the leader group's base class, of the trio built on it, and of the player
 * record that is saved, copied and restarted. The group tests set hero slots and indexes on a trio
 * made by the factory, then read them back through its getters. The player tests mostly start from
 * one filled record, pass it through a save, a load, a copy or a restart, and compare the result
 * with a fresh player's values. Two separate records matter throughout: the progress, and the
 * level state kept at a checkpoint. The last tests tie each chapter and level to its bit in the
 * level-done word.
 */
#include "KTrioTestHero.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Tools/LegacyRecords/oLegacyGameManagerRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A leader group that keeps every answer of the base.
class KBaseLeaderGroup : public IKGrpLeader
{
public:
    void Clear() override {}
    int GetClassId() const override { return 240; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A hook that sits in no hero slot, so the trio has a valid pointer it must not recognise.
class KTrioHook : public IKHook
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 2; }
    int GetClassId() const override { return 241; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};
} // namespace

TEST(IKGrpLeaderTest, TheBaseAnswersNoLeaderTheSharedZeroVectorAndZero)
{
    KBaseLeaderGroup oGroup;
    EXPECT_EQ(nullptr, oGroup.GetLeader());
    EXPECT_EQ(nullptr, oGroup.GetLeaderNode());
    EXPECT_EQ(nullptr, oGroup.GetLeaderGround());
    EXPECT_FALSE(oGroup.IsLeaderInAction());
    // Addresses are taken of the returned references, so the check is on identity: the three
    // getters must hand out the one shared vector, not equal copies of it.
    for (const KV3d* pVector : {&oGroup.GetLeaderPosition(), &oGroup.GetLeaderForward(), &oGroup.GetLeaderVector()})
    {
        EXPECT_EQ(&IKGrpLeader::ZeroVector(), pVector);
        EXPECT_EQ(0.0f, pVector->x + pVector->y + pVector->z);
    }
    for (float fValue : {oGroup.GetLeaderScalarA(), oGroup.GetLeaderScalarB(), oGroup.GetLeaderScalarC(),
                         oGroup.GetLeaderStrength(), oGroup.GetLeaderSpeed()})
        EXPECT_EQ(0.0f, fValue);
    EXPECT_EQ(4, oGroup.GetClassCategory());
    for (std::uint32_t uWord : {3140u, 382u, 4u, 12u})
        EXPECT_TRUE(oGroup.IsKindOf(uWord)) << uWord;
    // 772 is a word the trio of the next test answers to, while the plain base must not.
    EXPECT_FALSE(oGroup.IsKindOf(772u));
}

TEST(CKGrpTrioTest, TheTrioAnswersFromItsHeroesAndRecordsItsMessages)
{
    oRestoreLegacyCore();
    // The arguments are category 4, the one the base group reports above, and id 12. The word 772
    // checked below equals 12 * 64 + 4.
    IKBaseClass* pCreated = oGetLegacyFactory()->Create(4, 12);
    CKGrpTrio* pTrio = dynamic_cast<CKGrpTrio*>(pCreated);
    ASSERT_NE(nullptr, pTrio);
    for (std::uint32_t uWord : {772u, 3332u, 3140u, 382u, 4u, 12u})
        EXPECT_TRUE(pTrio->IsKindOf(uWord)) << uWord;
    // The heroes live on this test's stack and the trio holds bare pointers to them, which is why
    // the slots are emptied before the trio is destroyed.
    KTrioTestHero aHeroes[3];
    KTrioHook oOther;
    for (int i = 0; i < 3; ++i)
        pTrio->m_apHero[i] = &aHeroes[i];
    // Two different slots are picked, so a leader and a companion that were mixed up would show.
    // Slot 2 is neither of them.
    pTrio->m_u8Leader = 1;
    pTrio->m_u8Tracker = 0;
    aHeroes[1].m_fSpeed = 4.5f;
    aHeroes[1].m_fGroupValue = 2.5f;
    EXPECT_EQ(&aHeroes[1], pTrio->GetLeader());
    EXPECT_EQ(&aHeroes[0], pTrio->GetCompanion());
    EXPECT_FALSE(pTrio->IsFirstHeroActive());
    // No node: the shared zero vector.
    EXPECT_EQ(&IKGrpLeader::ZeroVector(), &pTrio->GetLeaderPosition());
    // Called through the base type, where the plain group above answers 0. The values must be
    // those of hero 1, the leader, so the trio's own answers have to be reached by virtual
    // dispatch.
    EXPECT_EQ(4.5f, static_cast<IKGrpLeader*>(pTrio)->GetLeaderSpeed());
    EXPECT_EQ(2.5f, static_cast<IKGrpLeader*>(pTrio)->GetLeaderStrength());
    // Index 3, one past the last slot, means "not one of the heroes". A foreign hook and a null
    // pointer both get it, so a caller has to check for 3 before using the index on the slots.
    const std::pair<const IKHook*, int> aIndexes[] = {{&aHeroes[0], 0}, {&aHeroes[2], 2}, {&oOther, 3}, {nullptr, 3}};
    for (const auto& r : aIndexes)
        EXPECT_EQ(r.second, pTrio->GetHeroIndex(r.first));
    // 7 lies outside the three slots: the trio must answer null instead of reading past its array.
    pTrio->m_u8Leader = 7;
    EXPECT_EQ(nullptr, pTrio->GetLeader());

    KSetCallRecording(true);
    // Drops whatever was recorded earlier, so the comparison below sees just the two messages.
    KTakeRecordedCalls();
    EXPECT_EQ(1, pTrio->OnMessage(0x4808, nullptr));
    EXPECT_EQ(1, pTrio->OnMessage(0x0100, pTrio));
    EXPECT_EQ((std::vector<std::string>{"Trio.OnMessage(0x4808)", "Trio.OnMessage(0x0100)"}), KTakeRecordedCalls());
    // Recording is switched by a free function and so outlives this test; left on, it would go on
    // in the tests that follow.
    KSetCallRecording(false);
    // Empties the slots while the heroes still exist, so the destruction finds no pointer to them.
    for (IKHook*& p : pTrio->m_apHero)
        p = nullptr;
    oGetLegacyFactory()->Destroy(pCreated);
}

namespace
{
// Builds the source record for the tests below. Values are chosen to differ from a fresh player's
// (health 9 against 15, hero states 0x10203 against 0x2AAAA), so a member that was not carried
// over is visible. In the arrays one element is set, often well past the start, to catch a wrong
// offset or length. A test that relies on another member must set it itself, as the CopyProgress
// test does.
CKTorvikPlayer ScrambledPlayer()
{
    CKTorvikPlayer oPlayer;
    oPlayer.m_uProgressFlags = 0x11223344u;
    oPlayer.m_uRestoreMark = 1;
    oPlayer.m_uProgressA = 0xA5;
    oPlayer.m_uProgressB = 0x1234;
    oPlayer.m_uProgressC = 0x8018;
    // Bits 0 and 6: the first level of chapter 0 and the first of chapter 2.
    oPlayer.m_uCheckpointsReached = 0x41;
    oPlayer.m_uHeroStates = 0x10203;
    oPlayer.m_av3RestartPos[3] = {7.0f, 8.0f, 9.0f};
    oPlayer.m_u8Health = 9;
    oPlayer.m_u8PowerLevel = 2;
    oPlayer.m_u8Laurels = 4;
    oPlayer.m_au8ChapterLaurels[5] = 3;
    oPlayer.m_u8CheckpointLevel = 6;
    oPlayer.m_au8KeepPlacement[1] = 0;
    oPlayer.m_u8CheckpointNumber = 2;
    oPlayer.m_au8Flags[31] = 0x80;
    oPlayer.m_uMoney = 1234567;
    oPlayer.m_auChapterMoney[2] = 55;
    oPlayer.m_uMoneyMultiplier = 3;
    oPlayer.m_uPlayMinutes = 77;
    oPlayer.m_afRestartHeading[2] = 1.5f;
    oPlayer.m_fMoneyMultiplierTime = 4.0f;
    oPlayer.m_fPowerUpTime = 2.5f;
    oPlayer.m_au8ProgressH[10] = 4;
    oPlayer.m_uProgressI = 99;
    oPlayer.m_iLastCheckpoint = 12;
    return oPlayer;
}
} // namespace

TEST(CKTorvikPlayerTest, SavesOfBothKindsReadBackWhatTheyHold)
{
    const CKTorvikPlayer oSaved = ScrambledPlayer();
    struct SCase
    {
        int m_iKind, m_iSize;
    };
    // The sizes are the exact lengths of the two records, so adding or dropping a saved member
    // breaks this test on purpose: the byte layout is part of what is checked.
    for (const SCase& r : {SCase{KSaveProgress, 81}, SCase{KSaveCheckpoint, 113}})
    {
        CKTorvikPlayer oCopy = oSaved;
        KMemBytes oOut({});
        ASSERT_EQ(1, oCopy.Save(&oOut.m_oFile, r.m_iKind));
        const std::vector<std::uint8_t> vBytes = oOut.Used();
        ASSERT_EQ(std::size_t(r.m_iSize), vBytes.size()) << r.m_iKind;
        CKTorvikPlayer oRead;
        KMemBytes oIn(vBytes);
        ASSERT_EQ(1, oRead.Load(&oIn.m_oFile, r.m_iKind));
        // The six bytes are the flags word 0x11223344 with its low byte first, then the restore
        // mark 1, then 0xA5 from the next member. A word with four different bytes makes a swapped
        // order visible.
        if (r.m_iKind == KSaveProgress)
        {
            // Little-endian from the base's word on.
            EXPECT_EQ((std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11, 1, 0xA5}),
                      std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + 6));
            EXPECT_EQ(0x11223344u, oRead.m_uProgressFlags);
            EXPECT_EQ(0x8018u, oRead.m_uProgressC);
            EXPECT_EQ(0x41u, oRead.m_uCheckpointsReached);
            EXPECT_EQ(3, oRead.m_au8ChapterLaurels[5]);
            EXPECT_EQ(1234567u, oRead.m_uMoney);
            EXPECT_EQ(55u, oRead.m_auChapterMoney[2]);
            EXPECT_EQ(4, oRead.m_au8ProgressH[10]);
            EXPECT_EQ(12, oRead.m_iLastCheckpoint);
            // Level state is not in this kind.
            EXPECT_EQ(0x2AAAAu, oRead.m_uHeroStates);
        }
        else
        {
            EXPECT_EQ(0x10203u, oRead.m_uHeroStates);
            EXPECT_EQ(9.0f, oRead.m_av3RestartPos[3].z);
            EXPECT_EQ(1.5f, oRead.m_afRestartHeading[2]);
            EXPECT_EQ(2.5f, oRead.m_fPowerUpTime);
            EXPECT_EQ(0, oRead.m_au8KeepPlacement[1]);
            EXPECT_EQ(0x80, oRead.m_au8Flags[31]);
            // Read, then cleared.
            EXPECT_EQ(0, oRead.m_u8PowerLevel);
            EXPECT_EQ(0u, oRead.m_uMoneyMultiplier);
            EXPECT_EQ(0.0f, oRead.m_fMoneyMultiplierTime);
            EXPECT_EQ(0, oRead.m_u8CheckpointNumber);
            // Money is 0 for another reason than the members above: it belongs to the progress
            // record, and this player never loaded one. The record builders' test below loads a
            // checkpoint record after a progress record and still finds its money of 250.
            EXPECT_EQ(0u, oRead.m_uMoney);
        }
        // A record one byte short is refused and changes nothing.
        CKTorvikPlayer oUntouched;
        // The cut records are 80 and 112 bytes long. The length has to be settled before a member
        // is written: the flags are the first word of the progress record, so a load that stored
        // as it read would already have changed them when it met the missing byte.
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.end() - 1));
        EXPECT_EQ(0, oUntouched.Load(&oCut.m_oFile, r.m_iKind)) << r.m_iKind;
        EXPECT_EQ(0x2AAAAu, oUntouched.m_uHeroStates);
        EXPECT_EQ(0u, oUntouched.m_uProgressFlags);
    }
}

TEST(CKTorvikPlayerTest, CopyTakesTheProgressAndRestartGoesBackToANewGame)
{
    const CKTorvikPlayer oSource = ScrambledPlayer();
    CKTorvikPlayer oCopy;
    oCopy.CopyFrom(oSource);
    EXPECT_EQ(0x11223344u, oCopy.m_uProgressFlags);
    // The source's mark is 1: the copy leaves it behind even though it is saved in the progress
    // record, so "saved as progress" and "copied as progress" are not the same set.
    EXPECT_EQ(0, oCopy.m_uRestoreMark);
    EXPECT_EQ(0x1234u, oCopy.m_uProgressB);
    EXPECT_EQ(1234567u, oCopy.m_uMoney);
    EXPECT_EQ(6, oCopy.m_u8CheckpointLevel);
    EXPECT_EQ(12, oCopy.m_iLastCheckpoint);
    // Not progress: the level state and the health stay.
    EXPECT_EQ(0x2AAAAu, oCopy.m_uHeroStates);
    EXPECT_EQ(15, oCopy.m_u8Health);
    EXPECT_EQ(0.0f, oCopy.m_fPowerUpTime);

    CKTorvikPlayer oRestarted = oSource;
    // With every bit set beforehand, both the kept and the cleared bits can be seen in the result,
    // 0xFFE0000F.
    oRestarted.m_uProgressC = 0xFFFFFFFFu;
    oRestarted.Restart();
    EXPECT_EQ(0u, oRestarted.m_uProgressFlags);
    EXPECT_EQ(0u, oRestarted.m_uProgressA & 0xFF);
    // Chapter 1 open, the other chapters and marks cleared, bits 0-2 and
    // 21-31 kept.
    EXPECT_EQ(0xFFE00007u | 8u, oRestarted.m_uProgressC);
    EXPECT_EQ(15, oRestarted.m_u8Health);
    EXPECT_EQ(3, oRestarted.m_u8Hearts);
    EXPECT_EQ(1, oRestarted.m_u8CheckpointLevel);
    EXPECT_EQ(255, oRestarted.m_au8KeepPlacement[1]);
    EXPECT_EQ(-1.0f, oRestarted.m_afRestartHeading[2]);
    EXPECT_EQ(-1, oRestarted.m_iLastCheckpoint);
    EXPECT_EQ(0, oRestarted.m_au8Flags[31]);
    // Laurels have no new-game value.
    EXPECT_EQ(4, oRestarted.m_u8Laurels);
    EXPECT_TRUE(oRestarted.IsKindOf(6412) && oRestarted.IsKindOf(6156) && oRestarted.IsKindOf(12));
}

// Every load of kinds 0, 4, 5 and 6 restarts from checkpoint 0, with a
// record or without a file; the other kinds leave the number alone.
TEST(CKTorvikPlayerTest, LoadsOfKinds0456LeaveTheCheckpointNumberAt0)
{
    const CKTorvikPlayer oSaved = ScrambledPlayer();
    struct SCase
    {
        int m_iKind;
        bool m_bWithRecord;
        int m_iNumber;
    };
    // The filled player starts with checkpoint number 2, so in the last column 2 means left alone
    // and 0 means reset.
    const SCase aCases[] = {
        {KSaveLevel, false, 0},     {KSaveGame, false, 2},      {KSaveLevelLoc, false, 2},
        {KSaveGlobalLoc, false, 2}, {KSaveCheckpoint, true, 0}, {KSaveCheckpoint, false, 0},
        {KSaveProgress, true, 0},   {KSaveProgress, false, 0},  {KSaveOptions, false, 0},
        {KSaveOptions, true, 0},    {KSaveIdle, false, 2},
    };
    for (const SCase& r : aCases)
    {
        CKTorvikPlayer oSource = oSaved;
        KMemBytes oOut({});
        // The record is written in the same kind it is read back in. Rows without a record also
        // save, but their bytes are not used.
        oSource.Save(&oOut.m_oFile, r.m_iKind);
        CKTorvikPlayer oPlayer = oSaved;
        KMemBytes oIn(oOut.Used());
        // A null file is no failure here: the load still answers 1, and for the resetting kinds it
        // still clears the number.
        EXPECT_EQ(1, oPlayer.Load(r.m_bWithRecord ? &oIn.m_oFile : nullptr, r.m_iKind)) << r.m_iKind;
        EXPECT_EQ(r.m_iNumber, oPlayer.m_u8CheckpointNumber) << r.m_iKind << (r.m_bWithRecord ? " with" : " without");
    }
}

// CopyProgress takes the fifteen members of the progress and nothing else.
TEST(CKTorvikPlayerTest, CopyProgressTakesTheProgressMembersOnly)
{
    // Hearts and gauge counter get values of their own because they must not come across. The
    // first or a further element of the three arrays is set beside the one already filled, so a
    // copy of a single element would not pass.
    CKTorvikPlayer oSource = ScrambledPlayer();
    oSource.m_u8ProgressE = 7;
    oSource.m_u8Hearts = 5;
    oSource.m_u8GaugeCounter = 4;
    oSource.m_au8ChapterLaurels[0] = 2;
    oSource.m_auChapterMoney[5] = 66;
    oSource.m_au8ProgressH[0] = 3;
    CKTorvikPlayer oCopy;
    const CKTorvikPlayer oFresh;
    oCopy.CopyProgress(oSource);
    // Copied.
    EXPECT_EQ(0x11223344u, oCopy.m_uProgressFlags);
    EXPECT_EQ(0xA5u, oCopy.m_uProgressA);
    EXPECT_EQ(0x1234u, oCopy.m_uProgressB);
    EXPECT_EQ(0x8018u, oCopy.m_uProgressC);
    EXPECT_EQ(0x41u, oCopy.m_uCheckpointsReached);
    EXPECT_EQ(4, oCopy.m_u8Laurels);
    // The whole array is compared, not just the elements set above.
    EXPECT_EQ(0, std::memcmp(oCopy.m_au8ChapterLaurels, oSource.m_au8ChapterLaurels, sizeof oCopy.m_au8ChapterLaurels));
    EXPECT_EQ(7, oCopy.m_u8ProgressE);
    EXPECT_EQ(6, oCopy.m_u8CheckpointLevel);
    EXPECT_EQ(1234567u, oCopy.m_uMoney);
    EXPECT_EQ(0, std::memcmp(oCopy.m_auChapterMoney, oSource.m_auChapterMoney, sizeof oCopy.m_auChapterMoney));
    EXPECT_EQ(77u, oCopy.m_uPlayMinutes);
    EXPECT_EQ(0, std::memcmp(oCopy.m_au8ProgressH, oSource.m_au8ProgressH, sizeof oCopy.m_au8ProgressH));
    EXPECT_EQ(99u, oCopy.m_uProgressI);
    EXPECT_EQ(12, oCopy.m_iLastCheckpoint);
    // Not copied: the profile byte and the level state.
    EXPECT_EQ(oFresh.m_uRestoreMark, oCopy.m_uRestoreMark);
    EXPECT_EQ(oFresh.m_uHeroStates, oCopy.m_uHeroStates);
    EXPECT_EQ(0.0f, oCopy.m_av3RestartPos[3].x);
    EXPECT_EQ(oFresh.m_u8Health, oCopy.m_u8Health);
    EXPECT_EQ(oFresh.m_u8Hearts, oCopy.m_u8Hearts);
    EXPECT_EQ(oFresh.m_u8PowerLevel, oCopy.m_u8PowerLevel);
    EXPECT_EQ(oFresh.m_u8GaugeCounter, oCopy.m_u8GaugeCounter);
    EXPECT_EQ(oFresh.m_au8KeepPlacement[1], oCopy.m_au8KeepPlacement[1]);
    EXPECT_EQ(oFresh.m_u8CheckpointNumber, oCopy.m_u8CheckpointNumber);
    EXPECT_EQ(oFresh.m_au8Flags[31], oCopy.m_au8Flags[31]);
    EXPECT_EQ(oFresh.m_uMoneyMultiplier, oCopy.m_uMoneyMultiplier);
    EXPECT_EQ(oFresh.m_afRestartHeading[2], oCopy.m_afRestartHeading[2]);
    EXPECT_EQ(oFresh.m_fMoneyMultiplierTime, oCopy.m_fMoneyMultiplierTime);
    EXPECT_EQ(oFresh.m_fPowerUpTime, oCopy.m_fPowerUpTime);
    // The player interface's copy is the same copy for a record of this class.
    CKTorvikPlayer oThroughBase;
    // Goes through an IKPlayer reference. Progress E arriving while the hearts stay fresh shows
    // that the same set of members is copied as by CopyProgress.
    static_cast<IKPlayer&>(oThroughBase).CopyFrom(oSource);
    EXPECT_EQ(oCopy.m_iLastCheckpoint, oThroughBase.m_iLastCheckpoint);
    EXPECT_EQ(oCopy.m_u8ProgressE, oThroughBase.m_u8ProgressE);
    EXPECT_EQ(oFresh.m_u8Hearts, oThroughBase.m_u8Hearts);
}

// One table gives the checkpoint bits to the record and to the game
// manager's player operations.
TEST(CKTorvikPlayerTest, TheCheckpointBitsOfTheSixChapters)
{
    struct SCase
    {
        int m_iChapter, m_iIndex;
        std::uint32_t m_uBit;
    };
    // The chapters' bits follow each other without gaps, starting at 0, 1, 6, 10, 15 and 20.
    // Chapter 3, index 4 gives 10 + 4 = bit 14. An index past its chapter must give 0: chapter 1,
    // index 5 would otherwise land on bit 6, which is the first level of chapter 2.
    const SCase aCases[] = {
        {0, 0, 1u << 0},  {0, 1, 0},         {1, 0, 1u << 1},  {1, 4, 1u << 5},  {1, 5, 0},
        {2, 0, 1u << 6},  {2, 3, 1u << 9},   {2, 4, 0},        {3, 0, 1u << 10}, {3, 4, 1u << 14},
        {4, 0, 1u << 15}, {4, 4, 1u << 19},  {5, 0, 1u << 20}, {5, 1, 0},        {6, 0, 0},
        {-1, 0, 0},       {1, -1, 0},
    };
    for (const SCase& r : aCases)
    {
        EXPECT_EQ(r.m_uBit, CKTorvikPlayer::CheckpointBit(r.m_iChapter, r.m_iIndex)) << r.m_iChapter << "/" << r.m_iIndex;
        // 0x1FFFFF sets bits 0 to 20, all the levels there are, so a level counts as done exactly
        // when it has a bit.
        EXPECT_EQ(r.m_uBit != 0, CKTorvikPlayer::IsLevelDone(0x1FFFFFu, r.m_iChapter, r.m_iIndex));
    }
}

TEST(CKTorvikPlayerTest, TheRecordBuildersRecordsLoad)
{
    oSLegacyTorvikProgress oProgress;
    oProgress.m_uWord = 3;
    oProgress.m_uMoney = 250;
    oProgress.m_iLastCheckpoint = 4;
    oSLegacyTorvikLevelState oState;
    oState.m_afRestart[1][2] = 6.0f;
    oState.m_fPowerUpTime = 1.25f;
    // Written as 3 but expected as 0 after the load, since reading a checkpoint record clears the
    // number.
    oState.m_uCheckpointNumber = 3;
    const std::vector<std::uint8_t> vProgress = oLegacyTorvikProgressData(oProgress);
    const std::vector<std::uint8_t> vState = oLegacyTorvikLevelStateData(oState);
    ASSERT_EQ(std::size_t(CKTorvikPlayer::ProgressSize), vProgress.size());
    ASSERT_EQ(std::size_t(CKTorvikPlayer::LevelStateSize), vState.size());
    CKTorvikPlayer oPlayer;
    KMemBytes oInProgress(vProgress), oInState(vState);
    // Both records go into one player, and the checks below cover members of each, so the second
    // load must not wipe what the first one brought.
    ASSERT_EQ(1, oPlayer.Load(&oInProgress.m_oFile, KSaveProgress));
    ASSERT_EQ(1, oPlayer.Load(&oInState.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(3u, oPlayer.m_uProgressFlags);
    EXPECT_EQ(250u, oPlayer.m_uMoney);
    EXPECT_EQ(4, oPlayer.m_iLastCheckpoint);
    EXPECT_EQ(1, oPlayer.m_u8CheckpointLevel);
    EXPECT_EQ(6.0f, oPlayer.m_av3RestartPos[1].z);
    EXPECT_EQ(1.25f, oPlayer.m_fPowerUpTime);
    EXPECT_EQ(0, oPlayer.m_u8CheckpointNumber);
    // Saved again, both records are the builder's bytes.
    for (const auto& r : {std::pair<int, const std::vector<std::uint8_t>*>{KSaveProgress, &vProgress},
                          std::pair<int, const std::vector<std::uint8_t>*>{KSaveCheckpoint, &vState}})
    {
        KMemBytes oOut({});
        ASSERT_EQ(1, oPlayer.Save(&oOut.m_oFile, r.first));
        std::vector<std::uint8_t> vExpected = *r.second;
        // Byte 80 is the one place where the saved state may differ from the builder's record.
        if (r.first == KSaveCheckpoint)
            vExpected[80] = 0; // the checkpoint number was cleared by the read
        EXPECT_EQ(vExpected, oOut.Used()) << r.first;
    }
}

TEST(CKTorvikPlayerTest, EachChapterCountsItsLevelsInTheLevelDoneWord)
{
    // Chapter index, its level count and its first bit.
    const struct
    {
        // Each first bit is the sum of the level counts before it: chapter 3 starts at 1 + 5 + 4 =
        // 10.
        int m_iChapter, m_iLevels, m_iFirstBit;
    } aCases[] = {{0, 1, 0}, {1, 5, 1}, {2, 4, 6}, {3, 5, 10}, {4, 5, 15}, {5, 1, 20}};
    for (const auto& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_iLevels, CKTorvikPlayer::LevelCount(rCase.m_iChapter)) << rCase.m_iChapter;
        for (int iLevel = 0; iLevel < rCase.m_iLevels; ++iLevel)
        {
            // The level's bit is tried alone and then as the only one missing, so the answer must
            // hang on this bit and on no neighbour.
            const std::uint32_t uBit = 1u << (rCase.m_iFirstBit + iLevel);
            EXPECT_TRUE(CKTorvikPlayer::IsLevelDone(uBit, rCase.m_iChapter, iLevel)) << rCase.m_iChapter << " " << iLevel;
            EXPECT_FALSE(CKTorvikPlayer::IsLevelDone(~uBit, rCase.m_iChapter, iLevel)) << rCase.m_iChapter << " " << iLevel;
        }
        // Past the chapter's count: not done, even with every bit set.
        EXPECT_FALSE(CKTorvikPlayer::IsLevelDone(~0u, rCase.m_iChapter, rCase.m_iLevels)) << rCase.m_iChapter;
    }
    // Chapters run from 0 to 5. Outside that range the count is 0 and no level is done, whatever
    // the word holds.
    for (const int iChapter : {-1, 6, 100})
    {
        EXPECT_EQ(0, CKTorvikPlayer::LevelCount(iChapter));
        EXPECT_FALSE(CKTorvikPlayer::IsLevelDone(~0u, iChapter, 0));
    }
    // A negative level needs its own refusal: 1 + -1 would point at bit 0, which belongs to
    // chapter 0 and is set here.
    EXPECT_FALSE(CKTorvikPlayer::IsLevelDone(~0u, 1, -1));
    CKTorvikPlayer oPlayer;
    // Bits 6 and 7 are levels 0 and 1 of chapter 2; level 2 would be bit 8. IsLevelCompleted takes
    // no word and answers from the player's own member.
    oPlayer.m_uCheckpointsReached = (1u << 6) | (1u << 7);
    EXPECT_TRUE(oPlayer.IsLevelCompleted(2, 1));
    EXPECT_FALSE(oPlayer.IsLevelCompleted(2, 2));
}
