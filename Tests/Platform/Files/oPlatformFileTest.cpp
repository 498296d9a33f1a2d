#include "Platform/Files/oPlatformFile.h"
#include "oPlatformTestFolder.h"

#include <gtest/gtest.h>

namespace
{
std::string ReadAll(FILE* a_pFile)
{
    std::string s;
    char aBuffer[7]; // small on purpose: CR LF pairs straddle block ends
    size_t uRead;
    while ((uRead = std::fread(aBuffer, 1, sizeof aBuffer, a_pFile)) > 0)
        s.append(aBuffer, uRead);
    return s;
}
} // namespace

TEST(oPlatformFile, TextModeWritesCrLfAndReadsItBackAsLf)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "t.txt";
    FILE* pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateAlways, false, true, "wt");
    ASSERT_NE(pFile, nullptr);
    std::fputs("one\ntwo\r\n\nthree", pFile);
    std::fclose(pFile);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "one\r\ntwo\r\r\n\r\nthree");

    pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rt");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(ReadAll(pFile), "one\ntwo\r\n\nthree");
    std::fclose(pFile);
}

TEST(oPlatformFile, TextModeKeepsLoneCarriageReturnsAtBlockEnds)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "cr.txt";
    // Block size of the reader below is 7: put CRs at positions 6 and 13.
    oCPlatformTestFolder::WriteRaw(sPath, "abcdef\rghijkl\r\nmn\r");
    FILE* pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rt");
    ASSERT_NE(pFile, nullptr);
    std::setvbuf(pFile, nullptr, _IONBF, 0);
    EXPECT_EQ(ReadAll(pFile), "abcdef\rghijkl\nmn\r");
    std::fclose(pFile);
}

TEST(oPlatformFile, BinaryModePassesBytesUnchanged)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "b.bin";
    FILE* pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateAlways, false, true, "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite("a\r\nb\n", 1, 5, pFile);
    std::fclose(pFile);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "a\r\nb\n");
}

TEST(oPlatformFile, OpenFileIsExclusiveUntilClosed)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "lock.txt";
    oCPlatformTestFolder::WriteRaw(sPath, "keep");
    FILE* pFirst = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
    // A refused truncating open must not empty the file held by the first stream.
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateAlways, false, true, "wb"), nullptr);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "keep");
    std::fclose(pFirst);
    FILE* pAgain = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    EXPECT_NE(pAgain, nullptr);
    if (pAgain)
        std::fclose(pAgain);
}

TEST(oPlatformFile, DispositionsDecideCreationAndTruncation)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "d.txt";
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
    FILE* pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateNew, false, true, "wb");
    ASSERT_NE(pFile, nullptr);
    std::fputs("abc", pFile);
    std::fclose(pFile);
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateNew, false, true, "wb"), nullptr);
    pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenAlways, false, true, "ab");
    ASSERT_NE(pFile, nullptr);
    std::fputs("d", pFile);
    std::fclose(pFile);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "abcd");
    pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateAlways, false, true, "wb");
    ASSERT_NE(pFile, nullptr);
    std::fclose(pFile);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "");
}

TEST(oPlatformFile, FoldersAreNotOpened)
{
    oCPlatformTestFolder oDir;
    EXPECT_EQ(oPlatformOpenFile(oDir.Path().c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
}

TEST(oPlatformFile, AppendingTextStreamAddsAtTheEnd)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "a.txt";
    oCPlatformTestFolder::WriteRaw(sPath, "x\r\n");
    FILE* pFile = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, false, true, "at");
    ASSERT_NE(pFile, nullptr);
    std::fputs("y\n", pFile);
    std::fclose(pFile);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "x\r\ny\r\n");
}
