/*
 * Supplies the process-wide clock: the installed one, or a system clock on monotonic time, built
 * on first use, when none is set. Readers and oSetClock share one atomic pointer, so no lock is
 * taken.
 */
#include "Kernel/Time/oIClock.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <sched.h>

#include <new>

namespace
{
std::atomic<oIClock*> g_pClock{nullptr};

// Never destroyed: static destructors of any order may still sleep or poll.
oCSystemClock& SystemClock()
{
    alignas(oCSystemClock) static unsigned char s_acStorage[sizeof(oCSystemClock)];
    static oCSystemClock* s_pClock = new (s_acStorage) oCSystemClock;
    return *s_pClock;
}
} // namespace

int64_t oCSystemClock::NowMicroseconds()
{
    timespec oNow;
    clock_gettime(CLOCK_MONOTONIC, &oNow);
    return static_cast<int64_t>(oNow.tv_sec) * 1000000 + oNow.tv_nsec / 1000;
}

void oCSystemClock::SleepMicroseconds(int64_t a_iMicroseconds)
{
    if (a_iMicroseconds <= 0)
    {
        sched_yield();
        return;
    }
    // Splits into seconds and nanoseconds: 2500000 gives 2 s and 500000000 ns.
    timespec oWait{static_cast<time_t>(a_iMicroseconds / 1000000),
                   static_cast<long>((a_iMicroseconds % 1000000) * 1000)};
    // An interrupted nanosleep writes the remaining time back into oWait, so a signal does not
    // restart the full wait.
    while (nanosleep(&oWait, &oWait) != 0 && errno == EINTR)
    {
    }
}

oIClock& oGetClock()
{
    oIClock* pClock = g_pClock.load(std::memory_order_acquire);
    return pClock ? *pClock : static_cast<oIClock&>(SystemClock());
}

oIClock* oSetClock(oIClock* a_pClock)
{
    oIClock* pPrevious = g_pClock.exchange(a_pClock, std::memory_order_acq_rel);
    return pPrevious ? pPrevious : &SystemClock();
}
