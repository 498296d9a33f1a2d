#pragma once

#include <cstdint>

// The program's exit code as its run decides it. A fault the user must hear
// of (a resource root or archive that is not there, a shader source that
// cannot be read or built, a frame that could not be saved) is said on the
// standard error output and makes the run end with oRunFaultExitCode after
// it went on as far as it could; a command line the program refuses ends it
// with oRunUsageExitCode before anything starts. The entry object's loop
// (oIWinEntryPoint::Run) clears the code when it starts and returns it.
// Main thread only.
constexpr std::int32_t oRunFaultExitCode = 1;
constexpr std::int32_t oRunUsageExitCode = 2;

// Prints the text and a line end on the standard error output and keeps
// a_iExitCode as the run's exit code unless an earlier fault set one. A
// null text prints nothing.
void oReportRunFault(const char* a_pText, std::int32_t a_iExitCode = oRunFaultExitCode);
// The run's exit code: 0 while no fault was reported.
std::int32_t oGetRunExitCode();
void oClearRunExitCode();

// The start-up's line after a message about a missing archive: the
// resource root in effect (a_pRootPath, as the archive manager found it),
// or, when that folder does not exist, the folders the root was looked for
// in; then the command that writes the sample root beside the program. Sets
// the fault exit code.
void oReportMissingResourceRoot(const char* a_pRootPath);

struct oSCommandLine;

// A screen that covers the view while the game loads holds back the frame a
// run saves ("-saveframe="): frames drawn while it is held are not counted,
// so the frame saved is the first drawn (or the n-th, "-saveframeat=") once
// the screen went. Main thread only.
void oSetFrameCaptureHeld(bool a_bHeld);
bool oIsFrameCaptureHeld();

// "-saveframeat=<n>": the frame the run saves is the n-th drawn, n a decimal
// number from 1 to oSaveFrameAtMax without sign or other characters. True
// with the number for such a text.
constexpr std::uint32_t oSaveFrameAtMax = 1000;
bool oParseSaveFrameAt(const char* a_pText, std::uint32_t& a_ruFrame);

// Refuses a command line whose frame switch cannot be followed: a
// "-saveframeat=" that oParseSaveFrameAt does not take. Says why and sets
// oRunUsageExitCode; true when the line is taken.
bool oCheckRunSwitches(const oSCommandLine& a_rCommandLine);
