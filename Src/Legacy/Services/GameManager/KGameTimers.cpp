#include "Legacy/Services/GameManager/KGameTimers.h"

void KGameTimers::StepCountdown(float a_fDt)
{
    if (IsActive())
        return;
    if (m_fCountdown > 0.0f)
    {
        if (m_fCountdown - a_fDt <= 0.0f)
        {
            m_fCountdown = m_fCountdownPeriod;
            if (m_uRepeats)
                --m_uRepeats;
        }
        else
            m_fCountdown -= a_fDt;
    }
    else
        m_uAfterRepeats = 0;
}

void KGameTimers::StepActivePhase(float a_fDt)
{
    if (!IsActive())
    {
        m_fActiveTime = 0.0f;
        return;
    }
    m_fActiveTime = m_fActiveRemaining > 0.0f ? m_fActiveTime + a_fDt : 0.0f;
    if (m_fActiveTime > ProgressionAfter && m_pfnReachProgression)
        m_pfnReachProgression(m_pContext, ProgressionEntry);
    if (m_fActiveRemaining <= 0.0f)
    {
        m_uRepeats = 0;
        m_uStaged = 0;
        m_uCompanion = 0;
        m_fActiveRemaining = 0.0f;
        m_uSettingsState &= ~FlagActive;
    }
    else
        m_fActiveRemaining = m_fActiveRemaining - a_fDt > 0.0f ? m_fActiveRemaining - a_fDt : 0.0f;
}

void KGameTimers::PickStage()
{
    if (IsActive())
        return;
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const unsigned uUpper = i < 2 ? m_auThresholds[i + 1] : 255u;
        if (m_uStaged >= m_auThresholds[i] && m_uStaged < uUpper)
        {
            if (i > m_uStage)
                m_fCountdown = 5.0f * m_fCountdownPeriod;
            m_uStage = i;
            break;
        }
    }
    m_fActiveRemaining = 0.0f;
    if (m_uStaged >= m_uLimit)
    {
        m_uCompanion = m_uCompanionSetting;
        m_fActiveRemaining = m_fActiveLength;
        m_uSettingsState |= FlagActive;
    }
}
