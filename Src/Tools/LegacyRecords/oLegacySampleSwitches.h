#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's switched mechanisms, added to oBuildLegacySampleGame's
// level after the clue man (they need the mechanism group, its component
// and the bonus group):
// - an activator on a branch with a button wall and a base wall (hidden
//   spheres), running the level's first animation (the animated walker's
//   2 s one) once when pressed;
// - a slide door of two steps whose leaf slides up by its open offset, with
//   a sphere as its collision object, and a swing door of two leaves, both
//   opening and closing allowed;
// - these three appended to the mechanism group's hooks, each on a life of
//   no sector in one bundle of their own at the head of the life service's
//   list;
// - a light group (a child of the mechanism group) with two lights, the
//   first starting on, and its texture of two texels;
// - a spitter group (a child of the mechanism group, and its spitter
//   group) with one spitter on a life of that bundle, spitting the bonus
//   kind of a pool of two coins of its own in the bonus group.
void oLegacyAddSampleSwitches(std::vector<oSLegacyClassRecords>& a_rLevel);

// The light group's texture: two texels of four floats, 8 x 1 pixels of 32
// bits.
inline constexpr char oLegacySampleLightTexture[] = "SampleLights";
// The spitter's bonus kind, coins, where its mouth stands and its reach.
inline constexpr std::uint32_t oLegacySampleSpitterBonusKind = 2;
inline constexpr std::uint32_t oLegacySampleSpitterBonuses = 2;
inline constexpr float oLegacySampleSpitterAt[3] = {-4.0f, 1.0f, -4.0f};
inline constexpr float oLegacySampleSpitterRadius = 6.0f;
// The slide door's closed position and how far up it slides when open.
inline constexpr float oLegacySampleSlideDoorAt[3] = {3.0f, 0.0f, -4.0f};
inline constexpr float oLegacySampleSlideDoorRise = 2.5f;
