#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's cinematics, added to oBuildLegacySampleGame's level
// after the shadows' animations (the actor plays the animation manager's
// first animation): the cinematic service (joining the run list) with two
// scenes, and the sequence service with one two-line sequence.
//
// The scene (skippable, opening kind 1: a fade-in over the bars) is not in
// the level table: message 0x500 to the cinematic service plays it. Its
// link table: 0 the start door, 1 a pause of oLegacySampleCinePause
// seconds, 2 a start-event bloc raising oLegacySampleCineEvent, 3 a
// play-animation bloc playing its actor's animation 0 for
// oLegacySampleCineAnimationTime seconds, 4 the end door (bit 3: the scene
// stops when it reaches it). The pause starts 2 and 3, the play-animation
// bloc the end door; the scene raises oLegacySampleCineEndEvent at its end.
// Its one actor is a still character (2, 97; it never wakes) on an animated
// node "CINEACTOR", with an animation set of its own and marker 0 of the
// level.
//
// The sequence (in a 2D list of its own whose text node is its box) shows
// texts oLegacySampleCineTexts for 1 s each, both voiced (clips
// oLegacySampleCineClips) in one voice group; its voice table is the
// sequence service's record of the localisation file, which the caller
// appends to a_rLevelLoc.
inline constexpr float oLegacySampleCinePause = 1.0f;
inline constexpr float oLegacySampleCineAnimationTime = 1.5f;
inline constexpr std::uint16_t oLegacySampleCineEvent = 9;     // event 1, input 1
inline constexpr std::uint16_t oLegacySampleCineEndEvent = 10; // event 1, input 2
inline constexpr std::int32_t oLegacySampleCineTexts[2] = {1, 2};
inline constexpr const char* oLegacySampleCineClips[2] = {"CINE0101", "CINE0102"};
// The second scene (message 0x501; no transition), link table: 0 the start
// door, which starts 1-4; 1 a camera bloc switching to the level's camera 0
// for oLegacySampleWalkCameraTime seconds; 2 an attach bloc hanging a prop
// leaf on the actor's node (1 above it) until the scene stops; 3 a stream
// group (volume factor 0.5, stop fade 0.5 s) whose entry 5 plays music
// stream 0 and hands over to 6 (stream 1), its exit, both cross-fading
// 0.5 s; 4 a flagged-path walk of the actor (a second actor slot on the same
// hook) at oLegacySampleWalkSpeed over oLegacySampleWalkLength units along
// x, its three flags raising oLegacySampleWalkEvents at quarter distances,
// its end starting 7, the end door. 8 an interrupt (started by message
// 0x501 to it) plays 9, a pause of oLegacySampleWalkPause seconds whose end
// starts 10, the resume, which starts the walk again.
inline constexpr float oLegacySampleWalkLength = 3.0f;
inline constexpr float oLegacySampleWalkSpeed = 1.5f;
inline constexpr float oLegacySampleWalkCameraTime = 0.5f;
inline constexpr float oLegacySampleWalkPause = 0.2f;
inline constexpr std::uint16_t oLegacySampleWalkEvents[3] = {11, 12, 13}; // event 1, inputs 3-5
// Adds the second scene's objects for the actor's hook and animation set;
// answers the scene's reference.
std::uint32_t oLegacyAddSampleWalkScene(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uHook, std::uint32_t a_uSet);
void oLegacyAddSampleCinematics(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyObjectRecord>& a_rLevelLoc);
