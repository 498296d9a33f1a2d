#include "Kernel/Threads/oCCriticalSection.h"

#include "Kernel/Time/oIClock.h"

oCCriticalSection::oCCriticalSection() : m_bInitialised(false)
{
    Init();
}

oCCriticalSection::oCCriticalSection(ENoInit) : m_bInitialised(false)
{
}

oCCriticalSection::~oCCriticalSection()
{
    if (m_bInitialised)
        Destroy();
}

void oCCriticalSection::Init()
{
    pthread_mutexattr_t oAttributes;
    pthread_mutexattr_init(&oAttributes);
    pthread_mutexattr_settype(&oAttributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_oMutex, &oAttributes);
    pthread_mutexattr_destroy(&oAttributes);
    m_bInitialised = true;
}

void oCCriticalSection::Destroy()
{
    m_bInitialised = false;
    pthread_mutex_destroy(&m_oMutex);
}

void oCCriticalSection::Enter()
{
    pthread_mutex_lock(&m_oMutex);
}

void oCCriticalSection::Leave()
{
    pthread_mutex_unlock(&m_oMutex);
}

bool oCCriticalSection::TryEnter()
{
    return pthread_mutex_trylock(&m_oMutex) == 0;
}

bool oCCriticalSection::TryEnterFor(int64_t a_iTimeoutMicroseconds)
{
    oIClock& rClock = oGetClock();
    const int64_t iStart = rClock.NowMicroseconds();
    for (;;)
    {
        if (TryEnter())
            return true;
        rClock.SleepMicroseconds(5000);
        if (rClock.NowMicroseconds() - iStart >= a_iTimeoutMicroseconds)
            return false;
    }
}
