#include "Kernel/Math/oCVec2Ramp.h"

#include "Kernel/Math/oCTRamp.inl"

template class oCTRamp<oCVec2>;

oCVec2 oCVec2Ramp::GetMaxValue() const
{
    oCVec2 v2Max(-FLT_MAX, -FLT_MAX);
    for (uint32_t i = 0; i < m_vKeys.Count(); ++i)
    {
        v2Max.m_fX = std::max(v2Max.m_fX, m_vKeys[i].m_Value.m_fX);
        v2Max.m_fY = std::max(v2Max.m_fY, m_vKeys[i].m_Value.m_fY);
    }
    return v2Max;
}
