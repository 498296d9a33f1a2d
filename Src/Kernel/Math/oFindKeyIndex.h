#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// The index i of the key segment holding a_fX in ascending key times: for
// T[0] <= x < T[n - 1], T[i] <= x < T[i + 1]; 0 below T[0]; n - 1 at or
// beyond T[n - 1] and for NaN. Binary search, no allocation. The times must
// not be empty (asserted); samplers that read key i + 1 pass at least two
// times and an x strictly inside them.
uint32_t oFindKeyIndex(const oCTVector<float>& a_rvTimes, float a_fX);
