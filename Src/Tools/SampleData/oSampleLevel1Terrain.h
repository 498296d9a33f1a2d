#pragma once

#include <string>

// Writes "Levels\\01_Zadaz\\LVL01_Terrain.level.ot", which level 1's sector
// brings along: the same height map "Terrain" with its generators (no
// limiter), its corner at oLegacySampleHillCorner, south of the heroes'
// walk, where the legacy game's heroes walk on a ground of its heights
// (oLegacySampleHill.h), the weather settings "Weather" (the terrain
// sample's wind), and the entity spawner "TerrainView": while T is held,
// its cinematic takes the camera and holds a view north over the map's low
// ground (in the remaster look); the climber "Climber", an unseen basic
// hero at the foot of a hill, which Up walks up it on the terrain's physics
// collision, and the detector "Hilltop" that logs its arrival; the heroes'
// hill: the detectors "HillSlope" and "HillCrest" on the leader's climb, the
// staging "HillStaging" over its upper half and the entity spawner
// "HillView", whose sample top-down camera becomes the game's camera while
// the leader climbs there; and the screen show (oSampleScreenShow.h),
// played while B is held.
bool oSampleWriteLevel1Terrain(const std::string& a_sRoot);

// The row of the terrain's grid the leader climbs along (z -28), the
// column halfway up (x 53, 1.7 m over the entry) and the column of the
// climb's crest (x 75, 4.2 m over the entry).
inline constexpr unsigned oSampleHillWalkRow = 120;
inline constexpr unsigned oSampleHillSlopeColumn = 84;
inline constexpr unsigned oSampleHillCrestColumn = 106;
