#pragma once

#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's bonuses: the bonus group (4, 48) under the group root,
// its life (5, 19) in a bundle (12, 3) of the life service, one pool of
// four coins (4, 61; bonus kind 0; at most four placed a frame) with the
// coin component (6, 22; attraction range 4, lifetime 8 s) over the eight
// coin beacons of sector 1, the four coins (2, 114) on four hidden leaves
// (11, 8), and the game manager's level record naming the bonus group (its
// fourth group). Appended to the level's classes; sector 1's beacon kluster
// (12, 73, its first sector slot) goes to the sector's classes.
void oLegacyAddSampleBonuses(std::vector<oSLegacyClassRecords>& a_rLevel, std::vector<oSLegacyClassRecords>& a_rSector);

// The coin beacons' kind and its slot in the klusters' kind tables.
inline constexpr std::uint8_t oLegacySampleCoinKind = 31;
inline constexpr std::uint8_t oLegacySampleCoinSlot = 2;
inline constexpr int oLegacySampleCoinCount = 8;

// Sector 1's beacon kluster: the eight coin beacons in a row at z = 3 from
// x = -3.5 to 3.5 (3 state bits each, owned by the pool) in the coin slot.
oSLegacyBeaconKlusterRecord oLegacySampleSectorOneBeacons();
