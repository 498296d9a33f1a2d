#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <memory>
#include <new>

// The walk of this library's for-all functions: a list of elements (a
// frame's children or attached objects, ...) walked while the callbacks it
// calls change that list. Built on oCLifeGuard alone.
//
// Each element has an entry anchor that ends when it leaves the list walked
// (unlinked, or linked again, which also ends it) and when it is destroyed;
// the list's owner has a life anchor that ends when it is destroyed. Before
// the first call a guard is stood on the entry of every element linked then,
// and one on the owner, so that a callback may:
// - unlink or destroy any element: one not reached yet is passed over, also
//   when another was built in its storage (identity, never the address);
// - link elements (new ones, or ones unlinked and linked again): they wait
//   for the next walk;
// - walk the list again (walks nest: each holds its own guards);
// - destroy the owner: the walk ends at once, touching nothing more, and
//   answers false.
// A visit answering false stops the walk (true then). Order: list order at
// the start.
//
// a_pFirst is the first element (null: an empty list), a_fnNext(T*) the
// element after one (null at the end), a_fnEntry(T&) an element's entry
// anchor, a_fnVisit(T&) the visit. Lists of up to GfxGuardedWalkInline
// elements are held on the stack (no allocation); a longer list costs one.
inline constexpr std::uint32_t GfxGuardedWalkInline = 8;

template <typename T, typename FNext, typename FEntry, typename FVisit>
[[nodiscard]] bool GfxGuardedWalk(const oCLifeAnchor& a_rOwner, T* a_pFirst, FNext&& a_fnNext, FEntry&& a_fnEntry,
                                  FVisit&& a_fnVisit)
{
    if (!a_pFirst)
        return true;
    struct SHeld
    {
        T* m_pItem;
        alignas(oCLifeGuard) unsigned char m_aGuard[sizeof(oCLifeGuard)];
        oCLifeGuard& Guard() { return *std::launder(reinterpret_cast<oCLifeGuard*>(m_aGuard)); }
    };
    // One element: no call comes before its visit, so it needs no guard.
    if (!a_fnNext(a_pFirst))
    {
        const oCLifeGuard oOwner(a_rOwner);
        static_cast<void>(a_fnVisit(*a_pFirst));
        return oOwner.IsAlive();
    }
    std::uint32_t uCount = 0;
    for (T* pItem = a_pFirst; pItem; pItem = a_fnNext(pItem))
        ++uCount;
    SHeld aInline[GfxGuardedWalkInline];
    std::unique_ptr<SHeld[]> pLong;
    SHeld* pHeld = aInline;
    if (uCount > GfxGuardedWalkInline)
    {
        pLong.reset(new SHeld[uCount]);
        pHeld = pLong.get();
    }
    // Guards leave their anchors in any order; the held ones go with the walk.
    struct SRelease
    {
        SHeld* m_pHeld;
        std::uint32_t m_uBuilt = 0;
        ~SRelease()
        {
            for (std::uint32_t u = 0; u < m_uBuilt; ++u)
                m_pHeld[u].Guard().~oCLifeGuard();
        }
    } oRelease{pHeld};
    std::uint32_t uHeld = 0;
    for (T* pItem = a_pFirst; pItem && uHeld < uCount; pItem = a_fnNext(pItem), ++uHeld)
    {
        pHeld[uHeld].m_pItem = pItem;
        new (pHeld[uHeld].m_aGuard) oCLifeGuard(a_fnEntry(*pItem));
        oRelease.m_uBuilt = uHeld + 1;
    }
    const oCLifeGuard oOwner(a_rOwner);
    for (std::uint32_t u = 0; u < uHeld; ++u)
    {
        if (!pHeld[u].Guard().IsAlive())
            continue;
        const bool bGoOn = a_fnVisit(*pHeld[u].m_pItem);
        if (!oOwner.IsAlive())
            return false;
        if (!bGoOn)
            return true;
    }
    return true;
}
