#pragma once

#include <string>

// Writes "Levels\\01_Zadaz\\LVL01_Terrain.level.ot", which level 1's sector
// brings along: the same height map "Terrain" with its generators (no
// limiter), its corner at (9936, 0, -64), 10 km east of the walk, the
// weather settings "Weather" (the terrain sample's wind), and the entity
// spawner "TerrainView": while
// T is held, its cinematic takes the camera and holds a view north over the
// map's low ground (in the remaster look); the climber "Climber", an unseen
// basic hero at the foot of a hill, which Up walks up it on the terrain's
// physics collision, the detector "Hilltop" that logs its arrival and the
// entity spawner "HillView", whose sample top-down camera becomes the game's
// camera while the climber stands at the top; and the screen show
// (oSampleScreenShow.h), played while B is held.
bool oSampleWriteLevel1Terrain(const std::string& a_sRoot);
