#pragma once

#include <cstdint>

// The profiling counter. On this platform the "cycle counter" is the
// monotonic clock in nanoseconds, whose frequency is known (1e9 per second),
// so nothing is measured at start-up and readings on different processors
// agree.
uint64_t oReadCycleCounter();

// Cycles per second of oReadCycleCounter.
double oMeasureCycleFrequency();

// The process-wide reference every timer converts with (cycles per second).
const double& oGetCycleFrequencyReference();

// The performance counter (ticks of oGetPerformanceFrequency per second).
uint64_t oReadPerformanceCounter();
uint64_t oGetPerformanceFrequency();

// Spins until the performance counter has advanced by at least a_uTicks;
// returns the cycles elapsed meanwhile.
uint64_t oMeasureCyclesForTicks(uint64_t a_uTicks);
