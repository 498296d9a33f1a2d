#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <vector>

// The sample level's moving mechanisms, added to oBuildLegacySampleGame's
// level after the mechanism group (the crates' sample): a rolling stone on
// a resampled spline of three points falling 2 over 8 units along x at
// z = 4 (it rolls once activated, with slope and drag, bounces at the low
// end and comes to rest on the way back), a turnstile, a drawbridge between
// its raised angle A and its lowered angle B, a lift held down by a squad
// of its own (a level group the lift names) and two light pillars sharing
// the group's two beam nodes, with the group's pillar tuning. Each is a hook
// of the mechanism group, after its other hooks, with a life of no sector;
// the lives run in one bundle put first in the life service's list. Nodes
// stand outside the scene graph, as the other mechanisms' do.
void oLegacyAddSampleMovers(std::vector<oSLegacyClassRecords>& a_rLevel);

inline constexpr float oLegacySampleStonePath[3][3] = {
    {-4.0f, 2.0f, 4.0f}, {0.0f, 1.0f, 4.0f}, {4.0f, 0.0f, 4.0f}};
inline constexpr float oLegacySampleStoneRadius = 0.5f;
inline constexpr float oLegacySampleTurnstilePush = 6.0f;
inline constexpr float oLegacySampleBridgeAngles[2] = {1.5707964f, 0.0f};
inline constexpr float oLegacySampleLiftHeights[2] = {0.0f, 2.0f};
// The group's pillar tuning: grow rate, fade rate, full height.
inline constexpr float oLegacySamplePillarTuning[3] = {4.0f, 4.0f, 3.0f};
