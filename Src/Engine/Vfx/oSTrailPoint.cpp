/*
 * Widens a caller's box in place so that it covers one trail node's position plus and minus its
 * side.
 */
#include "Engine/Vfx/oSTrailPoint.h"

#include <algorithm>

void oSTrailPoint::GrowBounds(oCBox3& a_rBounds) const
{
    float* apMin[3] = {&a_rBounds.m_v3Min.m_fX, &a_rBounds.m_v3Min.m_fY, &a_rBounds.m_v3Min.m_fZ};
    float* apMax[3] = {&a_rBounds.m_v3Max.m_fX, &a_rBounds.m_v3Max.m_fY, &a_rBounds.m_v3Max.m_fZ};
    for (uint32_t uAxis = 0; uAxis < 3; ++uAxis)
    {
        // Position 2 with side -0.5 gives 2.5 and 1.5, hence the inner min and max.
        const float fLow = m_afWords[uAxis] - m_afWords[3 + uAxis];
        const float fHigh = m_afWords[uAxis] + m_afWords[3 + uAxis];
        *apMin[uAxis] = std::min(*apMin[uAxis], std::min(fLow, fHigh));
        *apMax[uAxis] = std::max(*apMax[uAxis], std::max(fLow, fHigh));
    }
}
