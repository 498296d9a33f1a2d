#pragma once

#include "Tools/LegacyRecords/oLegacyHeroRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's heroes: the first hero (2, 28), the second (2, 29) and
// the dog (2, 30), each with a branch node of its own (11, 9) that is also
// its hand, an animation dictionary (9, 1) of oLegacySampleHeroAnimations
// empty pairs, and one shadow component (6, 18) they share. They stand in a
// row from oLegacySampleHeroStart along +x, one unit apart, facing +z, at
// every start point; the first hero leads, the others follow. They belong
// to no group and have no life. Appended to the level's classes.
void oLegacyAddSampleHeroes(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr int oLegacySampleHeroAnimations = 104;
inline constexpr float oLegacySampleHeroStart[3] = {20.0f, 0.0f, 0.0f};
// The sample heroes' tuning that the tests check.
inline constexpr float oLegacySampleHeroCollisionHeight = 1.8f;
inline constexpr float oLegacySampleHeroFloatDepth = 0.6f;
