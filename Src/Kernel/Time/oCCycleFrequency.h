/*
 * Converts between cycle counts and time by one frequency in cycles per second, measured or given
 * at construction.
 */
#pragma once

#include "Kernel/Time/oCycleCounter.h"

#include <cstdint>

// A measured cycle frequency with its conversions.
class oCCycleFrequency
{
public:
    oCCycleFrequency() : m_dFrequency(oMeasureCycleFrequency()) {}
    explicit oCCycleFrequency(double a_dFrequency) : m_dFrequency(a_dFrequency) {}

    uint64_t SecondsToCycles(double a_dSeconds) const { return static_cast<uint64_t>(a_dSeconds * m_dFrequency); }
    double CyclesToSeconds(uint64_t a_uCycles) const { return static_cast<double>(a_uCycles) / m_dFrequency; }
    int64_t CyclesToMicroseconds(uint64_t a_uCycles) const
    {
        // Scales in double, so a large count cannot overflow; at 1e9, 2500 cycles make 2.5 and
        // truncate to 2.
        return static_cast<int64_t>(static_cast<double>(a_uCycles) * 1000000.0 / m_dFrequency);
    }

    double m_dFrequency; // cycles per second
};
