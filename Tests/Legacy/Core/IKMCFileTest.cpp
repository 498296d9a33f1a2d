/*
 * Checks the block format of a memory card file by writing images into byte vectors and reading
 * them back, whole or damaged. An image is a 12-byte header (magic, number of full blocks, data
 * length), then the full blocks of 263 data bytes, then one shorter tail block that is present
 * even when empty. Each block is its length, its data and a CRC, 8 bytes more than the data. Open
 * takes 0 for reading, 1 for writing and 2 for both, and an image is looked at only after Close
 * has completed it.
 */
#include "Legacy/Core/IKMCFile.h"

#include "KTestCardFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace
{
using KImage = std::vector<std::uint8_t>;

// The pattern repeats after 256 bytes, which is not the block size, so data taken from the wrong
// block shows: byte 0 is 3, while byte 263, the first of block 1, is 52.
std::vector<std::uint8_t> McPayload(std::size_t a_uSize)
{
    std::vector<std::uint8_t> vPayload(a_uSize);
    for (std::size_t i = 0; i < a_uSize; ++i)
        vPayload[i] = std::uint8_t(i * 7 + 3);
    return vPayload;
}

// An empty payload skips Write altogether, so opening and closing must be enough to produce the
// header and the empty tail.
KImage McWriteImage(const std::vector<std::uint8_t>& a_vPayload)
{
    KImage vImage;
    KTestCardFile oFile(vImage);
    EXPECT_TRUE(oFile.Open("card", 1, 0));
    if (!a_vPayload.empty())
    {
        EXPECT_EQ(int(a_vPayload.size()), oFile.Write(a_vPayload.data(), int(a_vPayload.size())));
    }
    EXPECT_EQ(0, oFile.Close());
    return vImage;
}

// Copies the bytes because the offset need not be aligned: the second block's length stands at
// 283. The words are stored low byte first, so the expected values hold on a little-endian host.
std::uint32_t McWord(const KImage& a_vImage, std::size_t a_uOffset)
{
    std::uint32_t uWord = 0;
    std::memcpy(&uWord, a_vImage.data() + a_uOffset, 4);
    return uWord;
}
} // namespace

TEST(IKMCFile, CrcIsBzip2)
{
    KImage vImage;
    KTestCardFile oFile(vImage);
    // The published check value of CRC-32/BZIP2 for these nine digits; the more common reflected
    // CRC-32 gives another.
    EXPECT_EQ(0xFC891918u, oFile.ComputeCrc("123456789", 9));
    EXPECT_EQ(0u, oFile.ComputeCrc("", 0));
}

TEST(IKMCFile, ImagesOfEachSize)
{
    // The image size is 12 + payload + 8 * (full blocks + 1). For 300 bytes that is 12 + 300 + 16
    // = 328, with 37 bytes in the tail. 262 and 263 stand on either side of the first full block.
    const struct
    {
        std::size_t m_uPayload;
        std::uint32_t m_uBlocks;
        std::size_t m_uImage;
    } aCases[] = {{300, 1, 328}, {263, 1, 291}, {0, 0, 20}, {262, 0, 282}, {526, 2, 562}, {1000, 3, 1000 + 12 + 8 * 4}};
    for (const auto& rCase : aCases)
    {
        const std::vector<std::uint8_t> vPayload = McPayload(rCase.m_uPayload);
        const KImage vImage = McWriteImage(vPayload);
        ASSERT_EQ(rCase.m_uImage, vImage.size()) << rCase.m_uPayload;
        EXPECT_EQ(0x5653434Du, McWord(vImage, 0));
        EXPECT_EQ(0, std::memcmp(vImage.data(), "MCSV", 4));
        EXPECT_EQ(rCase.m_uBlocks, McWord(vImage, 4)) << rCase.m_uPayload;
        EXPECT_EQ(rCase.m_uPayload, McWord(vImage, 8)) << rCase.m_uPayload;
        // Block k starts at 12 + 271 k; the tail holds the rest.
        for (std::uint32_t k = 0; k < rCase.m_uBlocks; ++k)
            EXPECT_EQ(263u, McWord(vImage, 12 + 271 * k));
        const std::size_t uTail = rCase.m_uPayload - 263 * rCase.m_uBlocks;
        EXPECT_EQ(uTail, McWord(vImage, 12 + 271 * rCase.m_uBlocks));

        KImage vCopy = vImage;
        KTestCardFile oRead(vCopy);
        ASSERT_TRUE(oRead.Open("card", 0, 0));
        EXPECT_TRUE(oRead.IsValid()) << rCase.m_uPayload;
        EXPECT_EQ(int(rCase.m_uPayload), oRead.GetSize());
        std::vector<std::uint8_t> vBack(rCase.m_uPayload);
        if (!vBack.empty())
        {
            EXPECT_EQ(int(vBack.size()), oRead.Read(vBack.data(), int(vBack.size())));
        }
        EXPECT_EQ(vPayload, vBack);
        EXPECT_TRUE(oRead.IsEof());
        oRead.Close();
    }
    // The 263-byte image ends with an empty tail block: zero length, CRC 0.
    const KImage v263 = McWriteImage(McPayload(263));
    EXPECT_EQ(0u, McWord(v263, 283));
    EXPECT_EQ(0u, McWord(v263, 287));
}

TEST(IKMCFile, DamageIsFound)
{
    const KImage vGood = McWriteImage(McPayload(300));
    // The good image has its full block at 12 to 282 and its tail at 283 to 327, so each offset is
    // the block's start, 4 for the length word, then the place in the data or, after 37 data
    // bytes, in the CRC.
    const struct
    {
        const char* m_pName;
        std::size_t m_uOffset;
        std::uint8_t m_uXor;
        bool m_bReadFails; // a read of the whole payload fails
    } aCases[] = {
        {"payload bit of the full block", 12 + 4 + 100, 0x01, true},
        {"payload bit of the tail", 12 + 271 + 4 + 5, 0x80, true},
        {"CRC of the tail", 12 + 271 + 4 + 37, 0x10, true},
        {"magic", 0, 0x01, false},
        {"data length", 8, 0x01, true},
        {"block length", 12, 0x01, true},
    };
    for (const auto& rCase : aCases)
    {
        KImage vBad = vGood;
        vBad[rCase.m_uOffset] ^= rCase.m_uXor;
        KTestCardFile oCheck(vBad);
        oCheck.OpenDevice("card", 0, 0);
        EXPECT_FALSE(oCheck.IsValid()) << rCase.m_pName;
        KTestCardFile oRead(vBad);
        // Open may refuse a damaged image, and then there is no read to check. If it opens, damage
        // in a block or a length must give 0 bytes, not the part before the damage.
        if (oRead.Open("card", 0, 0))
        {
            std::uint8_t aBuffer[300];
            EXPECT_EQ(rCase.m_bReadFails ? 0 : 300, oRead.Read(aBuffer, 300)) << rCase.m_pName;
        }
    }
    // A short image and a header alone.
    KImage vShort(vGood.begin(), vGood.begin() + 200);
    KTestCardFile oShort(vShort);
    // 200 bytes end inside the first block, which Open lets pass; IsValid is what finds the cut.
    ASSERT_TRUE(oShort.Open("card", 0, 0));
    EXPECT_FALSE(oShort.IsValid());
    KImage vEmpty;
    KTestCardFile oEmpty(vEmpty);
    EXPECT_FALSE(oEmpty.Open("card", 0, 0));
}

TEST(IKMCFile, SeeksWithinTheData)
{
    KImage vImage = McWriteImage(McPayload(600));
    KTestCardFile oFile(vImage);
    ASSERT_TRUE(oFile.Open("card", 0, 0));
    const std::vector<std::uint8_t> vPayload = McPayload(600);
    // Origins are 0 for the start, 1 for the current position and 2 for the end. The end itself,
    // 600, can be reached, but one past it or before the start gives -1 and leaves the position
    // alone. The last two seeks go to block 1 and back to block 0.
    const struct
    {
        int m_iOffset, m_iOrigin, m_iResult, m_iPosition;
    } aSeeks[] = {{500, 0, 0, 500}, {-450, 1, 0, 50}, {0, 2, 0, 600}, {1, 2, -1, 600},
                  {601, 0, -1, 600}, {-1, 0, -1, 600}, {270, 0, 0, 270}, {10, 0, 0, 10}};
    for (const auto& rSeek : aSeeks)
    {
        EXPECT_EQ(rSeek.m_iResult, oFile.Seek(rSeek.m_iOffset, rSeek.m_iOrigin)) << rSeek.m_iOffset;
        EXPECT_EQ(rSeek.m_iPosition, oFile.Tell()) << rSeek.m_iOffset;
        if (rSeek.m_iResult == 0 && rSeek.m_iPosition < 600)
        {
            std::uint8_t uByte = 0;
            ASSERT_EQ(1, oFile.Read(&uByte, 1)) << rSeek.m_iOffset;
            EXPECT_EQ(vPayload[std::size_t(rSeek.m_iPosition)], uByte) << rSeek.m_iOffset;
            // Takes back the byte just read, since the next row may count from the current
            // position: -450 from 500 must give 50.
            ASSERT_EQ(0, oFile.Seek(-1, 1));
        }
    }
}

TEST(IKMCFile, ReadAndWriteRewritesInPlace)
{
    KImage vImage = McWriteImage(McPayload(600));
    {
        KTestCardFile oFile(vImage);
        ASSERT_TRUE(oFile.Open("card", 2, 0));
        // Bytes 260 to 262 end block 0 and 263 to 265 begin block 1, so both blocks need new CRCs.
        ASSERT_EQ(0, oFile.Seek(260, 0));
        EXPECT_EQ(6, oFile.Write("ABCDEF", 6)); // across the first block's end
        ASSERT_EQ(0, oFile.Seek(0, 2));
        EXPECT_EQ(2, oFile.Write("yz", 2)); // grows the tail
        EXPECT_EQ(0, oFile.Close());
    }
    std::vector<std::uint8_t> vExpected = McPayload(600);
    std::memcpy(vExpected.data() + 260, "ABCDEF", 6);
    vExpected.push_back('y');
    vExpected.push_back('z');
    KTestCardFile oRead(vImage);
    ASSERT_TRUE(oRead.Open("card", 0, 0));
    EXPECT_TRUE(oRead.IsValid());
    std::vector<std::uint8_t> vBack(602);
    ASSERT_EQ(602, oRead.Read(vBack.data(), 602));
    EXPECT_EQ(vExpected, vBack);

    // Opened for reading and writing and closed untouched, the image stays.
    const KImage vBefore = vImage;
    KTestCardFile oIdle(vImage);
    ASSERT_TRUE(oIdle.Open("card", 2, 0));
    EXPECT_EQ(0, oIdle.Close());
    EXPECT_EQ(vBefore, vImage);
}

TEST(IKMCFile, StringsAndShortCardWrites)
{
    KImage vImage;
    {
        KTestCardFile oFile(vImage);
        ASSERT_TRUE(oFile.Open("card", 1, 0));
        // The count includes the closing zero, which is what ends the string when GetString reads
        // it back.
        EXPECT_EQ(3, oFile.PutString("ab"));
        EXPECT_EQ(0, oFile.PutString(nullptr));
        EXPECT_EQ(6, oFile.PutString("hello"));
        EXPECT_EQ(0, oFile.Printf("%d", 5));
        oFile.Close();
    }
    KTestCardFile oRead(vImage);
    ASSERT_TRUE(oRead.Open("card", 0, 0));
    char aText[4];
    EXPECT_EQ(aText, oRead.GetString(aText, 4));
    EXPECT_STREQ("ab", aText);
    // The buffer still gets the three characters that fit and a closing zero, but the null result
    // tells the caller that the string was cut.
    EXPECT_EQ(nullptr, oRead.GetString(aText, 4)); // "hello" does not fit
    EXPECT_STREQ("hel", aText);

    // A card that takes only the header and part of a block.
    KImage vFull;
    KTestCardFile oFull(vFull);
    // Room runs out 100 bytes into the first block's data. Write then reports 0 rather than a
    // partial count, and Finish reports -1.
    oFull.m_iWriteBudget = 12 + 4 + 100;
    ASSERT_TRUE(oFull.Open("card", 1, 0));
    const std::vector<std::uint8_t> vPayload = McPayload(300);
    EXPECT_EQ(0, oFull.Write(vPayload.data(), 300));
    EXPECT_EQ(-1, oFull.Finish());
}

TEST(IKMCFile, WritingAtTheStartOfAnOpenedImageKeepsTheRest)
{
    KImage vImage = McWriteImage(McPayload(300));
    {
        KTestCardFile oFile(vImage);
        ASSERT_TRUE(oFile.Open("card", 2, 0));
        // Writes with no seek or read before it, so the old block has to be loaded first;
        // otherwise the other 261 bytes of block 0 would be lost.
        EXPECT_EQ(2, oFile.Write("QQ", 2));
        EXPECT_EQ(0, oFile.Close());
    }
    std::vector<std::uint8_t> vExpected = McPayload(300);
    vExpected[0] = 'Q';
    vExpected[1] = 'Q';
    KTestCardFile oRead(vImage);
    ASSERT_TRUE(oRead.Open("card", 0, 0));
    EXPECT_TRUE(oRead.IsValid());
    EXPECT_EQ(300, oRead.GetSize());
    std::vector<std::uint8_t> vBack(300);
    ASSERT_EQ(300, oRead.Read(vBack.data(), 300));
    EXPECT_EQ(vExpected, vBack);
}

TEST(IKMCFile, ABlockShorterThanTheHeaderGivesItIsDamaged)
{
    // Header: one full block and 37 bytes; block 0 holds only 100 bytes,
    // with a correct CRC.
    KImage vImage = {'M', 'C', 'S', 'V', 1, 0, 0, 0, 44, 1, 0, 0, 100, 0, 0, 0};
    const std::vector<std::uint8_t> vPayload = McPayload(100);
    vImage.insert(vImage.end(), vPayload.begin(), vPayload.end());
    KImage vScratch;
    const std::uint32_t uCrc = KTestCardFile(vScratch).ComputeCrc(vPayload.data(), 100);
    for (int i = 0; i < 4; ++i)
        vImage.push_back(std::uint8_t(uCrc >> (8 * i)));
    KTestCardFile oCheck(vImage);
    ASSERT_TRUE(oCheck.Open("card", 0, 0));
    EXPECT_FALSE(oCheck.IsValid());
    KTestCardFile oFile(vImage);
    ASSERT_TRUE(oFile.Open("card", 0, 0));
    EXPECT_EQ(-1, oFile.Seek(150, 0)); // would stand past the end of the loaded block
    std::uint8_t aBuffer[20];
    // 20 bytes would fit in the 100 that are there, yet a block of the wrong length yields
    // nothing.
    EXPECT_EQ(0, oFile.Read(aBuffer, 20));
}
