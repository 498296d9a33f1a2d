#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Unmatched edges of a strip builder's adjacency by their (first, second)
// vertex, oldest first for each pair: an open-addressing table of per-pair
// queues threaded through the edge numbers.
class CGfxStripEdgeMatcher
{
public:
    explicit CGfxStripEdgeMatcher(std::size_t a_uEdges) : m_vNext(a_uEdges, -1)
    {
        std::size_t uCapacity = 16;
        m_uShift = 28;
        while (uCapacity < 2 * a_uEdges + 1)
        {
            uCapacity *= 2;
            --m_uShift;
        }
        m_vSlots.assign(uCapacity, SSlot{s_uEmpty, -1, -1});
    }
    // The oldest unmatched edge from a_uFirst to a_uSecond, taken off its queue; -1 when none.
    std::int32_t Take(std::uint16_t a_uFirst, std::uint16_t a_uSecond)
    {
        SSlot& rSlot = Find(Key(a_uFirst, a_uSecond));
        const std::int32_t iEdge = rSlot.m_iHead;
        if (iEdge >= 0)
        {
            rSlot.m_iHead = m_vNext[std::size_t(iEdge)];
            if (rSlot.m_iHead < 0)
                rSlot.m_iTail = -1;
        }
        return iEdge;
    }
    void Add(std::uint16_t a_uFirst, std::uint16_t a_uSecond, std::int32_t a_iEdge)
    {
        SSlot& rSlot = Find(Key(a_uFirst, a_uSecond));
        rSlot.m_uKey = Key(a_uFirst, a_uSecond);
        m_vNext[std::size_t(a_iEdge)] = -1;
        if (rSlot.m_iTail < 0)
            rSlot.m_iHead = a_iEdge;
        else
            m_vNext[std::size_t(rSlot.m_iTail)] = a_iEdge;
        rSlot.m_iTail = a_iEdge;
    }

private:
    struct SSlot
    {
        std::uint32_t m_uKey;
        std::int32_t m_iHead;
        std::int32_t m_iTail;
    };
    static constexpr std::uint32_t s_uEmpty = 0xFFFFFFFFu; // the key of the edge 0xFFFF -> 0xFFFF lives apart
    static std::uint32_t Key(std::uint16_t a_uFirst, std::uint16_t a_uSecond) { return (std::uint32_t(a_uFirst) << 16) | a_uSecond; }
    // The key's slot, or the empty slot where it would go.
    SSlot& Find(std::uint32_t a_uKey)
    {
        if (a_uKey == s_uEmpty)
            return m_oDegenerate;
        const std::size_t uMask = m_vSlots.size() - 1;
        // The product's high bits: its low ones follow the key's low bits only.
        std::size_t i = std::uint32_t(a_uKey * 2654435761u) >> m_uShift;
        while (m_vSlots[i].m_uKey != a_uKey && m_vSlots[i].m_uKey != s_uEmpty)
            i = (i + 1) & uMask;
        return m_vSlots[i];
    }
    std::vector<SSlot> m_vSlots;
    SSlot m_oDegenerate{s_uEmpty, -1, -1};
    std::uint32_t m_uShift = 28;
    std::vector<std::int32_t> m_vNext;
};
