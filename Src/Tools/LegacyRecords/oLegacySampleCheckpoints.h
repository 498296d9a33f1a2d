#pragma once

#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The sample level's checkpoint: a stone (2, 193) on a leaf of its own with
// its life (3, 124), the checkpoint group (4, 75) with its life (5, 29),
// both lives in a bundle of their own at the head of the life service's
// list. The level-wide sector's beacon kluster holds the stone's beacon
// (kind 21: checkpoint 0 of the chapter, checkpoint number 1), a zone
// (kind 22, number 2) and four restart beacons (kind 23: the three heroes'
// places facing +x and the camera's), all owned by the group, away from the
// heroes' start and their scripted run, on the heroes' ground.
inline constexpr std::uint8_t oLegacySampleStoneKind = 21;
inline constexpr std::uint8_t oLegacySampleZoneKind = 22;
inline constexpr std::uint8_t oLegacySampleRestartKind = 23;
inline constexpr std::uint8_t oLegacySampleStoneSlot = 4;
inline constexpr std::uint8_t oLegacySampleZoneSlot = 5;
inline constexpr std::uint8_t oLegacySampleRestartSlot = 6;
inline constexpr std::array<float, 3> oLegacySampleStonePoint = {14.0f, 0.0f, -16.0f};
inline constexpr std::uint8_t oLegacySampleStoneNumber = 1;
inline constexpr std::array<float, 3> oLegacySampleZonePoint = {12.0f, 0.0f, 16.0f};
inline constexpr std::uint8_t oLegacySampleZoneNumber = 2;
inline constexpr float oLegacySampleCheckpointRadius = 3.0f;
// Per slot (hero 0, 1, 2, the camera) its point; the heroes face +x
// (heading byte 64).
inline constexpr std::array<std::array<float, 3>, 4> oLegacySampleRestartPoints = {{
    {15.0f, 0.0f, -14.0f},
    {15.0f, 0.0f, -15.5f},
    {15.0f, 0.0f, -17.0f},
    {11.0f, 3.0f, -16.0f},
}};
inline constexpr std::uint8_t oLegacySampleRestartHeading = 64;

// The three beacon sets for the level-wide kluster's slots above, and their
// kinds for the beacon service's table.
std::vector<oSLegacyBeaconSetRecord> oLegacySampleCheckpointBeacons();
std::vector<oSLegacyBeaconKind> oLegacySampleCheckpointKinds();
void oLegacyAddSampleCheckpoints(std::vector<oSLegacyClassRecords>& a_rLevel);
