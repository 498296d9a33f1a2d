/*
 * Keeps one atomic counter per kind of object, with a name table indexed by the same enum value.
 */
#include "Kernel/Diagnostics/oLiveCounts.h"

#include <atomic>

namespace
{
// Static storage starts at zero before any constructor runs, so static objects can already count
// themselves.
std::atomic<std::int64_t> s_aiLiveCounts[std::uint32_t(oELiveCount::Count)];
constexpr const char* s_apLiveCountNames[] = {"entities",    "game_objects", "particles", "effect_copies",
                                              "gl_textures", "gl_buffers",   "gl_programs"};
static_assert(sizeof(s_apLiveCountNames) / sizeof(s_apLiveCountNames[0]) == std::uint32_t(oELiveCount::Count),
              "one name per live count");
} // namespace

void oLiveCountAdd(oELiveCount a_eCount, std::int64_t a_iDelta)
{
    // Count itself is rejected too, since it would index one past the end.
    if (a_eCount < oELiveCount::Count && a_iDelta != 0)
        s_aiLiveCounts[std::uint32_t(a_eCount)].fetch_add(a_iDelta, std::memory_order_relaxed);
}

std::int64_t oLiveCountGet(oELiveCount a_eCount)
{
    return a_eCount < oELiveCount::Count ? s_aiLiveCounts[std::uint32_t(a_eCount)].load(std::memory_order_relaxed) : 0;
}

const char* oLiveCountName(oELiveCount a_eCount)
{
    return a_eCount < oELiveCount::Count ? s_apLiveCountNames[std::uint32_t(a_eCount)] : "?";
}
