#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's rocket Roman: one rocket Roman (2, 164) standing
// oLegacySampleRocketRomanAt, by the sample torch, facing +z, the only hook
// of a squad (4, 24) of its own under the root group, whose zone holds it.
// Its node (11, 3, "ROCKET ROMAN", in no branch of the scene; its own step
// writes it), its life (3, 93), its rocket volume (a sphere, 11, 14), its
// ride animations (9, 1: launch, hop and flight over the sample's two
// animations) and its four rocket sounds (9, 4, oLegacySampleHeroGroupSound).
// Its kind's component (6, 19): the sample enemy's pace, the ignition
// distance oLegacySampleRocketIgnition, the rocket speed and turn rate, one
// hop, no fixed target. Alone in its squad it has no one to fly at: once
// lit it climbs out of the level. As the test squad's enemy it stands until
// its component is lent.
inline constexpr float oLegacySampleRocketRomanAt[3] = {-1.5f, 0.0f, -3.0f};
inline constexpr float oLegacySampleRocketIgnition = 2.5f;
inline constexpr float oLegacySampleRocketSpeed = 6.0f;
inline constexpr float oLegacySampleRocketTurnRate = 8.0f;
void oLegacyAddSampleRocketRoman(std::vector<oSLegacyClassRecords>& a_rLevel);
