#include "Legacy/Cinematics/CKStateTable.h"

int CKStateTable::Call(std::uint8_t a_uState, int a_iPhase, int a_iArgument) const
{
    if (!m_pEntries || a_uState >= m_uCount)
        return 0;
    const KStateEntry& rEntry = m_pEntries[a_uState];
    if (!rEntry.m_pfnCallback)
        return 0;
    void* pOwner = m_pOwner ? static_cast<char*>(m_pOwner) + rEntry.m_iAdjust : nullptr;
    return rEntry.m_pfnCallback(pOwner, a_iPhase, a_iArgument);
}

void CKStateTable::Build(void* a_pOwner, const KStateEntry* a_pEntries, std::uint8_t a_uCount)
{
    const std::uint8_t uCurrent = m_uCurrent;
    Destroy();
    m_uCurrent = uCurrent;
    m_pOwner = a_pOwner;
    if (!a_pEntries || a_uCount == 0)
        return;
    m_pOwned = std::make_unique<KStateEntry[]>(a_uCount);
    for (std::uint8_t i = 0; i < a_uCount; ++i)
        m_pOwned[i] = a_pEntries[i];
    m_pEntries = m_pOwned.get();
    m_uCount = a_uCount;
}

void CKStateTable::Destroy()
{
    m_pOwned.reset();
    m_pEntries = nullptr;
    m_uCount = 0;
    m_uCurrent = NoState;
}

std::uint8_t CKStateTable::Update()
{
    if (m_uCurrent == NoState)
        return m_uCurrent;
    // Without a callback there is no answer: 0 would read as "go to state 0".
    if (!m_pEntries || m_uCurrent >= m_uCount || !m_pEntries[m_uCurrent].m_pfnCallback)
        return m_uCurrent;
    const oCLifeGuard oAlive(m_oLife);
    const int iNext = Call(m_uCurrent, PhaseUpdate, 0);
    if (!oAlive.IsAlive())
        return NoState;
    if (iNext != m_uCurrent && iNext >= 0 && iNext <= NoState)
    {
        SetStateWithCallbacks(*this, std::uint8_t(iNext));
        if (!oAlive.IsAlive())
            return NoState;
    }
    return m_uCurrent;
}

std::uint8_t SetStateWithCallbacks(CKStateTable& a_rTable, std::uint8_t a_uState)
{
    const std::uint8_t uPrevious = a_rTable.m_uCurrent;
    if (a_uState != CKStateTable::NoState && a_uState >= a_rTable.m_uCount)
        return uPrevious;
    if (uPrevious != CKStateTable::NoState)
    {
        const oCLifeGuard oAlive(a_rTable.m_oLife);
        a_rTable.Call(uPrevious, CKStateTable::PhaseLeave, a_uState);
        if (!oAlive.IsAlive() || a_rTable.m_uCurrent != uPrevious)
            return uPrevious;
        if (a_uState != CKStateTable::NoState && a_uState >= a_rTable.m_uCount)
        {
            a_rTable.m_uCurrent = CKStateTable::NoState;
            return uPrevious;
        }
    }
    a_rTable.m_uCurrent = a_uState;
    if (a_uState != CKStateTable::NoState)
        a_rTable.Call(a_uState, CKStateTable::PhaseEnter, uPrevious);
    return uPrevious;
}
