#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's cable cars over the heroes' floor, by the heroes'
// start: a cable car (2, 158) on a flagged path (12, 23) over a three-point
// resampled spline (12, 31) with two flags, whose exit marker is the
// level's marker oLegacySampleCableCarExitMarker; and a towed cable car (2,
// 159) on a straight path beside it, its rope a node (11, 3) and its handle
// a leaf (11, 8) with a box volume (11, 17) that the car owns, its tension
// effect a particle node (11, 19). Each car's floor is a dynamic ground (12,
// 19) on its node (in no kluster: nothing stands on it here) and each has a
// sound list (9, 4) of three entries. Their lives (3, 59, no sector) run in
// a bundle of their own at the head of the life service's list. Appended to
// the level's classes; nothing without a life service.
void oLegacyAddSampleHeroMechanisms(std::vector<oSLegacyClassRecords>& a_rLevel);

// The cable car's spline (three points, 3 above the floor) and its flags'
// distances along it; the motor's speed.
inline constexpr float oLegacySampleCableCarPoints[3][3] = {{12.0f, 3.0f, -4.0f}, {12.0f, 3.5f, 2.0f},
                                                            {12.0f, 3.0f, 8.0f}};
inline constexpr float oLegacySampleCableCarFlags[2] = {3.0f, 9.0f};
inline constexpr float oLegacySampleCableCarMotor = 2.0f;
inline constexpr std::int32_t oLegacySampleCableCarExitMarker = 2;
// The towed car's straight path (3 above the floor), its start, the rope's
// attach point above the cabin and the handle's height above the ground.
inline constexpr float oLegacySampleTowedCarPath[2][3] = {{16.0f, 3.0f, 2.0f}, {16.0f, 3.0f, 14.0f}};
inline constexpr float oLegacySampleTowedCarStart = 4.0f;
inline constexpr float oLegacySampleTowedRopeOffset = 0.5f;
inline constexpr float oLegacySampleTowedHandleHeight = 0.5f;
