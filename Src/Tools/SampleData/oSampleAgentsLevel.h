#pragma once

#include "Kernel/Math/oCVec3.h"

#include <string>

// The agents' test level, "Levels\\01_Zadaz\\LVL01_Agents.level.ot", which
// legacy level 1's sector 1 names among its dependencies: around its centre
// (oSampleAgentsCentre), two crates ("Crate1" and "Crate2", static
// collision boxes of half size 2 x 1 x 2, 5 m west and east of the centre)
// with an engine A* graph "Graph" round them (16 x 16 nodes 2.5 m apart, built here: the
// points inside the crates are left out); the RVO test scene "Agents" and
// its eight agents "Agent0" to "Agent7" on a circle of 10 m, each heading for
// the opposite point; and a steering test "SteeringTest" turned by one
// radian. Nothing in it is drawn outside the debug drawing.
bool oSampleWriteAgentsLevel(const std::string& a_sRoot);

inline constexpr oCVec3 oSampleAgentsCentre{40.0f, 0.0f, 0.0f};
inline constexpr float oSampleAgentsCircle = 10.0f;
inline constexpr int oSampleAgentsCount = 8;
