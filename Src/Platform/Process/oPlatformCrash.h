#pragma once

#include <cstddef>
#include <cstdint>

// Fatal signals and the async-signal-safe services a crash reporter may use
// while handling one. Everything here that runs in the handler allocates
// nothing and takes no lock: it works on buffers its caller prepared.

// What the handler passes to the reporter.
struct oSPlatformCrash
{
    int m_iSignal = 0;
    int m_iSignalCode = 0;            // si_code
    void* m_pAddress = nullptr;       // si_addr
    int m_iThread = 0;                // the faulting thread's system id
    const void* m_pContext = nullptr; // its ucontext_t at the fault
};

// The reporter, called on the crashing thread inside the signal handler.
typedef void (*oFnPlatformCrashReporter)(const oSPlatformCrash& a_rCrash);

// The signals taken: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and SIGTRAP.
constexpr int oPlatformCrashSignalCount = 6;
const int* oPlatformCrashSignals();

// Installs the handler for every crash signal (on an alternate stack) and
// remembers the actions it replaces. The handler calls the reporter once
// (a second crash while reporting goes straight on), then restores the
// default action and raises the signal again, so the process ends by it.
// a_pfnReporter null: the process ends at once with exit code 128 + signal,
// without any report or core file.
void oPlatformInstallCrashHandler(oFnPlatformCrashReporter a_pfnReporter);
// Puts back the actions remembered by the install.
void oPlatformRemoveCrashHandler();
bool oPlatformIsCrashHandlerInstalled();
// Gives the calling thread an alternate signal stack of 128 KiB (the main
// thread gets one at install), so a stack overflow on it still reaches the
// reporter; a thread that already has one at least that large keeps it.
// Once per thread; the stack goes with the thread.
void oPlatformInstallCrashStack();

// --- Safe in a signal handler -------------------------------------------------

// Appends text to a fixed buffer, always zero-terminated; false when cut.
struct oSPlatformSafeText
{
    char* m_pBuffer;
    size_t m_uCapacity;
    size_t m_uLength = 0;
    bool Append(const char* a_pText);
    bool AppendUnsigned(uint64_t a_u64Value, uint32_t a_uMinDigits = 1);
    bool AppendHex(uint64_t a_u64Value, uint32_t a_uDigits);
};
// Writes all of it (retrying short writes); false on failure.
bool oPlatformSafeWrite(int a_iFd, const char* a_pText, size_t a_uLength);
bool oPlatformSafeWriteText(int a_iFd, const char* a_pText);
// Copies a file (overwriting), through a static buffer: not reentrant.
bool oPlatformSafeCopyFile(const char* a_pFrom, const char* a_pTo);
// Puts the executable a_pExecutable into a crash folder as a_pTo with one
// copy per build instead of one per crash: the build's copy, a_pRoot +
// a_pName + ".build-" + 16 hex digits naming the build (size, modification
// time and file number of the executable), is made when it is missing,
// through a temporary file renamed into place, and copies of the same name
// for other builds are removed then; a_pTo becomes a hard link to it, or a
// symbolic link where the file system refuses hard links. The copy (not a
// link to the executable itself) keeps the crashed build's bytes even when
// the executable is later rewritten in place. a_pRoot ends with '/'. A
// crash folder linked to an older build's copy keeps it (hard link); a
// symbolic one then points at nothing. An a_pTo that exists is replaced.
// False when a_pTo was not made. Static buffers: not reentrant.
bool oPlatformSafeLinkBuildCopy(const char* a_pExecutable, const char* a_pRoot, const char* a_pName,
                                const char* a_pTo);
// The crash folders directly under a_pRoot: folders named "Minidump-"
// followed by anything and ending in the date stamp
// "YYYY-MM-DD_HHh-MMm-SSs". Removes the oldest (earliest stamp, then the
// smaller name) with the files in them until at most a_uKeep remain;
// nothing else under the root is touched, nor followed through a link.
// Answers how many were removed. A folder it cannot remove stays (and
// counts among those kept): pruning goes on with the next oldest.
uint32_t oPlatformSafePruneCrashFolders(const char* a_pRoot, uint32_t a_uKeep);
// Whether a path exists / is a writable folder.
bool oPlatformSafePathExists(const char* a_pPath);
bool oPlatformSafeIsWritableFolder(const char* a_pPath);
// The wall-clock time in seconds since 1970 plus a_iOffsetSeconds, broken
// down (proleptic Gregorian calendar).
struct oSPlatformSafeDate
{
    int32_t m_iYear, m_iMonth, m_iDay, m_iHour, m_iMinute, m_iSecond;
};
oSPlatformSafeDate oPlatformSafeDateOf(int64_t a_i64Seconds);
int64_t oPlatformSafeNowSeconds();
// The local time's offset from UTC now, in seconds (not signal-safe: read it
// before, the handler uses the value).
int64_t oPlatformLocalOffsetSeconds();
// Writes the calling thread's backtrace, one frame a line (the backtrace
// machinery is loaded at install, so this does not allocate).
void oPlatformSafeWriteBacktrace(int a_iFd);
// Runs a_pfnChild in a child process forked at once (it may allocate: it
// has its own copy of the memory) and waits at most a_iTimeoutMs for it;
// a child still running then is killed. True when it ended with status 0.
bool oPlatformSafeRunForked(void (*a_pfnChild)(void*), void* a_pArgument, int a_iTimeoutMs);
