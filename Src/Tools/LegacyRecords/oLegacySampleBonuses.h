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
// fourth group). Appended to the level's classes; sector 1's two beacon
// klusters (12, 73, its first two sector slots: the coins' and crates', the
// boars') go to the sector's classes.
void oLegacyAddSampleBonuses(std::vector<oSLegacyClassRecords>& a_rLevel, std::vector<oSLegacyClassRecords>& a_rSector);

// A pool (4, a_uPoolClass: 61 the plain pool, 63 the heroes') under the
// bonus group, after the level's pools of its class: bonus kind
// a_uBonusKind over beacon kind a_uBeaconKind (at most a_uMaxPlaced placed a
// frame) with a_uCoins basic bonuses (2, 114, after the level's) on hidden
// leaves, all free, and the component a_uCpnt. Its reference.
std::uint32_t oLegacyAddSampleBonusPool(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uBonusKind,
                                        std::uint8_t a_uBeaconKind, std::uint32_t a_uMaxPlaced, std::uint32_t a_uCoins,
                                        std::uint32_t a_uCpnt, std::uint16_t a_uPoolClass = 61);

// The coin beacons' kind and its slot in the klusters' kind tables.
inline constexpr std::uint8_t oLegacySampleCoinKind = 31;
inline constexpr std::uint8_t oLegacySampleCoinSlot = 2;
inline constexpr int oLegacySampleCoinCount = 8;

// Sector 1's first beacon kluster: the eight coin beacons in a row at z = 3
// from x = -3.5 to 3.5 (3 state bits each, owned by the pool) in the coin
// slot, the crate beacons in theirs; its next is the boars' kluster.
oSLegacyBeaconKlusterRecord oLegacySampleSectorOneBeacons();
// Where the boar beacons' state bits start in sector 1's live bits (its
// second kluster, oLegacySampleBoarBeacons): after the coins' and the
// crates'.
std::uint16_t oLegacySampleSectorOneBoarBits();
