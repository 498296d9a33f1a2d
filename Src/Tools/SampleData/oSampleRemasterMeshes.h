#pragma once

#include <functional>
#include <string>

// Writes the remaster bridge's sample "Meshes" entries as cooked geometries
// and the root settings level "Levels\\Game\\Game_Root.level.ot", and the empty
// engine levels of legacy level 1 and its sector 1 under
// "Levels\\01_Zadaz\\", below the resource root; the resource libraries must
// be started.
// a_pfnAddRootObjects, when set, adds objects of its own to the root level.
class oCGameLevel;
bool oSampleWriteRemasterMeshes(const std::string& a_sRoot, void (*a_pfnAddRootObjects)(oCGameLevel&) = nullptr);
// The spawner of the checkpoint area on level 1's walk (sector 1's level).
inline constexpr char oSampleWalkCheckpoint[] = "WalkCheckpoint";

// One model of the "Meshes" archive as written above: the entry's source (an
// ASCII FBX text) and its cooked geometry, filled by a_rFill, under the
// material of the entry's look ("Origin\\..." the original look's, any other
// the remaster look's); with a skeleton (kept by the geometry) when given.
class oCSkeleton;
struct oSTriangleMesh;
bool oSampleWriteLookMesh(const std::string& a_sRoot, const std::string& a_sEntry,
                          const std::function<void(oSTriangleMesh&)>& a_rFill, oCSkeleton* a_pSkeleton = nullptr);
