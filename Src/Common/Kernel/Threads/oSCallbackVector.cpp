/*
 * Keeps subscribers in order and calls them, letting the re-entrant vector change or die in
 * mid-call. Each running pass lives on the stack of its call and is chained to the one it runs
 * inside; removal walks that chain and shifts every pass's position. A life guard tells a pass
 * whether the vector still exists before it is touched again.
 */
#include "Common/Kernel/Threads/oSCallbackVector.h"

namespace
{
oSCallback MakeEntry(void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset)
{
    oSCallback oEntry;
    oEntry.Set(a_pObject, a_pfnFunction, a_iOffset);
    return oEntry;
}

// Ends a pass also when a callback throws; a vector destroyed meanwhile is
// left alone.
struct oSPassScope
{
    // The guard is taken on the vector's anchor before the pass is linked. The end is fixed here,
    // which is why entries appended later wait for the next pass.
    explicit oSPassScope(oSCallbackVector& a_rVector) : m_rVector(a_rVector), m_oAlive(a_rVector.m_oLife)
    {
        m_oPass.m_iCursor = 1;
        m_oPass.m_iEnd = static_cast<int32_t>(a_rVector.m_aEntries.Count());
        m_oPass.m_pOuter = a_rVector.m_pPass;
        a_rVector.m_pPass = &m_oPass;
        a_rVector.m_iCursor = 1;
    }
    ~oSPassScope()
    {
        if (!m_oAlive.IsAlive())
            return;
        m_rVector.m_pPass = m_oPass.m_pOuter;
        // The outer pass's own cursor is the source, since removals made during the inner pass may
        // have moved it.
        m_rVector.m_iCursor = m_oPass.m_pOuter ? m_oPass.m_pOuter->m_iCursor : -1;
    }
    oSCallbackVector& m_rVector;
    const oCLifeGuard m_oAlive;
    oSCallbackPass m_oPass;
};
} // namespace

oSCallback* oSubscribeCallback(oCTVector<oSCallback>& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset)
{
    // Inserting may move the storage, so earlier entry pointers must not be kept across a
    // subscription.
    oSCallback* pEntry = a_rVector.InsertOne(a_rVector.Count());
    *pEntry = MakeEntry(a_pObject, a_pfnFunction, a_iOffset);
    return pEntry;
}

oSCallback* oSubscribeCallback(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset)
{
    return oSubscribeCallback(a_rVector.m_aEntries, a_pObject, a_pfnFunction, a_iOffset);
}

void oCallAll(const oCTVector<oSCallback>& a_rVector, void* a_pArgument)
{
    const uint32_t uCount = a_rVector.Count();
    for (uint32_t u = 0; u < uCount && u < a_rVector.Count(); ++u)
    {
        const oSCallback oEntry = a_rVector[u];
        oEntry.Invoke(a_pArgument);
    }
}

void oCallAllReentrant(oSCallbackVector& a_rVector, void* a_pArgument)
{
    oSPassScope oScope(a_rVector);
    oSCallbackPass& rPass = oScope.m_oPass;
    // The second test keeps the index inside the vector should it have shrunk without the pass
    // being adjusted.
    while (rPass.m_iCursor <= rPass.m_iEnd && a_rVector.m_aEntries.Count() >= static_cast<uint32_t>(rPass.m_iCursor))
    {
        // A copy: the call may remove entries and move the storage.
        const oSCallback oEntry = a_rVector.m_aEntries[static_cast<uint32_t>(rPass.m_iCursor - 1)];
        oEntry.Invoke(a_pArgument);
        // Must come before any further use of the vector; the cursor itself is on the stack.
        if (!oScope.m_oAlive.IsAlive())
            return;
        ++rPass.m_iCursor;
        a_rVector.m_iCursor = rPass.m_iCursor;
    }
}

void oRemoveCallback(oSCallbackVector& a_rVector, const oSCallback& a_rEntry)
{
    uint32_t uIndex;
    if (a_rVector.m_aEntries.IsEmpty() || !a_rVector.m_aEntries.Find(a_rEntry, &uIndex))
        return;
    const int32_t iIndex = static_cast<int32_t>(uIndex);
    for (oSCallbackPass* pPass = a_rVector.m_pPass; pPass; pPass = pPass->m_pOuter)
    {
        // The cursor is one-based and the index zero-based, so "greater" covers the entry being
        // called and those before it. With cursor 3 and end 5, removing index 2 gives 2 and 4; the
        // pass then steps to 3 and calls the entry that slid into index 2. Removing index 3 leaves
        // the cursor at 3 and only lowers the end to 4.
        if (pPass->m_iCursor != -1 && pPass->m_iCursor > iIndex)
            --pPass->m_iCursor;
        if (pPass->m_iEnd > iIndex)
            --pPass->m_iEnd;
    }
    if (a_rVector.m_pPass)
        a_rVector.m_iCursor = a_rVector.m_pPass->m_iCursor;
    a_rVector.m_aEntries.RemoveAt(uIndex);
}

bool oRemoveCallbackPair(oCTVector<oSCallback>& a_rVector, const oSCallback& a_rEntry)
{
    return !a_rVector.IsEmpty() && a_rVector.Remove(a_rEntry);
}

void oUnsubscribeCallback(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset)
{
    oRemoveCallback(a_rVector, MakeEntry(a_pObject, a_pfnFunction, a_iOffset));
}

bool oUnsubscribeCallback(oCTVector<oSCallback>& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                          intptr_t a_iOffset)
{
    return oRemoveCallbackPair(a_rVector, MakeEntry(a_pObject, a_pfnFunction, a_iOffset));
}

void oSCallbackHandle::Subscribe(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                                 intptr_t a_iOffset)
{
    Reset();
    // The entry is kept by value, because the returned pointer goes stale once the vector changes.
    // The vector must stay alive, at the same address, while the handle is subscribed.
    m_oEntry = *oSubscribeCallback(a_rVector, a_pObject, a_pfnFunction, a_iOffset);
    m_pVector = &a_rVector;
}

void oSCallbackHandle::Reset()
{
    if (!m_pVector)
        return;
    oRemoveCallback(*m_pVector, m_oEntry);
    m_pVector = nullptr;
}
