#pragma once

#include <cstdint>

// An element index with its distance to some point, as vertex processing
// sorts them: nearest first.
struct oSIndexDistance
{
    std::uint32_t m_uIndex;
    float m_fDistance;
};

// Three-way comparator for sorting by ascending distance: 1 when the first
// distance is greater, -1 when it is smaller, 0 otherwise (equal, or either
// is NaN). The void form serves std::qsort.
inline int oCompareByDistance(const oSIndexDistance& a_rFirst, const oSIndexDistance& a_rSecond)
{
    if (a_rFirst.m_fDistance > a_rSecond.m_fDistance)
        return 1;
    if (a_rFirst.m_fDistance < a_rSecond.m_fDistance)
        return -1;
    return 0;
}

inline int oCompareByDistance(const void* a_pFirst, const void* a_pSecond)
{
    return oCompareByDistance(*static_cast<const oSIndexDistance*>(a_pFirst),
                              *static_cast<const oSIndexDistance*>(a_pSecond));
}
