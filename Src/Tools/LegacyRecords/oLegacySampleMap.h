#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The sample game's world map, level 7, as {path under the resource root,
// bytes}: LVL007\LVL07.KWN and its localisation file LVL007\00LLOC07.KWN.
// The level has one sector and streams nothing: the scene root holds the
// level-wide sector's root with the map's nodes (two hero figures, 21 level
// markers and six chapter monuments, animated nodes without skeletons, and
// two arrows); the map group (4, 56) under the group root runs on its life
// in a bundle of its own; its path is a flagged path of 27 flags (the
// locations, oLegacySampleMapStep apart) on a line meandering in three rows
// across the map, followed by a camera track; its sound list names six
// sounds of the level's dictionary; its screens are the level's menus 0-3:
// the menu (five text buttons), the browse screen (the six location
// texts), the frame (the three counters and the counter text) and the
// level-start screen (one text). Its variables are the game's variables
// 1-13 (oLegacySampleMapLocGameRecord).
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> oBuildLegacySampleMap();
// The map level's class records (what LVL07.KWN is built from).
std::vector<oSLegacyClassRecords> oLegacySampleMapClasses();
// The game's localisation record of the sample game run by this game's
// manager: the sample's (oLegacySampleLocGameRecord) with the map's
// thirteen variables after its own.
oSLegacyObjectRecord oLegacySampleMapLocGameRecord();

// Location i lies oLegacySampleMapStep * i along the path and is worth
// oLegacySampleMapValueStep * i.
inline constexpr float oLegacySampleMapStep = 3.0f;
inline constexpr std::uint16_t oLegacySampleMapValueStep = 5;
// The map's first variable in the game's variable table.
inline constexpr std::uint32_t oLegacySampleMapFirstVariable = 1;
// Monument rising and figure walking top speeds.
inline constexpr float oLegacySampleMapRiseSpeed = 20.0f;
inline constexpr float oLegacySampleMapWalkSpeed = 12.0f;
