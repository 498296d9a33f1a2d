#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// Starting, waiting for and stopping other programs.
//
// A program is named by an argument vector (the program first, then one
// entry per argument), never by a command line: nothing is joined into one
// text and no shell reads anything, so a value cannot add a switch or a
// command. A program name without a separator is searched on the PATH.
// Failures are false results; nothing is logged.

// How to start a program.
struct oSProcessLaunch
{
    oSProcessLaunch() = default;
    oSProcessLaunch(const oCTVector<oCString>& a_rvArguments, const char* a_pWorkingFolder, bool a_bShareStdHandles)
        : m_vArguments(a_rvArguments), m_sWorkingFolder(a_pWorkingFolder ? a_pWorkingFolder : ""),
          m_bShareStdHandles(a_bShareStdHandles)
    {
    }

    // Appends name + "=" + value to the environment additions.
    void AddVariable(const char* a_pName, const char* a_pValue);
    // Appends the text unchanged ("NAME=value"; an empty one adds nothing).
    void AddEnvironmentEntry(const char* a_pText);
    // The child's standard output, error and input (descriptors; -1 for
    // none); switches sharing off.
    void SetStdHandles(int a_iOutput, int a_iError, int a_iInput);
    // 0 as the system decides, 1 new console, 2 no window. Programs here
    // have no console windows: kept, without effect.
    void SetConsoleMode(int32_t a_iMode) { m_iConsoleMode = a_iMode; }
    // 0 default, 1 minimised, 2 maximised: kept, without effect.
    void SetShowMode(int32_t a_iMode) { m_iShowMode = a_iMode; }

    oCTVector<oCString> m_vArguments;
    // Engine path; empty: the caller's folder. A trailing separator is dropped.
    oCString m_sWorkingFolder;
    // "NAME=value" entries added to the caller's environment (an entry
    // replaces the caller's variable of the same name).
    oCTVector<oCString> m_vEnvironmentAdditions;
    int32_t m_iConsoleMode = 0;
    int32_t m_iShowMode = 0;
    // On: the child writes to the caller's standard output and error. Off:
    // to the given descriptors when an output is given, else to nothing.
    bool m_bShareStdHandles = true;
    int m_iStdOutput = -1;
    int m_iStdError = -1;
    int m_iStdInput = -1;
};

// A started process; closed by oCloseProcess.
struct oSProcessHandleData;
using oHProcess = oSProcessHandleData*;

// Starts the program; *a_phOut receives the handle (null on failure).
bool oStartProcess(const oSProcessLaunch& a_rLaunch, oHProcess* a_phOut);
// Waits without limit; true when it ended and (when asked) its exit code
// could be read.
bool oWaitProcess(oHProcess a_hProcess, int32_t* a_piExitCode);
// Waits at most a_i64TimeoutMicroseconds: true with *a_pbEnded false on
// time-out, true with *a_pbEnded true when it ended (and its exit code, when
// asked, was read); false on failure.
bool oWaitProcessFor(oHProcess a_hProcess, bool* a_pbEnded, int64_t a_i64TimeoutMicroseconds, int32_t* a_piExitCode);
// Ends the process; its exit code reads 0 afterwards. True on success.
bool oTerminateProcess(oHProcess a_hProcess);
// Closes the handle. A process still running keeps running (and is
// collected when it ends).
void oCloseProcess(oHProcess a_hProcess);

// Starts a_pProgram with the arguments, the caller's environment and folder,
// waits at most the time-out (<= 0: without limit) and closes the handle.
// True when the program ended within the time; a program still running is
// left running.
bool oRunAndWait(const char* a_pProgram, const oCTVector<oCString>& a_rvArguments, int64_t a_i64TimeoutMicroseconds);

// Runs the program (a_rvArguments[0]) in a_pWorkingFolder (null or empty:
// the caller's), its standard output and standard error captured while it
// runs, each text cut to a_uMaxOutputBytes (the rest is read and dropped,
// so the program never blocks on a full pipe). Waits at most the time-out
// (<= 0: without limit) for the program itself, not for processes it left
// behind holding its output; on time-out the program is ended and the exit
// code is 0. True when the program was started. a_piProcessId receives its
// process id.
bool oRunAndCapture(const oCTVector<oCString>& a_rvArguments, const char* a_pWorkingFolder,
                    int64_t a_i64TimeoutMicroseconds, uint32_t a_uMaxOutputBytes, oCString& a_rsOutput,
                    oCString& a_rsError, int32_t* a_piExitCode, int32_t* a_piProcessId);
