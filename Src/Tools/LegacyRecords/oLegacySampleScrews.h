#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyScrewRecords.h"

#include <cstdint>
#include <vector>

// The sample level's corkscrew and crumbly wall, appended to a level's
// classes (after the markers). The corkscrew (2, 44) stands on a branch
// whose first child, a leaf, is its moving step carrying a 2 x 2 dynamic
// ground; enabled at level start, turning with its height, it rises to 3
// units and sends the heroes to the sample's marker 1. The crumbly wall
// (2, 102) blocks with a box and a dynamic wall until the second hero has
// hit it three times (or a powder keg once), then takes its broken leaf.
// Both hooks are in no group; their lives (3, 59, of no sector) run in a
// bundle of their own, first in the life service's list.
void oLegacyAddSampleScrews(std::vector<oSLegacyClassRecords>& a_rLevel);

// The records as the sample holds them, given their node, ground, life and
// (the wall) its box, broken leaf and dynamic wall.
inline constexpr int oLegacySampleScrewMarker = 1;
inline constexpr int oLegacySampleCrumblyHits = 3;
oSLegacyCorkscrewRecord oLegacySampleCorkscrew(std::uint32_t a_uNode, std::uint32_t a_uGround, std::uint32_t a_uLife);
oSLegacyCrumblyZoneRecord oLegacySampleCrumblyWall(std::uint32_t a_uNode, std::uint32_t a_uBroken, std::uint32_t a_uBox,
                                                   std::uint32_t a_uWall, std::uint32_t a_uLife);
