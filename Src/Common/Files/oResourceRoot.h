#pragma once

#include "Kernel/Text/oCTString.h"

// The resource root folder: a full path ending with a backslash, empty until
// the archive manager finds it. Archives derive their cooked folders from it.
// Main thread only.
oCString& oGetResourceRootPath();

// Joins a_Relative (text from data: a file, an ini, a cache) to the folder
// a_Root (ends with a separator) and normalises the result with the routine
// that opens files (oToSystemPath), '/' read as '\\'. False, a_sOut emptied,
// when a_Relative is absolute (a leading separator, a drive colon) or when
// the normalised path does not stay under a_Root, neither as written nor
// once links are followed (oResolvePathUnderRoot, the entry may be missing).
// A path equal to the root itself is accepted.
bool oJoinUnderRoot(oSStringRef a_Root, oSStringRef a_Relative, oCString& a_sOut);

// Prints "Warning: " + the formatted text + a line feed on the engine
// console: how the resource layer reports refused data it goes on without.
void oResourceWarning(const char* a_pFormat, ...) __attribute__((format(printf, 1, 2)));
