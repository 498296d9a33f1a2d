#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's pressure plate and telescopic bridge, added to
// oBuildLegacySampleGame's level after the mechanism group's other hooks
// (they need the mechanism group and the life service):
// - a pressure plate on a branch whose first child is its slab, with a
//   2 x 2 moving ground that follows the slab; the active hero presses it;
// - a telescopic bridge of three segments, starting retracted: each
//   segment's slider is a branch holding its two flaps and the next
//   segment's slider, so that the segments slide out of each other along
//   z, each carrying a 2 x 2 moving ground;
// - both appended to the mechanism group's hooks, each on a life of no
//   sector in one bundle of their own at the head of the life service's
//   list, with a sound list of two of the sample dictionary's chirps.
void oLegacyAddSampleBridges(std::vector<oSLegacyClassRecords>& a_rLevel);

// Where the plate stands, how deep its slab sinks and how fast (units per
// second).
inline constexpr float oLegacySamplePlateAt[3] = {-6.0f, 0.0f, 0.0f};
inline constexpr float oLegacySamplePlateDepth = 0.2f;
inline constexpr float oLegacySamplePlateSpeeds[2] = {0.5f, 1.0f}; // sinking, rising
// Where the bridge stands, its segments, their depths in and out, and
// their delay (seconds).
inline constexpr float oLegacySampleTeleBridgeAt[3] = {6.0f, 0.0f, 0.0f};
inline constexpr std::uint32_t oLegacySampleTeleBridgeSegments = 3;
inline constexpr float oLegacySampleTeleBridgeDepths[2] = {0.0f, 2.0f};
inline constexpr float oLegacySampleTeleBridgeDelay = 0.25f;
