#pragma once

#include <cstdint>

// The process-wide run mode. The command line selects it: "-dev" gives the
// development mode, "-demo" (or neither switch) the default mode. Some
// reflection and editor paths only test whether the run is a development run.
enum class oERunMode : std::uint32_t
{
    Default = 0,
    Development = 1,
};

oERunMode oGetRunMode();
void oSetRunMode(oERunMode a_eMode);
bool oIsDevelopmentRunMode();

// Applies the run-mode switches of a command line (the program name at
// index 0 is not read); the last of "-dev" and "-demo" wins, and a command
// line without either leaves the mode unchanged.
void oApplyRunModeSwitches(int a_iArgCount, const char* const* a_ppArgs);
