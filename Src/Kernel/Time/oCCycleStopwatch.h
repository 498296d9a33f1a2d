#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oCycleCounter.h"

#include <cstdint>

// A small stopwatch on the cycle counter: start 0 means stopped.
class oCCycleStopwatch
{
public:
    // Stores the counter (a running stopwatch restarts).
    void Start() { m_uStart = oReadCycleCounter(); }
    // Returns the cycles since Start and stops; on a stopped stopwatch this is
    // the raw counter value.
    uint64_t Stop()
    {
        const uint64_t uElapsed = oReadCycleCounter() - m_uStart;
        m_uStart = 0;
        return uElapsed;
    }
    bool IsRunning() const { return m_uStart != 0; }

    uint64_t m_uStart = 0;
};

// A stopwatch with a name and three values of the caller's.
class oCNamedCycleStopwatch : public oCCycleStopwatch
{
public:
    oCNamedCycleStopwatch(const oCString& a_sName, uint32_t a_uValue0 = 0, uint32_t a_uValue1 = 0,
                          uint32_t a_uValue2 = 0, bool a_bStart = false)
        : m_auValues{a_uValue0, a_uValue1, a_uValue2}, m_sName(a_sName)
    {
        if (a_bStart)
            Start();
    }

    uint32_t m_auValues[3];
    oCString m_sName;
};
