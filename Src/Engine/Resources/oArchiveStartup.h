#pragma once

#include <cstdint>

// The start-up hook of the resource root: on start, when the process has a
// command line (a resource application has one; tools and tests without one
// find their root themselves), the archive manager takes the root that
// "-ord=" names, else "Korvel1Resources\\", and the "-override@" switches.
// Stopping does nothing: the engine's shutdown empties the archives.
inline constexpr std::uint32_t oArchiveStartupHookPriority = 9501;
void oArchiveStartupHook(bool a_bStart);
