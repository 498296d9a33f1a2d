#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The engine's single watched file (the engine settings): polled on every
// access, it reports a change of the file's time at most once per check
// interval. Times are seconds; "now" comes from the engine clock (oGetClock),
// so tests can move it. Main thread only.
struct oSWatchedFile
{
    oCString Path;
    int32_t CheckInterval = 1; // seconds between two looks at the file
    int32_t LastCheck = 0;     // clock seconds of the last look
    int32_t LastTime = 0;      // the file time seen last
};

// The global record.
oSWatchedFile& oGetWatchedFile();

// Empty path, interval 1 second, times 0.
void oWatchedFileInit();
// Sets the path and clears both times.
void oWatchedFileSet(oSStringRef a_Path);
// Empties the path and clears both times.
void oWatchedFileClear();
// False when at most CheckInterval seconds passed since the last look.
// Otherwise looks at the file: true when its change time differs from the
// last seen one and is not 0 (a missing file reports nothing).
bool oWatchedFileChanged();
