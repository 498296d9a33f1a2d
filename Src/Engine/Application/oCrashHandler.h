#pragma once

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The crash handler. While its start-up hook (priority 9999) runs, a fatal
// signal on any thread (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// taken on an alternate stack) leaves a crash folder behind before the
// process ends by that signal:
//
//   <root>Minidump-<computer>-<user>-YYYY-MM-DD_HHh-MMm-SSs/
//       <exe>            a copy of the executable
//       <exe>.pdb        a copy of the debug database, when one lies beside it
//       <exe>_info.txt   the report: the stored report text, or "Info feeds:"
//                        and the information-feed report, then the
//                        exception and the backtrace
//       <exe>.dmp        a full-memory minidump (oPlatformWriteMinidump: every
//                        thread with its registers and stack, the modules,
//                        the exception, the readable memory within the
//                        report's memory limit)
//
// <exe> is the executable's file name without a final ".exe". The root is
// the dump root when it exists, else the executable's folder when it is
// writable, else the user folder. The handler allocates nothing and takes
// no lock: every text it writes is prepared before (at hook start, when the
// root or the report text is set), and the information-feed report is
// written by a child process forked at once (its memory is a copy), which
// is given 10 seconds.

// Exception codes of the report tables, and the signal each maps to.
struct oSCrashException
{
    uint32_t m_uCode = 0;
    int32_t m_iSignal = 0;
    int32_t m_iSignalCode = 0;
    void* m_pAddress = nullptr;
    int32_t m_iThread = 0;            // the faulting thread (0: the calling one)
    const void* m_pContext = nullptr; // its registers at the fault (a ucontext_t), when known
};
// The code of a signal (and its si_code): SIGSEGV 0xC0000005, SIGBUS
// misalignment 0x80000002 else 0xC0000006, SIGFPE by kind (integer divide
// 0xC0000094, ...), SIGILL 0xC000001D or privileged 0xC0000096, SIGTRAP
// 0x80000003; SIGABRT has no code of the tables: 0x40000015, an unknown one.
uint32_t oGetSignalExceptionCode(int a_iSignal, int a_iSignalCode);

const char* oGetExceptionName(uint32_t a_uCode);
const char* oGetExceptionDescription(uint32_t a_uCode);

struct oSCrashReport
{
    oCString m_sDumpRoot;   // empty while the hook is stopped
    oCString m_sReportText; // written instead of the information-feed report
    bool m_bDumpOffered = false;
    // The most memory the dump takes in all (its ranges; the threads'
    // stacks come on top): with the 20 crash folders kept, a program that
    // crashes in a loop holds at most 40 GiB of dumps.
    uint64_t m_u64DumpMemoryLimit = uint64_t(2) << 30;
};
oSCrashReport& oGetCrashReport();

constexpr uint32_t oCrashHandlerHookPriority = 9999;
constexpr const char* oDefaultCrashDumpRoot = "Z:\\TrabexCrashReport\\";
// Start: links the dump assertion handler, installs the signal handler and
// sets the dump root to oDefaultCrashDumpRoot. Stop: undoes it and clears the
// report text and the dump root.
void oCrashHandlerHook(bool a_bStart);
// The dump root (an engine folder ending with a separator).
void oSetCrashDumpRoot(const char* a_pRoot);
const oCString& oGetCrashDumpRoot();
void oSetCrashReportText(const char* a_pText);

// Writes the crash folder for a_pException (null: no exception) and returns
// 0. The signal handler calls it; it may also be called directly. Only the
// newest 20 crash folders under the root stay; the executable in each is a
// link to one copy per build (oPlatformSafeLinkBuildCopy).
int oCrashExceptionFilter(const oSCrashException* a_pException);
// Writes a full-memory minidump of this process to a new file at the path
// (an engine path), with the exception's thread, code and registers when one
// is given (null: the calling thread, code 0). False when the file cannot be
// made or the dump was not written whole. Safe in the signal handler only
// through oCrashExceptionFilter, which opens its file itself.
bool oWriteMiniDump(const oSCrashException* a_pException, const char* a_pPath);
// Appends "Minidump-" + computer + "-" + user + "-" + local date and time
// (YYYY-MM-DD_HHh-MMm-SSs) + "\\".
void oAppendCrashFolderName(oCString& a_rsOut);
// Appends the name the report, dump and debug-database files take from the
// executable's file name: the whole name without a final ".exe" (exact
// case), so "game" and "game.exe" give "game" and "GAME.EXE" stays whole.
void oAppendCrashReportBaseName(oCString& a_rsOut, const char* a_pExecutableName);
// Appends the user's name; false when it cannot be read.
bool oAppendUserName(oCString& a_rsOut);

// The code in decimal, a space and the system's text for it; " Could not
// retrieve error text" instead when the system has none.
void oAppendSystemErrorText(oCString& a_rsOut, int32_t a_iCode);
// The same for the calling thread's last error (errno), into an empty text.
void oGetLastErrorText(oCString& a_rsOut);
// "code <errno>" in one shared text (not reentrant).
const char* oGetLastErrorCode();

// Crashes end the process at once (exit code 128 + signal), without report.
void oSilenceCrashes();

// The platform crash report of a fault the entry object caught: the
// information-feed report as comment and the build's code version as build
// identifier, handed to the installed platform writer (none by default).
typedef void (*oFnPlatformCrashReport)(const char* a_pComment, uint32_t a_uCode, int32_t a_iBuildId);
void oSetPlatformCrashReportWriter(oFnPlatformCrashReport a_pfnWriter);
void oSteamCrashTranslator(uint32_t a_uCode, const oSCrashException* a_pException);

// Offers the first fatal assertion as a crash report (priority 0, before
// the default handler): asks "Generate dump" / "Skip dump" once, and on the
// first raises a breakpoint (SIGTRAP), whose crash report holds the
// assertion's report text. Warnings continue; every later fatal assertion
// is refused without asking.
class _oCWinMiniDumpAssertionHandler : public oIAssertionHandler
{
public:
    _oCWinMiniDumpAssertionHandler() : oIAssertionHandler(0) {}
    bool OnAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcTitle, const char* a_pcMessage,
                     const char* a_pcDetails) override;
    static _oCWinMiniDumpAssertionHandler& GetInstance();
};
