#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Memory/oCLifeGuard.h"
#include "Common/Kernel/Threads/oSCallback.h"

#include <cstdint>

// Event sources keep their subscribers in callback vectors and call them all
// with one argument. A plain vector (oCTVector<oSCallback>) is called with
// oCallAll and must not change during the call. The re-entrant vector lets a
// subscriber remove itself or others, add entries, or destroy the vector
// (its event source) while it is being called (oCallAllReentrant), with the
// rules of oCTReentrantList (Common/Kernel/Containers), which new lists of
// handlers use directly. Neither is locked: they belong to the thread of
// their event source. Subscribers remove themselves before they go: the
// vector keeps no reference on them.

// One running oCallAllReentrant pass; passes on one vector may nest.
struct oSCallbackPass
{
    int32_t m_iCursor;          // 1 + index of the entry being called
    int32_t m_iEnd;             // 1 + index of the last entry the pass calls
    oSCallbackPass* m_pOuter;   // the pass this one runs inside, or null
};

struct oSCallbackVector
{
    oSCallbackVector() = default;
    // Copies the entries and the cursor value (a copy runs no pass).
    oSCallbackVector(const oSCallbackVector& a_rOther) : m_aEntries(a_rOther.m_aEntries), m_iCursor(a_rOther.m_iCursor) {}
    oSCallbackVector& operator=(const oSCallbackVector& a_rOther)
    {
        m_aEntries = a_rOther.m_aEntries;
        return *this;
    }

    oCTVector<oSCallback> m_aEntries; // in subscription order
    int32_t m_iCursor = -1;           // of the innermost running pass; -1 when none runs
    oSCallbackPass* m_pPass = nullptr;
    oCLifeAnchor m_oLife;             // a copy gets its own; passes learn the vector's end through it
};

// Appends {a_pObject + a_iOffset, a_pfnFunction} at the end and returns it.
// There is no duplicate check.
oSCallback* oSubscribeCallback(oCTVector<oSCallback>& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset = 0);
oSCallback* oSubscribeCallback(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset = 0);

// Calls every entry once, in order; entries added meanwhile are not called.
void oCallAll(const oCTVector<oSCallback>& a_rVector, void* a_pArgument);

// Calls every entry held when the pass starts, in order, reading the entries
// afresh before each call: an entry that removes itself or an entry already
// called does not make the pass skip one; a removed entry not yet called is
// not called; entries appended meanwhile wait for the next pass. A pass may
// run inside another pass on the same vector; removals keep every running
// pass on track. A callback that destroys the vector ends every pass on it
// at once (nothing of the vector is touched afterwards).
void oCallAllReentrant(oSCallbackVector& a_rVector, void* a_pArgument);

// Removes the first entry equal to a_rEntry (nothing when there is none),
// keeping running passes consistent.
void oRemoveCallback(oSCallbackVector& a_rVector, const oSCallback& a_rEntry);
// Removes the first equal entry of a plain vector; false when there is none.
bool oRemoveCallbackPair(oCTVector<oSCallback>& a_rVector, const oSCallback& a_rEntry);

// Unsubscribing by parts: builds {a_pObject + a_iOffset, a_pfnFunction} and removes it.
void oUnsubscribeCallback(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                          intptr_t a_iOffset = 0);
bool oUnsubscribeCallback(oCTVector<oSCallback>& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                          intptr_t a_iOffset = 0);

// A subscription kept by a listener: resetting it, or destroying it,
// unsubscribes.
struct oSCallbackHandle
{
    oSCallbackHandle() = default;
    oSCallbackHandle(const oSCallbackHandle&) = delete;
    oSCallbackHandle& operator=(const oSCallbackHandle&) = delete;
    ~oSCallbackHandle() { Reset(); }

    // Unsubscribes a previous subscription, then subscribes the entry.
    void Subscribe(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction, intptr_t a_iOffset = 0);
    // When subscribed: removes the entry; the handle is then not subscribed.
    void Reset();
    bool IsSubscribed() const { return m_pVector != nullptr; }

    oSCallbackVector* m_pVector = nullptr;
    oSCallback m_oEntry;
};
