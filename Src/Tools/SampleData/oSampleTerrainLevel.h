#pragma once

#include <string>

class oCGameLevel;
class oCVec3;

// Writes the terrain sample under the root (engine path ending with a
// backslash): "Levels\\TestHeightMap\\terrain.mat.ot" (and its cooked form),
// the terrain material of the "Terrain" shader with its "u_flooroffset",
// "u_floorscale" and "u_mixmap" parameters,
// "Levels\\TestHeightMap\\grass.mat.ot" (and its cooked form), the grass
// material of the "Grass_GS" shader, both faces drawn, and
// "Levels\\terrain_sample.level.ot": the height map "Terrain", 128 m square
// from (-64, 0, -64), of 129 x 129 points in three layers (heights of
// generated hills, 0 to 12 m; an RGBA mix map, grass in red and rock in
// green by height, the river bed in blue; a byte layer of grass density,
// 255 on the low ground and 0 on the slopes), its material the one above,
// the grass generator "Grass" over the density layer (16 attempts a square
// metre, blades 0.6 m tall, the grass material), the other generators (the
// tiled height mesh "Ground", the rocks "Rocks" of
// "Meshes\\Samples\\Rock.ogeo" scattered on the low ground, the physic
// terrain "Collision" of every second point and the tiled physic mesh
// "Tile collision"), the limiter "TerrainHole", a 20 x 3 x 20 m box at (23.8, 0, -23.8), and
// the weather settings "Weather" (wind along +X, force 50 %, 0.5 Hz).
bool oSampleWriteTerrainLevel(const std::string& a_sRoot);

// Adds the weather settings "Weather" above (wind along +X, force 50 %,
// 0.5 Hz) to the level.
void oSampleAddWeather(oCGameLevel& a_rLevel);

// The sample's height at grid point (i, j) of 129 x 129.
float oSampleTerrainHeight(unsigned a_uI, unsigned a_uJ);

// Adds the height map "Terrain" above, its corner at a_v3Corner, with its
// layers and generators (no limiter, no weather) to the level; false, with
// nothing added, when a layer cannot be sized.
bool oSampleAddTerrain(oCGameLevel& a_rLevel, const oCVec3& a_v3Corner);
