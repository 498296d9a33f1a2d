#include "Platform/Files/oPlatformFile.h"
#include "Platform/Files/oPlatformFileSystem.h"
#include "oPlatformTestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(oPlatformFile, ReadersShareAFileThatWritersHoldAlone)
{
    oCPlatformTestFolder oDir;
    std::string sPath = oDir / "lock.txt";
    oCPlatformTestFolder::WriteRaw(sPath, "keep");
    FILE* pFirst = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    ASSERT_NE(pFirst, nullptr);
    FILE* pSecond = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    EXPECT_NE(pSecond, nullptr);
    // A refused truncating open must not empty the file the readers hold.
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateAlways, false, true, "wb"), nullptr);
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, true, "rb+"), nullptr);
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "keep");
    std::fclose(pFirst);
    if (pSecond)
        std::fclose(pSecond);

    FILE* pWriter = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, false, true, "ab");
    ASSERT_NE(pWriter, nullptr);
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenAlways, false, true, "ab"), nullptr);
    std::fclose(pWriter);
    FILE* pAgain = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    EXPECT_NE(pAgain, nullptr);
    if (pAgain)
        std::fclose(pAgain);
}

namespace
{
// A second program on the same files: a child process that opens a_sPath
// (for reading, or for writing when a_bWrite), tells through the pipe
// whether it got it ('1' or '0'), and holds it until the parent writes a
// byte to the other pipe.
struct oSOtherProgram
{
    pid_t m_iPid = -1;
    int m_iReport = -1;
    int m_iRelease = -1;

    bool Start(const std::string& a_sPath, bool a_bWrite)
    {
        int aiReport[2], aiRelease[2];
        if (::pipe(aiReport) != 0 || ::pipe(aiRelease) != 0)
            return false;
        m_iPid = ::fork();
        if (m_iPid == 0)
        {
            ::close(aiReport[0]);
            ::close(aiRelease[1]);
            FILE* pFile = a_bWrite ? oPlatformOpenFile(a_sPath.c_str(), oEPlatformDisposition::OpenExisting, false,
                                                       true, "ab")
                                   : oPlatformOpenFile(a_sPath.c_str(), oEPlatformDisposition::OpenExisting, true,
                                                       false, "rb");
            const char cGot = pFile ? '1' : '0';
            ssize_t iDone = ::write(aiReport[1], &cGot, 1);
            char cRelease = 0;
            iDone += ::read(aiRelease[0], &cRelease, 1);
            if (pFile)
                std::fclose(pFile);
            ::_exit(iDone == 2 ? 0 : 1);
        }
        ::close(aiReport[1]);
        ::close(aiRelease[0]);
        m_iReport = aiReport[0];
        m_iRelease = aiRelease[1];
        return m_iPid > 0;
    }
    // Whether the child opened the file ('1'), waiting for its answer.
    bool Opened() const
    {
        char c = 0;
        return ::read(m_iReport, &c, 1) == 1 && c == '1';
    }
    // Lets the child close the file and end; true when it ended cleanly.
    bool Finish()
    {
        const char c = 'x';
        const bool bSent = ::write(m_iRelease, &c, 1) == 1;
        int iStatus = 0;
        const bool bEnded = ::waitpid(m_iPid, &iStatus, 0) == m_iPid;
        ::close(m_iReport);
        ::close(m_iRelease);
        return bSent && bEnded && WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
    }
};
} // namespace

TEST(oPlatformFile, TwoProgramsReadOneFileSideBySideWhileAWriterIsKeptOut)
{
    oCPlatformTestFolder oDir;
    const std::string sPath = oDir / "EngineSettings.ini";
    oCPlatformTestFolder::WriteRaw(sPath, "[Render]\n");

    oSOtherProgram oReader;
    ASSERT_TRUE(oReader.Start(sPath, false));
    const bool bOtherRead = oReader.Opened();
    FILE* pOwn = oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    EXPECT_TRUE(bOtherRead);
    EXPECT_NE(pOwn, nullptr) << "a file another program reads must stay readable here";
    // Neither program may change the file while the other reads it.
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::CreateAlways, false, true, "wb"), nullptr);
    if (pOwn)
        std::fclose(pOwn);
    EXPECT_TRUE(oReader.Finish());

    oSOtherProgram oWriter;
    ASSERT_TRUE(oWriter.Start(sPath, true));
    EXPECT_TRUE(oWriter.Opened());
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
    EXPECT_EQ(oPlatformOpenFile(sPath.c_str(), oEPlatformDisposition::OpenAlways, false, true, "ab"), nullptr);
    EXPECT_TRUE(oWriter.Finish());
    EXPECT_EQ(oCPlatformTestFolder::ReadRaw(sPath), "[Render]\n");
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

// A named pipe, a socket or a device where a file should be is refused by
// a reader at once: no open waits for a writer that never comes. Its status
// says what it is; a regular file still opens, and a lock another stream
// holds alone is told apart from a file that is not there.
TEST(oPlatformFile, AReaderRefusesWhatIsNotARegularFileWithoutWaiting)
{
    oCPlatformTestFolder oDir;
    const std::string sPipe = oDir / "EngineSettings.ini";
    ASSERT_EQ(::mkfifo(sPipe.c_str(), 0600), 0);
    // No writer ever opens the pipe: a blocking open would hang here.
    EXPECT_EQ(oPlatformOpenFile(sPipe.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
    EXPECT_EQ(oPlatformOpenFile("/dev/null", oEPlatformDisposition::OpenExisting, true, false, "rb"), nullptr);
    oSPlatformFileStatus oStatus;
    ASSERT_TRUE(oPlatformGetStatus(sPipe.c_str(), oStatus));
    EXPECT_STREQ(oStatus.m_pSpecial, "a named pipe");
    ASSERT_TRUE(oPlatformGetStatus("/dev/null", oStatus));
    EXPECT_STREQ(oStatus.m_pSpecial, "a device");
    EXPECT_FALSE(oPlatformIsFileLocked(sPipe.c_str()));

    const std::string sFile = oDir / "plain.txt";
    oCPlatformTestFolder::WriteRaw(sFile, "text");
    ASSERT_TRUE(oPlatformGetStatus(sFile.c_str(), oStatus));
    EXPECT_EQ(oStatus.m_pSpecial, nullptr);
    FILE* pReader = oPlatformOpenFile(sFile.c_str(), oEPlatformDisposition::OpenExisting, true, false, "rb");
    ASSERT_NE(pReader, nullptr);
    EXPECT_EQ(ReadAll(pReader), "text");
    std::fclose(pReader);
    EXPECT_FALSE(oPlatformIsFileLocked(sFile.c_str()));
    FILE* pWriter = oPlatformOpenFile(sFile.c_str(), oEPlatformDisposition::OpenExisting, true, true, "r+b");
    ASSERT_NE(pWriter, nullptr);
    EXPECT_TRUE(oPlatformIsFileLocked(sFile.c_str()));
    std::fclose(pWriter);
    EXPECT_FALSE(oPlatformIsFileLocked((oDir / "missing.txt").c_str()));
}
