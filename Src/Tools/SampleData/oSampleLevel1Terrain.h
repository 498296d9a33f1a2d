#pragma once

#include <string>

// Writes "Levels\\01_Zadaz\\LVL01_Terrain.level.ot", which level 1's sector
// brings along: the same height map "Terrain" with its generators (no
// limiter), its corner at (9936, 0, -64), 10 km east of the walk, the
// weather settings "Weather" (the terrain sample's wind), and the entity
// spawner "TerrainView": while
// T is held, its cinematic takes the camera and holds a view north over the
// map's low ground (in the remaster look); and the screen show
// (oSampleScreenShow.h), played while B is held.
bool oSampleWriteLevel1Terrain(const std::string& a_sRoot);
