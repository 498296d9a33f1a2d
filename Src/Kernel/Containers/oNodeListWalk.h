#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include <cstdint>
#include <vector>

// A walk over an intrusive list (oCTNodeList) whose visits call out, for
// lists whose elements are linked and unlinked by their owners, so that the
// walk cannot be told of a change as oCTReentrantList is. It holds one
// oCLifeGuard per element linked when the walk starts, on the element's
// entry anchor (T::GetListEntry(), an oCLifeAnchor member of the element),
// and one on the list owner's anchor. An element is visited at its turn when
// its guard is alive and it is still linked in this list. So a visit may:
// - unlink any element (through its owner): one not reached yet is skipped;
// - destroy any element: its guard dies with it, and an element built in its
//   storage (same address, a new object) is not taken for it;
// - link elements: they wait for the next walk, since the walk only visits
//   what it held at its start. An owner that ends an element's entry when it
//   unlinks it (GetListEntry().Invalidate()) makes an element unlinked and
//   linked again wait too; otherwise it keeps its old turn;
// - walk the list again (walks nest: each holds its own guards);
// - destroy the owner of a_rLife: the walk ends at once, touching nothing.
// False when the owner died during a visit. Order: list order at the start.
// Costs two allocations per walk of a non-empty list (the elements held and
// their guards, an oCLifeGuardArray).
template <class T, int N, class F>
[[nodiscard]] bool oWalkLinkedElements(const oCTNodeList<T, N>& a_rList, const oCLifeAnchor& a_rLife, F&& a_fnVisit)
{
    if (a_rList.IsEmpty())
        return true;
    const oCLifeGuard oAlive(a_rLife);
    std::vector<T*> vpHeld;
    vpHeld.reserve(a_rList.GetCount());
    for (T* pElement : a_rList)
        vpHeld.push_back(pElement);
    // Dead once the element went, or its owner ended its entry.
    oCLifeGuardArray oEntries(static_cast<std::uint32_t>(vpHeld.size()));
    for (std::uint32_t u = 0; u < oEntries.Count(); ++u)
        oEntries.Guard(u, vpHeld[u]->GetListEntry());
    for (std::uint32_t u = 0; u < oEntries.Count(); ++u)
    {
        // Read the links only of an element known to be alive.
        if (!oEntries.IsAlive(u) || oListNodeOf<N>(vpHeld[u]).GetList() != &a_rList)
            continue;
        a_fnVisit(*vpHeld[u]);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}
