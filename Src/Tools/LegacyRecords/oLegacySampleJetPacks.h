#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's jet-pack squad, added after the fire (its hearth is the
// squad's one level target): a jet-pack squad (4, 64) under the root group
// whose zone, the flight box, stands over the sample hearth
// (oLegacySampleJetPackBoxCentre, half-sizes oLegacySampleJetPackBoxHalf),
// sending a member every oLegacySampleJetPackPeriod seconds (level target
// first, the hero last); its two hooks are jet-pack Romans (2, 167) with
// oLegacySampleJetPackHitPoints hit points, each on a node (11, 3,
// "JETPACK", in no branch of the scene) in the band below the box top, with
// its life (3, 93), and the kind's component (6, 23). As the test squads'
// enemies, they hover in place until a component is lent.
inline constexpr float oLegacySampleJetPackBoxCentre[3] = {-4.0f, 4.0f, -4.0f};
inline constexpr float oLegacySampleJetPackBoxHalf[3] = {5.0f, 4.0f, 5.0f};
inline constexpr float oLegacySampleJetPackPeriod = 3.0f;
inline constexpr std::uint8_t oLegacySampleJetPackHitPoints = 2;
inline constexpr float oLegacySampleJetPackAt[2][3] = {{-6.0f, 7.0f, -4.0f}, {-2.0f, 7.0f, -4.0f}};
void oLegacyAddSampleJetPacks(std::vector<oSLegacyClassRecords>& a_rLevel);
