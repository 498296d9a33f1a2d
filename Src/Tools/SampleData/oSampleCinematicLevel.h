#pragma once

#include <string>

// The sample cinematic level, "Levels\\01_Zadaz\\LVL01_Cinematic.level.ot",
// which legacy level 1's sector 1 names among its dependencies: one
// cinematic object "Cinematic" that plays on start and loops, a timeline of
// oSampleCinematicSeconds whose game-signal bloc, half a second in, logs
// "Cinematic pass" (a log call) on every pass.
bool oSampleWriteCinematicLevel(const std::string& a_sRoot);

inline constexpr float oSampleCinematicSeconds = 2.0f;
