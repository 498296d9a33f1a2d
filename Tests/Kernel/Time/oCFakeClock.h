#pragma once

#include "Kernel/Time/oIClock.h"

#include <atomic>
#include <thread>

// A clock for tests: time stands still until someone sleeps, and a sleep
// advances it at once. Installed for the lifetime of the object.
class oCFakeClock : public oIClock
{
public:
    oCFakeClock() { m_pPrevious = oSetClock(this); }
    ~oCFakeClock() override { oSetClock(m_pPrevious); }

    int64_t NowMicroseconds() override { return m_iNow.load(); }
    void SleepMicroseconds(int64_t a_iMicroseconds) override
    {
        m_iNow += a_iMicroseconds > 0 ? a_iMicroseconds : 0;
        m_iSleeps += 1;
        m_iSlept += a_iMicroseconds;
        std::this_thread::yield();
    }

    std::atomic<int64_t> m_iNow{1000000};
    std::atomic<int64_t> m_iSleeps{0};
    std::atomic<int64_t> m_iSlept{0};

private:
    oIClock* m_pPrevious = nullptr;
};
