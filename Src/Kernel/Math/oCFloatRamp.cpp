/*
 * Instantiates the float ramp for the whole program and scans its keys for the peak.
 */
#include "Kernel/Math/oCFloatRamp.h"

#include "Kernel/Math/oCTRamp.inl"

template class oCTRamp<float>;

float oCFloatRamp::GetMaxValue() const
{
    float fMax = -FLT_MAX;
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
        fMax = std::max(fMax, m_vKeys[i].m_Value);
    return fMax;
}
