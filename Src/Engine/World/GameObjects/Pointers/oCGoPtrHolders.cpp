#include "Engine/World/GameObjects/Pointers/oCGoPtrHolders.h"

#include "Engine/World/GameObjects/Pointers/oIGoPtr.h"

std::uint32_t oCGoPtrHolders::Add(oIGoPtr* a_pPointer)
{
    if (++m_uLastToken == 0)
        m_uLastToken = 1;
    m_lEntries.Add(oSEntry{a_pPointer, m_uLastToken});
    return m_uLastToken;
}

void oCGoPtrHolders::Remove(std::uint32_t a_uToken)
{
    if (a_uToken != 0)
        m_lEntries.Remove(oSEntry{nullptr, a_uToken});
}

void oCGoPtrHolders::Moved(std::uint32_t a_uToken, oIGoPtr* a_pPointer)
{
    if (a_uToken == 0)
        return;
    bool bFound = false;
    // No call out: only the entry's address changes, also under a running
    // release walk, which then reaches the pointer where it is now.
    (void)m_lEntries.ForEach(
        [&](oSEntry& a_rEntry)
        {
            if (a_rEntry.m_uToken != a_uToken)
                return true;
            a_rEntry.m_pPointer = a_pPointer;
            bFound = true;
            return false;
        });
    // An entry still waiting to join the list (entered during a walk).
    if (!bFound && m_lEntries.Remove(oSEntry{nullptr, a_uToken}))
        m_lEntries.Add(oSEntry{a_pPointer, a_uToken});
}

bool oCGoPtrHolders::ReleaseAll()
{
    if (m_lEntries.IsEmpty())
        return true;
    const oCLifeGuard oAlive(m_oLife);
    ++m_iReleasing;
    // Links are refused while the walk runs, so no entry waits beside the
    // list and one walk reaches every entry still there; a second one would
    // only be needed if that rule broke, and a walk that released nothing
    // ends the loop.
    bool bReleased = true;
    while (!m_lEntries.IsEmpty() && bReleased)
    {
        bReleased = false;
        const bool bListAlive = m_lEntries.ForEach(
            [this, &bReleased](oSEntry& a_rEntry)
            {
                const oSEntry oEntry = a_rEntry;
                m_lEntries.Remove(oEntry);
                bReleased = true;
                oEntry.m_pPointer->ReleaseTarget();
            });
        if (!bListAlive || !oAlive.IsAlive())
            return false;
    }
    --m_iReleasing;
    return true;
}

void oCGoPtrHolders::Close()
{
    m_bClosed = true;
    (void)ReleaseAll();
}
