/*
 * Runs a table of state callbacks: a change calls the old state's leave, stores the new state,
 * then calls its enter, so each callback starts with its own state current.
 */
#include "Legacy/Cinematics/KStateTable.h"

int KStateTable::Call(std::uint8_t a_uState, int a_iPhase, int a_iArgument) const
{
    if (!m_pEntries || a_uState >= m_uCount)
        return 0;
    const KStateEntry& rEntry = m_pEntries[a_uState];
    if (!rEntry.m_pfnCallback)
        return 0;
    void* pOwner = m_pOwner ? static_cast<char*>(m_pOwner) + rEntry.m_iAdjust : nullptr;
    return rEntry.m_pfnCallback(pOwner, a_iPhase, a_iArgument);
}

bool SetStateWithCallbacks(KStateTable& a_rTable, std::uint8_t a_uState)
{
    // NoState needs its own test: m_uCount is at most 255, so 255 is never an index of the table.
    if (a_uState != KStateTable::NoState && a_uState >= a_rTable.m_uCount)
        return false;
    const std::uint8_t uPrevious = a_rTable.m_uCurrent;
    if (uPrevious != KStateTable::NoState)
        a_rTable.Call(uPrevious, KStateTable::PhaseLeave, a_uState);
    a_rTable.m_uCurrent = a_uState;
    if (a_uState != KStateTable::NoState)
        a_rTable.Call(a_uState, KStateTable::PhaseEnter, uPrevious);
    return true;
}
