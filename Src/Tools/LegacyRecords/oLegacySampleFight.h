#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <cstdint>
#include <utility>
#include <vector>

// What lets the first hero's blows reach the guarded post's enemies.
//
// The first hero's two props are its fists: spheres (11, 14) of radius
// oLegacySampleFistRadius owned by the hero, of the punch-zone kind, off at
// the start. The hero hangs each under its anchor (its own node) and
// switches it on while a blow's clip shows it (the ground combo's first
// and third blow the second prop, its second blow the first), so a fist
// touches only during a blow and follows the hero.
//
// Each enemy of the post has a body: a sphere (11, 14) of the body kind
// owned by the enemy, its first collision shape, which the enemy hangs on
// its node and sizes from its kind's component when it comes into play. The
// enemies' nodes hang under the level-wide sector's root, so that the scene
// places what hangs on them.
//
// The collision service holds a pair for each fist and body, the enemy its
// owner (it hears of the contact and takes the blow).
struct oSLegacySampleFight
{
    std::vector<std::uint32_t> m_vFists;
    // The body and the enemy that owns it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_vBodies;
    // The nodes the bodies hang on.
    std::vector<std::uint32_t> m_vNodes;
    // The soldiers' animation dictionary, which the post's enemies name and
    // other soldiers share.
    std::uint32_t m_uSoldierAnims = oLegacyNoRef;
};
inline constexpr float oLegacySampleFistRadius = 1.0f;
inline constexpr std::uint8_t oLegacySamplePunchZoneKind = 2;
inline constexpr std::uint8_t oLegacySampleBodyKind = 1;

// A volume of the kind owned by the hook, off, in no branch. Its reference.
std::uint32_t oLegacyAddSampleFightVolume(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint8_t a_uKind,
                                          std::uint32_t a_uOwner, float a_fRadius);
// The pairs of every fist with every body, after the service's pairs (the
// last inactive one leads on to them), the bodies' owners after its owners.
void oLegacyAddSampleFightPairs(oSLegacyCollisionRecord& a_rService, const oSLegacySampleFight& a_rFight);
// The enemies' nodes that stand in no branch go last under the level-wide
// sector's root (11, 2).
void oLegacyHangSampleFightNodes(std::vector<oSLegacyClassRecords>& a_rLevel, const oSLegacySampleFight& a_rFight);
