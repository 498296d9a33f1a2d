/*
 * Converts a float vector to unsigned integers, dropping fractions: 3.9 becomes 3.
 */
#include "Common/Kernel/Math/oCUInt2.h"

#include "Common/Kernel/Math/oCVec2.h"

oCUInt2 oCUInt2::FromVec2(const oCVec2& a_v2)
{
    // Each truncated component must fit in uint32_t, as the cast is undefined otherwise.
    return {uint32_t(a_v2.m_fX), uint32_t(a_v2.m_fY)};
}
