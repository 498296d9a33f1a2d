#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's in-game display, added to a level whose 2D layer is
// oLegacyAddSampleUi2d's: a front-end group (4, 53) of its own holding the
// display (2, 132; screen 9) over a hidden menu "InGame" appended to the
// menu manager's list, whose other list holds the seven texts and the seven
// boxes behind them; its icons are scene nodes of their own (11, 3; the
// thirty health icons in six rows of five, the money, energy, level item,
// spinner, power frame, fifteen selection icons, halo, hero powers panel,
// collectible and timer icons), none in the scene tree. The money text
// shows localisation variable 0 (the sample's only one); the display's
// other variables name none the sample has.
void oLegacyAddSampleInGameDisplay(std::vector<oSLegacyClassRecords>& a_rLevel);

// The sample front end's trio menu: this game's menu interface hook
// (2, 105), its life (3, 101) and group (4, 47); the menu it drives is the
// menu manager's first, "SampleMenu", which gains a fourth entry.
void oLegacyAddSampleTrioMenu(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr std::int32_t oLegacySampleInGameMoneyVariable = 0;
inline constexpr float oLegacySampleInGameSlideSpeed = 2.0f;
inline constexpr float oLegacySampleInGameDisplayTime = 2.0f;
