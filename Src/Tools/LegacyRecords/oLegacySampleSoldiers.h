#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oSampleRig.h"

#include <array>
#include <cstdint>
#include <vector>

// The guarded post's soldiers drawn as skinned characters: each member's
// node is an animated clone (11, 22, "ENEMY") whose model is named by
// oLegacySampleSoldierModelPath (which the remaster bridge resolves to both
// looks' models, oSampleWriteRigModel on oLegacySampleSoldierRig), a member
// of the sample clone manager's set on the rig's skeleton; the basic
// enemy's animation dictionary (9, 1) names, for each of its
// oLegacySampleSoldierAnimations entries, the clip of the state it plays
// (oLegacySampleSoldierClip), so the legacy enemy's own animation requests
// pose the drawn model.

// The soldiers' clips, in the order of the rig's clips: idle (2 s, the arms
// sway), walk (0.8 s, the limbs swing), strike (0.5 s, both arms raised
// over the head and brought down in front), struck (0.55 s, the body thrown
// back, the arms flung out sideways), dazed (1 s, the body reels from side
// to side, the arms hanging loose) and down (0.6 s, the body tipped back
// flat, the hips sunk, the arms flung out). Each but down loops from and to
// the bind pose; down ends lying. No two last as long.
enum class oESampleSoldierClip : std::uint32_t
{
    Idle,
    Walk,
    Strike,
    Struck,
    Dazed,
    Down,
    Count
};
inline constexpr const char* oLegacySampleSoldierClipNames[std::uint32_t(oESampleSoldierClip::Count)] = {
    "Idle", "Walk", "Strike", "Struck", "Dazed", "Down"};
inline constexpr int oLegacySampleSoldierClipCount = int(oESampleSoldierClip::Count);
// The basic enemy's animation entries (0 to 42: the seizable reactions
// first, the guard's and the soldier's own after).
inline constexpr int oLegacySampleSoldierAnimations = 43;
inline constexpr const char* oLegacySampleSoldierModelPath =
    "Data\\Torvik\\Personnages\\Ennemis\\Soldat\\Soldat.kif";
// The soldier's rig: a stocky character in the red of the post's guard, a
// dark helmet on the body; the heroes' five bones (body at the hips, two
// arms, two legs) with the clips above.
oSSampleRig oLegacySampleSoldierRig();
// The clip that animation entry a_iEntry of the basic enemy plays: struck
// for the hit reactions (1-3, 5) and the slide back (27), down for the
// defeat (6, 7) and the throw and roll (10, 11), dazed for the daze (25,
// 26), strike for the strike and its charge (41, 42), walk for the guard's
// and the soldier's moves (29-33, 36-40), idle for the others.
oESampleSoldierClip oLegacySampleSoldierClip(int a_iEntry);
// How long each clip lasts, in the clips' order.
inline constexpr float oLegacySampleSoldierClipDurations[std::uint32_t(oESampleSoldierClip::Count)] = {
    2.0f, 0.8f, 0.5f, 0.55f, 1.0f, 0.6f};

// Appends the clips (whole 0x1B chunks) at the end of the level's animation
// manager (13, 8; one is made when the level has none). The index of the
// first.
std::int32_t oLegacyAppendSampleClips(std::vector<oSLegacyClassRecords>& a_rLevel,
                                      const std::vector<std::vector<std::uint8_t>>& a_vClips);
// The soldiers' clips (appended) and their dictionary (9, 1): the
// dictionary's reference.
std::uint32_t oLegacyAddSampleSoldierAnimations(std::vector<oSLegacyClassRecords>& a_rLevel);
// The animated clone of a soldier at a_afAt (hidden until the squad brings
// it into play: leaf flag 0x2), facing +z, with no parent; its reference.
std::uint32_t oLegacyAddSampleSoldierNode(std::vector<oSLegacyClassRecords>& a_rLevel,
                                          const std::array<float, 3>& a_afAt);
// The soldiers' nodes join the clone manager's set (after the members it
// has), each on the rig's skeleton. False as oLegacyAddSampleAnimatedClones.
bool oLegacyBindSampleSoldiers(std::vector<oSLegacyClassRecords>& a_rLevel, const std::vector<std::uint32_t>& a_vNodes);
