/*
 * Ties a thread to an object: Start passes the object's address as user data, and the entry
 * function turns it back into a call of Run. Join, a successful JoinFor and Detach return the
 * object to idle.
 */
#include "Kernel/Threads/oIThread.h"

oIThread::oIThread()
{
    m_oSettings.m_pName = "oThread";
}

oIThread::~oIThread()
{
    if (m_hThread)
        oDetachThread(m_hThread);
}

void oIThreadRunEntry(uintptr_t a_uThis)
{
    reinterpret_cast<oIThread*>(a_uThis)->Run();
}

oHThread oIThread::Start(const oSThreadSettings& a_rSettings)
{
    if (!CanStart())
        return nullptr;
    m_oSettings = a_rSettings;
    m_oSettings.m_pfnEntry = &oIThreadRunEntry;
    m_oSettings.m_uUserData = reinterpret_cast<uintptr_t>(this);
    m_hThread = oStartThread(m_oSettings, &m_uThreadId);
    // With id 0, IsCurrentThread is false on every thread.
    if (!m_hThread)
        m_uThreadId = 0;
    return m_hThread;
}

void oIThread::Resume()
{
    if (m_hThread)
        oResumeThread(m_hThread);
}

void oIThread::Forget()
{
    m_hThread = nullptr;
    m_uThreadId = 0;
}

uint32_t oIThread::Join()
{
    if (!m_hThread)
        return 0;
    const uint32_t uResult = oJoinThread(m_hThread);
    Forget();
    return uResult;
}

bool oIThread::JoinFor(int64_t a_iTimeoutMicroseconds)
{
    if (!m_hThread)
        return true;
    // After a time-out the handle must stay, or a later Join would return at once without waiting.
    if (!oJoinThreadFor(m_hThread, a_iTimeoutMicroseconds))
        return false;
    Forget();
    return true;
}

bool oIThread::Detach()
{
    if (m_hThread)
        oDetachThread(m_hThread);
    Forget();
    return true;
}
