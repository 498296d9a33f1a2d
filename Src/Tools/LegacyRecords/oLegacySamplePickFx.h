#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The coin pools' pick-up effect: each pool of classes (4, 61) and (4, 63)
// gets a particle node "CoinPick" (number 4) of its own, a point set of one
// point whose list clears at every scene walk, in a particle geometry with
// room for eight emission points, hung last under the level-wide sector's
// root (whose place is the world's origin, so an emission point is a world
// position). A taken coin adds its place to the list and starts the node:
// the effect's one engine entity plays where the coin was. Call once the
// pools are in the level; the added objects follow all the others.
void oLegacyAddSampleCoinPickFx(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr char oLegacySampleCoinPick[] = "CoinPick";
inline constexpr std::uint32_t oLegacySampleCoinPickNumber = 4;
