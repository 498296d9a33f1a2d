/*
 * Checks a player profile in three situations: newly made, loaded from bytes in memory, and reset.
 * The load test saves one profile, then derives an older-version file and a truncated file from
 * those same bytes, so the three loads start from one known content. Achievement entries are
 * addressed by their index in a 28-entry table, and the first test pins that order for the other
 * two. The tests that change progress switch achievements off first and on again at their end.
 */
#include "Game/FrontEnd/oCQ1PlayerProfile.h"

#include "oQ1ProfileFixtures.h"

#include <gtest/gtest.h>

#include <string>

TEST(oCQ1PlayerProfile, ANewProfileHoldsTheTwentyEightAchievementsInTableOrder)
{
    oCQ1PlayerProfile o;
    EXPECT_EQ(o.m_uLastSlot, 1u);
    EXPECT_FALSE(o.m_bExtremeUnlocked);
    const oCQ1AchievementProgression& r = o.GetProgression();
    // Stops the test on a wrong count, since the loop below dereferences GetValue for indices up
    // to 27.
    ASSERT_EQ(r.GetValueCount(), 28u);
    struct oSCase
    {
        std::uint32_t m_uIndex;
        const char* m_pName;
        oEAchievedValueKind m_eKind;
        std::uint32_t m_uGoal;
    };
    const oSCase aCases[] = {
        {0, "ACH_FINISH_CHAPTER_1", oEAchievedValueKind::Bool, 0},
        {5, "ACH_FINISH_CHAPTER_6", oEAchievedValueKind::Bool, 0},
        {9, "ACH_FINISH_EXTREME", oEAchievedValueKind::Bool, 0},
        {10, "ACH_ROMANS_BEAT_POTION", oEAchievedValueKind::UInt, 200},
        {11, "ACH_ROMANS_BEAT", oEAchievedValueKind::UInt, 5000},
        {20, "ACH_SHOP_BUY", oEAchievedValueKind::UInt, 50000},
        {23, "ACH_PIRATE_ALL", oEAchievedValueKind::Bool, 0},
        {27, "ACH_BOING", oEAchievedValueKind::Bool, 0},
    };
    for (const oSCase& c : aCases)
    {
        EXPECT_EQ(std::string(r.GetValueName(c.m_uIndex).GetText(), r.GetValueName(c.m_uIndex).Length()), c.m_pName);
        EXPECT_EQ(r.GetValueKind(c.m_uIndex), c.m_eKind) << c.m_uIndex;
        EXPECT_EQ(r.GetUIntTarget(c.m_uIndex), c.m_uGoal) << c.m_uIndex;
        // The float target mirrors the integer one: 200 reads as 200.0, and a Bool entry gives 0
        // for both.
        EXPECT_FLOAT_EQ(r.GetFloatTarget(c.m_uIndex), float(c.m_uGoal)) << c.m_uIndex;
        EXPECT_EQ(r.GetValue(c.m_uIndex)->GetAchievementState().m_eState, oEAchievementState::Unknown);
    }
    // Past the table: nothing.
    EXPECT_EQ(r.GetValueName(28).Length(), 0u);
    EXPECT_EQ(r.GetUIntTarget(1000), 0u);
    // Numeric ids are the index plus one: 27 gives 28 and 0 gives "1". That leaves 0 free to mean
    // no id, as for index 28.
    EXPECT_EQ(oCQ1AchievementProgression::GetNumericId(27), 28u);
    EXPECT_STREQ(oCQ1AchievementProgression::GetNumericIdText(0).GetText(), "1");
    EXPECT_EQ(oCQ1AchievementProgression::GetNumericId(28), 0u);
}

TEST(oCQ1PlayerProfile, AWrittenProfileReadsBackAndAVersionZeroFileKeepsAFreshProgression)
{
    oSetAchievementsEnabled(false);
    oCQ1PlayerProfile oWritten;
    oWritten.m_uLastSlot = 7;
    oWritten.m_bExtremeUnlocked = true;
    oWritten.GetProgression().SetBool(23);
    oWritten.GetProgression().AddUInt(20, 1234);
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    {
        oCQ1PlayerProfile oRead;
        ASSERT_TRUE(oQ1LoadFile(vFile, oRead));
        EXPECT_EQ(oRead.m_uLastSlot, 7u);
        EXPECT_TRUE(oRead.m_bExtremeUnlocked);
        ASSERT_EQ(oRead.GetProgression().GetValueCount(), 28u);
        EXPECT_TRUE(oRead.GetProgression().GetValue(23)->IsComplete());
        // The untouched neighbour would show a table read back shifted by one entry.
        EXPECT_FALSE(oRead.GetProgression().GetValue(22)->IsComplete());
    }
    {
        // Version 0: the extreme unlock and the last slot only.
        const std::vector<std::uint8_t> vHead = oCQ1FieldWriter().Bool(true).U32(7).Bytes();
        std::vector<std::uint8_t> vOld = oQ1WithVersion(vFile, oCQ1PlayerProfile::ClassId, 1, 0, vHead, vHead);
        ASSERT_FALSE(vOld.empty());
        // The progression's record (up to the profile's end marker) goes.
        const std::size_t uHead = oQ1Find(vOld, vHead);
        // An unfound head would make the offset below wrap around and erase the wrong range.
        ASSERT_NE(uHead, std::string::npos);
        vOld.erase(vOld.begin() + std::ptrdiff_t(uHead + vHead.size()), vOld.end() - 4);
        oCQ1PlayerProfile oRead;
        ASSERT_TRUE(oQ1LoadFile(vOld, oRead));
        EXPECT_EQ(oRead.m_uLastSlot, 7u);
        EXPECT_TRUE(oRead.m_bExtremeUnlocked);
        ASSERT_EQ(oRead.GetProgression().GetValueCount(), 28u);
        // Entry 23 was complete in the written file, so false here shows that nothing of the
        // removed record was read.
        EXPECT_FALSE(oRead.GetProgression().GetValue(23)->IsComplete());
    }
    {
        // Cut inside the progression: the profile keeps its values and a
        // whole fresh progression.
        std::vector<std::uint8_t> vCut(vFile.begin(), vFile.end() - 40);
        oCQ1PlayerProfile oRead;
        // 3 is neither the default 1 nor the file's 7, so the check after the failed load tells an
        // untouched slot from a reset or a loaded one.
        oRead.m_uLastSlot = 3;
        EXPECT_FALSE(oQ1LoadFile(vCut, oRead));
        EXPECT_EQ(oRead.m_uLastSlot, 3u);
        EXPECT_FALSE(oRead.m_bExtremeUnlocked);
        EXPECT_EQ(oRead.GetProgression().GetValueCount(), 28u);
    }
    oSetAchievementsEnabled(true);
}

TEST(oCQ1PlayerProfile, ResetPutsTheValuesBackToTheirStart)
{
    oSetAchievementsEnabled(false);
    oCQ1PlayerProfile o;
    o.m_uLastSlot = 9;
    o.m_bExtremeUnlocked = true;
    o.GetProgression().SetBool(0);
    // Without this, the check after the reset would also pass if SetBool had done nothing.
    ASSERT_TRUE(o.GetProgression().GetValue(0)->IsComplete());
    o.ResetProfile();
    EXPECT_EQ(o.m_uLastSlot, 1u);
    EXPECT_FALSE(o.m_bExtremeUnlocked);
    EXPECT_FALSE(o.GetProgression().GetValue(0)->IsComplete());
    EXPECT_EQ(o.GetProgression().GetValueCount(), 28u);
    oSetAchievementsEnabled(true);
}
