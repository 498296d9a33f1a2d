#pragma once

#include "Tools/LegacyRecords/oLegacyHeroRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oSampleRig.h"

#include <array>
#include <cstdint>
#include <vector>

// The sample level's heroes: the first hero (2, 28), the second (2, 29) and
// the dog (2, 30), each with a node of its own that is also its hand: an
// animated clone (11, 22; named by oLegacySampleHeroNodeNames) whose model
// is named by the hero's legacy model path (oLegacySampleHeroModelPaths),
// an animated member of the sample clone manager's set (after the members
// it has; see oLegacyAddSampleAnimatedClones) on the skeleton of its rig
// with the clip names oLegacySampleHeroClipNames; an animation dictionary
// (9, 1) of oLegacySampleHeroAnimations pairs, entry i naming the hero's
// clip oLegacySampleHeroClip(i) alone; and one shadow component (6, 18)
// they share. The heroes' clips (oLegacySampleHeroClipCount a hero, on its
// rig) go at the end of the level's animation manager (13, 8; one is made
// when there is none). They stand in a
// row from oLegacySampleHeroStart along +x, one unit apart, facing +z, at
// every start point; the first hero leads, the others follow. They belong
// to no group; their lives (3, 27, 57, 66) run in a bundle of their own
// ahead of the level's other bundles. Beside them, a slide path (12, 58)
// down their slope on a three-point resampled spline (12, 31) from
// oLegacySampleSlideTop to the floor, with two marks. Their group (4, 12)
// and its life (5, 6) with the group's effect objects: hidden leaves for the
// shock ring, the rising marker, the two aura pairs and the halo, the ring's
// moving sphere (11, 15, off), particle nodes (11, 19) for the marker, the
// sparkle bursts and the two discs, a sound list (9, 4) of seven entries of
// oLegacySampleHeroGroupSound and the level's three markers in each marker
// list; then the cable cars over the heroes' floor
// (oLegacyAddSampleHeroMechanisms). Appended to the level's classes. The
// first hero's props are its fists (oLegacySampleFight.h), named in
// a_pFight when given.
struct oSLegacySampleFight;
void oLegacyAddSampleHeroes(std::vector<oSLegacyClassRecords>& a_rLevel, oSLegacySampleFight* a_pFight = nullptr);

// The heroes' ground in sector 1, beside the sector's own: one ground (12,
// 18) over oLegacySampleHeroGroundBox's 40 x 40 square in three patches, a
// floor at y = 0 where the heroes start (x 10-30), a step 0.3 high (x
// 30-50, z -20-0) and a slope rising 1 in 4 along +x from the floor's edge
// (x 30-50, z 0-20), with border edges round the square only, less the
// step's south side over the hill's entry (oLegacySampleHill.h) and the
// floor's corner oLegacySampleHeroMarkedBox: a ground of its own (12, 18)
// flagged oLegacySampleHeroMarkedFlags with its two border edges; a wall
// (12, 20) 3 high at x = 28 facing -x over z -15 to -5; their kluster (12,
// 66), holding both grounds, chained after the sector's first one. Appended to the sector's classes;
// the level's capacities of the three classes grow to the sector's counts.
// The sector's bounds must hold the box.
void oLegacyAddSampleHeroGround(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyClassRecords>& a_rSector);

inline constexpr int oLegacySampleHeroAnimations = 104;
// The heroes' clips, each hero's own set on its own rig (oLegacySampleHeroRig):
// idle, walk, run, jump, strike, hit (oESampleHeroRigClip); their lengths in
// seconds and the names their nodes list. Hero i's clip c is clip
// first + i * oLegacySampleHeroClipCount + c of the animation manager.
inline constexpr int oLegacySampleHeroClipCount = int(oESampleHeroRigClip::Count);
inline constexpr const float (&oLegacySampleHeroClipDurations)[oLegacySampleHeroClipCount] = oSampleHeroRigClipDurations;
inline constexpr const char* const (&oLegacySampleHeroClipNames)[oLegacySampleHeroClipCount] = oSampleHeroRigClipNames;
// The heroes' clip (0 to oLegacySampleHeroClipCount - 1) that a dictionary
// entry names: idle for entry 0 and the standing variants 8-15, walk for the
// slow speed classes 1-2 and the carrying ones 101-103, run for the classes
// 3-7 (a full stick's and faster), the jump for the air and landing states 16-28, the hit for 85-88, the
// strike for the others (the blows among them).
int oLegacySampleHeroClip(int a_iEntry);
// Hero a_iHero's rig (first hero, second hero, dog; their sizes, in the
// colours of their original-look models): the legacy skeleton of its node
// and its clips, and its skinned models of both looks.
oSSampleRig oLegacySampleHeroRig(int a_iHero);
// The sound the group's sound list plays (the level dictionary's chirp).
inline constexpr std::uint32_t oLegacySampleHeroGroupSound = 0x00000001;
// The slide's top (on the slope, x 48) and its marks: the path parameter
// and the event code of each.
inline constexpr std::array<float, 3> oLegacySampleSlideTop = {48.0f, 4.5f, 10.0f};
inline constexpr float oLegacySampleSlideMarks[2] = {4.0f, 12.0f};
inline constexpr std::uint16_t oLegacySampleSlideEvents[2] = {0x0008, 0x0011};
inline constexpr float oLegacySampleHeroStart[3] = {20.0f, 0.0f, 0.0f};
// The heroes' nodes and the legacy model paths of their models (first
// hero, second hero, dog).
inline constexpr const char* oLegacySampleHeroNodeNames[3] = {"TORVIK", "GRUMBO", "WUFFEL"};
inline constexpr const char* oLegacySampleHeroModelPaths[3] = {
    "Data\\Torvik\\Personnages\\Trio\\Torvik\\Torvik.kif",
    "Data\\Torvik\\Personnages\\Trio\\Grumbo\\Grumbo.kif",
    "Data\\Torvik\\Personnages\\Trio\\Wuffel\\Wuffel.kif"};
// The sample heroes' tuning that the tests check.
inline constexpr float oLegacySampleHeroCollisionHeight = 1.8f;
inline constexpr float oLegacySampleHeroFloatDepth = 0.6f;
// The heroes' ground: its box (max, then min), the step's height, the
// slope's rise per unit along +x from x = 30, the wall's plane.
inline constexpr oSLegacyBox oLegacySampleHeroGroundBox{{50.0f, 6.0f, 20.0f}, {10.0f, -1.0f, -20.0f}};
inline constexpr float oLegacySampleHeroStepHeight = 0.3f;

inline constexpr float oLegacySampleHeroSlopeRise = 0.25f;
inline constexpr float oLegacySampleHeroWallX = 28.0f;
// The heroes' marked ground (ground flag 5: marks for trails, and harmful
// ground of kind 3): the floor's corner at x 10-14, z 16-20, away from the
// heroes' start and the run along +z (box max, then min).
inline constexpr oSLegacyBox oLegacySampleHeroMarkedBox{{14.0f, 0.0f, 20.0f}, {10.0f, 0.0f, 16.0f}};
inline constexpr std::uint16_t oLegacySampleHeroMarkedFlags = 1u << 5;
// What harmful ground does to the sample heroes: the push's decay, the push
// and hop speeds (every harmful kind), the leader's damage by kind 2-4.
inline constexpr float oLegacySampleHeroHazardPushDecay = 4.0f;
inline constexpr float oLegacySampleHeroHazardPush = 3.0f;
inline constexpr float oLegacySampleHeroHazardHop = 4.0f;
inline constexpr std::uint8_t oLegacySampleHeroHazardDamage[3] = {1, 2, 3};
