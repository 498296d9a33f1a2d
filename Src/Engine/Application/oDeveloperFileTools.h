#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

class oIWriteTextStream;

// File tools of development builds and tools: the save-file dialog of
// exports, running or opening a program or document, showing a text in the
// desktop's viewer, keeping the IDE helper header up to date and writing a
// time-stamped dump. Programs are started from argument vectors, never
// through a shell. (The marked-block replacement these build on is
// oReplaceMarkedBlock, Common/Files/oMarkedBlock.h; the crash-dump folder is
// oSetCrashDumpRoot, oCrashHandler.h.)

// --- Save-file dialog ---------------------------------------------------------

// What the dialog is asked to show.
struct oSSaveFileDialogRequest
{
    const char* m_pTitle;       // "Export to file"
    const char* m_pFilters;     // display name and pattern pairs, "/"-separated
    const char* m_pInitialName; // at most 259 characters
};

// The dialog layer: true with the chosen path, false when cancelled. None is
// installed by default, which answers "cancelled": a machine without a
// desktop has no dialog to show.
using oFnSaveFileDialog = bool (*)(const oSSaveFileDialogRequest& a_rRequest, oCString& a_rsChosen);
void oSetSaveFileDialog(oFnSaveFileDialog a_pfnDialog);

// Asks for the file to export to: the dialog titled "Export to file" with
// the filter list "All Files/*.*" and a_pInitialName (cut to 259
// characters), the mouse cursor shown while it is open and its visibility
// restored afterwards. The chosen path is normalised; an extension that
// equals a "*.ext" pattern of the filter list (ignoring case) takes the
// pattern's spelling. A path holding a character outside 32 to 126, a
// double quote or one of % * < > ? | comes back empty, as does a cancelled
// dialog.
void oAskExportFileName(oCString& a_rsOut, const char* a_pInitialName);

// The path checks and fix-ups of oAskExportFileName on a chosen path (the
// filter list as in the request): empty when the path is refused.
void oFinishExportFileName(oCString& a_rsPath, const char* a_pFilters);

// One entry of a filter list: its display name and its patterns.
struct oSFileFilter
{
    oCString m_sName;
    oCTVector<oCString> m_vsPatterns;
};
// Splits a "/"-separated filter list into its entries; a pattern entry may
// list several patterns separated by ';' (empty ones are dropped), and a
// name without its pattern entry is dropped.
void oSplitFileFilters(const char* a_pFilters, oCTVector<oSFileFilter>& a_rvOut);

// --- Programs and documents ---------------------------------------------------

struct oSRunOptions
{
    // Non-zero: run and capture (on return, the exit code); zero: open.
    std::int32_t Capture = 0;
    oCString* Output = nullptr;        // standard output, when given
    oCString* Errors = nullptr;        // standard error, when given
    std::int32_t* ExitCode = nullptr;  // when given
    const char* Input = nullptr;       // standard input text; null or empty: none
    // Passed on by the original runner; no runner option here uses them.
    std::int32_t RunnerOption1 = 0;
    std::int32_t RunnerOption2 = 0;
};

// Capture zero: opens a_pProgram in its own folder without waiting: an
// executable file is started with the parameters as its arguments (split as
// a command line's are), anything else (a document, a folder, a URL) is
// handed to the desktop's opener and the parameters are not used. True when
// it started.
// Capture non-zero: runs the executable with the parameters in its own
// folder, its standard input the Input text, and waits; the outputs and the
// exit code go where the options ask (and the exit code into Capture). True
// when it ran and ended with 0.
bool oRunProgram(const char* a_pParameters, const char* a_pProgram, oSRunOptions& a_rOptions);

// Writes the text to a new temporary ".txt" file and opens it with the
// desktop's viewer. True when both worked.
bool oShowText(oSStringRef a_Text);

// --- IDE helper header --------------------------------------------------------

// The IDE assistant's helper header of this user: "VisualAssist\Misc\StdAfx.h"
// under the user's application-data folder. False when there is none.
bool oGetIdeHelperHeaderPath(oCString& a_rsOut);

// Sets the block between the lines "// " + tag + "Start\r\n" and "// " + tag
// + "End\r\n" of the helper header to a_Content (appended when absent; the
// read-only mark cleared when needed). The assistant installs no template
// from which a missing header could be copied here, so a missing header
// gives false.
bool oUpdateIdeHelperHeader(oSStringRef a_Tag, oSStringRef a_Content);

// --- Time-stamped dumps -------------------------------------------------------

struct oSTextDumpRequest
{
    void* UserData = nullptr;
    bool (*Callback)(void* a_pUserData, oIWriteTextStream& a_rStream) = nullptr;
};

// Without a callback or without user data: nothing is done, true. Otherwise
// creates a_pFolder + a_pName + "_" + seconds since 1970 + a_pExtension (its
// folder made when missing, one level), hands the open text stream to the
// callback, closes the file and, when the callback answered true and
// a_bOpenAfter, opens it with its program. The answer is the callback's
// (false when the file cannot be created). a_psPath receives the path when
// given.
bool oWriteTimestampedFile(oSTextDumpRequest& a_rRequest, bool a_bOpenAfter, const char* a_pExtension,
                           const char* a_pFolder, const char* a_pName, oCString* a_psPath = nullptr);
// The same with a callback that prints the text.
bool oWriteTimestampedText(oSStringRef a_Text, bool a_bOpenAfter, const char* a_pExtension, const char* a_pFolder,
                           const char* a_pName, oCString* a_psPath = nullptr);
