#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's characters and scenery, added to oBuildLegacySampleGame's
// level: a walking character on a second flagged path along the level's line
// (two flags, raising events oLegacySampleWalkerEvents), turning back at its
// end and keeping to the ground, in the walking group; an animated character
// of sector 1 wandering in a 6 x 6 box about the origin and the sky hook on
// the level's sky effect, whose life ramps colours oLegacySampleSkyColours,
// in the storage group; the three lives in one bundle, put first in the
// life service's list.
void oLegacyAddSampleCharacters(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr std::uint16_t oLegacySampleWalkerEvents[2] = {0x28, 0x30};
inline constexpr float oLegacySampleWalkerFlags[2] = {4.0f, 14.0f};
inline constexpr float oLegacySampleWalkerSpeed = 2.0f;
inline constexpr std::uint32_t oLegacySampleSkyColours[2] = {0xFF604020u, 0xFFE0D0C0u};
