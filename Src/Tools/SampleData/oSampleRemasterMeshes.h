#pragma once

#include <string>

// Writes the remaster bridge's sample "Meshes" entries as cooked geometries
// and the root settings level "Game\\Game_Root.level.ot", and the empty
// engine levels of legacy level 1 and its sector 1 under
// "Levels\\01_Zadaz\\", below the resource root; the resource libraries must
// be started.
bool oSampleWriteRemasterMeshes(const std::string& a_sRoot);
