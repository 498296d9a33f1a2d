/*
 * Keeps an ordered list of callbacks that may be changed while it is being called. Each running
 * pass keeps its position in a record on the stack, linked from the vector and on to the pass
 * around it, so a removal can correct them all. Ids run parallel to the entries and let a handle
 * remove exactly its own subscription among equal ones.
 */
#include "Kernel/Threads/oSCallbackVector.h"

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
    oSPassScope(oSCallbackVector& a_rVector, int32_t a_iEnd) : m_rVector(a_rVector), m_oAlive(a_rVector.m_oLife)
    {
        m_oPass.m_iCursor = 1;
        m_oPass.m_iEnd = a_iEnd;
        m_oPass.m_pOuter = a_rVector.m_pPass;
        a_rVector.m_pPass = &m_oPass;
        a_rVector.m_iCursor = 1;
    }
    ~oSPassScope()
    {
        // The guard is checked first because a callback may have destroyed the vector, and
        // restoring the outer pass would then write to a dead object.
        if (!m_oAlive.IsAlive())
            return;
        m_rVector.m_pPass = m_oPass.m_pOuter;
        m_rVector.m_iCursor = m_oPass.m_pOuter ? m_oPass.m_pOuter->m_iCursor : -1;
    }
    oSCallbackVector& m_rVector;
    const oCLifeGuard m_oAlive;
    oSCallbackPass m_oPass;
};

// Ids are usable only while both arrays have the same length; otherwise a handle's removal goes by
// value.
bool IdsInStep(const oSCallbackVector& a_rVector)
{
    return a_rVector.m_auIds.Count() == a_rVector.m_aEntries.Count();
}

// Removes entry a_uIndex, keeping every running pass on its next entry.
void RemoveEntryAt(oSCallbackVector& a_rVector, uint32_t a_uIndex)
{
    const int32_t iIndex = static_cast<int32_t>(a_uIndex);
    // Cursors are 1-based and name the entry being called. During entry 3, removing index 0 or
    // index 2 lowers the cursor to 2, and the increment after the call brings it to 3, the former
    // fourth entry. Removing index 4 leaves the cursor alone but lowers an end of 5 to 4. An end
    // of -1 is above no index and stays unlimited.
    for (oSCallbackPass* pPass = a_rVector.m_pPass; pPass; pPass = pPass->m_pOuter)
    {
        if (pPass->m_iCursor != -1 && pPass->m_iCursor > iIndex)
            --pPass->m_iCursor;
        if (pPass->m_iEnd > iIndex)
            --pPass->m_iEnd;
    }
    if (a_rVector.m_pPass)
        a_rVector.m_iCursor = a_rVector.m_pPass->m_iCursor;
    // Checked before the entry goes, since its removal changes one of the two counts.
    if (IdsInStep(a_rVector))
        a_rVector.m_auIds.RemoveAt(a_uIndex);
    a_rVector.m_aEntries.RemoveAt(a_uIndex);
}
} // namespace

oSCallback* oSubscribeCallback(oCTVector<oSCallback>& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset)
{
    oSCallback* pEntry = a_rVector.InsertOne(a_rVector.Count());
    *pEntry = MakeEntry(a_pObject, a_pfnFunction, a_iOffset);
    return pEntry;
}

oSCallback* oSubscribeCallback(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset)
{
    // Taken before the append, which makes the counts differ until the id follows.
    const bool bInStep = IdsInStep(a_rVector);
    oSCallback* pEntry = oSubscribeCallback(a_rVector.m_aEntries, a_pObject, a_pfnFunction, a_iOffset);
    if (bInStep)
    {
        // Wraps after 2^32 - 1 subscriptions, skipping 0; a twin of an
        // entry that old is the only confusion left.
        if (++a_rVector.m_uLastId == 0)
            a_rVector.m_uLastId = 1;
        a_rVector.m_auIds.Add(a_rVector.m_uLastId);
    }
    return pEntry;
}

namespace
{
// One pass; a_iEnd -1 also calls the entries appended meanwhile.
bool RunPass(oSCallbackVector& a_rVector, void* a_pArgument, int32_t a_iEnd)
{
    oSPassScope oScope(a_rVector, a_iEnd);
    oSCallbackPass& rPass = oScope.m_oPass;
    while (a_rVector.m_aEntries.Count() >= static_cast<uint32_t>(rPass.m_iCursor) &&
           (rPass.m_iEnd == -1 || rPass.m_iCursor <= rPass.m_iEnd))
    {
        // A copy: the call may remove entries and move the storage.
        const oSCallback oEntry = a_rVector.m_aEntries[static_cast<uint32_t>(rPass.m_iCursor - 1)];
        oEntry.Invoke(a_pArgument);
        // The callback may have destroyed the vector; false tells the caller not to touch it
        // again.
        if (!oScope.m_oAlive.IsAlive())
            return false;
        ++rPass.m_iCursor;
        a_rVector.m_iCursor = rPass.m_iCursor;
    }
    return true;
}
} // namespace

bool oCallAllReentrant(oSCallbackVector& a_rVector, void* a_pArgument)
{
    return RunPass(a_rVector, a_pArgument, -1);
}

bool oCallAll(oSCallbackVector& a_rVector, void* a_pArgument)
{
    // The end is fixed at the start: with 3 entries, a fourth added by a callback waits for the
    // next pass.
    return RunPass(a_rVector, a_pArgument, static_cast<int32_t>(a_rVector.m_aEntries.Count()));
}

void oRemoveCallback(oSCallbackVector& a_rVector, const oSCallback& a_rEntry)
{
    uint32_t uIndex;
    if (a_rVector.m_aEntries.IsEmpty() || !a_rVector.m_aEntries.Find(a_rEntry, &uIndex))
        return;
    RemoveEntryAt(a_rVector, uIndex);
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
    m_oEntry = *oSubscribeCallback(a_rVector, a_pObject, a_pfnFunction, a_iOffset);
    m_pVector = &a_rVector;
    m_uEntryId = IdsInStep(a_rVector) ? a_rVector.m_uLastId : 0;
}

void oSCallbackHandle::Reset()
{
    if (!m_pVector)
        return;
    oSCallbackVector& rVector = *m_pVector;
    // Cleared before the removal, so a second Reset does nothing.
    m_pVector = nullptr;
    if (m_uEntryId == 0 || !IdsInStep(rVector))
    {
        oRemoveCallback(rVector, m_oEntry);
        return;
    }
    uint32_t uIndex;
    // An id no longer found means the entry was removed already; an equal entry of another
    // subscriber stays.
    if (rVector.m_auIds.Find(m_uEntryId, &uIndex))
        RemoveEntryAt(rVector, uIndex);
}
