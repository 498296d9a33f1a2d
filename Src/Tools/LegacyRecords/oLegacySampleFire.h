#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's fire and what puts it out, added to a level's classes
// after the mechanism group (the crates' sample): a hearth with its fire
// node that offers itself to a torch bearer even while unlit, a torch lying
// a unit from it (its node a branch whose child is its flame holder), a
// water jet (its node a particle effect) with its box zone, and a wind box
// (a box volume) with two fog-box effects that runs calm, a light gust and
// a strong gust on its timers, a powder keg that a torch bearer lights and
// a helmet cage hanging over the coin beacons that breaks into a ring of
// the crates' coins, and a machine gun half way along a straight track. The
// mechanism component gets the torch's
// seven indexed effects (glint, four flames, two smokes) and the hearth's
// three flame effects, particle nodes of no geometry, the keg's sparks and
// the keg blast. The hooks are in no group but the gun, the one hook of a
// machine-gun group; their lives (3, 59, of no sector, and the gun's 3, 21)
// run in a bundle of their own, first in the life service's list. Nodes
// stand outside the scene graph, as the other mechanisms' do.
void oLegacyAddSampleFire(std::vector<oSLegacyClassRecords>& a_rLevel);

// Where they stand (x, y, z), and the sizes a test needs.
inline constexpr float oLegacySampleHearthAt[3] = {-4.0f, 0.0f, -4.0f};
inline constexpr float oLegacySampleTorchAt[3] = {-3.0f, 0.0f, -4.0f};
inline constexpr float oLegacySampleJetZoneAt[3] = {4.0f, 1.0f, -4.0f};
inline constexpr float oLegacySampleWindAt[3] = {0.0f, 1.5f, -4.5f};
inline constexpr float oLegacySampleKegAt[3] = {-4.0f, 0.0f, -1.0f};
inline constexpr float oLegacySampleCageAt[3] = {0.0f, 3.0f, 3.0f};
// The gun's track (its two ends), where on it the gun starts (a fraction
// of its length), its mount reach and its wheels' offsets (x, z).
inline constexpr float oLegacySampleGunTrack[2][3] = {{-3.0f, 0.0f, 4.5f}, {3.0f, 0.0f, 4.5f}};
inline constexpr float oLegacySampleGunStart = 0.5f;
inline constexpr float oLegacySampleGunReach = 2.0f;
inline constexpr float oLegacySampleGunWheels[2] = {0.5f, 0.4f};
inline constexpr float oLegacySampleTorchPickup = 1.5f;
inline constexpr float oLegacySampleHearthOffer = 2.0f;
// The torch's seconds per flame level; the wind's calm, light-gust and
// strong-gust times.
inline constexpr float oLegacySampleTorchLevelTime = 10.0f;
inline constexpr float oLegacySampleWindTimes[3] = {1.0f, 1.0f, 0.5f};
// The keg's reach and fuse (seconds); the cage's hits and coins.
inline constexpr float oLegacySampleKegReach = 1.5f;
inline constexpr float oLegacySampleKegFuse = 2.0f;
inline constexpr int oLegacySampleCageHits = 3;
inline constexpr int oLegacySampleCageCoins = 2;
