/*
 * Checks the binary store file in both directions: the writer's bytes against a layout spelled out
 * by hand, and the reader against what the writer produced. One small sample serves the round trip
 * and the damage cases, where single bytes are changed at fixed offsets. Since the file ends in a
 * check word over everything before it, a damaged file has to be sealed again before the reader
 * can get as far as the fault under test. A refused file must leave the caller's data untouched.
 */
#include "Engine/Store/oStoreFile.h"

#include "Kernel/Hash/oHash.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The offsets in the damage test are counted from exactly these names and their order; a longer
// name here would move them all.
oSStoreFileData StoreFileSample()
{
    oSStoreFileData oData;
    oData.m_vAchievements = {{"ACH_A", true}, {"ach_a", false}};
    // The fields are name, float flag, integer value and float value. The value that the flag
    // doesn't select stays 0.
    oSStoreFileStat oInt{"Kills", false, -2, 0.0f};
    oSStoreFileStat oFloat{"Time", true, 0, 1.5f};
    oData.m_vStats = {oInt, oFloat};
    return oData;
}

// Sets the check word of a changed file again, so that a test reaches the
// fault behind it.
void StoreFileReseal(std::vector<uint8_t>& a_rvBytes)
{
    // The sum covers everything except the last four bytes, which then take it with the lowest
    // byte first. The file must have at least four bytes, or the subtraction wraps around; the
    // emptied file is therefore not sealed again.
    const uint32_t uCrc = oCrc32(a_rvBytes.data(), a_rvBytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        a_rvBytes[a_rvBytes.size() - 4 + size_t(i)] = uint8_t(uCrc >> (8 * i));
}
} // namespace

TEST(StoreFile, WritesTheLayoutByteForByte)
{
    oSStoreFileData oData;
    oData.m_vAchievements = {{"A", true}};
    oData.m_vStats = {oSStoreFileStat{"S", true, 0, 1.0f}};
    const std::vector<uint8_t> vBytes = oWriteStoreFile(oData);
    // Numbers are stored with the lowest byte first: counts take four bytes, name lengths two.
    // 1.0f is 0x3F800000 and so appears as 0, 0, 0x80, 0x3F.
    const std::vector<uint8_t> vExpected = {
        'K', 'S', 'T', 'F', 1, 0, 0, 0,       // marker, version
        1, 0, 0, 0, 1, 0, 'A', 1,             // one achievement "A", achieved
        1, 0, 0, 0, 1, 0, 'S', 1, 0, 0, 0x80, 0x3F, // one float statistic "S" = 1.0
    };
    // 8 bytes of head, 8 for the achievements and 12 for the statistics make 28; the check word
    // brings the file to 32.
    ASSERT_EQ(vBytes.size(), vExpected.size() + 4);
    EXPECT_TRUE(std::equal(vExpected.begin(), vExpected.end(), vBytes.begin()));
    const uint32_t uCrc = oCrc32(vExpected.data(), vExpected.size());
    EXPECT_EQ(vBytes[vExpected.size()], uint8_t(uCrc));
    EXPECT_EQ(vBytes[vExpected.size() + 3], uint8_t(uCrc >> 24));
}

TEST(StoreFile, ReadsBackWhatItWrote)
{
    const std::vector<uint8_t> vBytes = oWriteStoreFile(StoreFileSample());
    oSStoreFileData oRead;
    ASSERT_TRUE(oReadStoreFile(vBytes.data(), vBytes.size(), oRead));
    ASSERT_EQ(oRead.m_vAchievements.size(), 2u);
    EXPECT_EQ(oRead.m_vAchievements[0].m_sName, "ACH_A");
    EXPECT_TRUE(oRead.m_vAchievements[0].m_bAchieved);
    EXPECT_EQ(oRead.m_vAchievements[1].m_sName, "ach_a");
    EXPECT_FALSE(oRead.m_vAchievements[1].m_bAchieved);
    ASSERT_EQ(oRead.m_vStats.size(), 2u);
    EXPECT_FALSE(oRead.m_vStats[0].m_bFloat);
    EXPECT_EQ(oRead.m_vStats[0].m_iValue, -2);
    EXPECT_TRUE(oRead.m_vStats[1].m_bFloat);
    EXPECT_EQ(oRead.m_vStats[1].m_fValue, 1.5f);
}

TEST(StoreFile, WriterLeavesOutNamesTheReaderWouldRefuse)
{
    oSStoreFileData oData;
    // One name is empty and one is a single character too long. They are dropped one by one, and
    // the good entry after them is still written.
    oData.m_vAchievements = {{"", true}, {std::string(oStoreFileMaxName + 1, 'x'), true}, {"Kept", true}};
    const std::vector<uint8_t> vBytes = oWriteStoreFile(oData);
    oSStoreFileData oRead;
    ASSERT_TRUE(oReadStoreFile(vBytes.data(), vBytes.size(), oRead));
    ASSERT_EQ(oRead.m_vAchievements.size(), 1u);
    EXPECT_EQ(oRead.m_vAchievements[0].m_sName, "Kept");
}

TEST(StoreFile, RefusesDamagedFilesAndLeavesTheOutputAlone)
{
    // Offsets in the sample: version at 4, achievement count at 8, first
    // name length at 12, first achieved flag at 19, second name at 22,
    // statistic count at 28, first statistic type at 39.
    struct oSCase
    {
        const char* m_pcName;
        void (*m_pfnDamage)(std::vector<uint8_t>&);
        bool m_bReseal;
    };
    // Byte 12 follows from 8 bytes of head and 4 of count. Setting byte 11 to 0x7F turns the count
    // 1 into 0x7F000001, and byte 13 turns the name length 5 into 0x7F05. The check word case
    // isn't sealed again, because the stale sum is the fault itself.
    const oSCase aCases[] = {
        {"empty", [](std::vector<uint8_t>& v) { v.clear(); }, false},
        {"cut short", [](std::vector<uint8_t>& v) { v.resize(v.size() - 1); }, false},
        {"marker", [](std::vector<uint8_t>& v) { v[0] = 'X'; }, true},
        {"check word", [](std::vector<uint8_t>& v) { v[20] ^= 1; }, false},
        {"version", [](std::vector<uint8_t>& v) { v[4] = 2; }, true},
        {"achievement count", [](std::vector<uint8_t>& v) { v[11] = 0x7F; }, true},
        {"empty name", [](std::vector<uint8_t>& v) { v[12] = 0; }, true},
        {"overlong name", [](std::vector<uint8_t>& v) { v[13] = 0x7F; }, true},
        {"name past the end", [](std::vector<uint8_t>& v) { v[12] = 200; }, true},
        {"achieved flag", [](std::vector<uint8_t>& v) { v[19] = 2; }, true},
        {"repeated name", [](std::vector<uint8_t>& v) { std::memcpy(&v[22], "ACH_A", 5); }, true},
        {"statistic count", [](std::vector<uint8_t>& v) { v[28] = 0xFF; v[29] = 0xFF; }, true},
        {"statistic type", [](std::vector<uint8_t>& v) { v[39] = 2; }, true},
        {"bytes after", [](std::vector<uint8_t>& v) { v.insert(v.end() - 4, 0); }, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pcName);
        std::vector<uint8_t> vBytes = oWriteStoreFile(StoreFileSample());
        rCase.m_pfnDamage(vBytes);
        if (rCase.m_bReseal)
            StoreFileReseal(vBytes);
        oSStoreFileData oOut;
        // A mark that must survive: a reader that filled the output while still checking would
        // overwrite it.
        oOut.m_vAchievements = {{"Untouched", true}};
        std::string sError;
        EXPECT_FALSE(oReadStoreFile(vBytes.data(), vBytes.size(), oOut, &sError));
        EXPECT_FALSE(sError.empty());
        ASSERT_EQ(oOut.m_vAchievements.size(), 1u);
        EXPECT_EQ(oOut.m_vAchievements[0].m_sName, "Untouched");
    }
}
