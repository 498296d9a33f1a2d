#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Shell, dynamic libraries and process services of the application shell.
//
// Queries that only mean something on the original desktop platform answer
// here as a current 64-bit system that is none of those: oIsWow64 and
// oIsWindowsXpOr2000 false, oGetWindowsVersion {6, 2}; making the process
// DPI aware and setting the library folder find nothing to call and answer
// false.

// Opens a path (file, folder or URL) with the desktop's default program
// ("xdg-open"), without waiting. The path is handed over as one argument,
// never through a shell. False when the program could not be started.
bool oShellOpen(const char* a_pPath);
// Starts a_pFile with the parameters (split at spaces, double quotes
// grouping, as a command line's arguments are), in the file's folder when
// its path has one. True when it started.
bool oShellOpenWith(const char* a_pFile, const char* a_pParameters);
// The parameters of oShellOpenWith as arguments: split at runs of spaces
// and tabs, a double-quoted run kept whole (the quotes dropped).
std::vector<std::string> oSplitShellParameters(const char* a_pParameters);
// Shows the path's folder in the file manager.
bool oShowInExplorer(const char* a_pPath);
// The desktop keeps no list of recent documents for programs here: nothing.
void oAddToRecentDocuments(const char* a_pPath);

// Dynamic libraries (a_ppHandle receives null on failure).
bool oLoadLibrary(const char* a_pName, void** a_ppHandle);
void oFreeLibrary(void* a_pHandle);
// Loads the library and answers whether it loaded; it stays loaded.
bool oIsLibraryLoadable(const char* a_pName);
bool oSetDllDirectory(const char* a_pPath);
bool oSetProcessDpiAware();

// Keeping the display awake: the first call after an allowance asks for it
// and sets the flag; oAllowDisplaySleep releases it. Without a display the
// request is kept as state only.
void oKeepDisplayAwake();
void oAllowDisplaySleep();
bool oIsDisplayKeptAwake();
bool oIsScreenSaverActive();

// Creates a process-wide named lock, not owned by the caller's thread; false
// when it already existed (held by another process, or created before by
// this one). oGetNamedMutexLastError then answers 183 (already exists), 5
// when the lock file could not be opened, or 0 after a creation.
bool oCreateNamedMutex(const char* a_pName);
uint32_t oGetNamedMutexLastError();

// Ends the process at once with exit code 1000 (status 232: the system keeps
// the low 8 bits). No destructor runs.
[[noreturn]] void oExitProcess();
constexpr int oExitProcessCode = 1000;

// The process's first visible top-level window; none (null) while the
// program runs without windows.
void* oFindMainWindow();

// The unattended flag ("-cmdline"): no message box, no cursor confinement.
void oSetUnattended(bool a_bUnattended);
bool oIsUnattended();

bool oIsWow64();
bool oIsWindowsXpOr2000();
struct oSWindowsVersion
{
    uint32_t m_uMajor;
    uint32_t m_uMinor;
};
oSWindowsVersion oGetWindowsVersion();

// The query that answers whether the application has the input focus,
// installed by the engine when it starts (null removes it). Without one the
// application counts as focused.
typedef bool (*oFnFocusQuery)();
void oSetFocusQuery(oFnFocusQuery a_pfnQuery);
oFnFocusQuery oGetFocusQuery();
bool oHasApplicationFocus();
