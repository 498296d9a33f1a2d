#include "Kernel/Threads/oCEvent.h"

#include <chrono>

oCEvent::oCEvent(bool a_bManualReset)
{
    Create(a_bManualReset);
}

void oCEvent::Create(bool a_bManualReset)
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_bManualReset = a_bManualReset;
    m_bSignalled = false;
    m_bCreated = true;
}

void oCEvent::Close()
{
    {
        std::lock_guard<std::mutex> oLock(m_oMutex);
        m_bCreated = false;
        m_bSignalled = false;
    }
    m_oChanged.notify_all();
}

void oCEvent::Signal()
{
    {
        std::lock_guard<std::mutex> oLock(m_oMutex);
        if (!m_bCreated)
            return;
        m_bSignalled = true;
        ++m_uGeneration;
        // Every blocked waiter is released by this generation.
        if (m_iBlocked > 0)
        {
            m_uSeenGeneration = m_uGeneration;
            m_iBlocked = 0;
        }
    }
    if (m_bManualReset)
        m_oChanged.notify_all();
    else
        m_oChanged.notify_one();
}

bool oCEvent::Wait(int64_t a_iTimeoutMicroseconds)
{
    std::unique_lock<std::mutex> oLock(m_oMutex);
    if (!m_bCreated)
        return false;
    // Beyond a few weeks a time-out is a wait without limit (and would overflow
    // the clock's arithmetic).
    const bool bForever = a_iTimeoutMicroseconds / 1000 > (int64_t(1) << 31);
    const std::chrono::milliseconds oTimeout(a_iTimeoutMicroseconds > 0 ? a_iTimeoutMicroseconds / 1000 : 0);

    if (!m_bManualReset)
    {
        auto Ready = [this] { return m_bSignalled || !m_bCreated; };
        ++m_iWaiters;
        if (bForever)
            m_oChanged.wait(oLock, Ready);
        else
            m_oChanged.wait_for(oLock, oTimeout, Ready);
        --m_iWaiters;
        const bool bTaken = m_bSignalled && m_bCreated;
        if (bTaken)
            m_bSignalled = false;
        return bTaken;
    }

    ++m_iWaiters;
    bool bReleased = false;
    if (m_bSignalled)
    {
        // The pending signal is seen by this waiter.
        m_uSeenGeneration = m_uGeneration;
        bReleased = true;
    }
    else
    {
        ++m_iBlocked;
        const uint64_t uEntry = m_uGeneration;
        auto Ready = [this, uEntry] { return m_uGeneration != uEntry || !m_bCreated; };
        if (bForever)
            m_oChanged.wait(oLock, Ready);
        else
            m_oChanged.wait_for(oLock, oTimeout, Ready);
        bReleased = m_uGeneration != uEntry && m_bCreated;
        if (!bReleased && m_iBlocked > 0)
            --m_iBlocked;
    }
    --m_iWaiters;
    // The last released waiter to leave resets the event, unless a newer
    // Signal came that no waiter has seen yet.
    if (bReleased && m_iWaiters == 0 && m_uSeenGeneration == m_uGeneration)
        m_bSignalled = false;
    return bReleased;
}

bool oCEvent::IsSignalled() const
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    return m_bSignalled;
}

int32_t oCEvent::GetWaiterCount() const
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    return m_iWaiters;
}
