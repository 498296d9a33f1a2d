#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"

#include <cstdint>

// Event sources keep their subscribers in callback vectors and call them all
// with one argument. The re-entrant vector lets a subscriber remove itself
// or others, add entries, or destroy the vector (its event source) while it
// is being called, by either pass: oCallAllReentrant, whose order differs
// from oCTReentrantList's (Kernel/Containers), which new lists of handlers
// use: an entry appended during a pass is called in that pass, after the
// others; and oCallAll, which calls only the entries there when it starts.
// A plain vector (oCTVector<oSCallback>) is only subscribed to and taken
// from here; it has no pass. A subscriber that subscribes again from its own call
// therefore makes the pass endless; subscribe from elsewhere, or use
// oCTReentrantList. Neither vector is locked: they belong to the thread of
// their event source. Subscribers remove themselves before they go: the
// vector keeps no reference on them.
//
// Entries are two words, and two equal entries are the same subscription to
// oRemoveCallback (it removes the first equal one). A handle
// (oSCallbackHandle) removes its own entry, told apart by the identity the
// vector gave it when it subscribed, so that a handle never removes a twin
// subscribed by someone else (that twin may not have been called yet).

// One running pass (oCallAllReentrant or oCallAll); passes on one vector
// may nest.
struct oSCallbackPass
{
    int32_t m_iCursor;          // 1 + index of the entry being called
    int32_t m_iEnd;             // oCallAll: 1 + index of the last entry it calls; -1: none (oCallAllReentrant)
    oSCallbackPass* m_pOuter;   // the pass this one runs inside, or null
};

struct oSCallbackVector
{
    oSCallbackVector() = default;
    // Copies the entries (with their identities) and the cursor value (a
    // copy runs no pass).
    oSCallbackVector(const oSCallbackVector& a_rOther)
        : m_aEntries(a_rOther.m_aEntries), m_iCursor(a_rOther.m_iCursor), m_auIds(a_rOther.m_auIds),
          m_uLastId(a_rOther.m_uLastId)
    {
    }
    oSCallbackVector& operator=(const oSCallbackVector& a_rOther)
    {
        m_aEntries = a_rOther.m_aEntries;
        m_auIds = a_rOther.m_auIds;
        m_uLastId = a_rOther.m_uLastId;
        return *this;
    }

    oCTVector<oSCallback> m_aEntries; // in subscription order
    int32_t m_iCursor = -1;           // of the innermost running pass; -1 when none runs
    oSCallbackPass* m_pPass = nullptr;
    oCLifeAnchor m_oLife;             // a copy gets its own; passes learn the vector's end through it
    // The identity of each entry, index for index with m_aEntries while only
    // the functions here change the entries (else handles fall back to
    // removing by value); 0 is no identity.
    oCTVector<uint32_t> m_auIds;
    uint32_t m_uLastId = 0;
};

// Appends {a_pObject + a_iOffset, a_pfnFunction} at the end and returns it.
// There is no duplicate check.
oSCallback* oSubscribeCallback(oCTVector<oSCallback>& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset = 0);
oSCallback* oSubscribeCallback(oSCallbackVector& a_rVector, void* a_pObject, oFnCallback a_pfnFunction,
                               intptr_t a_iOffset = 0);

// Calls every entry in order, reading the count and the entries afresh
// before each call: an entry that removes itself or an entry already called
// does not make the pass skip one; a removed entry not yet called is not
// called; entries appended meanwhile are called in this pass, after the
// others. A pass may run inside another pass on the same vector; removals
// keep every running pass on track. A callback that destroys the vector
// (also building another in its storage) ends every pass on it at once:
// nothing of the vector is touched afterwards, and the answer is false (the
// caller may stand on a destroyed owner too).
[[nodiscard]] bool oCallAllReentrant(oSCallbackVector& a_rVector, void* a_pArgument);

// The same pass over the entries there when it starts, once each, in order:
// entries appended meanwhile are not called (they wait for the next pass);
// removals keep it on track as they keep oCallAllReentrant; false when a
// callback destroyed the vector.
[[nodiscard]] bool oCallAll(oSCallbackVector& a_rVector, void* a_pArgument);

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
    // When subscribed: removes its own entry (by identity; nothing when it
    // was removed meanwhile); the handle is then not subscribed.
    void Reset();
    bool IsSubscribed() const { return m_pVector != nullptr; }

    oSCallbackVector* m_pVector = nullptr;
    oSCallback m_oEntry;
    uint32_t m_uEntryId = 0; // the entry's identity in m_pVector
};
