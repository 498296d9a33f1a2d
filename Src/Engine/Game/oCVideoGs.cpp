/*
 * Counts the time the state may act since Enter and asks to close at the minimum; nothing here
 * plays the video or music.
 */
#include "Engine/Game/oCVideoGs.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVideoGs, oCVideoGs::ClassId, oIAutoPopGs, oEMetaRoute::Virtual)

oCVideoGs::oCVideoGs(const oCResourceRef& a_rVideo, const oCResourceRef& a_rMusic)
    : m_oVideo(a_rVideo)
    , m_oMusic(a_rMusic)
{
}

void oCVideoGs::Enter(const oSTime& a_rTime)
{
    oIAutoPopGs::Enter(a_rTime);
    m_fShownTime = 0.0f;
}

void oCVideoGs::Update(const oSTime& a_rTime)
{
    oIAutoPopGs::Update(a_rTime);
    if (IsFinished() || !MayUpdate())
        return;
    // At the default minimum, frames of 0.25 s close it on the fourth.
    m_fShownTime += a_rTime.m_fDelta;
    if (m_fShownTime >= m_fMinimumTime)
        RequestClose();
}
