#pragma once

#include <string>
#include <vector>

// The merge-mesh sample, "Levels\\Merge\\Merge.level.ot": ten cubes, five of
// the red cube "Meshes\\Samples\\MergeRed.ogeo" and five of the blue one
// "Meshes\\Samples\\MergeBlue.ogeo" (each one mesh under a material of its
// own, with their cooked forms), a prefab of two red cubes
// ("Levels\\Merge\\MergePair.level.ot"), a red collision mesh object and the
// merge-mesh configuration (vertex limits 1000, the rest by default), in two
// columns behind level 1's sector 1 (its cooked form is one of the sector's
// dependencies, drawn in the program's level 1 runs; the uncooked level
// draws the same).
bool oSampleWriteMergeLevel(const std::string& a_sRoot);

// Cooks the merge level through the level merge-mesh step installed at
// start-up, with the sample root mounted for the call: the merged files
// "MergedMesh\\Levels\\Merge\\Merge\\Mesh_<group>_<cluster>.ogeo" (one for
// the red cubes, one for the blue ones) and the cooked level
// "Levels\\Merge\\Merge.cooked.level.ot", which shows them and keeps the
// collision mesh object with an empty geometry; then the merged files'
// cooked forms under "_Cooking" (the program reads geometries cooked).
// a_pvProduced, when given, receives the merged files' paths. False when a
// step fails.
bool oSampleCookMergeLevel(const std::string& a_sRoot, std::vector<std::string>* a_pvProduced);
