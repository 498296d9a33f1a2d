#pragma once

#include <cstdint>
#include <vector>

// The open set of the path-finding searches: states (indices 1 to the
// capacity) ordered by their estimate, the one opened first leaving first
// among equal estimates; a state opened again (re-sorted or reopened) goes
// behind the states of equal estimate. A binary heap over the states with
// each state's place in it, made once: opening, re-sorting and taking the
// smallest allocate nothing.
class KPFOpenSet
{
public:
    explicit KPFOpenSet(int a_iCapacity)
        : m_vEntries(std::size_t(a_iCapacity) + 1), m_viPlace(std::size_t(a_iCapacity) + 1, -1)
    {
    }

    void Clear()
    {
        for (int i = 0; i < m_iSize; ++i)
            m_viPlace[m_vEntries[std::size_t(i)].m_uState] = -1;
        m_iSize = 0;
        m_uNextOrder = 0;
    }
    bool IsEmpty() const { return m_iSize == 0; }
    bool Contains(std::uint16_t a_uState) const { return m_viPlace[a_uState] >= 0; }

    // Puts the state in with this estimate behind its equals, or moves it
    // there when it is in already.
    void Open(std::uint16_t a_uState, float a_fEstimate)
    {
        int iPlace = m_viPlace[a_uState];
        if (iPlace < 0)
            iPlace = m_iSize++;
        m_vEntries[std::size_t(iPlace)] = {a_fEstimate, m_uNextOrder++, a_uState};
        m_viPlace[a_uState] = iPlace;
        SiftDown(SiftUp(iPlace));
    }

    // Takes out the smallest; the set must not be empty.
    std::uint16_t TakeSmallest()
    {
        const std::uint16_t uState = m_vEntries[0].m_uState;
        m_viPlace[uState] = -1;
        if (--m_iSize > 0)
        {
            m_vEntries[0] = m_vEntries[std::size_t(m_iSize)];
            m_viPlace[m_vEntries[0].m_uState] = 0;
            SiftDown(0);
        }
        return uState;
    }

private:
    struct SEntry
    {
        float m_fEstimate;
        std::uint32_t m_uOrder;
        std::uint16_t m_uState;
    };

    static bool Before(const SEntry& a_rA, const SEntry& a_rB)
    {
        return a_rA.m_fEstimate < a_rB.m_fEstimate
            || (!(a_rB.m_fEstimate < a_rA.m_fEstimate) && a_rA.m_uOrder < a_rB.m_uOrder);
    }
    void Place(int a_iPlace, const SEntry& a_rEntry)
    {
        m_vEntries[std::size_t(a_iPlace)] = a_rEntry;
        m_viPlace[a_rEntry.m_uState] = a_iPlace;
    }
    int SiftUp(int a_iPlace)
    {
        const SEntry oEntry = m_vEntries[std::size_t(a_iPlace)];
        while (a_iPlace > 0)
        {
            const int iParent = (a_iPlace - 1) / 2;
            if (!Before(oEntry, m_vEntries[std::size_t(iParent)]))
                break;
            Place(a_iPlace, m_vEntries[std::size_t(iParent)]);
            a_iPlace = iParent;
        }
        Place(a_iPlace, oEntry);
        return a_iPlace;
    }
    void SiftDown(int a_iPlace)
    {
        const SEntry oEntry = m_vEntries[std::size_t(a_iPlace)];
        for (;;)
        {
            int iChild = 2 * a_iPlace + 1;
            if (iChild >= m_iSize)
                break;
            if (iChild + 1 < m_iSize && Before(m_vEntries[std::size_t(iChild + 1)], m_vEntries[std::size_t(iChild)]))
                ++iChild;
            if (!Before(m_vEntries[std::size_t(iChild)], oEntry))
                break;
            Place(a_iPlace, m_vEntries[std::size_t(iChild)]);
            a_iPlace = iChild;
        }
        Place(a_iPlace, oEntry);
    }

    std::vector<SEntry> m_vEntries;
    std::vector<int> m_viPlace;
    int m_iSize = 0;
    std::uint32_t m_uNextOrder = 0;
};
