#pragma once

#include "Kernel/Diagnostics/oRunFault.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The run's exit code and oReportRunFault live in the kernel
// (oRunFault.h); this header adds the program's start-up lines and the
// frame switches.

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

// A count of the run's switches: a_uLength bytes (no terminator needed)
// of decimal digits alone, leading zeros included, whose value is from 1 to
// oSaveFrameAtMax. True with the value; a_ruValue is left alone otherwise.
bool oParseRunCount(const char* a_pText, std::size_t a_uLength, std::uint32_t& a_ruValue);

// A frame named by the game state on top: "<state>[#k]+<n>" is the n-th
// frame drawn while the game state of that class is on top for the k-th time
// (the first when "#k" is not written). The name is a letter or '_'
// followed by letters, digits or '_', at most oFrameMarkNameMax bytes; k and
// n are counts (oParseRunCount). The state's class is not looked up here.
constexpr std::size_t oFrameMarkNameMax = 128;
struct oSFrameMark
{
    std::string m_sState;
    std::uint32_t m_uTime = 1;
    std::uint32_t m_uFrames = 1;
};
// a_uLength bytes of such a text; true with the mark, a_rMark is left
// alone otherwise.
bool oParseFrameMark(const char* a_pText, std::size_t a_uLength, oSFrameMark& a_rMark);

// Refuses a command line whose frame switch cannot be followed: a
// "-saveframeat=" (any of them, when given more than once) that neither
// oParseSaveFrameAt nor oParseFrameMark takes. Says why and sets
// oRunUsageExitCode; true when the line is taken. A switch no library of the
// program reads gets one warning line each and is ignored. The
// engine keeps the frame of the number form itself; the state form is the
// game's to follow.
bool oCheckRunSwitches(const oSCommandLine& a_rCommandLine);
