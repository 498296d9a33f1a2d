#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's cable cars over the heroes' floor, by the heroes'
// start: a cable car (2, 158) on a flagged path (12, 23) over a three-point
// resampled spline (12, 31) with two flags, whose exit marker is the
// level's marker oLegacySampleCableCarExitMarker; and a towed cable car (2,
// 159) on a straight path beside it (each car's node a branch whose child,
// marked as an attach point, is the boarding point), its rope a node (11, 3) and its handle
// a leaf (11, 8) with a box volume (11, 17) that the car owns, its tension
// effect a particle node (11, 19). Each car's floor is a dynamic ground (12,
// 19) on its node (in the sector's kluster of oLegacyAddSampleHeroMechanismGrounds) and each has a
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
inline constexpr float oLegacySampleCarBoardingHeight = 0.0f;

// The heroes' push-pull block (2, 147) and both catapults (2, 190 and 191)
// on the heroes' floor, their lives (3, 59, no sector) in a bundle of their
// own at the head of the life service's list. The block: a branch (11, 9)
// half its height above the start of a straight track (12, 30; a flagged
// path 12, 23 with a stop at either end) along +z, x 24, z -16 to -12, its
// four hand-hold points branches under it 0.8 before and behind it on the
// floor, both hero classes enabled, pushing and pulling allowed. The trio
// catapult at (24, 0, 8): its seat a 2 x 2 dynamic ground on its node
// oLegacySampleSeatHeight up, the seat point and the two heroes' places
// branches under it as high (the places a
// unit to either side along x), an animated node (11, 21) without
// animations as its arm, a three-point spline (12, 31) flight path along
// +z, sector 1, the lead to Grumbo after landing. The second hero's
// catapult at (26, 0, 2): an animated node as its lever, a 2 x 2 plate on
// its node as high as the seat and a leaf 6 ahead as the other hero's target. Each has a sound
// list (9, 4) of two entries. Appended to the level's classes; nothing
// without a life service.
void oLegacyAddSampleHeroBlockAndCatapults(std::vector<oSLegacyClassRecords>& a_rLevel);

// A kluster (12, 66) over oLegacySampleHeroGroundBox in the sector holding
// the dynamic grounds the level's cars, trio catapults and levers name
// (their floors, seats and plates), chained right after the sector's
// first kluster (ahead of the heroes' floor's), so that a hero stands on
// them; the level's kluster capacity
// grows to the sector's count. Nothing when the level has none of them.
void oLegacyAddSampleHeroMechanismGrounds(std::vector<oSLegacyClassRecords>& a_rLevel,
                                          std::vector<oSLegacyClassRecords>& a_rSector);

inline constexpr float oLegacySampleBlockTrack[2][3] = {{24.0f, 0.0f, -16.0f}, {24.0f, 0.0f, -12.0f}};
inline constexpr float oLegacySampleBlockHeight = 1.0f;
inline constexpr float oLegacySampleBlockHandOffset = 0.8f;
inline constexpr float oLegacySampleBlockHandRadius = 0.5f;
inline constexpr float oLegacySampleTrioCatapultAt[3] = {24.0f, 0.0f, 8.0f};
// The seat's and the plate's height above their nodes (and the seat
// points').
inline constexpr float oLegacySampleSeatHeight = 0.3f;
inline constexpr float oLegacySampleTrioFlight[3][3] = {{24.0f, 0.5f, 8.0f}, {24.0f, 4.0f, 12.0f}, {24.0f, 0.5f, 16.0f}};
// Fast and slow flight speeds, the launch delay and the landing event.
inline constexpr float oLegacySampleTrioSpeeds[2] = {8.0f, 4.0f};
inline constexpr float oLegacySampleTrioLaunchDelay = 0.5f;
inline constexpr std::uint16_t oLegacySampleTrioLandEvent = 0x0020;
inline constexpr float oLegacySampleLeverAt[3] = {26.0f, 0.0f, 2.0f};
inline constexpr float oLegacySampleLeverShotSpeed = 10.0f;

// The level's cars, blocks and catapults hung in the scene under the
// level-wide sector's root (their nodes, the trio catapults' arms and the
// levers that have no parent become its last children), so that their
// frames and everything under them follow their places. To run once the
// root's children are final (its list is walked to its end).
void oLegacyHangSampleHeroMechanisms(std::vector<oSLegacyClassRecords>& a_rLevel);
// The nodes among a_rNodes that have no parent become the last children of
// the level-wide sector's root (11, 2), in their order.
void oLegacyHangUnderSampleRoot(std::vector<oSLegacyClassRecords>& a_rLevel, const std::vector<std::uint32_t>& a_rNodes);
