#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Time/oITimer.h"

// Two lists of timers to be read together.
struct oSTimerSet
{
    void AddFirst(oITimer* a_pTimer) { m_apFirst.Add(a_pTimer); }
    void AddSecond(oITimer* a_pTimer) { m_apSecond.Add(a_pTimer); }

    oCTVector<oITimer*> m_apFirst;
    oCTVector<oITimer*> m_apSecond;
};

// A named list of {timer path; average microseconds}.
struct oSTimerSnapshot
{
    struct oSEntry
    {
        oCString m_sPath;
        double m_dValue = 0.0;
    };

    oCString m_sName;
    oCTVector<oSEntry> m_aEntries;
};

// Sets the snapshot's name and appends an entry for every timer of the
// set's first list, then of its second, in order.
void oTakeTimerSnapshot(oSTimerSnapshot& a_rSnapshot, const oCString& a_sName, const oSTimerSet& a_rSet);
