#include "Game/World/oQ1LookTransition.h"

#include <cmath>

void oSQ1LookTransition::Advance(float a_fDelta)
{
    if (!(a_fDelta > 0.0f) || !std::isfinite(a_fDelta))
        return;
    const float fStep = m_fRate * a_fDelta;
    if (!std::isfinite(fStep))
    {
        m_fProgress = m_bOriginalLookAsked ? 0.0f : 1.0f;
        return;
    }
    m_fProgress = m_bOriginalLookAsked ? std::fmax(0.0f, m_fProgress - fStep) : std::fmin(1.0f, m_fProgress + fStep);
}

void oSQ1LookTransition::Toggle(bool a_bImmediate)
{
    m_bOriginalLookAsked = !m_bOriginalLookAsked;
    if (a_bImmediate)
        m_fProgress = m_bOriginalLookAsked ? 0.0f : 1.0f;
}

void oSQ1LookTransition::SetTransitionTime(float a_fSeconds)
{
    if (!(a_fSeconds > 0.0f) || !std::isfinite(a_fSeconds))
        return;
    const float fRate = 1.0f / a_fSeconds;
    if (std::isfinite(fRate))
        m_fRate = fRate;
}

oSQ1LookTransition& oGetQ1LookTransition()
{
    static oSQ1LookTransition s_oTransition;
    return s_oTransition;
}
