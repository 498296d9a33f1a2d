/*
 * Crashes child processes on purpose and checks from the parent what the crash handler left on
 * disk. A child made by EXPECT_EXIT calls CrashTestStart and then raises a signal or faults; the
 * parent checks how it died, finds the Minidump- folder under the child's root and reads the
 * report and the .dmp in it. oSMinidumpRead walks the dump's binary format itself, so the writer
 * is checked against the format and not against its own code. Other tests run in the test process
 * and call the tables, the assertion handler and the writers directly, undoing the process-wide
 * settings they change because later tests share them.
 */
#include "Kernel/Diagnostics/oIInfoFeed.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Application/oIMessageBoxPresenter.h"
#include "Engine/Application/oXMessageBox.h"
#include "Platform/Process/oPlatformMinidump.h"

#include "oApplicationTestFolder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Reads in binary so that offsets in a dump match positions in the string. A file that cannot be
// opened gives an empty string, which then fails the caller's search or the first read of the dump
// header.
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
    // The tests search the report for 'Harbour' with its single quotes, so the value has to go
    // through WriteQuoted.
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
        // The second thread of the two-thread test faults about 50 ms after the first, so this
        // wait leaves some 350 ms in which the report is still unfinished.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        a_rParam.WriteQuoted(oCString("Level"), oCString("Harbour"));
    }
    oCString m_sName = "SlowCrashTestFeed";
};

// Recurses until the stack runs out (the frame keeps a use after the call,
// so the call is no jump).
int CrashTestRecurse(int a_iDepth)
{
    // Each call takes at least 512 bytes of stack, so a 256 KiB stack is gone after at most 512
    // calls. Being volatile, the array cannot be dropped from the frame.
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
    // Runs in the parent only: the children end by a signal or an exit inside EXPECT_EXIT and
    // never get here.
    void TearDown() override { std::filesystem::remove_all(m_oFolder); }

    // The engine folder of a row (ends with a separator).
    std::string RowRoot(const std::string& a_sRow)
    {
        std::filesystem::create_directories(m_oFolder / a_sRow);
        // The separator belongs to the root because the folder name is appended directly to the
        // root's text, as the oAppendCrashFolderName test shows with "C:\".
        return (m_oFolder / a_sRow).string() + "/";
    }
    // The one crash folder written under a root.
    std::filesystem::path CrashFolderIn(const std::filesystem::path& a_rRoot)
    {
        std::filesystem::path oFound;
        // Counting instead of stopping at the first match also catches a crash that wrote two
        // folders. With none, oFound stays empty, both checks below fail and the caller gets an
        // empty path. They are EXPECT checks because ASSERT cannot be used in a function that
        // returns a value.
        int iCount = 0;
        for (const auto& rEntry : std::filesystem::directory_iterator(a_rRoot))
            if (rEntry.is_directory() && rEntry.path().filename().string().rfind("Minidump-", 0) == 0)
            {
                oFound = rEntry.path();
                ++iCount;
            }
        EXPECT_EQ(iCount, 1) << a_rRoot;
        // The first name part may hold no dash but the second may, so a name with dashes still
        // matches. The digit groups at the end have fixed widths: four digits, then five groups of
        // two.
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
    // The hook must come before the root: switching it on sets a default root, which would
    // overwrite one set earlier. Callers run this inside the child, so the parent keeps its own
    // signal handling.
    oCrashHandlerHook(true);
    oSetCrashDumpRoot(a_sRoot.c_str());
    // A test process maps hundreds of megabytes: its dumps keep a few.
    oGetCrashReport().m_u64DumpMemoryLimit = 16u << 20;
}

// A minidump read back as a debugger reads it, every offset checked against
// the file: the streams by type, the threads with their contexts and
// stacks, the exception, the modules with their names and the memory list.
struct oSMinidumpRead
{
    // The stack range is the one the dump records for the thread. Its size is 32 bits wide in the
    // file and is widened here so that sums with addresses stay 64-bit.
    struct oSThread
    {
        uint32_t m_uId = 0;
        uint64_t m_u64Rip = 0, m_u64Rsp = 0;
        uint64_t m_u64StackStart = 0, m_u64StackSize = 0;
    };
    struct oSModule
    {
        uint64_t m_u64Base = 0, m_u64Size = 0;
        std::string m_sName;
    };
    // Reason of the first failure; empty as long as every read has succeeded.
    std::string m_sError;
    std::vector<oSThread> m_vThreads;
    std::vector<oSModule> m_vModules;
    // Start address and size of each memory range, in file order. The bytes themselves are not
    // kept.
    std::vector<std::pair<uint64_t, uint64_t>> m_vMemory;
    // These fields and the two below come from the exception stream and stay zero when a dump has
    // none.
    uint32_t m_uFaultThread = 0, m_uSignal = 0;
    uint64_t m_u64Code = 0;
    uint64_t m_u64FaultRip = 0;
    uint16_t m_uArchitecture = 0;

    // Reads one value at a file offset. The type of a_rOut sets how many bytes are read, so the
    // width of the variable passed must match the field in the format.
    template <class T> bool Get(const std::string& a_rsFile, uint64_t a_u64At, T& a_rOut)
    {
        // Compares with the bytes that are left instead of adding sizeof(T) to the offset, since
        // the sum could wrap for a huge offset. In a 100-byte file a uint32_t at 97 has 3 bytes
        // left and is refused.
        if (a_u64At > a_rsFile.size() || a_rsFile.size() - a_u64At < sizeof(T))
            return Fail("read past the end");
        // A copy instead of a cast pointer, because file offsets need not be aligned for T.
        std::memcpy(&a_rOut, a_rsFile.data() + a_u64At, sizeof(T));
        return true;
    }
    // Returns false so that callers can write "return Fail(...)".
    bool Fail(const char* a_pWhy)
    {
        // The first reason wins, as it is the most exact one: a short read inside Threads stays
        // "read past the end" although Threads then reports "a thread outside the file".
        if (m_sError.empty())
            m_sError = a_pWhy;
        return false;
    }
    // Checks the header, then walks the stream directory and hands the known stream types to their
    // readers. Streams of other types are skipped, but their bounds are still checked. The lists
    // are appended to and never cleared, so each dump needs a fresh object.
    bool Read(const std::string& a_rsFile)
    {
        using namespace oMinidumpFormat;
        uint32_t uSignature = 0, uVersion = 0, uStreams = 0, uDirectory = 0;
        if (!Get(a_rsFile, 0, uSignature) || !Get(a_rsFile, 4, uVersion) || !Get(a_rsFile, 8, uStreams) ||
            !Get(a_rsFile, 12, uDirectory))
            return false;
        // Only the low 16 bits hold the format version; the high half is left to the writer and is
        // ignored.
        if (uSignature != Signature || (uVersion & 0xFFFF) != Version)
            return Fail("not a minidump");
        for (uint32_t i = 0; i < uStreams; ++i)
        {
            // A directory entry is 12 bytes: type, size and file offset. Entry 2 therefore starts
            // 24 bytes into the directory. The 12ull keeps the sum in 64 bits, so a bad directory
            // offset cannot wrap back into the file.
            uint32_t uType = 0, uSize = 0, uRva = 0;
            if (!Get(a_rsFile, uDirectory + 12ull * i, uType) || !Get(a_rsFile, uDirectory + 12ull * i + 4, uSize) ||
                !Get(a_rsFile, uDirectory + 12ull * i + 8, uRva) || uRva > a_rsFile.size() ||
                a_rsFile.size() - uRva < uSize)
                return Fail("a stream outside the file");
            if (uType == ThreadListStream && !Threads(a_rsFile, uRva))
                return false;
            if (uType == ModuleListStream && !Modules(a_rsFile, uRva))
                return false;
            // The architecture is the first field of this stream, and the uint16_t member makes
            // Get read just its two bytes.
            if (uType == SystemInfoStream && !Get(a_rsFile, uRva, m_uArchitecture))
                return false;
            if (uType == ExceptionStream)
            {
                uint32_t uContext = 0;
                // The thread id is at 0 and the exception record at 8, whose code field holds the
                // signal number. The record's 15 eight-byte parameters start at 40 and end at 160;
                // there come the context's size and, at 164, its file offset. The first parameter
                // carries the translated exception code.
                if (!Get(a_rsFile, uRva, m_uFaultThread) || !Get(a_rsFile, uRva + 8, m_uSignal) ||
                    !Get(a_rsFile, uRva + 40, m_u64Code) ||
                    !Get(a_rsFile, uRva + 164, uContext) || !Get(a_rsFile, uContext + ContextRipOffset, m_u64FaultRip))
                    return false;
            }
            if (uType == Memory64ListStream)
            {
                // The stream starts with the range count and the file offset of the first range's
                // bytes, 16 bytes together, followed by 16 bytes for each range.
                uint64_t u64Count = 0, u64Data = 0;
                // Bounding the count by the stream's size also keeps a garbage count from driving
                // the loop below.
                if (!Get(a_rsFile, uRva, u64Count) || !Get(a_rsFile, uRva + 8, u64Data) || u64Count > uSize / 16)
                    return Fail("a memory list longer than its stream");
                for (uint64_t k = 0; k < u64Count; ++k)
                {
                    uint64_t u64Start = 0, u64Size = 0;
                    if (!Get(a_rsFile, uRva + 16 + 16 * k, u64Start) || !Get(a_rsFile, uRva + 24 + 16 * k, u64Size))
                        return false;
                    m_vMemory.emplace_back(u64Start, u64Size);
                    // Ranges have no offset of their own, because their bytes lie back to back.
                    // Adding the sizes to the start gives the end: data at 1000 with ranges of
                    // 4096 and 8192 bytes ends at 13288, which must not exceed the file size.
                    u64Data += u64Size;
                }
                if (u64Data > a_rsFile.size())
                    return Fail("memory past the end of the file");
            }
        }
        return true;
    }
    // Reads the 4-byte count and the ThreadSize records that follow it. Every thread must have a
    // full context and stack bytes within the file, or the whole dump is refused.
    bool Threads(const std::string& a_rsFile, uint64_t a_u64At)
    {
        using namespace oMinidumpFormat;
        uint32_t uCount = 0;
        // Dividing the file size avoids a multiplication with a count that is not yet known to be
        // sensible.
        if (!Get(a_rsFile, a_u64At, uCount) || uCount > a_rsFile.size() / ThreadSize)
            return Fail("a thread count past the file");
        for (uint32_t i = 0; i < uCount; ++i)
        {
            const uint64_t u64Thread = a_u64At + 4 + uint64_t(i) * ThreadSize;
            oSThread o;
            uint32_t uStackSize = 0, uStackRva = 0, uContextSize = 0, uContext = 0;
            // The checks run left to right and stop at the first failure, so uContext has been
            // read before it is used as an offset. The context size must match exactly, since Rip
            // and Rsp are taken from fixed places inside the context.
            if (!Get(a_rsFile, u64Thread, o.m_uId) || !Get(a_rsFile, u64Thread + 24, o.m_u64StackStart) ||
                !Get(a_rsFile, u64Thread + 32, uStackSize) || !Get(a_rsFile, u64Thread + 36, uStackRva) ||
                !Get(a_rsFile, u64Thread + 40, uContextSize) || !Get(a_rsFile, u64Thread + 44, uContext) ||
                uContextSize != ContextSize || !Get(a_rsFile, uContext + ContextRipOffset, o.m_u64Rip) ||
                !Get(a_rsFile, uContext + ContextRspOffset, o.m_u64Rsp) || uStackRva > a_rsFile.size() ||
                a_rsFile.size() - uStackRva < uStackSize)
                return Fail("a thread outside the file");
            o.m_u64StackSize = uStackSize;
            m_vThreads.push_back(o);
        }
        return true;
    }
    // Same layout as the thread list: a count, then fixed-size records. The name is not in the
    // record, which only holds its file offset.
    bool Modules(const std::string& a_rsFile, uint64_t a_u64At)
    {
        using namespace oMinidumpFormat;
        uint32_t uCount = 0;
        if (!Get(a_rsFile, a_u64At, uCount) || uCount > a_rsFile.size() / ModuleSize)
            return Fail("a module count past the file");
        for (uint32_t i = 0; i < uCount; ++i)
        {
            const uint64_t u64Module = a_u64At + 4 + uint64_t(i) * ModuleSize;
            oSModule o;
            uint32_t uSize = 0, uName = 0, uBytes = 0;
            // A name is a 4-byte length in bytes followed by UTF-16 text. The subtraction cannot
            // go below zero, because the Get before it has just shown that the 4 length bytes are
            // inside the file.
            if (!Get(a_rsFile, u64Module, o.m_u64Base) || !Get(a_rsFile, u64Module + 8, uSize) ||
                !Get(a_rsFile, u64Module + 20, uName) || !Get(a_rsFile, uName, uBytes) ||
                uBytes > a_rsFile.size() - uName - 4)
                return Fail("a module name outside the file");
            o.m_u64Size = uSize;
            for (uint32_t k = 0; k < uBytes / 2; ++k)
            {
                uint16_t uUnit = 0;
                // The result needs no check, as the whole name was found to be inside the file
                // above.
                Get(a_rsFile, uName + 4 + 2ull * k, uUnit);
                // A unit outside ASCII becomes one '?', which is enough to compare the
                // executable's plain name.
                o.m_sName.push_back(uUnit < 0x80 ? char(uUnit) : '?');
            }
            m_vModules.push_back(o);
        }
        return true;
    }
    // Finds the module whose half-open range holds the address, or null. With base 0x1000 and size
    // 0x200, 0x11FF is inside and 0x1200 is not. The pointer goes into m_vModules, so it holds
    // only while that list is unchanged.
    const oSModule* ModuleAt(uint64_t a_u64Address) const
    {
        for (const oSModule& r : m_vModules)
            if (a_u64Address >= r.m_u64Base && a_u64Address - r.m_u64Base < r.m_u64Size)
                return &r;
        return nullptr;
    }
};

// Name of the test binary. The crash folder's files are named after the running executable, so
// renaming the test program means changing this too.
const std::string s_sCrashTestExecutable = "ApplicationTests";
} // namespace

TEST(oCrashReportTables, ExceptionNamesDescriptionsAndSignalCodes)
{
    EXPECT_STREQ(oGetExceptionName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(oGetExceptionDescription(0xC00000FD), "The thread used up its stack");
    // Zero has a text of its own, while a code that is not in the table gets the same fallback as
    // name and as description.
    EXPECT_STREQ(oGetExceptionName(0), "No exception");
    EXPECT_STREQ(oGetExceptionName(0x12345), "Unknown exception");
    EXPECT_STREQ(oGetExceptionDescription(0x12345), "Unknown exception");

    struct oSCase
    {
        int m_iSignal;
        int m_iCode;
        uint32_t m_uException;
    };
    // One signal can stand for several exceptions and the signal code decides: SIGFPE gives
    // 0xC0000094 with FPE_INTDIV but 0xC000008E with FPE_FLTDIV.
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
    // Only a lower-case ".exe" at the end is cut, and only if a name remains: "game.exe" gives
    // "game", while "GAME.EXE" and ".exe" stay whole. Other dots, as in "my.game", belong to the
    // name.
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
    // The starting "x" shows that the text is appended to and not replaced.
    oCString sText("x");
    oAppendSystemErrorText(sText, 2);
    EXPECT_STREQ(sText.GetText(), "x2 No such file or directory");
    sText = "";
    oAppendSystemErrorText(sText, 99999);
    EXPECT_STREQ(sText.GetText(), "99999 Could not retrieve error text");
    // Set directly before the call, because any library call in between may change errno. The text
    // still holds the 99999 message here, so the result also shows that oGetLastErrorText replaces
    // what was there.
    errno = 13;
    oGetLastErrorText(sText);
    EXPECT_STREQ(sText.GetText(), "13 Permission denied");
    // Set again, since the calls and checks above may have changed it.
    errno = 13;
    EXPECT_STREQ(oGetLastErrorCode(), "code 13");

    oCString sName("C:\\");
    // The root stays in front and the name ends with a backslash, so file names can be appended to
    // the result directly.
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
    // raise() brings no hardware fault code such as BUS_ADRALN, so each row expects what its
    // signal gives without one: SIGBUS is 0xC0000006 here, not the 0x80000002 of a misaligned
    // access. 0x40000015 has no entry in the name table, hence "Unknown exception".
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
        // Folder names differ only by the second, so rows sharing a root could write into the same
        // folder.
        const std::string sRoot = RowRoot(rRow.m_pRow);
        // Dying of the raised signal shows that the handler hands it on after reporting instead of
        // swallowing it or exiting normally. The feed is never unregistered, as the child ends
        // while it is still in scope.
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
        // The parent runs the same binary as the child, so its own size tells whether the copy is
        // complete.
        EXPECT_EQ(std::filesystem::file_size(oCrash / s_sCrashTestExecutable),
                  std::filesystem::file_size("/proc/self/exe"));
        oSMinidumpRead oDump;
        EXPECT_TRUE(oDump.Read(CrashTestReadFile(oCrash / (s_sCrashTestExecutable + ".dmp")))) << oDump.m_sError;
        EXPECT_FALSE(oDump.m_vThreads.empty()) << rRow.m_pRow;
        const std::string sReport = CrashTestReadFile(oCrash / (s_sCrashTestExecutable + "_info.txt"));
        // rfind with position 0 tests only the start of the text, so this means "begins with".
        EXPECT_EQ(sReport.rfind("Info feeds:\n\n", 0), 0u) << sReport;
        EXPECT_NE(sReport.find("CrashTestFeed"), std::string::npos) << sReport;
        EXPECT_NE(sReport.find("'Harbour'"), std::string::npos) << sReport;
        EXPECT_NE(sReport.find(std::string("Exception: ") + rRow.m_pException), std::string::npos) << sReport;
        EXPECT_NE(sReport.find("\nBacktrace:\n"), std::string::npos) << sReport;
        // Each folder holds a full copy of the executable, so it is removed before the next row
        // adds another.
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
    // Only the start of the address is compared, because mmap picks a different page on each run.
    EXPECT_NE(sReport.find("Signal: SIGSEGV (11), address 0x"), std::string::npos) << sReport;
}

// A fault on a thread of its own leaves a full-memory minidump that reads
// back as a debugger reads it: AMD64, both threads with their registers and
// a stack that holds their stack pointers, the exception on the faulting
// thread with its signal and access-violation code, the faulting instruction inside
// the test executable's module, and memory ranges that hold that stack.
TEST_F(oCrashHandlerTest, AFaultLeavesAMinidumpThatNamesTheThreadAndItsModule)
{
    const std::string sRoot = RowRoot("dump");
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            void* pPage = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            std::thread oThread([pPage] { *static_cast<volatile int*>(pPage) = 1; });
            oThread.join();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::filesystem::path oCrash = CrashFolderIn(sRoot);
    oSMinidumpRead oDump;
    ASSERT_TRUE(oDump.Read(CrashTestReadFile(oCrash / (s_sCrashTestExecutable + ".dmp")))) << oDump.m_sError;
    EXPECT_EQ(oDump.m_uArchitecture, oMinidumpFormat::ArchitectureAmd64);
    // The dump keeps the raw signal number as its exception code, while the translated
    // access-violation code sits in the first parameter.
    EXPECT_EQ(oDump.m_uSignal, uint32_t(SIGSEGV));
    EXPECT_EQ(oDump.m_u64Code, 0xC0000005u);
    // At least the faulting thread and the main thread, which is waiting in join.
    ASSERT_GE(oDump.m_vThreads.size(), 2u);
    const oSMinidumpRead::oSThread* pFault = nullptr;
    for (const oSMinidumpRead::oSThread& r : oDump.m_vThreads)
    {
        EXPECT_NE(r.m_u64Rip, 0u) << r.m_uId;
        EXPECT_TRUE(r.m_u64Rsp >= r.m_u64StackStart && r.m_u64Rsp < r.m_u64StackStart + r.m_u64StackSize) << r.m_uId;
        if (r.m_uId == oDump.m_uFaultThread)
            pFault = &r;
    }
    ASSERT_NE(pFault, nullptr) << "the faulting thread is in the list";
    // The exception stream and the thread list each point to a context; for the faulting thread
    // both must show the same instruction.
    EXPECT_EQ(pFault->m_u64Rip, oDump.m_u64FaultRip);
    const oSMinidumpRead::oSModule* pModule = oDump.ModuleAt(oDump.m_u64FaultRip);
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(std::filesystem::path(pModule->m_sName).filename().string(), s_sCrashTestExecutable) << pModule->m_sName;
    bool bStackInMemory = false;
    // One range must hold the stack pointer. Testing the lower bound first keeps the unsigned
    // subtraction from wrapping.
    for (const auto& [u64Start, u64Size] : oDump.m_vMemory)
        bStackInMemory = bStackInMemory || (pFault->m_u64Rsp >= u64Start && pFault->m_u64Rsp - u64Start < u64Size);
    EXPECT_TRUE(bStackInMemory);
    // The memory stays within the report's limit (16 MiB here).
    uint64_t u64Total = 0;
    // Summed over all ranges, because the limit set in CrashTestStart is for the dump as a whole
    // and not for one range.
    for (const auto& rRange : oDump.m_vMemory)
        u64Total += rRange.second;
    EXPECT_LE(u64Total, 16u << 20);
}

TEST_F(oCrashHandlerTest, TwoThreadsFaultingTogetherLeaveOneCompleteReport)
{
    const std::string sRoot = RowRoot("two");
    // The first fault starts a report whose feed sleeps 400 ms, and the second arrives about 50 ms
    // later. If the second fault ended the process at once, the feed's value, the backtrace and
    // the files checked below would be missing.
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oCSlowCrashTestFeed oFeed;
            oIInfoFeed::Register(&oFeed);
            void* pPage = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            std::atomic<bool> bGo{false};
            std::thread oFirst([&] {
                // Both threads spin on the flag, so the time it takes to start them does not shift
                // the 50 ms between the faults.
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
    // This also checks that the second fault did not add a folder of its own.
    const std::filesystem::path oCrash = CrashFolderIn(sRoot);
    const std::string sReport = CrashTestReadFile(oCrash / (s_sCrashTestExecutable + "_info.txt"));
    EXPECT_NE(sReport.find("'Harbour'"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("Signal: SIGSEGV (11)"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("\nBacktrace:\n"), std::string::npos) << sReport;
    // An ASSERT, because file_size throws if the file is missing.
    ASSERT_TRUE(std::filesystem::is_regular_file(oCrash / s_sCrashTestExecutable));
    EXPECT_EQ(std::filesystem::file_size(oCrash / s_sCrashTestExecutable), std::filesystem::file_size("/proc/self/exe"));
    EXPECT_TRUE(std::filesystem::is_regular_file(oCrash / (s_sCrashTestExecutable + ".dmp")));
}

TEST_F(oCrashHandlerTest, AnEngineThreadOverflowingItsStackWritesTheReport)
{
    const std::string sRoot = RowRoot("overflow");
    // With its stack used up, the thread has no room left for a signal handler, so a report can
    // only be written if the handler runs on a separate signal stack.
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
    // Running into the end of the stack arrives as a plain SIGSEGV, so the report names an access
    // violation and not the stack overflow code 0xC00000FD.
    EXPECT_NE(sReport.find("Exception: EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << sReport;
    EXPECT_NE(sReport.find("\nBacktrace:\n"), std::string::npos) << sReport;
}

TEST_F(oCrashHandlerTest, EngineThreadsGetASignalStackOfTheirOwn)
{
    // The child's memory is lost to the parent, so the verdict travels as its exit code: 0 for a
    // signal stack of at least 131072 bytes, otherwise 1. The size is a static because the thread
    // entry is a lambda without captures.
    EXPECT_EXIT(
        {
            CrashTestStart(RowRoot("stack"));
            static size_t s_uSize = 0;
            oSThreadSettings oSettings;
            oSettings.m_pfnEntry = [](uintptr_t) {
                // With a null first argument sigaltstack changes nothing and only reports the
                // calling thread's current signal stack.
                stack_t oStack{};
                ::sigaltstack(nullptr, &oStack);
                // SS_DISABLE means the thread has no signal stack; that counts as size 0 and fails
                // the test.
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
    // The comparison is strict, so the file system's time stamps must be finer than the gap
    // between the two writes.
    EXPECT_LT(std::filesystem::last_write_time(oCrash / (s_sCrashTestExecutable + "_info.txt")),
              std::filesystem::last_write_time(oCrash / s_sCrashTestExecutable));
}

TEST_F(oCrashHandlerTest, AMissingDumpRootPutsTheFolderBesideTheExecutable)
{
    // canonical resolves the link, giving the folder of the real binary instead of /proc/self.
    const std::filesystem::path oExeFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
    // Named but deliberately not created; its parent, the test folder, does exist.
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
    // CrashFolderIn does not fit here, as this is the build's own folder and may hold other
    // things. A folder counts only if it has a report of this executable.
    for (const auto& rEntry : std::filesystem::directory_iterator(oExeFolder))
        if (rEntry.is_directory() && rEntry.path().filename().string().rfind("Minidump-", 0) == 0 &&
            std::filesystem::exists(rEntry.path() / (s_sCrashTestExecutable + "_info.txt")))
            oCrash = rEntry.path();
    ASSERT_FALSE(oCrash.empty());
    // The handler must fall back and not create the missing root.
    EXPECT_FALSE(std::filesystem::exists(m_oFolder / "missing"));
    // This folder lies outside m_oFolder, so TearDown would leave it behind.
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
    // The stored text stands where the feeds would otherwise begin, followed by a blank line and
    // the exception.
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

    // A warning is passed on with true and asks nothing, so the presenter has not run.
    EXPECT_TRUE(oHandler.OnAssertion(oWarning, "w", "m", "d"));
    EXPECT_EQ(oPresenter.m_uRuns, 0u);

    const std::string sRoot = RowRoot("generate");
    // The child works on its own copy of the presenter and of the report state. What it queues and
    // sets is not seen here, which is why the parent's run count is still 0 afterwards. Choosing
    // Yes ends in a breakpoint, hence SIGTRAP and no return from OnAssertion.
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
    // The question is asked only while this flag is false. The old value was saved above and is
    // put back at the end.
    oGetCrashReport().m_bDumpOffered = false;
    oPresenter.m_vActions.Add({oCScriptedMessageBoxPresenter::oEAction::Press, oXID_No});
    EXPECT_FALSE(oHandler.OnAssertion(oFatal, "x == 0", "Bad value", "kept text"));
    EXPECT_EQ(oPresenter.m_uRuns, 1u);
    EXPECT_STREQ(oPresenter.m_sLastMessage.GetText(), "Bad value");
    EXPECT_EQ(oPresenter.m_vSnapshots[0].m_vButtons[0], oCString("Generate dump"));
    EXPECT_STREQ(oGetCrashReport().m_sReportText.GetText(), "kept text");
    // The flag is now set, so the call returns false without a question: no action is queued and
    // the run count stays 1.
    EXPECT_FALSE(oHandler.OnAssertion(oFatal, "y", "again", "other"));
    EXPECT_EQ(oPresenter.m_uRuns, 1u);

    // Left in place, "kept text" would replace the feeds in any later report of this process.
    oSetCrashReportText(nullptr);
    oGetCrashReport().m_bDumpOffered = bOffered;
    // oPresenter is a local object, so the global pointer must not outlive this test.
    oSetMessageBoxPresenter(pPrevious);
}

TEST_F(oCrashHandlerTest, TheHookSetsTheDefaultRootAndStoppingClearsIt)
{
    // A root set beforehand shows that switching the hook on replaces it with the default.
    oSetCrashDumpRoot("before\\");
    oCrashHandlerHook(true);
    EXPECT_STREQ(oGetCrashDumpRoot().GetText(), "Z:\\TrabexCrashReport\\");
    EXPECT_TRUE(_oCWinMiniDumpAssertionHandler::GetInstance().IsLinked());
    oSetCrashReportText("text");
    // Switching off clears the root and the stored text and unlinks the assertion handler, so the
    // state does not leak into later tests.
    oCrashHandlerHook(false);
    EXPECT_STREQ(oGetCrashDumpRoot().GetText(), "");
    EXPECT_STREQ(oGetCrashReport().m_sReportText.GetText(), "");
    EXPECT_FALSE(_oCWinMiniDumpAssertionHandler::GetInstance().IsLinked());
}

// Called outside a crash, the dump is of the running process: its threads,
// no exception code, and a path that cannot be made is refused.
TEST_F(oCrashHandlerTest, TheDumpOfTheRunningProcessHoldsItsThreads)
{
    const uint64_t u64Limit = oGetCrashReport().m_u64DumpMemoryLimit;
    oGetCrashReport().m_u64DumpMemoryLimit = 8u << 20;
    const std::filesystem::path oDump = m_oFolder / "game.dmp";
    EXPECT_TRUE(oWriteMiniDump(nullptr, oDump.string().c_str()));
    // Put back before the ASSERT below, which may leave the test early.
    oGetCrashReport().m_u64DumpMemoryLimit = u64Limit;
    oSMinidumpRead oRead;
    ASSERT_TRUE(oRead.Read(CrashTestReadFile(oDump))) << oRead.m_sError;
    EXPECT_EQ(oRead.m_uSignal, 0u);
    EXPECT_FALSE(oRead.m_vThreads.empty());
    // A live thread executes code of some loaded module, so its instruction pointer must fall
    // inside one of those listed.
    EXPECT_NE(oRead.ModuleAt(oRead.m_vThreads[0].m_u64Rip), nullptr);
    EXPECT_FALSE(oWriteMiniDump(nullptr, (m_oFolder / "no-such-folder" / "game.dmp").string().c_str()));
    EXPECT_FALSE(oWriteMiniDump(nullptr, ""));
}

TEST_F(oCrashHandlerTest, SilencedCrashesEndWithoutAReport)
{
    const std::string sRoot = RowRoot("silent");
    // A silenced crash ends as a normal exit with 128 plus the signal number, here 139, and not as
    // a death by signal.
    EXPECT_EXIT(
        {
            CrashTestStart(sRoot);
            oSilenceCrashes();
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(128 + SIGSEGV), "");
    // Not even an empty crash folder may be created.
    EXPECT_TRUE(std::filesystem::is_empty(sRoot));
}

TEST(oSteamCrashTranslator, HandsTheFeedsAndTheCodeVersionToThePlatformWriter)
{
    // Statics, because the writer is given as a lambda without captures and has no other way to
    // pass its arguments out.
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
    // Called directly with a code and no exception data, so nothing crashes and the test goes on.
    oSteamCrashTranslator(0xC0000094, nullptr);
    // The feed is a local object and must leave the registry before it goes out of scope; the
    // writer and build version are reset for the same reason of shared state.
    oIInfoFeed::Unregister(&oFeed);
    oSetPlatformCrashReportWriter(nullptr);
    oResetBuildInfo();
    EXPECT_NE(s_sComment.find("CrashTestFeed"), std::string::npos) << s_sComment;
    EXPECT_EQ(s_uCode, 0xC0000094u);
    EXPECT_EQ(s_iBuild, 1234);
}
