#pragma once

#include "Kernel/Text/oCTString.h"

// Names and folders of the running program, environment variables and the
// operating-system description. Paths are engine paths (UTF-8, backslashes).

// The executable's full path; empty when unknown.
void oGetExecutablePath(oCString& a_rsOut);
// Appends the executable's path up to and including its last backslash.
void oAppendExecutableFolder(oCString& a_rsOut);
// The current folder followed by a backslash; the executable's folder when
// the current folder cannot be read.
void oGetCurrentFolder(oCString& a_rsOut);
// Appends the module name override when set, else the executable path
// without its extension (up to its last '.'; a path without one whole).
void oAppendModuleBaseName(oCString& a_rsOut);
void oSetModuleBaseName(const char* a_pName);
bool oHasNoModuleBaseName();
// The executable path + "." + the name ("Out" when empty) + "\\".
void oGetOutputFolder(oCString& a_rsOut, const char* a_pName);
// Whether the executable path contains "Editor".
bool oIsEditorBuild();

// The application name: a copy of at most 64 bytes (a longer name is cut at
// the last whole UTF-8 character that fits). Null reads as empty.
void oSetApplicationName(const char* a_pName);
const char* oGetApplicationName();

// The machine's and the user's names, appended.
void oAppendComputerName(oCString& a_rsOut);
void oAppendUserNameAnsi(oCString& a_rsOut);

// Sets a variable (null value: removes it); true on success.
bool oSetEnvironmentVariable(const char* a_pName, const char* a_pValue);
// Appends the value, at most 250 characters of it; false when not set.
bool oGetEnvironmentVariable(const char* a_pName, oCString& a_rsOut);

// The description of the operating system, built once by the start-up hook
// of priority 10001 (or on first use), at most 255 characters. Appends it
// and answers true when it could be built.
bool oAppendSystemDescription(oCString& a_rsOut);
// Builds the description now (what the hook does at start).
bool oBuildSystemDescription();
constexpr uint32_t oSystemDescriptionHookPriority = 10001;
