#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's clue man, added to oBuildLegacySampleGame's level
// after the crates (it needs the mechanism group and its component): the
// first hook of the mechanism group, on a life of no sector in a bundle of
// its own, with a three-line talk and a quest of 10 coins; the component's
// shared model is a hidden node of its own.
constexpr std::uint32_t oLegacySampleClueTarget = 10;
constexpr float oLegacySampleClueRadius = 3.0f;
void oLegacyAddSampleClueMan(std::vector<oSLegacyClassRecords>& a_rLevel);
