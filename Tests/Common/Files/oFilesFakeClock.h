#pragma once

#include "Kernel/Time/oIClock.h"

// A clock that moves only when the test says so; installed for the lifetime
// of the object.
class oCFilesFakeClock : public oIClock
{
public:
    oCFilesFakeClock() { m_pPrevious = oSetClock(this); }
    ~oCFilesFakeClock() override { oSetClock(m_pPrevious); }

    int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(int64_t a_iMicroseconds) override { m_iNow += a_iMicroseconds > 0 ? a_iMicroseconds : 1; }
    void AdvanceMilliseconds(int64_t a_iMilliseconds) { m_iNow += a_iMilliseconds * 1000; }

    int64_t m_iNow = 100000000; // 100 s

private:
    oIClock* m_pPrevious = nullptr;
};
