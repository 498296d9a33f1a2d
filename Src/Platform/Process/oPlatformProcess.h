#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Child processes on Linux. A program is always started from an argument
// vector with posix_spawn: no text is ever read by a shell, so no argument
// can add a command or a switch. Every failure is reported by the result.
//
// A started process is held by an oSPlatformProcess until it is released.
// A process that is released before it was waited for is reaped by a
// detached waiter, so no zombie stays; the process itself keeps running.

struct oSPlatformSpawn
{
    // argv; m_vArguments[0] names the program. A name without '/' is
    // searched on the PATH.
    std::vector<std::string> m_vArguments;
    // Current folder of the child (a system path); empty: the caller's.
    std::string m_sWorkingFolder;
    // "NAME=value" entries added to the caller's environment; an entry
    // whose name the caller has replaces the caller's value. Empty entries
    // are skipped.
    std::vector<std::string> m_vEnvironmentAdditions;
    // Standard input, output and error of the child: a descriptor, -1 to
    // keep the caller's, or oPlatformNullStream for none (/dev/null).
    int m_aiStandardFds[3] = {-1, -1, -1};
};
constexpr int oPlatformNullStream = -2;

struct oSPlatformProcess
{
    int32_t m_iProcessId = -1;
    int m_iPidFd = -1;      // readable when the process ended
    bool m_bReaped = false; // its status was collected
    int32_t m_iExitCode = 0;
};

// Starts the program; false (nothing running) when it cannot be started,
// a missing or non-executable program included.
bool oPlatformStartProcess(const oSPlatformSpawn& a_rSpawn, oSPlatformProcess& a_rOut);

// The environment the child of a_rSpawn receives: the caller's entries, an
// addition replacing the entry of the same name, new names appended in
// order.
std::vector<std::string> oPlatformChildEnvironment(const std::vector<std::string>& a_rAdditions);

// Waits at most a_i64TimeoutMicroseconds (negative: without limit). 1 when
// the process ended (its exit code in m_iExitCode: the status, or 128 + the
// signal that ended it), 0 when it still runs, -1 on failure.
int oPlatformWaitProcess(oSPlatformProcess& a_rProcess, int64_t a_i64TimeoutMicroseconds);

// Kills the process (SIGKILL) and collects it. True when it is gone.
bool oPlatformTerminateProcess(oSPlatformProcess& a_rProcess);

// Closes what the record holds; a process not yet collected is collected by
// a detached waiter when it ends. The record is empty afterwards.
void oPlatformReleaseProcess(oSPlatformProcess& a_rProcess);

// Runs the program with its standard output and standard error each on a
// pipe, reading both while it runs, so a program that writes more than a
// pipe holds never blocks. Each text keeps at most a_uMaxBytes: the rest is
// still read (the program never blocks) and dropped, and the text's cut flag
// is set. Waits at most a_i64TimeoutMicroseconds (<= 0: without limit); on
// time-out the program is killed, m_iExitCode is 0 and m_bTimedOut true,
// and what it wrote until then is kept. The wait ends when the program
// ends: what it wrote is read, and a process it left behind that still holds
// the pipes open is neither waited for nor read any further. False when it
// could not be started or a pipe failed; the texts then hold what was read.
struct oSPlatformCapture
{
    std::string m_sOutput;
    std::string m_sError;
    int32_t m_iExitCode = 0;
    int32_t m_iProcessId = -1;
    bool m_bTimedOut = false;
    bool m_bOutputCut = false;
    bool m_bErrorCut = false;
};
bool oPlatformRunAndCapture(const oSPlatformSpawn& a_rSpawn, int64_t a_i64TimeoutMicroseconds, size_t a_uMaxBytes,
                            oSPlatformCapture& a_rOut);

// What the running process holds of the system, for diagnostics: resident
// memory in bytes, open file descriptors and threads. False (the record
// left as it was) when the system does not say.
struct oSPlatformProcessFigures
{
    uint64_t m_uResidentBytes = 0;
    uint32_t m_uOpenFiles = 0;
    uint32_t m_uThreads = 0;
};
bool oPlatformReadOwnFigures(oSPlatformProcessFigures& a_rOut);
