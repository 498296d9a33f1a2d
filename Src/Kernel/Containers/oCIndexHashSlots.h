#pragma once

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// A lookup accelerator for an array that is searched by key far more often
// than it changes (a parameter set's index, a shader's variant cache): an
// open-addressing table of array positions, rebuilt whole whenever the array
// changes. The array stays the owner of the data and its order; the slots
// only say where a key sits.
//
// Slots hold position + 1 (0 = empty), in a power-of-two table at most half
// full, probed linearly from the key's mixed hash. With equal keys, Find gives
// the one of lowest position. Keys are widened to 64 bits.
//
// A rebuild reuses the storage of the last one (a table rebuilt for every
// batch of look-ups costs no allocation); Clear releases it.
//
// Not safe for concurrent use: readers and the rebuilding writer are kept
// apart by the owner (as for the array itself).
class oCIndexHashSlots
{
public:
    void Clear()
    {
        m_vSlots.Clear();
        m_uShift = 64;
    }

    // a_fnKeyAt(i) gives the key of position i, 0 <= i < a_uCount.
    template<class TKeyAt>
    void Build(std::uint32_t a_uCount, TKeyAt a_fnKeyAt)
    {
        m_vSlots.SetCount(0);
        m_uShift = 64;
        if (a_uCount == 0)
            return;
        std::uint32_t uBits = 1;
        while ((std::uint64_t(1) << uBits) < std::uint64_t(a_uCount) * 2)
            ++uBits;
        m_uShift = 64 - uBits;
        m_vSlots.Resize(1u << uBits);
        const std::uint32_t uMask = (1u << uBits) - 1;
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            std::uint32_t uSlot = SlotOf(a_fnKeyAt(i));
            while (m_vSlots[uSlot] != 0)
                uSlot = (uSlot + 1) & uMask;
            m_vSlots[uSlot] = i + 1;
        }
    }

    // The position of a_uKey, or -1.
    template<class TKeyAt>
    std::int32_t Find(std::uint64_t a_uKey, TKeyAt a_fnKeyAt) const
    {
        if (m_vSlots.IsEmpty())
            return -1;
        const std::uint32_t uMask = m_vSlots.Count() - 1;
        const std::uint32_t* pSlots = m_vSlots.Data();
        for (std::uint32_t uSlot = SlotOf(a_uKey);; uSlot = (uSlot + 1) & uMask)
        {
            const std::uint32_t uAt = pSlots[uSlot];
            if (uAt == 0)
                return -1;
            if (std::uint64_t(a_fnKeyAt(uAt - 1)) == a_uKey)
                return static_cast<std::int32_t>(uAt - 1);
        }
    }

private:
    std::uint32_t SlotOf(std::uint64_t a_uKey) const
    {
        std::uint64_t u = a_uKey ^ (a_uKey >> 31);
        u *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(u >> m_uShift);
    }

    oCTVector<std::uint32_t> m_vSlots;
    std::uint32_t m_uShift = 64;
};
