#pragma once

#include <cstdint>

// The clock behind every kernel wait that sleeps or polls (oSleepMicroseconds,
// oCCriticalSection::TryEnterFor and the like). Tests install a fake clock
// whose Sleep advances its own time, so no test waits for real time.
// Times are signed 64-bit microseconds on a monotonic scale.
class oIClock
{
public:
    virtual ~oIClock() = default;

    // Monotonic time in microseconds; only differences are meaningful.
    virtual int64_t NowMicroseconds() = 0;

    // Suspends the calling thread for about a_iMicroseconds (<= 0 yields).
    virtual void SleepMicroseconds(int64_t a_iMicroseconds) = 0;
};

// The monotonic system clock (CLOCK_MONOTONIC, nanosleep).
class oCSystemClock : public oIClock
{
public:
    int64_t NowMicroseconds() override;
    void SleepMicroseconds(int64_t a_iMicroseconds) override;
};

// The clock in effect: the system clock unless a test installed another.
oIClock& oGetClock();

// Installs a_pClock (null restores the system clock) and returns the previous
// one. The caller keeps a_pClock alive while it is installed; install it before
// starting threads that use it.
oIClock* oSetClock(oIClock* a_pClock);
