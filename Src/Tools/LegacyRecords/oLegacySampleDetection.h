#pragma once

#include "Tools/LegacyRecords/oLegacyDetectionRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <vector>

// The sample level's detection service (1, 7), beacon service (1, 11) and
// its one beacon kluster (12, 73), appended to the level's classes. The
// detectors watch the crate node (11, 3): entering a box about the origin
// raises event 0 (input 0), whose listeners switch that detector off and
// the gate's detector on; crossing the plane z = -1 towards -z within the
// gate raises event 0 (input 2); entering a sphere about (0, 0, -2) raises
// event 2 (input 0). The level-wide sector's kluster about the origin
// holds two kinds of beacons, both owned by the service: two of kind 26
// (6 state bits each, kept across unloading and saves) and one of kind 3.
void oLegacyAddSampleDetectionAndBeacons(std::vector<oSLegacyClassRecords>& a_rLevel);
// The detection service's record as that function writes it, for records
// added later that watch zones of their own (oLegacySampleEnd.h).
oSLegacyDetectionRecord oLegacySampleDetectionRecord();

// The event ids and messages the sample's detectors and listeners use.
inline constexpr std::uint16_t oLegacySampleBoxEvent = 0;
inline constexpr std::uint16_t oLegacySampleGateEvent = 2;
inline constexpr std::uint16_t oLegacySampleSphereEvent = 16;
inline constexpr std::uint16_t oLegacySampleBoxOff = 0x1B00;
inline constexpr std::uint16_t oLegacySampleGateOn = 0x1600;
