/*
 * Exercises a file that lives in memory, the record that holds its bytes, and the string and
 * reference helpers that work on top of it. A CKFileMem is opened on a CFileInMem and reads and
 * writes through it, so the tests check both the returned counts and the record's capacity, used
 * size and data. Reads are all or nothing: one that asks for more than is left returns 0, keeps
 * the position and sets a short-read mark. The expected bytes are spelled out, which pins the
 * stored layout.
 */
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"

#include "KFileTestHelpers.h"
#include "KLegacyTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using KBytes = std::vector<std::uint8_t>;

TEST(CKFileMem, ReadsSeeksAndSizesWithinTheUsedPart)
{
    KMemBytes oMem({1, 2, 3, 4, 5, 6});
    CKFileMem& rFile = oMem.m_oFile;
    std::uint8_t aBuffer[8] = {};
    EXPECT_EQ(4, rFile.Read(aBuffer, 4));
    EXPECT_EQ(0, rFile.Read(aBuffer, 3)); // past the used size: nothing, position kept
    EXPECT_TRUE(rFile.HasShortRead());
    EXPECT_EQ(4, rFile.Tell());
    EXPECT_EQ(0, rFile.Read(aBuffer, 0));
    EXPECT_EQ(6, rFile.GetSize());
    EXPECT_EQ(4, rFile.Tell());
    const struct
    {
        // The position carries over from case to case. Origin 0 counts from the start, 1 from the
        // current position and 2 backwards from the end, so {6, 2} lands on 0. A target outside 0
        // to 6 or an unknown origin returns 1 and leaves the position alone: {3, 1} from 4 would
        // reach 7.
        int m_iOffset, m_iOrigin, m_iResult, m_iPosition;
    } aSeeks[] = {{0, 0, 0, 0}, {6, 0, 0, 6}, {7, 0, 1, 6}, {-1, 0, 1, 6}, {-2, 1, 0, 4}, {3, 1, 1, 4},
                  {0, 2, 0, 6}, {6, 2, 0, 0}, {7, 2, 1, 0}, {2, 3, 1, 0}, {-1, 2, 1, 0}};
    for (const auto& rSeek : aSeeks)
    {
        EXPECT_EQ(rSeek.m_iResult, rFile.Seek(rSeek.m_iOffset, rSeek.m_iOrigin)) << rSeek.m_iOffset << "/" << rSeek.m_iOrigin;
        EXPECT_EQ(rSeek.m_iPosition, rFile.Tell()) << rSeek.m_iOffset << "/" << rSeek.m_iOrigin;
    }
    EXPECT_FALSE(rFile.IsEof());
    ASSERT_EQ(0, rFile.Seek(0, 2));
    EXPECT_TRUE(rFile.IsEof());
}

TEST(CKFileMem, GetStringReadsLines)
{
    const struct
    {
        std::string m_sContent;
        // The buffer size includes the terminator: with 4, "abcdef\n" comes back as "abc", "def"
        // and "\n". A newline ends a line and stays in it.
        int m_iSize;
        std::vector<std::string> m_vLines;
    } aCases[] = {
        {"a\nb", 16, {"a\n", "b"}},
        {"abcdef\n", 4, {"abc", "def", "\n"}},
        {"\n\n", 8, {"\n", "\n"}},
        {"xy", 1, {"", "", ""}}, // a buffer of one byte takes only the terminator
    };
    for (const auto& rCase : aCases)
    {
        KMemBytes oMem(KBytes(rCase.m_sContent.begin(), rCase.m_sContent.end()));
        char aLine[16];
        for (const std::string& rLine : rCase.m_vLines)
        {
            ASSERT_NE(nullptr, oMem.m_oFile.GetString(aLine, rCase.m_iSize)) << rCase.m_sContent;
            EXPECT_EQ(rLine, aLine) << rCase.m_sContent;
        }
        // With a size of 1 no character is consumed, so the end is not reached and the null result
        // cannot be expected.
        if (rCase.m_iSize > 1)
        {
            EXPECT_EQ(nullptr, oMem.m_oFile.GetString(aLine, rCase.m_iSize)) << rCase.m_sContent;
        }
    }
}

TEST(CKFileMem, WritesGrowOwnedBuffersOnly)
{
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(4, 16));
    // The capacity starts at 10 although 4 bytes were asked for; the granularity of 16 comes in
    // when the buffer grows, where 21 bytes round up to 32.
    EXPECT_EQ(10, oRecord.m_iCapacity);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    const std::string sText(21, 'x');
    EXPECT_EQ(21, oFile.Write(sText.data(), 21));
    EXPECT_EQ(32, oRecord.m_iCapacity);
    EXPECT_EQ(21, oRecord.m_iUsed);
    EXPECT_EQ(0, oRecord.m_pData[25]); // grown bytes are zero
    // PutString answers 0 on success, while Write and Printf answer the number of bytes. Neither
    // text call stores a terminator: 21 + 2 + 5 gives the 28 bytes used.
    EXPECT_EQ(0, oFile.PutString("ab"));
    EXPECT_EQ(5, oFile.Printf("%d-%s", 12, "cd"));
    EXPECT_EQ(28, oRecord.m_iUsed);
    EXPECT_EQ(0, std::memcmp(oRecord.m_pData + 21, "ab12-cd", 7));
    ASSERT_EQ(0, oFile.Seek(2, 0));
    EXPECT_EQ(1, oFile.Write("y", 1));
    EXPECT_EQ(28, oRecord.m_iUsed); // an overwrite keeps the used size

    // A granularity of 0 grows to exactly what is needed.
    CFileInMem oExact;
    ASSERT_TRUE(oExact.Init(10, 0));
    CKFileMem oExactFile;
    ASSERT_TRUE(oExactFile.Open(&oExact, 1, 0));
    EXPECT_EQ(13, oExactFile.Write(sText.data(), 13));
    EXPECT_EQ(13, oExact.m_iCapacity);

    // A buffer that is not owned is never grown.
    std::uint8_t aForeign[8] = {};
    CFileInMem oForeign;
    oForeign.m_pData = aForeign;
    oForeign.m_iCapacity = 8;
    // The record points at the local array, and this mark keeps it from being replaced. After 6 of
    // 8 bytes, a write of 3 does not fit and is refused whole, so the used size stays 6.
    oForeign.m_uNotOwned = 1;
    CKFileMem oForeignFile;
    ASSERT_TRUE(oForeignFile.Open(&oForeign, 1, 0));
    EXPECT_EQ(6, oForeignFile.Write(sText.data(), 6));
    EXPECT_EQ(0, oForeignFile.Write(sText.data(), 3));
    EXPECT_EQ(6, oForeign.m_iUsed);
    EXPECT_EQ(aForeign, oForeign.m_pData);
    EXPECT_FALSE(oForeignFile.Open(static_cast<CFileInMem*>(nullptr), 0, 0));
    CFileInMem oEmpty;
    EXPECT_FALSE(oForeignFile.Open(&oEmpty, 0, 0));
}

TEST(CFileInMem, WritesItsStoredForm)
{
    CFileInMem oOut;
    ASSERT_TRUE(oOut.Init(64, 64));
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oOut, 1, 0));

    CFileInMem oEmpty;
    ASSERT_TRUE(oEmpty.Init(0, 16));
    // Each result counts payload bytes, not the five bytes of length and flag in front of them.
    // The empty record still stores those five, while the null record and the one without data add
    // just four FF bytes between them.
    EXPECT_EQ(0, oEmpty.WriteTo(&oFile));
    EXPECT_EQ(0, CFileInMem::WriteTo(nullptr, &oFile));
    CFileInMem oNoData;
    EXPECT_EQ(-1, oNoData.WriteTo(&oFile));
    CFileInMem oThree;
    ASSERT_TRUE(oThree.Init(0, 16));
    std::memcpy(oThree.m_pData, "abc", 3);
    oThree.m_iUsed = 3;
    EXPECT_EQ(3, oThree.WriteTo(&oFile));
    const KBytes vExpected = {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(vExpected, KBytes(oOut.m_pData, oOut.m_pData + oOut.m_iUsed));
}

TEST(CFileInMem, ReadsStoredRecords)
{
    std::uint8_t aForeign[4] = {};
    const struct
    {
        const char* m_pName;
        KBytes m_vStored;
        bool m_bForeign; // read into a full buffer that is not owned
        int m_iResult;
        int m_iUsed;
        // Shows how far a refused record was consumed. A length below 0 stops after its four
        // bytes, a payload that cannot be taken stops after the flag at 5, and a length that is
        // itself cut short leaves the file at 0.
        int m_iPosition; // where the file stands after the read
    } aCases[] = {
        {"none", {0xFF, 0xFF, 0xFF, 0xFF, 7}, false, 0, 0, 4},
        {"empty", {0, 0, 0, 0, 0}, false, 0, 0, 5},
        {"payload", {3, 0, 0, 0, 0, 'x', 'y', 'z', 9}, false, 3, 3, 8},
        {"flag set", {3, 0, 0, 0, 1, 'x'}, false, 3, 0, 5},
        {"not owned, no room", {3, 0, 0, 0, 0, 'x', 'y', 'z'}, true, 0, 2, 5},
        {"past the end", {9, 0, 0, 0, 0, 'x', 'y'}, false, 0, 0, 5},
        {"below -1", {0xFE, 0xFF, 0xFF, 0xFF, 0}, false, 0, 0, 4},
        {"huge", {0xFF, 0xFF, 0xFF, 0x7F, 0}, false, 0, 0, 5},
        {"short length", {3, 0}, false, 0, 0, 0},
    };
    for (const auto& rCase : aCases)
    {
        KMemBytes oMem(rCase.m_vStored);
        CFileInMem oRecord;
        if (rCase.m_bForeign)
        {
            // Two of four bytes are taken, so the payload of three does not fit, and a buffer that
            // is not owned cannot be replaced. Its used size must stay 2.
            oRecord.m_pData = aForeign;
            oRecord.m_iCapacity = 4;
            oRecord.m_iUsed = 2;
            oRecord.m_uNotOwned = 1;
        }
        EXPECT_EQ(rCase.m_iResult, oRecord.ReadFrom(&oMem.m_oFile, 16)) << rCase.m_pName;
        EXPECT_EQ(rCase.m_iUsed, oRecord.m_iUsed) << rCase.m_pName;
        EXPECT_EQ(rCase.m_iPosition, oMem.m_oFile.Tell()) << rCase.m_pName;
        // The "flag set" case also answers 3 but stores nothing, so the used size is needed to
        // tell whether there are bytes to compare.
        if (rCase.m_iResult == 3 && rCase.m_iUsed == 3)
        {
            EXPECT_EQ(0, std::memcmp(oRecord.m_pData, "xyz", 3));
        }
    }
}

TEST(CFileInMem, ReadingAppendsOrReplacesAndCreateFromFileFailsCleanly)
{
    // Two records read one after the other into one buffer with room.
    KMemBytes oMem({2, 0, 0, 0, 0, 'a', 'b', 2, 0, 0, 0, 0, 'c', 'd'});
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(32, 16));
    EXPECT_EQ(2, oRecord.ReadFrom(&oMem.m_oFile, 16));
    EXPECT_EQ(2, oRecord.ReadFrom(&oMem.m_oFile, 16));
    EXPECT_EQ(4, oRecord.m_iUsed);
    EXPECT_EQ(0, std::memcmp(oRecord.m_pData, "abcd", 4));

    // An owned buffer without room after its used part is replaced by one of
    // the rounded length.
    KBytes vLong = {30, 0, 0, 0, 0};
    vLong.resize(5 + 29, 'a');
    vLong.push_back('b');
    KMemBytes oLong(vLong);
    // The buffer holds 4 of 32 bytes, and 4 + 30 does not fit. The new capacity is 30 rounded up
    // to a multiple of 8, and the earlier "abcd" is dropped, so the used size is 30 and not 34.
    EXPECT_EQ(30, oRecord.ReadFrom(&oLong.m_oFile, 8));
    EXPECT_EQ(32, oRecord.m_iCapacity);
    EXPECT_EQ(30, oRecord.m_iUsed);
    EXPECT_EQ('a', oRecord.m_pData[0]);
    EXPECT_EQ('b', oRecord.m_pData[29]);

    KMemBytes oGood({1, 0, 0, 0, 0, 'q'});
    // The caller owns the returned record and deletes it. A payload shorter than its length, or a
    // stored length of -1, gives null instead.
    CFileInMem* pRead = CFileInMem::CreateFromFile(&oGood.m_oFile, 16);
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(1, pRead->m_iUsed);
    delete pRead;
    KMemBytes oShort({4, 0, 0, 0, 0, 'q'});
    EXPECT_EQ(nullptr, CFileInMem::CreateFromFile(&oShort.m_oFile, 16));
    KMemBytes oNone({0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(nullptr, CFileInMem::CreateFromFile(&oNone.m_oFile, 16));
}

TEST(IKFile, StringsRoundTripAndCutToTheirBuffers)
{
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(64, 64));
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 2, 0));
    // Narrow strings carry a 16-bit length and wide ones a 32-bit count, with -1 for null. "hello"
    // therefore takes 2 + 5 bytes and the three wide characters 4 + 6.
    EXPECT_EQ(2, oFile.WriteString(nullptr));
    EXPECT_EQ(2, oFile.WriteString(""));
    EXPECT_EQ(7, oFile.WriteString("hello"));
    EXPECT_EQ(4, oFile.WriteWideString(nullptr));
    EXPECT_EQ(10, oFile.WriteWideString(u"wid"));
    const KBytes vExpected = {0xFF, 0xFF, 0, 0, 5, 0, 'h', 'e', 'l', 'l', 'o', 0xFF, 0xFF, 0xFF, 0xFF,
                              3,    0,    0, 0, 'w', 0, 'i', 0, 'd', 0};
    ASSERT_EQ(vExpected, KBytes(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed));
    const std::string sLong(70000, 'z');
    // 70000 does not fit a 16-bit length, so nothing is written, not even a part of the text.
    EXPECT_EQ(0, oFile.WriteString(sLong.c_str()));
    EXPECT_EQ(int(vExpected.size()), oRecord.m_iUsed);

    ASSERT_EQ(0, oFile.Seek(0, 0));
    char aText[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(2, oFile.ReadString(aText, 4));
    EXPECT_STREQ("", aText);
    // A non-null start value shows that the call really sets the pointer. The empty text yields an
    // allocated empty string, which the caller must release with delete[]; the null text yields a
    // null pointer.
    char* pAlloc = reinterpret_cast<char*>(1);
    EXPECT_EQ(2, oFile.ReadStringAlloc(&pAlloc));
    EXPECT_STREQ("", pAlloc);
    delete[] pAlloc;
    // The result counts the bytes consumed from the file, not the characters stored, so the next
    // read starts at the next string.
    EXPECT_EQ(7, oFile.ReadString(aText, 4)); // cut to three characters, the rest skipped
    EXPECT_STREQ("hel", aText);
    char16_t aWide[3] = {u'?', u'?', u'?'};
    EXPECT_EQ(4, oFile.ReadWideString(aWide, 3));
    EXPECT_EQ(u'?', aWide[0]); // -1 leaves the buffer untouched
    EXPECT_EQ(10, oFile.ReadWideString(aWide, 3));
    EXPECT_EQ(std::u16string(u"wi"), std::u16string(aWide));
    EXPECT_TRUE(oFile.IsEof());
    EXPECT_FALSE(oFile.HasShortRead());

    ASSERT_EQ(0, oFile.Seek(0, 0));
    EXPECT_EQ(2, oFile.ReadStringAlloc(&pAlloc));
    EXPECT_EQ(nullptr, pAlloc); // the null text
    ASSERT_EQ(0, oFile.Seek(4, 0));
    EXPECT_EQ(7, oFile.ReadStringAlloc(&pAlloc));
    EXPECT_STREQ("hello", pAlloc);
    delete[] pAlloc;
}

TEST(IKFile, CountsPastTheEndFailAndMarkTheFile)
{
    const struct
    {
        const char* m_pName;
        KBytes m_vBytes;
        bool m_bWide;
    } aCases[] = {
        {"length past the end", {9, 0, 'a', 'b'}, false},
        {"largest length", {0xFF, 0x7F, 'a'}, false},
        {"short length", {1}, false},
        {"wide past the end", {5, 0, 0, 0, 'a', 0}, true},
        {"wide huge count", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, true},
        {"wide below -1", {0xFE, 0xFF, 0xFF, 0xFF}, true},
    };
    for (const auto& rCase : aCases)
    {
        KMemBytes oMem(rCase.m_vBytes);
        if (rCase.m_bWide)
        {
            // The marker 'k' shows the difference on failure: the wide read leaves the buffer as
            // it was, while the narrow read empties it.
            char16_t aWide[4] = {u'k', 0, 0, 0};
            EXPECT_EQ(0, oMem.m_oFile.ReadWideString(aWide, 4)) << rCase.m_pName;
            EXPECT_EQ(u'k', aWide[0]) << rCase.m_pName;
        }
        else
        {
            char aText[4] = {'k', 0, 0, 0};
            EXPECT_EQ(0, oMem.m_oFile.ReadString(aText, 4)) << rCase.m_pName;
            EXPECT_STREQ("", aText) << rCase.m_pName;
            // A fresh file is needed, since the first read may have moved the position and has set
            // the short-read mark.
            KMemBytes oAgain(rCase.m_vBytes);
            char* pAlloc = nullptr;
            EXPECT_EQ(0, oAgain.m_oFile.ReadStringAlloc(&pAlloc)) << rCase.m_pName;
            EXPECT_EQ(nullptr, pAlloc);
        }
        EXPECT_TRUE(oMem.m_oFile.HasShortRead()) << rCase.m_pName;
    }
    KMemBytes oMem({1, 2, 3});
    std::uint32_t uValue = 0;
    EXPECT_EQ(0, oMem.m_oFile.ReadValues(&uValue, 4, 1));
    EXPECT_TRUE(oMem.m_oFile.HasShortRead());
    oMem.m_oFile.ClearShortRead();
    EXPECT_FALSE(oMem.m_oFile.HasShortRead());
    // 0x40000000 times 4 is 2 to the power of 32, which wraps to 0 in 32-bit arithmetic.
    EXPECT_EQ(0, oMem.m_oFile.ReadValues(&uValue, 0x40000000, 4)); // a byte count past 32 bits
}

TEST(IKFile, ReferencesGoThroughTheTranslators)
{
    KTestQueryOwner oA(2, 21), oB(2, 28);
    KTestWriter oWriter;
    // The expected bytes show 256 for the first listed object, 257 for the second and -1 for null.
    // The reader below has to list the objects in the same order to give the same pointers back.
    oWriter.m_vObjects = {&oA, &oB};
    CFileInMem oRecord;
    ASSERT_TRUE(oRecord.Init(64, 64));
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 2, 0));
    oFile.SetWriter(&oWriter);
    IKBaseClass* aObjects[3] = {&oB, nullptr, &oA};
    EXPECT_EQ(4, oFile.WriteInt(&oA));
    EXPECT_EQ(12, oFile.WriteInts(aObjects, 3));
    oFile.SetWriter(nullptr);
    // Without a writer the pointer value itself is stored in four bytes, so the test picks one
    // that fits in 32 bits. Reading it without a reader returns the same value.
    EXPECT_EQ(4, oFile.WriteInt(reinterpret_cast<IKBaseClass*>(std::uintptr_t(0x12345678))));
    const KBytes vExpected = {0, 1, 0, 0, 1, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0x78, 0x56, 0x34, 0x12};
    ASSERT_EQ(vExpected, KBytes(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed));

    KTestReader oReader;
    oReader.m_vObjects = {&oA, &oB};
    ASSERT_EQ(0, oFile.Seek(0, 0));
    oFile.SetReader(&oReader);
    IKBaseClass* pOne = nullptr;
    IKBaseClass* aRead[3] = {};
    EXPECT_EQ(4, oFile.ReadInt(&pOne));
    EXPECT_EQ(&oA, pOne);
    EXPECT_EQ(12, oFile.ReadInts(aRead, 3));
    EXPECT_EQ(&oB, aRead[0]);
    EXPECT_EQ(nullptr, aRead[1]);
    EXPECT_EQ(&oA, aRead[2]);
    oFile.SetReader(nullptr);
    EXPECT_EQ(4, oFile.ReadInt(&pOne));
    EXPECT_EQ(std::uintptr_t(0x12345678), reinterpret_cast<std::uintptr_t>(pOne));
    EXPECT_EQ(0, oFile.ReadInt(&pOne));
    EXPECT_TRUE(oFile.HasShortRead());
}
