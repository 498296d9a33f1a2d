#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz target of a replay program: its name (the source file's) and its
// renamed entry points; m_pInit is null for a target without an
// initialisation.
struct oSFuzzReplayTarget
{
    const char* m_pName;
    int (*m_pEntry)(const std::uint8_t*, std::size_t);
    int (*m_pInit)(int*, char***);
};

// Written by the build for each replay program (cmake/KorvelTargets.cmake).
extern const oSFuzzReplayTarget g_aFuzzReplayTargets[];
extern const std::size_t g_uFuzzReplayTargetCount;
