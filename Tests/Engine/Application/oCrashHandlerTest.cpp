#include "Common/Kernel/Diagnostics/oIInfoFeed.h"
#include "Common/Kernel/Threads/oThread.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Application/oIMessageBoxPresenter.h"
#include "Engine/Application/oXMessageBox.h"

#include "oApplicationTestFolder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace
{
std::string CrashTestReadFile(const std::filesystem::path& a_rPath)
{
    std::ifstream oFile(a_rPath, std::ios::binary);
    std::stringstream oText;
    oText << oFile.rdbuf();
    return oText.str();
}

// A feed whose entries the report must hold.
class oCCrashTestFeed : public oIInfoFeed
{
public:
    const oCString& GetName() const override { return m_sName; }
    void Report(oIInfoFeedParam& a_rParam) override { a_rParam.WriteQuoted(oCString("Level"), oCString("Harbour")); }
    oCString m_sName = "CrashTestFeed";
};

// A feed that takes its time: the report is still being written while
// another thread faults.
class oCSlowCrashTestFeed : public oIInfoFeed
{
public:
    const oCString& GetName() const override { return m_sName; }
    void Report(oIInfoFeedParam& a_rParam) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        a_rParam.WriteQuoted(oCString("Level"), oCString("Harbour"));
    }
    oCString m_sName = "SlowCrashTestFeed";
};

// Recurses until the stack runs out (the frame keeps a use after the call,
// so the call is no jump).
int CrashTestRecurse(int a_iDepth)
{
    volatile char acFrame[512];
    acFrame[0] = char(a_iDepth);
    if (a_iDepth == -1)
        return 0;
    return CrashTestRecurse(a_iDepth + 1) + acFrame[0];
}

// Each test crashes children into a folder of its own.
class oCrashHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oFolder = oMakeApplicationTestFolder("oCrashHandlerTest");
    }
    void TearDown() override { std::filesystem::remove_all(m_oFolder); }

    // The engine folder of a row (ends with a separator).
    std::string RowRoot(const std::string& a_sRow)
    {
        std::filesystem::create_directories(m_oFolder / a_sRow);
        return (m_oFolder / a_sRow).string() + "/";
    }
    // The one crash folder written under a root.
    std::filesystem::path CrashFolderIn(const std::filesystem::path& a_rRoot)
    {
        std::filesystem::path oFound;
        int iCount = 0;
        for (const auto& rEntry : std::filesystem::directory_iterator(a_rRoot))
            if (rEntry.is_directory() && rEntry.path().filename().string().rfind("Minidump-", 0) == 0)
            {
                oFound = rEntry.path();
                ++iCount;
            }
        EXPECT_EQ(iCount, 1) << a_rRoot;
        EXPECT_TRUE(std::regex_match(oFound.filename().string(),
                                     std::regex(R"(Minidump-[^-/]*-[^/]*-\d{4}-\d\d-\d\d_\d\dh-\d\dm-\d\ds)")))
            << oFound;
        return oFound;
    }

    std::filesystem::path m_oFolder;
};

// Starts the handler with a_sRoot as the dump root (in the child).
void CrashTestStart(const std::string& a_sRoot)
{
    oCrashHandlerHook(true);
    oSetCrashDumpRoot(a_sRoot.c_str());
}

const std::string s_sCrashTestExecutable = "ApplicationTests";
} // namespace

TEST(oCrashReportTables, ExceptionNamesDescriptionsAndSignalCodes)
{
    EXPECT_STREQ(oGetExceptionName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(oGetExceptionDescription(0xC00000FD), "The thread used up its stack");
    EXPECT_STREQ(oGetExceptionName(0), "No exception");
    EXPECT_STREQ(oGetExceptionName(0x12345), "Unknown exception");
    EXPECT_STREQ(oGetExceptionDescription(0x12345), "Unknown exception");

    struct oSCase
    {
        int m_iSignal;
        int m_iCode;
        uint32_t m_uException;
    };
    const oSCase aCases[] = {
        {SIGSEGV, SEGV_MAPERR, 0xC0000005}, {SIGBUS, BUS_ADRALN, 0x80000002}, {SIGBUS, BUS_ADRERR, 0xC0000006},
        {SIGFPE, FPE_INTDIV, 0xC0000094},   {SIGFPE, FPE_INTOVF, 0xC0000095}, {SIGFPE, FPE_FLTDIV, 0xC000008E},
        {SIGFPE, FPE_FLTINV, 0xC0000090},   {SIGILL, ILL_ILLOPC, 0xC000001D}, {SIGILL, ILL_PRVOPC, 0xC0000096},
        {SIGTRAP, 0, 0x80000003},           {SIGABRT, 0, 0x40000015},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oGetSignalExceptionCode(rCase.m_iSignal, rCase.m_iCode), rCase.m_uException) << rCase.m_iSignal;
}

TEST(oCrashReportTables, FileNamesComeFromTheWholeExecutableName)
{
    const std::pair<const char*, const char*> aCases[] = {
        {"game", "game"}, {"game.exe", "game"}, {"GAME.EXE", "GAME.EXE"}, {"my.game", "my.game"}, {".exe", ".exe"},
    };
    for (const auto& [pName, pBase] : aCases)
    {
        oCString sBase;
        oAppendCrashReportBaseName(sBase, pName);
        EXPECT_STREQ(sBase.GetText(), pBase) << pName;
    }
}

TEST(oCrashReportTables, SystemErrorTextsAndTheFolderName)
{
    oCString sText("x");
    oAppendSystemErrorText(sText, 2);
    EXPECT_STREQ(sText.GetText(), "x2 No such file or directory");
    sText = "";
    oAppendSystemErrorText(sText, 99999);
    EXPECT_STREQ(sText.GetText(), "99999 Could not retrieve error text");
    errno = 13;
    oGetLastErrorText(sText);
    EXPECT_STREQ(sText.GetText(), "13 Permission denied");
    errno = 13;
    EXPECT_STREQ(oGetLastErrorCode(), "code 13");

    oCString sName("C:\\");
    oAppendCrashFolderName(sName);
    EXPECT_TRUE(std::regex_match(sName.GetText(),
                                 std::regex(R"(C:\\Minidump-[^-\\/]*-[^\\/]*-\d{4}-\d\d-\d\d_\d\dh-\d\dm-\d\ds\\)")))
        << sName.GetText();
}

TEST_F(oCrashHandlerTest, EachSignalWritesTheCrashFolderWithItsReport)
{
    struct oSRow
    {
        const char* m_pRow;
        int m_iSignal;
        const char* m_pException;
    };
    const oSRow aRows[] = {
        {"segv", SIGSEGV, "EXCEPTION_ACCESS_VIOLATION (0xC0000005)"},
        {"bus", SIGBUS, "EXCEPTION_IN_PAGE_ERROR (0xC0000006)"},
        {"fpe", SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO (0xC0000094)"},
        {"ill", SIGILL, "EXCEPTION_ILLEGAL_INSTRUCTION (0xC000001D)"},
        {"abrt", SIGABRT, "Unknown exception (0x40000015)"},
        {"trap", SIGTRAP, "EXCEPTION_BREAKPOINT (0x80000003)"},
    };
    for (const oSRow& rRow : aRows)
    {
        const std::string sRoot = RowRoot(rRow.m_pRow);
        EXPECT_EXIT(
            {
                CrashTestStart(sRoot);
                oCCrashTestFeed oFeed;
                oIInfoFeed::Register(&oFeed);
                ::raise(rRow.m_iSignal);
            },
            ::testing::KilledBySignal(rRow.m_iSignal), "")
            << rRow.m_pRow;
        const std::filesystem::path oCrash = CrashFolderIn(sRoot);
        EXPECT_TRUE(std::filesystem::is_regular_file(oCrash / s_sCrashTestExecutable)) << rRow.m_pRow;
        EXPECT_EQ(std::filesystem::file_size(oCrash / s_sCrashTestExecutable),
                  std::filesystem::file_size("/proc/self/exe"));
        EXPECT_TRUE(std::filesystem::is_regular_file(oCrash / (s_sCrashTestExecutable + ".dmp")));
        EXPECT_EQ(std::filesystem::file_size(oCrash / (s_sCrashTestExecutable + ".dmp")), 0u);
        const std::string sReport = CrashTestReadFile(oCrash / (s_sCrashTestExecutable + "_info.txt"));
        EXPECT_EQ(sReport.rfind("Info feeds:\n\n", 0), 0u) << sReport;
        EXPECT_NE(sReport.find("CrashTestFeed"), std::string::npos) << sReport;
        EXPECT_NE(sReport.find("'Harbour'"), std::string::npos) << sReport;
        EXPECT_NE(sReport.find(std::string("Exception: ") + rRow.m_pException), std::string::npos) << sReport;
        EXPECT_NE(sReport.find("\nBacktrace:\n"), std::string::npos) << sReport;
        std::filesystem::remove_all(oCrash);
    }
}

TEST_F(oCrashHandlerTest, ARealFaultOnAnotherThreadWritesTheFolderToo)
{
    const std::string sRoot = RowRoot("thread");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            // A write to a read-only page (a null write would stop at the
            // undefined-behaviour check first).
            void* pPage = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            std::thread oThread([pPage] { *static_cast<volatile int*>(pPage) = 1; });
            oThread.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::filesystem::path oCrash = CrashFolderIn(sRoot);
    const std::string sReport = CrashTestReadFile(oCrash / (s_sCrashTestExecutable + "_info.txt"));
    EXPECT_NE(sReport.find("EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("Signal: SIGSEGV (11), address 0x"), std::string::npos) << sReport;
}

TEST_F(oCrashHandlerTest, TwoThreadsFaultingTogetherLeaveOneCompleteReport)
{
    const std::string sRoot = RowRoot("two");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oCSlowCrashTestFeed oFeed;
            oIInfoFeed::Register(&oFeed);
            void* pPage = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            std::atomic<bool> bGo{false};
            std::thread oFirst([&] {
                while (!bGo.load())
                    ;
                *static_cast<volatile int*>(pPage) = 1;
            });
            // Faults while the first is still writing the report.
            std::thread oSecond([&] {
                while (!bGo.load())
                    ;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                *static_cast<volatile int*>(pPage) = 2;
            });
            bGo.store(true);
            oFirst.join();
            oSecond.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::filesystem::path oCrash = CrashFolderIn(sRoot);
    const std::string sReport = CrashTestReadFile(oCrash / (s_sCrashTestExecutable + "_info.txt"));
    EXPECT_NE(sReport.find("'Harbour'"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("Signal: SIGSEGV (11)"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("\nBacktrace:\n"), std::string::npos) << sReport;
    ASSERT_TRUE(std::filesystem::is_regular_file(oCrash / s_sCrashTestExecutable));
    EXPECT_EQ(std::filesystem::file_size(oCrash / s_sCrashTestExecutable), std::filesystem::file_size("/proc/self/exe"));
    EXPECT_TRUE(std::filesystem::is_regular_file(oCrash / (s_sCrashTestExecutable + ".dmp")));
}

TEST_F(oCrashHandlerTest, AnEngineThreadOverflowingItsStackWritesTheReport)
{
    const std::string sRoot = RowRoot("overflow");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oSThreadSettings oSettings;
            oSettings.m_pName = "Overflowing";
            oSettings.m_uStackSize = 256 * 1024;
            oSettings.m_pfnEntry = [](uintptr_t) { CrashTestRecurse(0); };
            oJoinThread(oStartThread(oSettings));
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string sReport = CrashTestReadFile(CrashFolderIn(sRoot) / (s_sCrashTestExecutable + "_info.txt"));
    EXPECT_NE(sReport.find("Exception: EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("\nBacktrace:\n"), std::string::npos) << sReport;
}

TEST_F(oCrashHandlerTest, EngineThreadsGetASignalStackOfTheirOwn)
{
    EXPECT_EXIT(
        {
            CrashTestStart(RowRoot("stack"));
            static size_t s_uSize = 0;
            oSThreadSettings oSettings;
            oSettings.m_pfnEntry = [](uintptr_t) {
                stack_t oStack{};
                ::sigaltstack(nullptr, &oStack);
                s_uSize = (oStack.ss_flags & SS_DISABLE) ? 0 : oStack.ss_size;
            };
            oJoinThread(oStartThread(oSettings));
            std::_Exit(s_uSize >= 128 * 1024 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(oCrashHandlerTest, TheReportIsWrittenBeforeTheExecutableIsCopied)
{
    const std::string sRoot = RowRoot("order");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            ::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::filesystem::path oCrash = CrashFolderIn(sRoot);
    EXPECT_LT(std::filesystem::last_write_time(oCrash / (s_sCrashTestExecutable + "_info.txt")),
              std::filesystem::last_write_time(oCrash / s_sCrashTestExecutable));
}

TEST_F(oCrashHandlerTest, AMissingDumpRootPutsTheFolderBesideTheExecutable)
{
    const std::filesystem::path oExeFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string sMissing = (m_oFolder / "missing").string() + "/";
    EXPECT_EXIT(
        {
            CrashTestStart(sMissing);
            // Two crash folders of one second would share a name: this one is
            // the only test that writes beside the executable.
            ::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    std::filesystem::path oCrash;
    for (const auto& rEntry : std::filesystem::directory_iterator(oExeFolder))
        if (rEntry.is_directory() && rEntry.path().filename().string().rfind("Minidump-", 0) == 0 &&
            std::filesystem::exists(rEntry.path() / (s_sCrashTestExecutable + "_info.txt")))
            oCrash = rEntry.path();
    ASSERT_FALSE(oCrash.empty());
    EXPECT_FALSE(std::filesystem::exists(m_oFolder / "missing"));
    std::filesystem::remove_all(oCrash);
}

TEST_F(oCrashHandlerTest, TheStoredReportTextReplacesTheFeeds)
{
    const std::string sRoot = RowRoot("text");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oSetCrashReportText("Assertion in Harbour.cpp:12");
            ::raise(SIGABRT);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    const std::string sReport =
        CrashTestReadFile(CrashFolderIn(sRoot) / (s_sCrashTestExecutable + "_info.txt"));
    EXPECT_EQ(sReport.rfind("Assertion in Harbour.cpp:12\n\nException: ", 0), 0u) << sReport;
}

TEST_F(oCrashHandlerTest, TheDumpQuestionIsAskedOnceAndGenerateCrashesIntoTheReport)
{
    oCScriptedMessageBoxPresenter oPresenter;
    oIMessageBoxPresenter* pPrevious = oSetMessageBoxPresenter(&oPresenter);
    _oCWinMiniDumpAssertionHandler oHandler;
    oSAssertionFailure oWarning;
    oWarning.m_uKind = oEAssertionKind_Warning;
    oSAssertionFailure oFatal;

    EXPECT_TRUE(oHandler.OnAssertion(oWarning, "w", "m", "d"));
    EXPECT_EQ(oPresenter.m_uRuns, 0u);

    const std::string sRoot = RowRoot("generate");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oPresenter.m_vActions.Add({oCScriptedMessageBoxPresenter::oEAction::Press, oXID_Yes});
            oGetCrashReport().m_bDumpOffered = false;
            oHandler.OnAssertion(oFatal, "x == 0", "Bad value", "details of x");
        },
        ::testing::KilledBySignal(SIGTRAP), "");
    const std::string sReport = CrashTestReadFile(CrashFolderIn(sRoot) / (s_sCrashTestExecutable + "_info.txt"));
    EXPECT_EQ(sReport.rfind("details of x", 0), 0u) << sReport;

    // In this process: "Skip dump" writes nothing and keeps the text; the
    // next fatal assertion is refused without asking.
    const bool bOffered = oGetCrashReport().m_bDumpOffered;
    oGetCrashReport().m_bDumpOffered = false;
    oPresenter.m_vActions.Add({oCScriptedMessageBoxPresenter::oEAction::Press, oXID_No});
    EXPECT_FALSE(oHandler.OnAssertion(oFatal, "x == 0", "Bad value", "kept text"));
    EXPECT_EQ(oPresenter.m_uRuns, 1u);
    EXPECT_STREQ(oPresenter.m_sLastMessage.GetText(), "Bad value");
    EXPECT_EQ(oPresenter.m_vSnapshots[0].m_vButtons[0], oCString("Generate dump"));
    EXPECT_STREQ(oGetCrashReport().m_sReportText.GetText(), "kept text");
    EXPECT_FALSE(oHandler.OnAssertion(oFatal, "y", "again", "other"));
    EXPECT_EQ(oPresenter.m_uRuns, 1u);

    oSetCrashReportText(nullptr);
    oGetCrashReport().m_bDumpOffered = bOffered;
    oSetMessageBoxPresenter(pPrevious);
}

TEST_F(oCrashHandlerTest, TheHookSetsTheDefaultRootAndStoppingClearsIt)
{
    oSetCrashDumpRoot("before\\");
    oCrashHandlerHook(true);
    EXPECT_STREQ(oGetCrashDumpRoot().GetText(), "Z:\\TrabexCrashReport\\");
    EXPECT_TRUE(_oCWinMiniDumpAssertionHandler::GetInstance().IsLinked());
    oSetCrashReportText("text");
    oCrashHandlerHook(false);
    EXPECT_STREQ(oGetCrashDumpRoot().GetText(), "");
    EXPECT_STREQ(oGetCrashReport().m_sReportText.GetText(), "");
    EXPECT_FALSE(_oCWinMiniDumpAssertionHandler::GetInstance().IsLinked());
}

TEST_F(oCrashHandlerTest, TheDumpFileIsCreatedEmptyWithoutAWriter)
{
    const std::filesystem::path oDump = m_oFolder / "game.dmp";
    EXPECT_FALSE(oWriteMiniDump(nullptr, oDump.string().c_str()));
    EXPECT_TRUE(std::filesystem::exists(oDump));
    EXPECT_EQ(std::filesystem::file_size(oDump), 0u);
}

TEST_F(oCrashHandlerTest, SilencedCrashesEndWithoutAReport)
{
    const std::string sRoot = RowRoot("silent");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oSilenceCrashes();
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(128 + SIGSEGV), "");
    EXPECT_TRUE(std::filesystem::is_empty(sRoot));
}

TEST(oSteamCrashTranslator, HandsTheFeedsAndTheCodeVersionToThePlatformWriter)
{
    static std::string s_sComment;
    static uint32_t s_uCode = 0;
    static int32_t s_iBuild = 0;
    oSetPlatformCrashReportWriter([](const char* a_pComment, uint32_t a_uCode, int32_t a_iBuild) {
        s_sComment = a_pComment;
        s_uCode = a_uCode;
        s_iBuild = a_iBuild;
    });
    oSetBuildCodeVersion(1234);
    oCCrashTestFeed oFeed;
    oIInfoFeed::Register(&oFeed);
    oSteamCrashTranslator(0xC0000094, nullptr);
    oIInfoFeed::Unregister(&oFeed);
    oSetPlatformCrashReportWriter(nullptr);
    oResetBuildInfo();
    EXPECT_NE(s_sComment.find("CrashTestFeed"), std::string::npos) << s_sComment;
    EXPECT_EQ(s_uCode, 0xC0000094u);
    EXPECT_EQ(s_iBuild, 1234);
}
