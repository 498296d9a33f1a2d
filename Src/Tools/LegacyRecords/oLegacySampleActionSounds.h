#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"

#include <cstdint>
#include <vector>

// The sample level's sounds of play, entries of its sound dictionary 0 after
// the hum and the chirp: the heroes' strike and a coin's pickup. Their events
// ("legacy/sample/strike", "legacy/sample/pickup") are in the sample bank,
// each with a tone of its own.
inline constexpr const char* oLegacySampleStrikeSoundName = "D:\\Data\\audio\\legacy\\sample\\strike.wav";
inline constexpr const char* oLegacySamplePickupSoundName = "D:\\Data\\audio\\legacy\\sample\\pickup.wav";
inline constexpr std::uint32_t oLegacySampleStrikeSound = 0x00000002;
inline constexpr std::uint32_t oLegacySamplePickupSound = 0x00000003;

// The two entries, 2D and heard across the level (a 2D entry plays while the
// listener is within its far range of the object).
std::vector<oSLegacySoundEntryRecord> oLegacySampleActionSoundEntries();

// A hero's sound list (9, 4): the entries its punch phases play (0 to 2,
// the combo's three blows) hold the strike; its other sounds lie past the
// list and play nothing. Its reference.
std::uint32_t oLegacyAddSampleHeroSounds(std::vector<oSLegacyClassRecords>& a_rLevel);

// The coin component's sound list (9, 4): its entry 0, which a collected
// coin plays, holds the pickup. Its reference.
std::uint32_t oLegacyAddSamplePickupSounds(std::vector<oSLegacyClassRecords>& a_rLevel);
