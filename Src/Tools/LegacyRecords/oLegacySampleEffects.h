#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's node effects, added to a level's class records: under
// the crate node (11, 3) a glow "Halo" (two flickering halos on its front
// corners, faded by the viewing angle), a fog box "Mist" (one box of eight
// wandering sprites in its own particle geometry, a two-entry palette) and a
// particle node "Sparks" (number 1) whose point set of three points drives
// the emitter of its own geometry; under the animated node "Walker" (11, 21)
// a trail "Slash" of two strips, on bones 0 and 2 and on bones 1 and 2,
// drawing into a geometry of 16 vertices. The crate's and Walker's first children become
// the new nodes. References of the added objects follow those already in
// the classes.
void oLegacyAddSampleNodeEffects(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr char oLegacySampleSparks[] = "Sparks";
inline constexpr char oLegacySampleSlash[] = "Slash";
inline constexpr char oLegacySampleMist[] = "Mist";
inline constexpr char oLegacySampleHalo[] = "Halo";
