#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Memory/oCLifeGuard.h"

// Per-thread start and end hooks. Engine threads started with "run thread
// hooks" call every hook with true before their entry function and with
// false after it. Hooks are registered by static initialisers (constructing a
// node links it in front of the others, destroying it unlinks it), before any
// engine thread starts: the list is neither locked nor copied while it runs.
typedef void (*oFnThreadHook)(bool a_bStart);

struct oSThreadHook : public oCTGlobalListNode<oSThreadHook, 0>
{
    explicit oSThreadHook(oFnThreadHook a_pfnHook) : m_pfnHook(a_pfnHook) {}

    // Calls a set callback with a_bStart; returns whether it did.
    bool Call(bool a_bStart) const;
    // Ends with the hook: a pass running meanwhile does not call it.
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }

    oFnThreadHook m_pfnHook;
    oCLifeAnchor m_oListEntry;
};

// The list of every live thread hook (null while none exists).
typedef oCTNodeList<oSThreadHook, 0> oSThreadHookList;
oSThreadHookList* oGetThreadHookList();

// Stores a_bStart, then calls every hook with a callback, first to last;
// returns how many were called.
uint32_t oRunThreadHooks(bool a_bStart);
// The flag last passed to oRunThreadHooks.
bool oGetThreadHookState();
