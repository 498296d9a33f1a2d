#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Memory/oCLifeGuard.h"

class oCTimer2;

// Hears about timers being added to, removed from and renamed in the tree of
// a root timer. Listeners are linked into the root's listener list by their
// owners and never owned by the root.
class oITimerListener : public oCTNodeListNode<oITimerListener, 0>
{
public:
    virtual ~oITimerListener() = default;
    virtual void OnTimerAdded(oCTimer2* a_pTimer) = 0;
    virtual void OnTimerRemoved(oCTimer2* a_pTimer) = 0;
    virtual void OnTimerRenamed(oCTimer2* a_pTimer) = 0;

    // Ends with the listener, and when oCRootTimer::RemoveListener unlinks it:
    // a notice running meanwhile passes it over (oWalkLinkedElements).
    const oCLifeAnchor& GetListEntry() const { return m_oListEntry; }
    oCLifeAnchor m_oListEntry;
};
