#pragma once

#include "Legacy/Core/KMath.h"

#include <cstdint>

struct CSMarker;

// The level's markers as the mechanisms' records name them: an index of the
// marker service's current table. A negative index, one past the table, or
// no service or table gives none; a marker's index is -1 for none or one
// outside the table.
const CSMarker* KLevelMarkerAt(std::int32_t a_iIndex);
std::int32_t KLevelMarkerIndex(const CSMarker* a_pMarker);

// The heroes' group is sent to a marker: the message with a pointer to
// {marker, pointer to the direction of its byte angles}. Nothing without a
// marker or the group.
void KSendHeroesToMarker(int a_iMessage, const CSMarker* a_pMarker);

// Whether b lies within r of a: each axis distance at most r, then the
// squared distance at most r squared.
bool KWithinReach(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius);
