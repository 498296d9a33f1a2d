/*
 * Draws random colours from the range between two colours, either one of the ends or a separate
 * blend per channel, and serializes both ends.
 */
#include "Kernel/Math/oCColorInterval.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oVectorSerialize.h"

#include <algorithm>

oCColor oCColorInterval::RandomEnd() const
{
    return (oRand() & 1) ? m_cMin : m_cMax;
}

namespace
{
float BlendChannel(float a_fA, float a_fB)
{
    const float fLo = std::min(a_fA, a_fB);
    const float fHi = std::max(a_fA, a_fB);
    // The factor runs from 0 to 0.999 in steps of 0.001: for 0.2..0.6 a draw of 1500 gives 0.5 and
    // so 0.4.
    return fLo + float(oRand() % 1000) * 0.001f * (fHi - fLo);
}
} // namespace

oCColor oCColorInterval::RandomBlend() const
{
    oCColor c;
    // Each channel uses one draw, so another order would give other colours for the same random
    // sequence.
    c.m_fA = BlendChannel(m_cMin.m_fA, m_cMax.m_fA);
    c.m_fB = BlendChannel(m_cMin.m_fB, m_cMax.m_fB);
    c.m_fG = BlendChannel(m_cMin.m_fG, m_cMax.m_fG);
    c.m_fR = BlendChannel(m_cMin.m_fR, m_cMax.m_fR);
    return c;
}

bool oCColorInterval::Serialize(oISerializer& a_rSerializer)
{
    return oSerializeVec4(a_rSerializer, m_cMin) && oSerializeVec4(a_rSerializer, m_cMax);
}
