#pragma once

#include "Tools/LegacyRecords/oLegacyBeaconRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The sample level's heroes' bonuses and parkour steles, on the heroes'
// floor away from their start, the checkpoint and their scripted runs.
//
// Three heroes' pools (4, 63) after the bonus group's pools (the crates'
// is the first of that class), sharing the
// coin component (6, 22), each with two basic bonuses (2, 114) on hidden
// leaves: small money (bonus kind 1) over the two beacons of kind
// oLegacySampleHeroCoinKind, and the challenge tokens of both looks (kinds
// 11 and 10) over the two beacons of kind 17, which the token pools withhold
// when their life starts.
//
// Two steles (2, 214), each on a leaf of its own with its mechanism life
// (3, 59, no sector), both lives in a bundle of their own at the head of the
// life service's list: a collect stele (index 0) whose bonus radius holds
// both token beacons, and a time-attack stele (index 1) whose end point
// lies oLegacySampleTimeAttackEnd from it. Neither has effects or events.
inline constexpr std::uint8_t oLegacySampleHeroCoinKind = 19;
inline constexpr std::uint8_t oLegacySampleHeroCoinSlot = 7;
inline constexpr std::uint8_t oLegacySampleTokenKind = 17;
inline constexpr std::uint8_t oLegacySampleTokenSlot = 8;
inline constexpr std::uint8_t oLegacySampleHeroBeaconStateBits = 3;
inline constexpr std::array<std::array<float, 3>, 2> oLegacySampleHeroCoinPoints = {{
    {24.0f, 0.0f, -4.0f},
    {25.5f, 0.0f, -4.0f},
}};
inline constexpr std::array<std::array<float, 3>, 2> oLegacySampleTokenPoints = {{
    {18.0f, 0.0f, -7.0f},
    {21.0f, 0.0f, -10.0f},
}};
inline constexpr std::array<float, 3> oLegacySampleCollectStele = {18.0f, 0.0f, -10.0f};
inline constexpr float oLegacySampleCollectRadius = 5.0f;
inline constexpr float oLegacySampleCollectTimeLimit = 60.0f;
inline constexpr std::uint16_t oLegacySampleSteleArea = 12;
// Bronze, silver and gold times of both steles.
inline constexpr std::array<float, 3> oLegacySampleSteleMedalTimes = {50.0f, 30.0f, 20.0f};
inline constexpr std::array<float, 3> oLegacySampleTimeAttackStele = {24.0f, 0.0f, -18.0f};
inline constexpr std::array<float, 3> oLegacySampleTimeAttackEnd = {0.0f, 0.0f, 5.0f};

// The coin and token beacon sets for the level-wide kluster's slots above,
// their state bits from a_uFirstBit on (oLegacySampleHeroBeaconStateBits
// each), and their kinds for the beacon service's table.
std::vector<oSLegacyBeaconSetRecord> oLegacySampleSteleBeacons(std::uint16_t a_uFirstBit);
std::vector<oSLegacyBeaconKind> oLegacySampleSteleKinds();
// The state bits the sets take.
inline constexpr std::uint32_t oLegacySampleSteleBeaconBits =
    oLegacySampleHeroBeaconStateBits * (oLegacySampleHeroCoinPoints.size() + oLegacySampleTokenPoints.size());
// Appended to the level's classes after the bonus group (4, 48) is.
void oLegacyAddSampleSteles(std::vector<oSLegacyClassRecords>& a_rLevel);
