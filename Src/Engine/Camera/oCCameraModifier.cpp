/*
 * Keeps the blend as elapsed seconds that Advance raises or lowers and GetBlendFactor divides by
 * the duration, so toggling mid-blend reverses from the current point.
 */
#include "Engine/Camera/oCCameraModifier.h"

#include <algorithm>
#include <cmath>

oCCameraModifier::~oCCameraModifier()
{
    // The derived part is already destroyed here, so the removal must not call Apply.
    if (m_oLink.m_pfnRemove != nullptr)
        m_oLink.m_pfnRemove(m_oLink.m_pList, *this);
}

void oCCameraModifier::Advance(float a_fDelta)
{
    const float fDelta = std::isfinite(a_fDelta) && a_fDelta > 0.0f ? a_fDelta : 0.0f;
    // A stored progress that is not a number starts again from nothing.
    if (!std::isfinite(m_fBlendProgress))
        m_fBlendProgress = 0.0f;
    if (m_bEnabled)
    {
        const float fDuration = std::isfinite(m_fBlendDuration) ? std::max(m_fBlendDuration, 0.0f) : 0.0f;
        m_fBlendProgress = std::min(m_fBlendProgress + fDelta, fDuration);
    }
    else
        m_fBlendProgress = std::max(m_fBlendProgress - fDelta, 0.0f);
}

float oCCameraModifier::GetBlendFactor() const
{
    // Negated so that a NaN duration also counts as a cut.
    if (!(m_fBlendDuration > CutDuration))
        return m_bEnabled ? 1.0f : 0.0f;
    const float fFactor = m_fBlendProgress / m_fBlendDuration;
    return std::isfinite(fFactor) ? std::clamp(fFactor, 0.0f, 1.0f) : 0.0f;
}

void oCCameraModifier::SetBlendDuration(float a_fDuration)
{
    // Taken before the duration changes: 0.5 s of 1 s, stretched to 4 s, resumes at 2 s.
    const float fFactor = GetBlendFactor();
    m_fBlendDuration = a_fDuration;
    m_fBlendProgress = a_fDuration > CutDuration ? fFactor * a_fDuration : 0.0f;
}

float oCCameraModifier::GetWeight() const
{
    const float fWeight = m_fIntensity * GetBlendFactor();
    // The inner max keeps clamp's bounds ordered, so a negative intensity weighs 0.
    return std::isfinite(fWeight) ? std::clamp(fWeight, 0.0f, std::max(m_fIntensity, 0.0f)) : 0.0f;
}
