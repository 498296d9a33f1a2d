#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The smallest legacy game that runs, as {path under the resource root
// (backslashes), bytes}: GAME.KWN (the default game manager, starting at
// level 1, and the input module's sample configuration), LVL001\LVL01.KWN (the level with sectors 0 and 1, one SAS whose
// box B holds the origin, a run list of the services 3, 1 and 2),
// the scene (root, the level-wide sector's root, the node "CRATE" holding
// the sample atomic "LegacyGfx\Sample.atomic" in front of the origin, read
// with the graphics module's record) and the life service without bundles,
// LVL001\STR01_01.KWN (sector 1: one SAS that keeps it current at the
// origin), 00GLOC.KWN and LVL001\00LLOC01.KWN (a localisation manager record
// each). The default game manager tracks the origin, so sector 1 streams in
// on the first frames.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleGame();
