/*
 * Grows, normalises, samples and stores a float range. SetEmpty belongs before a run of Extend
 * calls, since a default interval already holds 0.
 */
#include "Kernel/Math/oCFloatInterval.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oRandom.h"

#include <algorithm>

void oCFloatInterval::SetEmpty()
{
    Set(oUnsetFloat, -oUnsetFloat);
}

void oCFloatInterval::Extend(float a_f)
{
    m_fMin = std::min(m_fMin, a_f);
    m_fMax = std::max(m_fMax, a_f);
}

float oCFloatInterval::Ratio(float a_f) const
{
    const float fWidth = m_fMax - m_fMin;
    // Equal ends would make the division below divide by zero.
    if (fWidth == 0.0f)
        return a_f <= m_fMin ? 0.0f : 1.0f;
    return std::clamp((a_f - m_fMin) / fWidth, 0.0f, 1.0f);
}

float oCFloatInterval::Random() const
{
    // A draw of 1250 on [0, 10] gives 250 * 0.001 * 10 = 2.5.
    return m_fMin + float(oRand() % 1000) * 0.001f * (m_fMax - m_fMin);
}

bool oCFloatInterval::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeFloat(&m_fMin, nullptr) && a_rSerializer.SerializeFloat(&m_fMax, nullptr);
}
