/*
 * Grants turns at costly work from a doubly linked list whose entries live inside their owners.
 * Run picks how many entries to serve, Advance marks them ready from the front, and an owner then
 * claims its turn through TryConsume. Used or overaged entries go to the back at a later Advance.
 */
#include "Engine/Entities/oCBudgetQueue.h"

oCBudgetQueueEntry::~oCBudgetQueueEntry()
{
    if (m_pQueue)
        m_pQueue->Remove(this);
}

bool oCBudgetQueueEntry::TryConsume()
{
    if (!m_bReady)
        return false;
    if (m_pQueue)
        ++m_pQueue->m_uServed;
    m_bDone = true;
    return true;
}

void oCBudgetQueue::Add(oCBudgetQueueEntry* a_pEntry)
{
    // Also covers an entry already in this queue, which then simply moves to the end.
    if (a_pEntry->m_pQueue)
        a_pEntry->m_pQueue->Unlink(a_pEntry);
    Append(a_pEntry);
}

void oCBudgetQueue::Remove(oCBudgetQueueEntry* a_pEntry)
{
    if (a_pEntry->m_pQueue != this)
        return;
    Unlink(a_pEntry);
    // Unlink leaves these three alone, so a removed entry would still count as ready without this.
    a_pEntry->m_bReady = false;
    a_pEntry->m_bDone = false;
    a_pEntry->m_uAge = 0;
}

void oCBudgetQueue::Clear()
{
    while (m_pFirst)
        Remove(m_pFirst);
}

void oCBudgetQueue::Run()
{
    if (m_uCount == 0)
        return;
    // With 5 entries a budget of 3 serves 3, while 0 or 8 serves 5.
    Advance(m_uBudget != 0 && m_uBudget <= m_uCount ? m_uBudget : m_uCount);
}

void oCBudgetQueue::Advance(std::uint32_t a_uCount)
{
    if (m_uCount == 1)
    {
        ++m_pFirst->m_uAge;
        m_pFirst->m_bReady = true;
        m_pFirst->m_bDone = false;
        return;
    }
    // Each step either serves an entry or moves it behind the walk's end, so
    // the walk visits every entry at most once.
    oCBudgetQueueEntry* const pEnd = m_pLast;
    oCBudgetQueueEntry* pAt = m_pFirst;
    std::uint32_t uServed = 0;
    while (pAt != nullptr && uServed < a_uCount)
    {
        // Read before Append clears the link of an entry that moves.
        oCBudgetQueueEntry* pNext = pAt->m_pNext;
        const bool bLastOfWalk = pAt == pEnd;
        // With a maximum age of 2 an entry is served at ages 0, 1 and 2 and moved at 3.
        if (pAt->m_uAge > m_uMaxAge || pAt->m_bDone)
        {
            Unlink(pAt);
            Append(pAt);
        }
        else
        {
            pAt->m_bReady = true;
            pAt->m_bDone = false;
            ++pAt->m_uAge;
            ++uServed;
        }
        if (bLastOfWalk)
            break;
        pAt = pNext;
    }
    m_uServed = 0;
}

void oCBudgetQueue::Unlink(oCBudgetQueueEntry* a_pEntry)
{
    (a_pEntry->m_pPrevious ? a_pEntry->m_pPrevious->m_pNext : m_pFirst) = a_pEntry->m_pNext;
    (a_pEntry->m_pNext ? a_pEntry->m_pNext->m_pPrevious : m_pLast) = a_pEntry->m_pPrevious;
    a_pEntry->m_pNext = a_pEntry->m_pPrevious = nullptr;
    a_pEntry->m_pQueue = nullptr;
    a_pEntry->m_bLinked = false;
    --m_uCount;
}

void oCBudgetQueue::Append(oCBudgetQueueEntry* a_pEntry)
{
    a_pEntry->m_pPrevious = m_pLast;
    a_pEntry->m_pNext = nullptr;
    (m_pLast ? m_pLast->m_pNext : m_pFirst) = a_pEntry;
    m_pLast = a_pEntry;
    a_pEntry->m_pQueue = this;
    a_pEntry->m_bLinked = true;
    a_pEntry->m_bReady = false;
    a_pEntry->m_bDone = false;
    a_pEntry->m_uAge = 0;
    ++m_uCount;
}
