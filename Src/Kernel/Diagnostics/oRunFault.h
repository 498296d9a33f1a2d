#pragma once

#include <cstdint>

// The program's exit code as its run decides it. A fault the user must hear
// of (a resource root or archive that is not there, a shader source or a
// cooked file that cannot be read or built, a frame that could not be
// saved) is said on the standard error output and makes the run end with
// oRunFaultExitCode after it went on as far as it could; a command line the
// program refuses ends it with oRunUsageExitCode before anything starts.
// Kept in the kernel so that every library that meets such a fault can say
// it; the entry object's loop (oIWinEntryPoint::Run) clears the code when it
// starts and returns it. Main thread only.
constexpr std::int32_t oRunFaultExitCode = 1;
constexpr std::int32_t oRunUsageExitCode = 2;

// Prints the text and a line end on the standard error output and keeps
// a_iExitCode as the run's exit code unless an earlier fault set one. A
// null text prints nothing.
void oReportRunFault(const char* a_pText, std::int32_t a_iExitCode = oRunFaultExitCode);
// The run's exit code: 0 while no fault was reported.
std::int32_t oGetRunExitCode();
void oClearRunExitCode();
