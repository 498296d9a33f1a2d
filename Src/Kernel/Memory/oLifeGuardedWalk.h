#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>

// A walk, built on oCLifeGuard alone, of elements an owner keeps in a plain
// array it cannot give up (stored, sorted, read by index elsewhere) while
// the visitor calls out.
//
// When to use: the array must stay as it is, so oCTReentrantList cannot
// hold the elements, yet the code called may take elements out (and free
// them), add some, or destroy the owner. Each element has an anchor that
// ends when it leaves the array (invalidated on removal, and with the
// element): its place in the owner.
//
// Before any call a guard is stood on each element's anchor, so that:
// - an element that left meanwhile is passed over, also when another one
//   was built in its storage and added (identity, never the address);
// - elements added meanwhile wait for the next walk;
// - walks nest;
// - the walk ends at once when the owner's anchor ends (the owner died) or
//   a visitor answers false (visitors may return void).
// Answers false when the owner died: the caller touches nothing of it then.
//
// a_fnPlace(T&) answers the element's anchor; null elements are skipped.
template <class T, class FPlace, class FVisit>
[[nodiscard]] bool oWalkLifeGuarded(T* const* a_ppItems, std::uint32_t a_uCount, const oCLifeAnchor& a_rOwner,
                                    FPlace&& a_fnPlace, FVisit&& a_fnVisit)
{
    struct oSEntry
    {
        T* m_pItem = nullptr;
        std::optional<oCLifeGuard> m_oPlace;
    };
    oCLifeGuard oOwner(a_rOwner);
    const std::unique_ptr<oSEntry[]> pEntries(new oSEntry[a_uCount]);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (T* pItem = a_ppItems[i])
        {
            pEntries[i].m_pItem = pItem;
            pEntries[i].m_oPlace.emplace(a_fnPlace(*pItem));
        }
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        oSEntry& rEntry = pEntries[i];
        if (!rEntry.m_pItem || !rEntry.m_oPlace->IsAlive())
            continue;
        if constexpr (std::is_same_v<std::invoke_result_t<FVisit&, T&>, bool>)
        {
            const bool bGoOn = a_fnVisit(*rEntry.m_pItem);
            if (!oOwner.IsAlive())
                return false;
            if (!bGoOn)
                return true;
        }
        else
        {
            a_fnVisit(*rEntry.m_pItem);
            if (!oOwner.IsAlive())
                return false;
        }
    }
    return true;
}
