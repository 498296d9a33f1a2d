#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <array>
#include <cstdint>
#include <vector>

// The sample level's shared models and shadows, added to a level's class
// records and its level localisation file: a texture dictionary of one 4 x 4
// texture "ShadowBlob" (grey) whose localised image (white) is in the level
// localisation file, the animation manager with two animations of the
// three-bone skeleton (2 s and 4 s) and an animation dictionary pairing each
// alone, the animated node "Walker" (three bones, animations "Walk" and
// "Run") with a three-link chain, a clone "Barrel" and an animated clone
// "Soldier" bound by the clone manager to a set of two members, and a
// two-spot shadow service over the node "Shadows" with its particle geometry,
// the texture "ShadowBlob" and one shadow component. The new nodes go at the
// head of the level-wide sector root's children (Barrel, Soldier, Walker,
// Shadows, then what was there); the shadow service joins the run list.
// References of the added objects follow those already in the classes.
void oLegacyAddSampleClonesAndShadows(std::vector<oSLegacyClassRecords>& a_rLevel,
                                      std::vector<oSLegacyObjectRecord>& a_rLevelLoc);

// Animated clones joining the sample clone manager's set after the members
// it has: one animated member each (the sample skeleton's model), bound in
// the order given, with its bounding sphere (centre and radius in the
// member's frame) and, when a_vSkeletons gives one for it (a frame-list
// chunk; empty or missing: the sample skeleton), the skeleton of its model.
// The members already there keep their nodes, spheres and models.
// False (nothing changes) without a clone manager holding the sample's
// members, or for sphere and clone counts that differ.
bool oLegacyAddSampleAnimatedClones(std::vector<oSLegacyClassRecords>& a_rLevel,
                                    const std::vector<std::uint32_t>& a_vClones,
                                    const std::vector<std::array<float, 4>>& a_vSpheres,
                                    const std::vector<std::vector<std::uint8_t>>& a_vSkeletons = {});

// A clone dictionary of one element (the sample's two quads) and a clone set
// over it, one member per entry: animated members carry the sample
// skeleton's model, the others a model of one bare frame; every member is
// stored active. A member count other than the entries' is written when
// given.
std::vector<std::uint8_t> oLegacyTwoQuadCloneChunks(const std::vector<bool>& a_vAnimated, std::uint32_t a_uMemberCount = ~0u);

// The shadow service's texture and the sample shadow component's tuning.
inline constexpr char oLegacySampleShadowTexture[] = "ShadowBlob";
