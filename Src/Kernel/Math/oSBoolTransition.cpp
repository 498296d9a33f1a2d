/*
 * Derives a switching boolean's value from its remaining time; SetTarget and Restart reload that
 * countdown, and nothing here decreases it.
 */
#include "Kernel/Math/oSBoolTransition.h"

oSBoolTransition::oSBoolTransition(oSEase::EType a_eEasing, float a_fDuration, bool a_bValue)
    : m_eEasing(a_eEasing), m_fDuration(a_fDuration), m_bFrom(a_bValue), m_bTo(a_bValue)
{
}

float oSBoolTransition::GetProgress() const
{
    return oEasedProgress(m_eEasing, m_fDuration, m_fRemaining);
}

bool oSBoolTransition::Get() const
{
    if (!m_bActive)
        return m_bTo;
    return GetProgress() <= 0.5f ? m_bFrom : m_bTo;
}

void oSBoolTransition::SetTarget(bool a_bValue)
{
    if (a_bValue == m_bTo)
        return;
    // Settling first makes the value read now the new start: turning back a false-to-true switch
    // at progress 0.3 starts from false, so the reading stays false throughout.
    Settle();
    m_bTo = a_bValue;
    m_fRemaining = m_fDuration;
    m_bActive = true;
}

void oSBoolTransition::Settle()
{
    if (m_bActive)
        m_bFrom = m_bTo = Get();
    else
        m_bFrom = m_bTo;
    m_bActive = false;
}

void oSBoolTransition::Restart()
{
    m_fRemaining = m_fDuration;
    m_bActive = true;
}

float oSBoolTransition::Blend(float a_fA, float a_fB) const
{
    const float p = GetProgress();
    const float f = m_bTo ? p : 1.0f - p;
    return (1.0f - f) * a_fA + f * a_fB;
}
