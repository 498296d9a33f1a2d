/*
 * Counts free units under one mutex and makes takers wait on a condition variable until a unit is
 * there. Release adds units, then wakes waiters; Acquire and TryAcquire each take one.
 */
#include "Kernel/Threads/oCSemaphore.h"

oCSemaphore::oCSemaphore(uint32_t a_uMaximum)
{
    Create(a_uMaximum);
}

void oCSemaphore::Create(uint32_t a_uMaximum)
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_uCount = 0;
    m_uMaximum = a_uMaximum;
    m_bCreated = true;
}

void oCSemaphore::Destroy()
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    m_bCreated = false;
    m_uCount = 0;
}

bool oCSemaphore::Release(uint32_t a_uCount)
{
    if (a_uCount == 0)
        return true;
    {
        std::lock_guard<std::mutex> oLock(m_oMutex);
        // The count never passes the maximum, so the subtraction cannot wrap, whereas adding first
        // could. With maximum 10 and count 8, a release of 3 exceeds the 2 left and changes
        // nothing.
        if (!m_bCreated || a_uCount > m_uMaximum - m_uCount)
            return false;
        m_uCount += a_uCount;
    }
    if (a_uCount == 1)
        m_oAvailable.notify_one();
    else
        m_oAvailable.notify_all();
    return true;
}

bool oCSemaphore::TryAcquire()
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    if (!m_bCreated || m_uCount == 0)
        return false;
    --m_uCount;
    return true;
}

uint32_t oCSemaphore::Acquire()
{
    std::unique_lock<std::mutex> oLock(m_oMutex);
    if (!m_bCreated)
        return 1;
    m_oAvailable.wait(oLock, [this] { return m_uCount != 0; });
    --m_uCount;
    return 0;
}

uint32_t oCSemaphore::GetCount() const
{
    std::lock_guard<std::mutex> oLock(m_oMutex);
    return m_uCount;
}
