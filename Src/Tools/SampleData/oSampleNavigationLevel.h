#pragma once

#include <cstddef>
#include <string>

class oCBasicDetourMeshTileGo;
class oCBasicDetourNavMeshGo;
class oCGameLevel;
class oCVec3;

// Writes "Levels\\Navigation.level.ot" under the root (engine path ending
// with a backslash): the sources a navigation mesh builds its tiles from.
// A 20 m square floor with its top at y = 0 and a ramp up to its east side,
// both static boxes named "CollisionSol"; two cube meshes "Detour_Flag 1"
// at (-5, 0, 5) and "Detour_Flag 2" at (5, 0, 5), whose geometry walks with
// flag 1 and flag 2 when a mesh does not use collision; and a 3 m wide
// static box "CollisionHole" around (-5, 0, -5) that carves the floor; a
// wall across the floor at z = 2 with a door around x = 0; the tiled mesh
// "NavMesh" with its four tile objects, built here; the multi-tile copy
// "NavMeshCopy" of the same tiles over the same floor; and the request test
// "DoorRequest" from (-6, 0, -1) to (-6, 0, 6), through the door.
bool oSampleWriteNavigationLevel(const std::string& a_sRoot);

// A static box named a_pName (the sources a mesh builds from read
// "CollisionSol" and "CollisionHole"), turned by a_fRollZ about z.
void oSampleAddNavBox(oCGameLevel& a_rLevel, const char* a_pName, const oCVec3& a_v3Position, const oCVec3& a_v3Half,
                      float a_fRollZ);
// Builds the tiles of the tile objects as the editor's build does: the
// level registered in a scene with physics and navigation, every tile
// queued and built by the navigation context's own builder. The tiles keep
// their data when the level leaves the scene (unregistration empties the
// tile objects' names). False when a tile got no polygon.
bool oSampleBakeNavTiles(oCGameLevel& a_rLevel, oCBasicDetourMeshTileGo* const* a_ppTiles, std::size_t a_uCount);
// Builds the single-tile mesh object's tile over its box the same way (its
// "Build" button in such a scene). False when no polygon came out.
bool oSampleBakeNavMesh(oCGameLevel& a_rLevel, oCBasicDetourNavMeshGo& a_rMesh);
