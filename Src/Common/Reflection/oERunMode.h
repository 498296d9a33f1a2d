#pragma once

#include <cstdint>

struct oSCommandLine;

// The process-wide run mode, read by the reflection and editor paths that
// show more in a development run. The values are those the application's
// accessors hand out: 0 development, 1 the default (normal) mode, which is
// also the mode a run starts in.
enum class oERunMode : std::uint32_t
{
    Development = 0,
    Default = 1,
};

oERunMode oGetRunMode();
void oSetRunMode(oERunMode a_eMode);
bool oIsDevelopmentRunMode();

// Applies the run-mode switches of a command line, matched as
// oSCommandLine::HasArg matches (so "-dev=1" counts and "-devx" does not):
// "-dev" gives the development mode and wins over "-demo" wherever either
// stands; otherwise "-demo" gives the default mode; a command line with
// neither leaves the mode unchanged.
void oApplyRunModeSwitches(const oSCommandLine& a_rCommandLine);
