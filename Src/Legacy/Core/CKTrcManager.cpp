/*
 * Moves the nodes of a fixed pool between a free list and a pending list sorted by priority, so
 * queueing allocates nothing. Queue and RunPending both drain the front through RunCompleted,
 * which stops at the first call answering false; those behind it wait.
 */
#include "Legacy/Core/CKTrcManager.h"

#include "Legacy/Core/CTimeManager.h"

CKTrcManager::CKTrcManager()
{
    // Linking from the last node down leaves the free list in array order, m_aPool[0] first.
    for (int i = PoolSize; i-- > 0;)
    {
        m_aPool[i].m_pNext = m_pFree;
        m_pFree = &m_aPool[i];
    }
}

int CKTrcManager::CountFree() const
{
    int iCount = 0;
    for (const oSNode* pNode = m_pFree; pNode; pNode = pNode->m_pNext)
        ++iCount;
    return iCount;
}

bool CKTrcManager::Queue(std::uint8_t a_uPriority, int a_iId, void* a_pUserData, oFnCall a_pfnCall, int a_iParameter)
{
    for (const oSNode* pNode = m_pPending; pNode; pNode = pNode->m_pNext)
        if (pNode->m_iId == a_iId)
            return false;
    oSNode* pNode = m_pFree;
    if (!pNode || !a_pfnCall)
        return false;
    m_pFree = pNode->m_pNext;
    pNode->m_uPriority = a_uPriority;
    pNode->m_iId = a_iId;
    pNode->m_pUserData = a_pUserData;
    pNode->m_pfnCall = a_pfnCall;
    pNode->m_iParameter = a_iParameter;
    // With priorities 5, 2, 1 pending, a new 2 lands between the 5 and the older 2.
    oSNode** ppLink = &m_pPending;
    while (*ppLink && (*ppLink)->m_uPriority > a_uPriority)
        ppLink = &(*ppLink)->m_pNext;
    pNode->m_pNext = *ppLink;
    *ppLink = pNode;
    if (m_uRunning)
        RunCompleted();
    return true;
}

bool CKTrcManager::RunPending()
{
    if (!m_uRunning || RunCompleted())
        return true;
    if (m_pfnIdleFrame)
        m_pfnIdleFrame(m_pIdleContext);
    return false;
}

bool CKTrcManager::RunCompleted()
{
    while (m_pPending)
    {
        if (m_pTimeManager)
            m_pTimeManager->SetFlags(m_pTimeManager->GetFlags() | CTimeManager::FlagRunningCalls);
        // The node stays linked while its callback runs, so its identifier still counts as
        // pending.
        oSNode* pNode = m_pPending;
        const bool bDone = pNode->m_pfnCall(pNode->m_pUserData, pNode->m_iId, pNode->m_iParameter);
        if (m_pTimeManager)
            m_pTimeManager->SetFlags(m_pTimeManager->GetFlags() & ~CTimeManager::FlagRunningCalls);
        if (!bDone)
            return false;
        // The successor is read before the reset wipes the link.
        m_pPending = pNode->m_pNext;
        *pNode = oSNode();
        pNode->m_pNext = m_pFree;
        m_pFree = pNode;
    }
    return true;
}
