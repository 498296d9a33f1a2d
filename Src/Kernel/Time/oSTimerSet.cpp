/*
 * Reads each timer's path and average into entries of their own.
 */
#include "Kernel/Time/oSTimerSet.h"

void oTakeTimerSnapshot(oSTimerSnapshot& a_rSnapshot, const oCString& a_sName, const oSTimerSet& a_rSet)
{
    a_rSnapshot.m_sName = a_sName;
    for (const oCTVector<oITimer*>* pList : {&a_rSet.m_apFirst, &a_rSet.m_apSecond})
    {
        for (uint32_t u = 0; u < pList->Count(); ++u)
        {
            // A fresh entry for each timer, because AppendPath adds to whatever the path already
            // holds.
            oSTimerSnapshot::oSEntry oEntry;
            (*pList)[u]->AppendPath(oEntry.m_sPath);
            oEntry.m_dValue = (*pList)[u]->GetAverageMicroseconds();
            a_rSnapshot.m_aEntries.Add(oEntry);
        }
    }
}
