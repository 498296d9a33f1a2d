#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyWaterRecords.h"

#include <vector>

// The sample level's river, added to a level's class records: under the
// crate node (11, 3) the node "River" (the sample atomic, 3 below the crate)
// is both the water surface's hook node and its surface node, with a water
// ground following it (a dynamic ground, 12, 19, flat 10 x 10, water flag);
// the water surface (2, 173: both layers scrolling, the alpha from the view
// angle between 80 and 230, shown in sectors 0 and 1) and its life; the
// water-effects pool (2, 180) of 4 splashes of 3 rings and 4 wakes of 16
// particles with its life, its particle node "RiverFx" (a tank of 128
// instances) and four column nodes "Splash0" to "Splash3"; the boat (2, 39)
// on its node "Boat" beside the river, on a flagged path over a 100-unit
// line along the river, its exits the sample's markers 0 and 2, borrowing
// the pool's wakes, with its life. A bundle (12, 3) carries the three lives; it goes first in the life service's list, ahead of
// the bundles already there. The river goes last among the crate's children.
void oLegacyAddSampleWater(std::vector<oSLegacyClassRecords>& a_rLevel);

// The records of the river's water surface and pool as the sample holds
// them, given the river node, its ground, the pool's particle node, its
// first column node (the others follow it) and the two lives.
oSLegacyWaterRecord oLegacySampleWaterSurface(std::uint32_t a_uRiver, std::uint32_t a_uGround, std::uint32_t a_uLife);
oSLegacyWaterFxRecord oLegacySampleWaterFx(std::uint32_t a_uRiver, std::uint32_t a_uParticles, std::uint32_t a_uFirstColumn,
                                           std::uint32_t a_uLife);
