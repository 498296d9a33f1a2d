/*
 * Pins down how files are opened, how text and binary streams behave over files and over memory,
 * and how the line-copy and whole-file helpers treat their bytes. Tests that touch the disk make
 * their own oCFilesTestFolder, whose Write, Read and Exists handle the raw file while Engine gives
 * the path passed to the code under test. What a stream wrote is compared with the raw bytes after
 * the stream is closed. Two local helpers turn a text stream into one string of bracketed lines,
 * so a lost, extra or split line shows up in a single comparison.
 */
#include "Common/Files/oCFileBinaryStream.h"
#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Common/Files/oStreamHelpers.h"
#include "Common/Files/oWholeFile.h"
#include "oFilesTestFolder.h"

#include <gtest/gtest.h>

namespace
{
using C = oEFileCreation;
using A = oEFileAccess;
using P = oEFilePosition;

// Reads with ReadLine into a fixed buffer and brackets each line, so "a\n\nb" from a file becomes
// "[a][][b]". The capacity includes the terminating zero: with 4, at most three characters come
// per read. A negative length ends the result with "<error>" after the lines read so far.
std::string ReadAllLines(oIReadTextStream& a_rReader, int a_iCapacity = 64)
{
    std::string sOut;
    std::string sBuffer(size_t(a_iCapacity), '\0');
    // The limit of 100 reads turns a stream that never reaches its end into a failed comparison
    // instead of a test that hangs.
    for (int i = 0; i < 100 && !a_rReader.IsEof(); ++i)
    {
        int iLength = a_rReader.ReadLine(sBuffer.data(), a_iCapacity);
        if (iLength < 0)
            return sOut + "<error>";
        // This has to come after the read: a file stream reports its end only once a read has run
        // into it, so the loop condition alone would add a final "[]".
        if (iLength == 0 && a_rReader.IsEof())
            break; // the end of the file, not an empty line
        sOut += "[" + std::string(sBuffer.data(), size_t(iLength)) + "]";
    }
    return sOut;
}

// A file stream finds its end only by reading past it (the last read gives
// 0 and the end); a memory stream is at its end as soon as its last line is
// read.
std::string ReadAllWholeLines(oIReadTextStream& a_rReader, bool a_bEndFoundByReading)
{
    std::string sOut;
    oCString oBuffer;
    for (int i = 0; i < 100 && !a_rReader.IsEof(); ++i)
    {
        // The text is copied into sOut before the next call, so nothing here relies on pText
        // staying valid across reads, whether it points into oBuffer or elsewhere.
        const char* pText = nullptr;
        const int iLength = a_rReader.ReadWholeLine(&pText, oBuffer);
        if (iLength < 0)
            return sOut + "<error>";
        // For a memory stream this test would drop a real line: the last read of "x\n\n" gives
        // length 0 with the end already reached, yet it is an empty line that counts. Hence the
        // flag.
        if (a_bEndFoundByReading && iLength == 0 && a_rReader.IsEof())
            break; // the end of the file, not an empty line
        sOut += "[" + std::string(pText, size_t(iLength)) + "]";
    }
    return sOut;
}
} // namespace

// What an open does for every mode, on a missing file and on one holding "old".
// Writers write "X" and the file's content is checked after closing.
TEST(oOpenFileHandle, DispositionsTable)
{
    // Each row is one combination of creation, access and position plus whether the file exists
    // beforehand. For example Existing, Write, End on a present file opens and appends, leaving
    // "oldX", while the same mode on a missing file fails and creates nothing. A refused open must
    // also leave an existing file's "old" untouched.
    struct
    {
        C m_eCreation;
        A m_eAccess;
        P m_ePosition;
        bool m_bExists;
        bool m_bOpens;
        const char* m_pAfter; // content afterwards; null: no file
    } aCases[] = {
        {C::New, A::Read, P::Begin, false, false, nullptr},
        {C::New, A::Read, P::End, true, false, "old"},
        {C::New, A::Write, P::Begin, false, true, "X"},
        {C::New, A::Write, P::Begin, true, false, "old"},
        {C::New, A::Write, P::End, false, true, "X"},
        {C::New, A::Both, P::Begin, false, true, "X"},
        {C::New, A::Both, P::End, true, false, "old"},
        {C::Existing, A::Read, P::Begin, false, false, nullptr},
        {C::Existing, A::Read, P::Begin, true, true, "old"},
        {C::Existing, A::Read, P::End, true, false, "old"},
        {C::Existing, A::Write, P::Begin, false, true, "X"},
        {C::Existing, A::Write, P::Begin, true, true, "X"},
        {C::Existing, A::Write, P::End, false, false, nullptr},
        {C::Existing, A::Write, P::End, true, true, "oldX"},
        {C::Existing, A::Both, P::Begin, true, true, "X"},
        {C::Existing, A::Both, P::End, true, false, "old"},
        {C::Existing, A::Both, P::End, false, false, nullptr},
        {C::Any, A::Read, P::Begin, false, false, nullptr},
        {C::Any, A::Read, P::Begin, true, false, "old"},
        {C::Any, A::Read, P::End, false, false, nullptr},
        {C::Any, A::Write, P::Begin, true, true, "X"},
        {C::Any, A::Write, P::End, false, true, "X"},
        {C::Any, A::Write, P::End, true, true, "oldX"},
        {C::Any, A::Both, P::Begin, true, true, "X"},
        {C::Any, A::Both, P::End, true, true, "oldX"},
        {C::Any, A::Both, P::End, false, true, "X"},
    };
    int iCase = 0;
    for (const auto& oCase : aCases)
    {
        // A new folder for each row keeps a file made by one case from being found by the next.
        oCFilesTestFolder oDir;
        if (oCase.m_bExists)
            oDir.Write("f.bin", "old");
        // Starts as a non-null junk value, so the check below proves that a failed open stores
        // null in the handle rather than leaving it alone.
        FILE* pFile = reinterpret_cast<FILE*>(1);
        bool bOpened = oOpenFileHandle(&pFile, oDir.Engine("f.bin").c_str(),
                                       oSFileOpenMode(oCase.m_eCreation, oCase.m_eAccess, oCase.m_ePosition, true));
        EXPECT_EQ(bOpened, oCase.m_bOpens) << "case " << iCase;
        EXPECT_EQ(pFile != nullptr, bOpened) << "case " << iCase;
        if (pFile)
        {
            if (oCase.m_eAccess != A::Read)
                std::fputc('X', pFile);
            // Must come before the content check: the 'X' may still sit in the C library's buffer
            // until the file is closed.
            std::fclose(pFile);
        }
        EXPECT_EQ(oDir.Exists("f.bin"), oCase.m_pAfter != nullptr) << "case " << iCase;
        // A null m_pAfter means there is no file to read, and comparing a std::string with a null
        // pointer is undefined.
        if (oCase.m_pAfter)
        {
            EXPECT_EQ(oDir.Read("f.bin"), oCase.m_pAfter) << "case " << iCase;
        }
        ++iCase;
    }
}

// The last argument chooses between "b" and "t" in the string. A combination that cannot be opened
// has no string and gives null, so callers must check before handing the result to a C library
// open.
TEST(oOpenFileHandle, ModeStringsFollowTheTable)
{
    EXPECT_STREQ(oFileModeString(C::Existing, A::Read, P::Begin, false), "rt");
    EXPECT_STREQ(oFileModeString(C::Any, A::Both, P::End, true), "ab+");
    EXPECT_STREQ(oFileModeString(C::New, A::Both, P::End, false), "wt+");
    // Agrees with the dispositions table, where Existing, Both, End fails whether the file is
    // present or not.
    EXPECT_EQ(oFileModeString(C::Existing, A::Both, P::End, false), nullptr);
    EXPECT_EQ(oFileModeString(C(7), A::Read, P::Begin, false), nullptr);
    // The wide variant is compared through a std::u16string, which must not be built from null, so
    // a combination that has a string is used.
    EXPECT_EQ(std::u16string(oFileModeStringWide(C::Existing, A::Both, P::Begin, true)), u"rb+");
}

// Any number of streams may not be assumed, but two readers can hold the file together; a writer
// is refused while they do, and a reader is refused while the writer holds it. The refused streams
// are used again later, so a failed open must leave the object fit for another try.
TEST(oOpenFileHandle, ReadersShareAFileThatAWriterHoldsAlone)
{
    oCFilesTestFolder oDir;
    oDir.Write("f.txt", "x");
    oCFileTextStream oFirst, oSecond, oWriter;
    ASSERT_TRUE(oFirst.Open(oDir.Engine("f.txt").c_str()));
    EXPECT_TRUE(oSecond.Open(oDir.Engine("f.txt").c_str()));
    EXPECT_FALSE(oWriter.Create(oDir.Engine("f.txt").c_str()));
    EXPECT_FALSE(oWriter.IsOpen());
    // Both readers have to let go before the writer can get the file.
    oFirst.Close();
    oSecond.Close();
    ASSERT_TRUE(oWriter.Create(oDir.Engine("f.txt").c_str()));
    EXPECT_FALSE(oSecond.Open(oDir.Engine("f.txt").c_str()));
    EXPECT_FALSE(oSecond.IsOpen());
    EXPECT_EQ(oSecond.State, 3);
    oWriter.Close();
    EXPECT_TRUE(oSecond.Open(oDir.Engine("f.txt").c_str()));
}

TEST(oOpenFileHandle, PathsResolveBackslashesCaseAndDotSegments)
{
    oCFilesTestFolder oDir;
    oDir.Write("Data/Settings.ini", "x");
    FILE* pFile = nullptr;
    // After the prefix, "data\sub\..\.\SETTINGS.INI" must come down to Data/Settings.ini. The test
    // creates no "sub" folder, so the ".." has to be resolved in the path's text and not by
    // walking the disk. With the "\\?\" prefix Windows does not resolve dot segments itself.
    std::string sPath = "\\\\?\\" + oDir.Engine("data\\sub\\..\\.\\SETTINGS.INI");
    ASSERT_TRUE(oOpenFileHandle(&pFile, sPath.c_str(), oFileModeReadBinary));
    EXPECT_EQ(std::fgetc(pFile), 'x');
    std::fclose(pFile);
}

// Unlike the streams' ReadLine, oReadFileLine keeps the line feed in the buffer and reports the
// end of the file through a separate flag.
TEST(oReadFileLine, CapacityRules)
{
    oCFilesTestFolder oDir;
    oDir.Write("l.txt", "abc\nlast");
    FILE* pFile = nullptr;
    ASSERT_TRUE(oOpenFileHandle(&pFile, oDir.Engine("l.txt").c_str(), oFileModeReadBinary));
    // Filled with 'z' so that a call which should not touch the buffer can be told from one that
    // stores an empty string.
    char aBuffer[8] = "zzzzzzz";
    bool bAtEof = true;
    // Capacity 0 succeeds, clears the flag and leaves the buffer alone. Capacity 1 has room for
    // the terminator alone: it fails and stores an empty string.
    EXPECT_TRUE(oReadFileLine(&pFile, aBuffer, 0, &bAtEof));
    EXPECT_FALSE(bAtEof);
    EXPECT_EQ(aBuffer[0], 'z');
    EXPECT_FALSE(oReadFileLine(&pFile, aBuffer, 1, &bAtEof));
    EXPECT_STREQ(aBuffer, "");
    // Still gets "abc\n" from its first character, which shows that the two calls before it
    // consumed nothing.
    EXPECT_TRUE(oReadFileLine(&pFile, aBuffer, 8, &bAtEof));
    EXPECT_STREQ(aBuffer, "abc\n");
    // A last line without a line feed is returned as a success with the end flag set in the same
    // call. A loop that stops on the flag before using the buffer would lose this line; the call
    // after it is the one that fails.
    EXPECT_TRUE(oReadFileLine(&pFile, aBuffer, 8, &bAtEof));
    EXPECT_STREQ(aBuffer, "last");
    EXPECT_TRUE(bAtEof);
    EXPECT_FALSE(oReadFileLine(&pFile, aBuffer, 8, &bAtEof));
    EXPECT_TRUE(bAtEof);
    std::fclose(pFile);
}

// Capacity 10: lines of 8 characters come whole, 9 characters fail, with or
// without a line feed after them.
TEST(oCFileTextStream, ReadLineCapacityRules)
{
    // Eight characters, a line feed and the terminator fill the ten bytes exactly. Nine characters
    // without a line feed would fit with their terminator and are refused all the same, so the
    // longest line is the capacity less two in both cases. The last row shows that the carriage
    // return is dropped and empty lines are kept.
    struct
    {
        const char* m_pContent;
        const char* m_pExpected;
    } aCases[] = {
        {"12345678\nx\n", "[12345678][x]"},
        {"12345678", "[12345678]"},
        {"123456789\n", "<error>"},
        {"123456789", "<error>"},
        {"a\r\n\r\nb", "[a][][b]"},
    };
    for (const auto& oCase : aCases)
    {
        oCFilesTestFolder oDir;
        oDir.Write("t.txt", oCase.m_pContent);
        oCFileTextStream oStream;
        ASSERT_TRUE(oStream.Open(oDir.Engine("t.txt").c_str()));
        EXPECT_EQ(ReadAllLines(oStream, 10), oCase.m_pExpected) << oCase.m_pContent;
    }
}

// The length returned leaves out the line end, so "one\r\n" gives 3. Only the pair of length 0 and
// IsEof means the end; length 0 alone is an empty line.
TEST(oCFileTextStream, LastLineWithoutLineFeedThenEndOfFile)
{
    oCFilesTestFolder oDir;
    oDir.Write("t.txt", "one\r\ntwo");
    oCFileTextStream oStream;
    ASSERT_TRUE(oStream.Open(oDir.Engine("t.txt").c_str()));
    char aBuffer[32];
    EXPECT_EQ(oStream.ReadLine(aBuffer, 32), 3);
    EXPECT_EQ(oStream.ReadLine(aBuffer, 32), 3);
    EXPECT_STREQ(aBuffer, "two");
    EXPECT_EQ(oStream.ReadLine(aBuffer, 32), 0);
    EXPECT_TRUE(oStream.IsEof());
}

TEST(oCFileTextStream, WritesCrLfAndReadsItBack)
{
    oCFilesTestFolder oDir;
    std::string sPath = oDir.Engine("w.txt");
    oCFileTextStream oStream;
    ASSERT_TRUE(oStream.Create(sPath.c_str()));
    EXPECT_FALSE(oStream.CanRead());
    EXPECT_TRUE(oStream.WriteLine("alpha"));
    EXPECT_TRUE(oStream.WriteLine(""));
    // The line feed inside a Printf format is written as CR LF too, just like the end that
    // WriteLine adds.
    EXPECT_TRUE(oStream.Printf("%d-%s\n", 7, "x"));
    // Output of no characters counts as a failure, though nothing went wrong on disk.
    // WriteLine("") succeeds because it still writes a line end.
    EXPECT_FALSE(oStream.Printf("%s", ""));
    oStream.Close();
    EXPECT_EQ(oDir.Read("w.txt"), "alpha\r\n\r\n7-x\r\n");
    ASSERT_TRUE(oStream.Open(sPath.c_str()));
    EXPECT_EQ(ReadAllLines(oStream), "[alpha][][7-x]");
}

TEST(oCFileTextStream, CreateTruncatesAnExistingFile)
{
    oCFilesTestFolder oDir;
    // The old content is longer than the three bytes written later, so any part not truncated
    // would show after them.
    oDir.Write("w.txt", "previous content");
    oCFileTextStream oStream;
    ASSERT_TRUE(oStream.Create(oDir.Engine("w.txt").c_str()));
    oStream.WriteLine("n");
    oStream.Close();
    EXPECT_EQ(oDir.Read("w.txt"), "n\r\n");
}

// Digits are taken two at a time without separators: "0aff7" gives 0a, ff and then the single 7,
// which is accepted because the text ends there. The fourth call has nothing to scan and fails.
TEST(oCFileTextStream, ReadHexScansTwoDigits)
{
    oCFilesTestFolder oDir;
    oDir.Write("h.txt", "0aff7");
    oCFileTextStream oStream;
    ASSERT_TRUE(oStream.Open(oDir.Engine("h.txt").c_str()));
    int a = 0, b = 0, c = 0;
    EXPECT_TRUE(oStream.ReadHex(&a));
    EXPECT_TRUE(oStream.ReadHex(&b));
    EXPECT_TRUE(oStream.ReadHex(&c));
    EXPECT_EQ(a, 0x0a);
    EXPECT_EQ(b, 0xff);
    EXPECT_EQ(c, 7);
    EXPECT_FALSE(oStream.ReadHex(&a));
}

TEST(oCFileTextStream, ClosedStreamFailsQuietly)
{
    oCFileTextStream oStream;
    char aBuffer[4];
    EXPECT_FALSE(oStream.WriteLine("x"));
    EXPECT_EQ(oStream.ReadLine(aBuffer, 4), -1);
    // A closed stream claims to be at its end, so a loop running until IsEof stops at once.
    EXPECT_TRUE(oStream.IsEof());
    EXPECT_STREQ(oStream.Name().GetText(), "<Unbknown Text Stream>");
}

// ReadLine on a memory stream differs from the file stream: a lone carriage return ends a line and
// empty lines are skipped. ReadWholeLine follows the file's rules instead, so a caller that needs
// empty lines has to use that one.
TEST(oCMemoryTextStream, SkipsEmptyLinesAndEveryLineEnd)
{
    oCMemoryTextStream oStream;
    oStream.Text = "a\r\n\r\nb\rc\n";
    EXPECT_EQ(ReadAllLines(oStream), "[a][b][c]");
}

TEST(oCMemoryTextStream, LongLineRestComesNextAndZeroBytesDoNotStall)
{
    oCMemoryTextStream oStream;
    oStream.WriteLine("abcdef");
    // With three characters per read, "abcdef" comes in two pieces. A file stream would report an
    // error for a line that does not fit.
    EXPECT_EQ(ReadAllLines(oStream, 4), "[abc][def]");

    oCMemoryTextStream oZero;
    const char aText[] = {'a', 0, 'b', '\n'};
    // The length is passed explicitly because the text holds a zero byte, at which a plain C
    // string would end.
    oZero.Text.Assign(oSStringRef(aText, 4, false, true));
    // A zero byte ends a piece and must be stepped over; a reader stuck on it would fill the
    // result with extra brackets up to the helper's limit.
    EXPECT_EQ(ReadAllLines(oZero), "[a][b]");
}

// A reader gets the same whole lines from the same bytes in memory or in a
// file: line feeds end lines, a carriage return or a zero byte cuts a line's
// text there, empty lines count. (A last line without a line feed whose text
// is cut to nothing cannot be told from the end of a file: no case has one.)
TEST(oCMemoryTextStream, WholeLinesAreTheFileStreamsLines)
{
    // Strings with zero bytes give their length, since the constructor would otherwise stop at the
    // first zero. The nine-byte one reads as "[a][c][]": "b" is lost behind the zero, and the line
    // holding just a zero counts as empty.
    const std::string asCases[] = {
        std::string(""),
        std::string("one"),
        std::string("one\n"),
        std::string("one\r\ntwo\r\n"),
        std::string("\n\n\nx\n\n"),
        std::string("cut\rrest\nnext"),
        std::string("a\0b\nc\0\n\0\n", 9),
        std::string("\r\r\n\rz\n"),
        std::string(300, 'w') + "\n" + std::string(17, 'v'),
        // Ends and cuts past the first sixteen bytes of a line, and a line
        // of exactly sixteen.
        std::string(20, 'a') + "\r" + std::string(20, 'b') + "\n" + std::string(17, 'c') + std::string("\0d\n", 3) +
            std::string(16, 'e') + "\n" + std::string(31, 'f') + "\r\n",
    };
    oCFilesTestFolder oDir;
    for (const std::string& sBytes : asCases)
    {
        oDir.Write("lines.txt", sBytes);
        oCFileTextStream oFile;
        ASSERT_TRUE(oFile.Open(oDir.Engine("lines.txt").c_str()));
        oCMemoryTextStream oMemory;
        oMemory.Text.Assign(oSStringRef(sBytes.data(), uint32_t(sBytes.size()), false, true));
        // The file's result is the reference. The flags differ because the two kinds of stream
        // find their end differently, not because the lines may differ.
        const std::string sFromFile = ReadAllWholeLines(oFile, true);
        EXPECT_EQ(ReadAllWholeLines(oMemory, false), sFromFile) << "case of " << sBytes.size() << " bytes";
        // Needed besides the comparison, since the helper also stops after an error or 100 reads.
        EXPECT_TRUE(oMemory.IsEof());
    }
    // Lines as they are read, for one case.
    oCMemoryTextStream oStream;
    oStream.Text = "a\r\n\nb\rc\nd";
    // The "c" is missing because the carriage return cuts the text of "b\rc", and the rest up to
    // the line feed is skipped rather than returned as a line.
    EXPECT_EQ(ReadAllWholeLines(oStream, false), "[a][][b][d]");
}

// Lines read in place are the whole lines; the mark is the first one in the
// line's text, before any cut, wherever it stands in the line.
TEST(oCMemoryTextStream, LinesInPlaceGiveTheirFirstMark)
{
    struct
    {
        std::string m_sText;
        // An empty string also stands for "not spelled out": the row of 35 'x' reads a
        // 37-character line, and it is checked against ReadWholeLine alone.
        const char* m_pLine;
        int m_iMark; // offset in the line; -1: none
    } aCases[] = {
        {"abc=def=g\n", "abc=def=g", 3},
        {"=\n", "", 0},
        {"abcdefghijklmnopq=r\n", "abcdefghijklmnopq=r", 17},
        {"0123456789abcdef\n=", "0123456789abcdef", -1},
        {"ab\r=cd\nx", "ab", -1},
        {"0123456789abcdefgh\r=\n", "0123456789abcdefgh", -1},
        {std::string("a\0=b\n", 5), "a", -1},
        {"k=v", "k=v", 1},
        {std::string(35, 'x') + "=y", "", 35},
        {"no mark in this line of more than sixteen bytes\n", "no mark in this line of more than sixteen bytes", -1},
    };
    for (const auto& oCase : aCases)
    {
        oCMemoryTextStream oStream;
        oStream.Text.Assign(oSStringRef(oCase.m_sText.data(), uint32_t(oCase.m_sText.size()), false, true));
        // A second stream over the same bytes, read with ReadWholeLine, serves as the reference
        // for length, text and final position.
        oCMemoryTextStream oWhole;
        oWhole.Text = oStream.Text;
        const char* pText = nullptr;
        // Junk to begin with, so the rows without a mark prove that null is stored.
        const char* pMark = reinterpret_cast<const char*>(1);
        const int iLength = oStream.ReadLineInPlace(&pText, '=', &pMark);
        const char* pWhole = nullptr;
        oCString oBuffer;
        const int iWholeLength = oWhole.ReadWholeLine(&pWhole, oBuffer);
        // Stops the test on a mismatch, before the lengths are used to build strings from the two
        // pointers.
        ASSERT_EQ(iLength, iWholeLength) << oCase.m_sText;
        EXPECT_EQ(std::string(pText, size_t(iLength)), std::string(pWhole, size_t(iWholeLength))) << oCase.m_sText;
        if (*oCase.m_pLine)
            EXPECT_EQ(std::string(pText, size_t(iLength)), oCase.m_pLine);
        // Both readers must also skip what a cut removed: after "ab\r=cd\n" the next line has to
        // be "x", not the tail "=cd".
        EXPECT_EQ(oStream.ReadPos, oWhole.ReadPos) << oCase.m_sText;
        EXPECT_EQ(pMark ? int(pMark - pText) : -1, oCase.m_iMark) << oCase.m_sText;
    }
}

// Two characters are consumed even when they are not hex digits, so the failed read of "zz" moves
// from 2 to 4 and the next call finds "3". At the end the position stops at the text's length, 5,
// and does not run on to 6.
TEST(oCMemoryTextStream, ReadHexMovesTwoCharactersReadOrNot)
{
    oCMemoryTextStream oStream;
    oStream.Text = "1Fzz3";
    int iValue = 0;
    EXPECT_TRUE(oStream.ReadHex(&iValue));
    EXPECT_EQ(iValue, 0x1F);
    EXPECT_FALSE(oStream.ReadHex(&iValue));
    EXPECT_EQ(oStream.ReadPos, 4);
    EXPECT_TRUE(oStream.ReadHex(&iValue));
    EXPECT_EQ(iValue, 3);
    EXPECT_EQ(oStream.ReadPos, 5);
    EXPECT_TRUE(oStream.IsEof());
}

TEST(oCMemoryTextStream, PrintfAppends)
{
    oCMemoryTextStream oStream;
    oPrintf(oStream, "%s=%d", "k", 3);
    oStream.WriteLine("!");
    // In memory WriteLine ends the line with a single line feed, where a file stream puts CR LF.
    EXPECT_STREQ(oStream.Text.GetText(), "k=3!\n");
}

TEST(oCMemoryBinaryStream, WritesGrowAndOverwriteReadsNeverPassTheCount)
{
    oCMemoryBinaryStream oStream;
    EXPECT_EQ(oStream.Write("abcd", 4), 4);
    EXPECT_EQ(oStream.Write("", 0), 0);
    // A write position past the four bytes present is refused, so a later write cannot leave a
    // gap.
    EXPECT_FALSE(oStream.SetWritePos(5));
    EXPECT_TRUE(oStream.SetWritePos(2));
    // Starts at 2, so "WX" replaces "cd" and "YZ" extends the count from 4 to 6.
    EXPECT_EQ(oStream.Write("WXYZ", 4), 4);
    ASSERT_EQ(oStream.Bytes.Count(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(oStream.Bytes.Data()), 6), "abWXYZ");

    char aOut[4] = {};
    EXPECT_TRUE(oStream.Read(aOut, 4));
    // Reads are all or nothing: two bytes are left, so asking for three fails and the position
    // stays at 4.
    EXPECT_FALSE(oStream.Read(aOut, 3));
    EXPECT_EQ(oStream.ReadPos, 4u);
    oSByteRange oRest = oStream.Remaining();
    EXPECT_EQ(oRest.Count, 2u);
    EXPECT_EQ(oRest.Data[0], 'Y');
    EXPECT_TRUE(oStream.Read(aOut, 2));
    EXPECT_TRUE(oStream.IsEof());
    EXPECT_EQ(oStream.Remaining().Data, nullptr);
    // At the end even a read of zero bytes fails, so a caller with possibly empty blocks cannot
    // take false to mean missing data.
    EXPECT_FALSE(oStream.Read(aOut, 0));
    oStream.Rewind();
    EXPECT_FALSE(oStream.IsEof());
}

// Seeks are relative, and one that would leave the range from 0 to the count is refused without
// moving the position.
TEST(oCMemoryBinaryStream, SeeksStayInsideTheBytes)
{
    oCMemoryBinaryStream oStream;
    oStream.Write("0123", 4);
    EXPECT_FALSE(oStream.SeekWrite(1));
    EXPECT_TRUE(oStream.SeekWrite(-4));
    EXPECT_EQ(oStream.WritePos, 0u);
    EXPECT_FALSE(oStream.SeekWrite(-1));
    EXPECT_TRUE(oStream.SeekRead(4));
    // Reading backwards from the end is refused although the target, 3, lies inside the bytes;
    // SeekWrite allowed the same kind of move. SetReadPos is what gets the reader away from the
    // end here.
    EXPECT_FALSE(oStream.SeekRead(-1)); // at the end
    oStream.SetReadPos(2);
    EXPECT_TRUE(oStream.SeekRead(-2));
    EXPECT_FALSE(oStream.SeekRead(5));
    EXPECT_EQ(oStream.ReadPos, 0u);
}

TEST(oCMemoryBinaryStream, ResizeZeroFillsAndResetsPositions)
{
    oCMemoryBinaryStream oStream;
    oStream.Write("ab", 2);
    oStream.Read(nullptr, 0);
    // Keeps "ab", fills the two new bytes with zero and moves both positions to the start.
    uint8_t* pData = oStream.Resize(4);
    EXPECT_EQ(oStream.WritePos, 0u);
    EXPECT_EQ(oStream.ReadPos, 0u);
    EXPECT_EQ(pData[1], 'b');
    EXPECT_EQ(pData[3], 0);
    // Resizing to nothing also gives the memory back, so pData must not be used from here on.
    EXPECT_EQ(oStream.Resize(0), nullptr);
    EXPECT_EQ(oStream.Bytes.Capacity(), 0u);
}

TEST(oCFileBinaryStream, WritesReadsAndLoadsWholeFiles)
{
    oCFilesTestFolder oDir;
    std::string sPath = oDir.Engine("b.bin");
    oCFileBinaryStream oFile;
    ASSERT_TRUE(oFile.Create(sPath.c_str()));
    // The explicit length carries the zero byte through, and a binary stream leaves the line feed
    // as one byte.
    EXPECT_EQ(oFile.Write("a\nb\0c", 5), 5);
    EXPECT_EQ(oFile.Write("", 0), 0);
    oFile.Close();
    EXPECT_EQ(oDir.Read("b.bin"), std::string("a\nb\0c", 5));

    ASSERT_TRUE(oFile.Open(sPath.c_str()));
    EXPECT_EQ(oFile.Size(), 5);
    char aBuffer[8];
    EXPECT_TRUE(oFile.Read(aBuffer, 2));
    // Seek returns 0 for success, unlike the calls around it that return true. It counts from the
    // start of the file: from position 2 it goes to 4, which leaves one byte for the next read.
    EXPECT_EQ(oFile.Seek(4), 0);
    uint32_t uCount = 9;
    // ReadSome accepts fewer bytes than asked for and reports the number, while Read fails when it
    // cannot fill the request.
    EXPECT_TRUE(oFile.ReadSome(aBuffer, 8, &uCount));
    EXPECT_EQ(uCount, 1u);
    EXPECT_FALSE(oFile.Read(aBuffer, 1));
    EXPECT_TRUE(oFile.IsEof());
    oFile.Rewind();
    EXPECT_TRUE(oFile.Read(aBuffer, 5));
    oFile.Close();

    oCMemoryBinaryStream oMemory;
    // Set ahead of the load to show that LoadFile replaces the bytes but does not reset the read
    // position; a caller reusing a stream has to rewind it.
    oMemory.ReadPos = 1;
    ASSERT_TRUE(oMemory.LoadFile(sPath.c_str()));
    EXPECT_EQ(oMemory.Bytes.Count(), 5u);
    EXPECT_EQ(oMemory.ReadPos, 1u);

    oCFileBinaryStream oOut;
    ASSERT_TRUE(oOut.Create(oDir.Engine("c.bin").c_str()));
    // Writes the full five bytes even though ReadPos is 1, so the read position plays no part.
    EXPECT_EQ(oWriteMemoryStream(oOut, oMemory), 5);
    oOut.Close();
    EXPECT_EQ(oDir.Read("c.bin"), oDir.Read("b.bin"));
}

TEST(oCFileBinaryStream, ReadAllOfAnEmptyFileEmptiesTheTarget)
{
    oCFilesTestFolder oDir;
    oDir.Write("e.bin", "");
    oCMemoryBinaryStream oMemory;
    // Earlier content makes sure the empty file really clears the target and is not just a load
    // that did nothing.
    oMemory.Write("xyz", 3);
    ASSERT_TRUE(oMemory.LoadFile(oDir.Engine("e.bin").c_str()));
    EXPECT_EQ(oMemory.Bytes.Count(), 0u);
    EXPECT_EQ(oMemory.Bytes.Capacity(), 0u);
    EXPECT_FALSE(oMemory.LoadFile(oDir.Engine("missing.bin").c_str()));
}

TEST(oCopyTextLines, CopiesLinesAndNoExtraOne)
{
    oCFilesTestFolder oDir;
    oDir.Write("in.txt", "a\r\n\r\nb\r\n");
    oCFileTextStream oIn;
    ASSERT_TRUE(oIn.Open(oDir.Engine("in.txt").c_str()));
    oCMemoryTextStream oOut;
    // The file's end is found by a read of length 0, which must not be copied as a line. The line
    // ends change from CR LF to the memory stream's single line feed.
    EXPECT_TRUE(oIn.CopyTo(oOut));
    EXPECT_STREQ(oOut.Text.GetText(), "a\n\nb\n");

    // And back out to a file through the writer's side.
    oCMemoryTextStream oReader;
    oReader.Text = "x\ny\n";
    oCFileTextStream oFile;
    ASSERT_TRUE(oFile.Create(oDir.Engine("out.txt").c_str()));
    EXPECT_TRUE(oFile.CopyFrom(oReader));
    oFile.Close();
    EXPECT_EQ(oDir.Read("out.txt"), "x\r\ny\r\n");
}

TEST(oCopyTextLines, StopsAtALineTooLong)
{
    oCFilesTestFolder oDir;
    // A line too long for the copy has to make it return false, so the caller learns that the
    // output is incomplete.
    oDir.Write("in.txt", std::string(70000, 'x') + "\n");
    oCFileTextStream oIn;
    ASSERT_TRUE(oIn.Open(oDir.Engine("in.txt").c_str()));
    oCMemoryTextStream oOut;
    EXPECT_FALSE(oCopyTextLines(oIn, oOut));
}

TEST(oWholeFile, BytesAndTextRoundTrip)
{
    oCFilesTestFolder oDir;
    std::string sPath = oDir.Engine("w.bin");
    // Zero bytes at both ends and a CR LF inside would expose a helper that stops at a zero or
    // translates line ends. Reading as text keeps them too, hence the length of 5.
    const char aBytes[] = {0, 'a', '\r', '\n', 0};
    ASSERT_TRUE(oWriteFileBytes(sPath.c_str(), aBytes, 5));
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(oReadFileBytes(sPath.c_str(), vBytes));
    ASSERT_EQ(vBytes.Count(), 5u);
    EXPECT_EQ(vBytes[2], '\r');
    oCString sText;
    ASSERT_TRUE(oReadFileText(sPath.c_str(), sText));
    EXPECT_EQ(sText.Length(), 5u);
    EXPECT_EQ(sText.GetText()[1], 'a');

    oDir.Write("empty.bin", "");
    // vBytes still holds five bytes from above, so an empty file has to succeed and clear it; a
    // missing file is the case that fails.
    EXPECT_TRUE(oReadFileBytes(oDir.Engine("empty.bin").c_str(), vBytes));
    EXPECT_EQ(vBytes.Count(), 0u);
    EXPECT_TRUE(oReadFileText(oDir.Engine("empty.bin").c_str(), sText));
    EXPECT_TRUE(sText.IsEmpty());
    EXPECT_FALSE(oReadFileBytes(oDir.Engine("missing").c_str(), vBytes));

    // Writing text turns line feeds into CR LF but adds no line end after the last line.
    ASSERT_TRUE(oWriteFileText(oDir.Engine("t.txt").c_str(), "l1\nl2"));
    EXPECT_EQ(oDir.Read("t.txt"), "l1\r\nl2");
    // UTF-16 is stored as UTF-8 without a byte order mark; the second character is a surrogate
    // pair and becomes one four-byte sequence.
    EXPECT_TRUE(oWriteFileWideText(oDir.Engine("u.txt").c_str(), u"\u00e9\n\U0001F600"));
    EXPECT_EQ(oDir.Read("u.txt"), "\xC3\xA9\r\n\xF0\x9F\x98\x80");
    EXPECT_FALSE(oWriteFileWideText(oDir.Engine("v.txt").c_str(), u""));
    // A high surrogate with no partner has no UTF-8 form. The call fails, and not even the valid
    // 'a' before it reaches the file.
    const char16_t aLone[] = {u'a', char16_t(0xD800), 0};
    EXPECT_FALSE(oWriteFileWideText(oDir.Engine("s.txt").c_str(), aLone));
    EXPECT_EQ(oDir.Read("s.txt"), "");
}
