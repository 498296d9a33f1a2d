#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The sample game run by this game's manager (12, 51): the files of
// oBuildLegacySampleGame with GAME.KWN naming class 51 (its game record
// starts at level 0, the front end, and holds the gauge's drain factor 1,
// divisor 10 and move costs 5, 10, 15, 20, 10, 10, 10) and the front end's level
// LVL000\LVL00.KWN with its localisation file LVL000\00LLOC00.KWN. The
// front end holds the level with one sector, the core manager and the group
// root, the 2D layer of oLegacyAddSampleUi2d (its menu "SampleMenu" is menu
// 0), the credits text and the manager's level record: the credits show
// that text in menu 0, two pages of oLegacySampleCreditsPageTime seconds
// each, and raise event oLegacySampleCreditsEndEvent when they end. The
// game's variables are oLegacySampleMapLocGameRecord's, and the world map's
// level 7 (oBuildLegacySampleMap) comes with it.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleTorvikGame();
// The front end's class records (what LVL00.KWN is built from).
std::vector<oSLegacyClassRecords> oLegacySampleFrontEndClasses();

inline constexpr float oLegacySampleCreditsPageTime = 3.0f;
inline constexpr std::uint16_t oLegacySampleCreditsEndEvent = 0xFFFF;
// The credits text of the front end (a 2D text, 13, 23).
inline constexpr std::uint32_t oLegacySampleCreditsText = oLegacyRef(13, 23);
