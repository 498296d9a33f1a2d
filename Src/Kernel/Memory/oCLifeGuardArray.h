#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <memory>
#include <optional>

// Liveness of many objects across calls out, for a walk over a result array
// (query results, hit targets, contact owners) whose calls out may destroy
// any object of the array, not only the one being visited.
//
// When to use: the array holds pointers the walk did not take ownership of,
// and a handler called for one entry can reach the others (a hit that
// despawns another target, a filter that destroys a node). Guard every entry
// before the first call out, and skip an entry whose guard died:
//
//     oCLifeGuardArray oAlive(vpNodes.Count());
//     for (std::uint32_t u = 0; u < vpNodes.Count(); ++u)
//         if (vpNodes[u] != nullptr)
//             oAlive.Guard(u, vpNodes[u]->GetLife());
//     for (std::uint32_t u = 0; u < vpNodes.Count(); ++u)
//     {
//         if (!oAlive.IsAlive(u))
//             continue;
//         CallHandler(*vpNodes[u]);
//     }
//
// Cost: one allocation for the whole array (none for an empty one), then
// the plain oCLifeGuard per entry. An entry never guarded counts as dead.
// Main thread only, as oCLifeGuard.
class oCLifeGuardArray
{
public:
    explicit oCLifeGuardArray(std::uint32_t a_uCount)
        : m_uCount(a_uCount),
          m_apGuards(a_uCount != 0 ? std::make_unique<std::optional<oCLifeGuard>[]>(a_uCount) : nullptr)
    {
    }
    oCLifeGuardArray(const oCLifeGuardArray&) = delete;
    oCLifeGuardArray& operator=(const oCLifeGuardArray&) = delete;

    std::uint32_t Count() const { return m_uCount; }
    // Guards entry a_uIndex (below Count()) on the anchor, in place of any
    // guard it had.
    void Guard(std::uint32_t a_uIndex, const oCLifeAnchor& a_rAnchor)
    {
        m_apGuards[a_uIndex].reset();
        m_apGuards[a_uIndex].emplace(a_rAnchor);
    }
    // False for an entry never guarded, or whose anchor died since.
    [[nodiscard]] bool IsAlive(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_uCount && m_apGuards[a_uIndex].has_value() && m_apGuards[a_uIndex]->IsAlive();
    }

private:
    std::uint32_t m_uCount;
    std::unique_ptr<std::optional<oCLifeGuard>[]> m_apGuards;
};
