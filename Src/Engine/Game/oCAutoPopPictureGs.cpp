#include "Engine/Game/oCAutoPopPictureGs.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCAutoPopPictureGs, 152619491, oIAutoPopGs, oEMetaRoute::Virtual)

void oCAutoPopPictureGs::Enter(const oSTime& a_rTime)
{
    oIAutoPopGs::Enter(a_rTime);
    m_fShownTime = 0.0f;
}

void oCAutoPopPictureGs::Update(const oSTime& a_rTime)
{
    m_fShownTime += std::max(a_rTime.m_fDelta, 0.0f);
    if (m_fShownTime >= m_fFadeInTime + m_fHoldTime + m_fFadeOutTime)
        RequestClose();
}

float oCAutoPopPictureGs::GetOpacity() const
{
    if (m_fShownTime < m_fFadeInTime)
        return m_fShownTime / m_fFadeInTime;
    const float fHoldEnd = m_fFadeInTime + m_fHoldTime;
    if (m_fShownTime < fHoldEnd)
        return 1.0f;
    if (m_fFadeOutTime <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - (m_fShownTime - fHoldEnd) / m_fFadeOutTime, 0.0f, 1.0f);
}
