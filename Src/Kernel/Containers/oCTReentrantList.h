#pragma once

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// A list of handlers (pointers, callbacks, handles) walked while the handlers
// it calls may change it.
//
// When to use: any list whose walk calls out (virtual, delegate, callback,
// script, signal) where the code called can reach the list: listeners that
// unbind themselves or others, bind new ones, or destroy the list's owner.
// A plain vector walked by index or iterator is only right when nothing the
// visitor calls can reach it.
//
// During ForEach the visitor, and anything it calls, may:
// - Remove any entry: an entry not yet reached is not visited; the slot is
//   only marked, so the entry being visited (a std::function running, say)
//   is destroyed after the outermost walk, never under its own feet;
// - Add entries: they wait in a side list and are first visited by the next
//   walk (by no walk still running, nested ones included);
// - Clear the list: nothing more is visited;
// - walk the same list again (walks nest);
// - destroy the list (or its owner): the walk stops at once and touches
//   nothing of the list afterwards.
// After the outermost walk the list compacts (removed slots dropped, added
// entries appended in their order of addition). Order of visits is the
// order of addition.
//
// The reference handed to the visitor stays valid for the whole visit unless
// the visitor destroys the list: storage never moves while a walk runs.
//
// A visitor may return bool: false stops the walk (the entries not reached
// are not visited); any other return type is ignored.
//
// Not locked: a list belongs to one thread. Copying a list copies its live
// entries (added ones included) into a list that no walk runs on; a list
// being walked must not be assigned to or moved from.
template <class T> class oCTReentrantList
{
public:
    oCTReentrantList() = default;
    oCTReentrantList(const oCTReentrantList& a_rOther) { a_rOther.CopyLiveInto(*this); }
    oCTReentrantList& operator=(const oCTReentrantList& a_rOther)
    {
        oASSERT(m_iWalkDepth == 0, "a list being walked is assigned to");
        if (this != &a_rOther)
        {
            oCTReentrantList oCopy(a_rOther);
            Swap(oCopy);
        }
        return *this;
    }
    oCTReentrantList(oCTReentrantList&& a_rOther) noexcept { Swap(a_rOther); }
    oCTReentrantList& operator=(oCTReentrantList&& a_rOther) noexcept
    {
        oASSERT(m_iWalkDepth == 0 && a_rOther.m_iWalkDepth == 0, "a list being walked is moved");
        if (this != &a_rOther)
        {
            Clear();
            Swap(a_rOther);
        }
        return *this;
    }

    // Appends the entry (no duplicate check). During a walk it is visited by
    // the next walk only.
    void Add(const T& a_rValue)
    {
        if (m_iWalkDepth > 0)
            m_aAdded.push_back(a_rValue);
        else
            m_aSlots.push_back(oSSlot{a_rValue, true});
        ++m_uSize;
    }

    // Removes the first entry equal to a_rValue (in order of addition);
    // false when there is none.
    bool Remove(const T& a_rValue)
    {
        for (std::size_t u = 0; u < m_aSlots.size(); ++u)
        {
            oSSlot& rSlot = m_aSlots[u];
            if (!rSlot.m_bLive || !(rSlot.m_oValue == a_rValue))
                continue;
            if (m_iWalkDepth > 0)
            {
                rSlot.m_bLive = false;
                ++m_uDead;
            }
            else
                m_aSlots.erase(m_aSlots.begin() + static_cast<std::ptrdiff_t>(u));
            --m_uSize;
            return true;
        }
        for (std::size_t u = 0; u < m_aAdded.size(); ++u)
        {
            if (!(m_aAdded[u] == a_rValue))
                continue;
            // The side list is never walked: erasing moves nothing a walk holds.
            m_aAdded.erase(m_aAdded.begin() + static_cast<std::ptrdiff_t>(u));
            --m_uSize;
            return true;
        }
        return false;
    }

    bool Contains(const T& a_rValue) const
    {
        for (const oSSlot& rSlot : m_aSlots)
            if (rSlot.m_bLive && rSlot.m_oValue == a_rValue)
                return true;
        for (const T& rValue : m_aAdded)
            if (rValue == a_rValue)
                return true;
        return false;
    }

    // Live entries, added ones included.
    std::uint32_t Size() const { return m_uSize; }
    bool IsEmpty() const { return m_uSize == 0; }
    bool IsWalking() const { return m_iWalkDepth > 0; }

    // Removes every entry. During a walk the walk visits nothing more.
    void Clear()
    {
        m_aAdded.clear();
        m_uSize = 0;
        if (m_iWalkDepth > 0)
        {
            for (oSSlot& rSlot : m_aSlots)
                if (rSlot.m_bLive)
                {
                    rSlot.m_bLive = false;
                    ++m_uDead;
                }
        }
        else
        {
            m_aSlots.clear();
            m_uDead = 0;
        }
    }

    // Visits every live entry in order; see the header comment for what the
    // visitor may do. False when a visitor destroyed the list (the caller
    // may stand on a destroyed owner too), true otherwise, also after a
    // visitor stopped the walk: owners whose life ends with the list's can
    // take this for their own guard.
    template <class F> [[nodiscard]] bool ForEach(F&& a_fnVisit)
    {
        oSWalkScope oScope(*this);
        // Storage does not move while a walk runs, so the bound and the data
        // pointer hold for the whole walk (a Clear only marks slots).
        const std::size_t uCount = m_aSlots.size();
        oSSlot* pSlots = m_aSlots.data();
        for (std::size_t u = 0; u < uCount; ++u)
        {
            if (!pSlots[u].m_bLive)
                continue;
            if constexpr (std::is_same_v<std::invoke_result_t<F&, T&>, bool>)
            {
                const bool bGoOn = a_fnVisit(pSlots[u].m_oValue);
                if (!oScope.m_oAlive.IsAlive())
                    return false;
                if (!bGoOn)
                    return true;
            }
            else
            {
                a_fnVisit(pSlots[u].m_oValue);
                if (!oScope.m_oAlive.IsAlive())
                    return false;
            }
        }
        return true;
    }

private:
    struct oSSlot
    {
        T m_oValue;
        bool m_bLive; // false: removed during a walk, dropped after the outermost one
    };

    // Counts the walk, and compacts after the outermost one ends (also when a
    // visitor throws), unless the list died during it.
    struct oSWalkScope
    {
        explicit oSWalkScope(oCTReentrantList& a_rList) : m_rList(a_rList), m_oAlive(a_rList.m_oLife)
        {
            ++m_rList.m_iWalkDepth;
        }
        ~oSWalkScope()
        {
            if (!m_oAlive.IsAlive())
                return;
            if (--m_rList.m_iWalkDepth == 0 && (m_rList.m_uDead > 0 || !m_rList.m_aAdded.empty()))
                m_rList.Compact();
        }
        oCTReentrantList& m_rList;
        oCLifeGuard m_oAlive;
    };

    // Out of line: most walks change nothing, and the walk loop stays small.
    [[gnu::noinline]] void Compact()
    {
        if (m_uDead > 0)
        {
            std::size_t uTo = 0;
            for (std::size_t u = 0; u < m_aSlots.size(); ++u)
                if (m_aSlots[u].m_bLive)
                {
                    if (uTo != u)
                        m_aSlots[uTo] = std::move(m_aSlots[u]);
                    ++uTo;
                }
            m_aSlots.erase(m_aSlots.begin() + static_cast<std::ptrdiff_t>(uTo), m_aSlots.end());
            m_uDead = 0;
        }
        if (!m_aAdded.empty())
        {
            // Swap out first: a T's copy could, in principle, add again.
            std::vector<T> aAdded;
            aAdded.swap(m_aAdded);
            for (T& rValue : aAdded)
                m_aSlots.push_back(oSSlot{std::move(rValue), true});
        }
    }

    void CopyLiveInto(oCTReentrantList& a_rTarget) const
    {
        a_rTarget.m_aSlots.reserve(m_uSize);
        for (const oSSlot& rSlot : m_aSlots)
            if (rSlot.m_bLive)
                a_rTarget.m_aSlots.push_back(rSlot);
        for (const T& rValue : m_aAdded)
            a_rTarget.m_aSlots.push_back(oSSlot{rValue, true});
        a_rTarget.m_uSize = m_uSize;
    }

    void Swap(oCTReentrantList& a_rOther) noexcept
    {
        m_aSlots.swap(a_rOther.m_aSlots);
        m_aAdded.swap(a_rOther.m_aAdded);
        std::swap(m_uSize, a_rOther.m_uSize);
        std::swap(m_uDead, a_rOther.m_uDead);
    }

    // Invariants: m_uSize = live slots + m_aAdded.size(); m_uDead = slots not
    // live; m_aAdded is empty and m_uDead is 0 whenever no walk runs.
    std::vector<oSSlot> m_aSlots;
    std::vector<T> m_aAdded;
    std::uint32_t m_uSize = 0;
    std::uint32_t m_uDead = 0;
    std::int32_t m_iWalkDepth = 0;
    oCLifeAnchor m_oLife; // a walk learns through it that a visitor destroyed the list
};
