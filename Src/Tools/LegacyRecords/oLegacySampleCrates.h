#pragma once

#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's crates: the mechanism group (4, 11) under the group
// root with this game's mechanism-group component (6, 2) and its life
// (5, 10) in a bundle (12, 3) of the life service; the crate group (4, 60)
// under it with two stacks (2, 112: a hidden branch, a dynamic ground and a
// mechanism life of no sector each, run by the same bundle); the crate
// component (6, 5: crate kind 3, refilled from the beacons' templates at a
// sector's first load, bonus code 0 spilling bonus kind 1) with its free
// pieces (four hidden spheres); a heroes' pool of two coins of bonus kind 1
// (4, 63, after the coin pool: the crates' bonuses, which beaten enemies
// drop too; small money) over no beacon; and the game manager's level
// records naming the mechanism group (its third group). Appended to the
// level's classes.
void oLegacyAddSampleCrates(std::vector<oSLegacyClassRecords>& a_rLevel);

// The crate beacons' kind (the mechanism component's first crate kind), its
// slot in the klusters' kind tables and its state bits.
inline constexpr std::uint8_t oLegacySampleCrateKind = 3;
inline constexpr std::uint8_t oLegacySampleCrateSlot = 1;
inline constexpr std::uint8_t oLegacySampleCrateStateBits = 7;
inline constexpr int oLegacySampleCrateStacks = 2;
// The crates' bonuses: their pool's bonus kind and coins, and a beacon kind
// that no kluster holds.
inline constexpr std::uint32_t oLegacySampleCrateBonusKind = 1;
inline constexpr std::uint32_t oLegacySampleCrateBonuses = 2;
inline constexpr std::uint8_t oLegacySampleNoBeaconKind = 33;

// Sector 1's crate beacons after its coin beacons' state bits: three in a
// row at z = -3 from x = -2 to 2 holding 2, 1 and 0 crates with 1, 1 and 0
// bonuses (3 crates, 2 bonuses), owned by the crate component.
inline constexpr int oLegacySampleCrateBeaconCount = 3;
oSLegacyBeaconSetRecord oLegacySampleCrateBeacons(std::uint16_t a_uBitOffset);
// The crate beacons' first states (their templates' crate and bonus counts)
// written into a sector's state bits from a_uBitOffset (bit 0 the lowest of
// byte 0), the bytes grown as needed.
void oLegacySampleCrateStates(std::vector<std::uint8_t>& a_rBits, std::uint16_t a_uBitOffset);
