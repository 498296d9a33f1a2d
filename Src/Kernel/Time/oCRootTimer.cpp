/*
 * Enters root timers in a process-wide list and passes changes in their trees on to their
 * listeners. Construction flags the timer as root and lists it; destruction detaches the children
 * first, then takes it off the list. The three notices share one walk guarded by the root's life
 * anchor, and its false result tells the caller not to touch the root again.
 */
#include "Kernel/Time/oCRootTimer.h"

#include "Kernel/Containers/oNodeListWalk.h"

#include <new>

namespace
{
// Never destroyed: root timers held by static objects leave it during static
// destruction in any order.
oCTVector<oCRootTimer*>& RootList()
{
    alignas(oCTVector<oCRootTimer*>) static unsigned char s_acStorage[sizeof(oCTVector<oCRootTimer*>)];
    static oCTVector<oCRootTimer*>* s_pList = new (s_acStorage) oCTVector<oCRootTimer*>;
    return *s_pList;
}
} // namespace

oCRootTimer::oCRootTimer() : oCTimer2(oCString("Root"))
{
    SetRoot(true);
    m_abFlags[1] = 0;
    AddToRootList();
}

// Detaching cannot be left to the base destructor: by then the dynamic_cast in GetRoot no longer
// finds a root timer, and the removals would go unannounced.
oCRootTimer::~oCRootTimer()
{
    // Children leave while this root can still tell its listeners.
    (void)DetachChildren(); // a teardown goes on
    RemoveFromRootList(this);
}

void oCRootTimer::AddToRootList()
{
    m_abFlags[3] = 1;
    if (!RootList().Find(this))
        RootList().Add(this);
}

void oCRootTimer::RemoveFromRootList(oCRootTimer* a_pRoot)
{
    RootList().Remove(a_pRoot);
}

const oCTVector<oCRootTimer*>& oCRootTimer::GetRootList()
{
    return RootList();
}

void oCRootTimer::AddListener(oITimerListener* a_pListener)
{
    oPushListNodeBack(m_oListeners, a_pListener);
}

void oCRootTimer::RemoveListener(oITimerListener* a_pListener)
{
    // A listener linked to another root stays there untouched.
    if (!a_pListener || a_pListener->GetList() != &m_oListeners)
        return;
    oUnlinkListNode(m_oListeners, a_pListener);
    a_pListener->m_oListEntry.Invalidate();
}

bool oCRootTimer::NotifyAdded(oCTimer2* a_pTimer)
{
    return oWalkLinkedElements(m_oListeners, m_oLife, [a_pTimer](oITimerListener& r) { r.OnTimerAdded(a_pTimer); });
}

bool oCRootTimer::NotifyRemoved(oCTimer2* a_pTimer)
{
    return oWalkLinkedElements(m_oListeners, m_oLife, [a_pTimer](oITimerListener& r) { r.OnTimerRemoved(a_pTimer); });
}

bool oCRootTimer::NotifyRenamed(oCTimer2* a_pTimer)
{
    return oWalkLinkedElements(m_oListeners, m_oLife, [a_pTimer](oITimerListener& r) { r.OnTimerRenamed(a_pTimer); });
}
