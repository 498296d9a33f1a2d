/*
 * Forwards the life cycle to the time object, doing nothing without one, and derives the frame
 * rate from blocks of frames.
 */
#include "Legacy/Core/CTimeManager.h"

#include "Legacy/Core/IKTime.h"

#include <cmath>

void CTimeManager::Update()
{
    if (!m_pTime)
        return;
    m_pTime->Update();
    ++m_uFrameCount;
    // Dividing by the scale undoes it: a delta of 0.01 at scale 0.5 counts as 0.02. A zero scale
    // adds nothing.
    if (m_fTimeScale > 0.0f)
        m_fMeasuredTime += m_pTime->GetDelta() / m_fTimeScale;
    if (m_uFrameCount < FramesPerMeasure)
        return;
    if (m_fMeasuredTime > 0.0f)
    {
        // 100 frames in 2.0 seconds give 50; the cap keeps the cast within 16 bits.
        const double dRate = std::round(double(FramesPerMeasure) / double(m_fMeasuredTime));
        m_uFramesPerSecond = std::uint16_t(dRate > 65535.0 ? 65535.0 : dRate);
    }
    m_uFrameCount = 0;
    m_fMeasuredTime = 0.0f;
}

void CTimeManager::Start()
{
    if (m_pTime)
        m_pTime->Start();
}

void CTimeManager::Restart()
{
    if (m_pTime)
        m_pTime->Restart();
}

void CTimeManager::Stop()
{
    if (m_pTime)
        m_pTime->Stop();
}

void CTimeManager::Pause()
{
    if (m_pTime)
        m_pTime->Pause();
}

void CTimeManager::Resume()
{
    if (m_pTime)
        m_pTime->Resume();
}
