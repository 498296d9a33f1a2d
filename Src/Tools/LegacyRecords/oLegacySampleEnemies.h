#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's seizable enemy: one basic enemy (2, 93) with 3 hit
// points at oLegacySampleEnemyPosition over the level's ground, facing the
// origin, its node (11, 3, "ENEMY", in no branch of the scene), its life
// (3, 93) and its kind's tuning component (6, 10), the only hook of a
// test squad (4, 24) under the root group. Squads lend their members their
// component when they bring them into play; the test squad does not, so
// the enemy stands until its component is lent.
inline constexpr float oLegacySampleEnemyPosition[3] = {2.0f, 0.0f, -2.0f};
void oLegacyAddSampleEnemies(std::vector<oSLegacyClassRecords>& a_rLevel);
