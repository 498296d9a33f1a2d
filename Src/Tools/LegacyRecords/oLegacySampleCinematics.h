#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's cinematics, added to oBuildLegacySampleGame's level
// after the shadows' animations (the actor plays the animation manager's
// first animation): the cinematic service (joining the run list) with one
// scene, and the sequence service with one two-line sequence.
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
void oLegacyAddSampleCinematics(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyObjectRecord>& a_rLevelLoc);
