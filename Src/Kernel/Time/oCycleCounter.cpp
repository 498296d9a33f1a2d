#include "Kernel/Time/oCycleCounter.h"

#include <ctime>

namespace
{
constexpr double g_dCycleFrequency = 1e9;
} // namespace

uint64_t oReadCycleCounter()
{
    timespec oNow;
    clock_gettime(CLOCK_MONOTONIC, &oNow);
    return static_cast<uint64_t>(oNow.tv_sec) * 1000000000u + static_cast<uint64_t>(oNow.tv_nsec);
}

double oMeasureCycleFrequency()
{
    return g_dCycleFrequency;
}

const double& oGetCycleFrequencyReference()
{
    return g_dCycleFrequency;
}

uint64_t oReadPerformanceCounter()
{
    return oReadCycleCounter();
}

uint64_t oGetPerformanceFrequency()
{
    return 1000000000u;
}

uint64_t oMeasureCyclesForTicks(uint64_t a_uTicks)
{
    // The cycles' start is read before the ticks' start and their end after
    // the ticks' last reading, so the cycles span the whole counted interval
    // however the thread is interrupted between two readings.
    const uint64_t uCyclesStart = oReadCycleCounter();
    const uint64_t uTicksStart = oReadPerformanceCounter();
    while (oReadPerformanceCounter() - uTicksStart < a_uTicks)
    {
    }
    return oReadCycleCounter() - uCyclesStart;
}
