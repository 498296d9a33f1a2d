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
    int m_iSignalCode = 0;      // si_code
    void* m_pAddress = nullptr; // si_addr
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
