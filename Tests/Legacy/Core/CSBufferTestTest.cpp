/*
 * Checks CSBufferTest against a plain byte vector: the same pieces go to the file and to the
 * model, and afterwards the two must hold the same bytes. The file is written and closed first,
 * compared as a whole through the folder helper, then read back through the class and at last
 * opened in mode 2, which must leave it as it was.
 */
#include "Legacy/Core/CSBufferTest.h"

#include "KFileTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CSBufferTest, SectorBufferedWritesAndReadsMatchAPlainModel)
{
    KScratchFolder oFolder;
    const std::string sPath = oFolder.File("sectors.bin");
    std::vector<std::uint8_t> vModel;
    std::vector<std::uint8_t> vChunk(3000);
    for (std::size_t i = 0; i < vChunk.size(); ++i)
        vChunk[i] = std::uint8_t(i * 13 + 1);
    {
        CSBufferTest oFile;
        EXPECT_FALSE(oFile.Open(sPath.c_str(), 0, 0)); // reading needs the file
        EXPECT_FALSE(oFile.Open(sPath.c_str(), 3, 0));
        ASSERT_TRUE(oFile.Open(sPath.c_str(), 1, 0));
        // Odd pieces, a whole aligned sector through the buffer's bypass, and
        // an overwrite across a sector boundary.
        const struct
        {
            int m_iSeek; // -1: stay
            std::size_t m_uFrom, m_uCount;
        } aWrites[] = {{-1, 0, 100}, {-1, 100, 924}, {-1, 1024, 1024}, {-1, 7, 1500}, {1000, 3, 50}, {0, 0, 10}};
        for (const auto& rWrite : aWrites)
        {
            if (rWrite.m_iSeek >= 0)
            {
                ASSERT_EQ(0, oFile.Seek(rWrite.m_iSeek, 0));
            }
            const std::size_t uAt = std::size_t(oFile.Tell());
            ASSERT_EQ(int(rWrite.m_uCount), oFile.Write(vChunk.data() + rWrite.m_uFrom, int(rWrite.m_uCount)));
            // The model grows only when a write passes its end. The first four writes bring it to
            // 100, 1024, 2048 and 3548 bytes; the two overwrites at 1000 and 0 leave that size
            // alone.
            if (vModel.size() < uAt + rWrite.m_uCount)
                vModel.resize(uAt + rWrite.m_uCount);
            std::copy(vChunk.begin() + long(rWrite.m_uFrom), vChunk.begin() + long(rWrite.m_uFrom + rWrite.m_uCount),
                      vModel.begin() + long(uAt));
        }
        EXPECT_EQ(int(vModel.size()), oFile.GetSize());
        // One byte past the end is refused, while the end itself, reached next, is a valid place.
        EXPECT_EQ(-1, oFile.Seek(int(vModel.size()) + 1, 0));
        EXPECT_EQ(0, oFile.Seek(0, 2));
        EXPECT_TRUE(oFile.IsEof());
        EXPECT_EQ(0, oFile.Close());
    }
    const std::string sContent = oFolder.Read("sectors.bin");
    ASSERT_EQ(std::string(vModel.begin(), vModel.end()), sContent);

    CSBufferTest oRead;
    ASSERT_TRUE(oRead.Open(sPath.c_str(), 0, 0));
    EXPECT_EQ(int(vModel.size()), oRead.GetOpenSize());
    std::vector<std::uint8_t> vBack(vModel.size() + 10);
    ASSERT_EQ(0, oRead.Seek(1500, 0));
    EXPECT_EQ(20, oRead.Read(vBack.data(), 20));
    EXPECT_EQ(0, std::memcmp(vBack.data(), vModel.data() + 1500, 20));
    ASSERT_EQ(0, oRead.Seek(0, 0));
    // The buffer has room for 3558 bytes and the file holds 3548, so the count returned is 3548
    // and the short read is flagged.
    EXPECT_EQ(int(vModel.size()), oRead.Read(vBack.data(), int(vBack.size()))); // cut to the file
    EXPECT_TRUE(oRead.HasShortRead());
    EXPECT_EQ(0, std::memcmp(vBack.data(), vModel.data(), vModel.size()));
    EXPECT_EQ(nullptr, oRead.GetString(reinterpret_cast<char*>(vBack.data()), 4));
    EXPECT_EQ(-1, oRead.PutString("x"));

    oRead.Close();
    // Opened for writing again, the content is kept.
    CSBufferTest oAgain;
    ASSERT_TRUE(oAgain.Open(sPath.c_str(), 2, 0));
    EXPECT_EQ(int(vModel.size()), oAgain.GetSize());
    oAgain.Close();
    EXPECT_EQ(sContent, oFolder.Read("sectors.bin"));
}
