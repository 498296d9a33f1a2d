#pragma once

#include <cstdint>
#include <cstdio>

// Says on a stream where the legacy heroes' leader stands: once when it is
// first seen, then each time it has come to rest after a move (its position
// unchanged for RestFrames steps). A run that drives the leader can so tell
// from its log that the leader moved. Main thread only.
struct oSQ1LeaderWatch
{
    static constexpr std::uint32_t RestFrames = 30;
    // A smaller change is no move (legacy units).
    static constexpr float MoveEpsilon = 1e-3f;

    // One step with the leader's position, null while there is none. True
    // when a line was written.
    bool Step(const float* a_pfPosition, std::FILE* a_pOut);

    // The leader's position in the running legacy game: the first heroes'
    // group among the game manager's level objects. False without one.
    static bool ReadLegacyLeader(float (&a_rafOut)[3]);

    bool m_bSeen = false;
    bool m_bMoving = false;
    std::uint32_t m_uStillFrames = 0;
    float m_afLast[3] = {};
};
