#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's projectiles and war machines, on the heroes' ground
// south of their start: the projectile service (1, 13, in the run list)
// running a scrap kind (12, 77) of oLegacySampleScrapPool pieces, a
// ballistic kind (12, 80) of oLegacySampleShotPool shots with a four-strip
// trail (11, 27) and a bomb kind (12, 79) of oLegacySampleBombPool; the
// crate component's scrap and the rolling stone's debris are the scrap
// kind. An enemies' catapult (2, 130)
// stands at oLegacySampleCatapultBase in sector 1, lobbing at the leader
// within its range ring (out of reach of the heroes' start), its debris the
// scrap kind, its splash pool the river's water effects (2, 180) when the
// level has them. A boss machine (2, 177) with sides 0 and 2 rests dormant at
// the start of a straight path (12, 23 over 12, 30) on the heroes' step;
// its aimed shot is the ballistic kind, its debris the scrap kind, and
// each weak point's hit volume is a sphere (11, 14) it owns (kind byte 3).
// The two machines' lives (3, 108 and 3, 118) run in a bundle of their own
// at the head of the life service's list. Appended to the level's classes
// (after the crates); nothing without a life service.
void oLegacyAddSampleMachines(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr std::uint8_t oLegacySampleScrapPool = 4;
inline constexpr std::uint8_t oLegacySampleShotPool = 4;
inline constexpr std::uint8_t oLegacySampleBombPool = 2;
inline constexpr std::uint8_t oLegacySampleCrateScrap = 3;
// The catapult: its base, range ring and sector.
inline constexpr float oLegacySampleCatapultBase[3] = {24.0f, 0.0f, -17.0f};
inline constexpr float oLegacySampleCatapultMinRange = 2.0f;
inline constexpr float oLegacySampleCatapultMaxRange = 8.0f;
inline constexpr std::uint8_t oLegacySampleCatapultSector = 1;
// The boss: its path's two ends (its centre, a unit above the heroes'
// step), its sides (hook flags) and the hits each weak point takes.
inline constexpr float oLegacySampleBossPath[2][3] = {{36.0f, 1.3f, -16.0f}, {46.0f, 1.3f, -16.0f}};
inline constexpr std::uint32_t oLegacySampleBossSides = 0x140;
inline constexpr std::uint8_t oLegacySampleBossWeakPointHits = 2;
