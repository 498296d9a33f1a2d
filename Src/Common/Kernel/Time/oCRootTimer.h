#pragma once

#include "Common/Kernel/Containers/oCTNodeList.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Memory/oCLifeGuard.h"
#include "Common/Kernel/Time/oCTimer2.h"
#include "Common/Kernel/Time/oITimerListener.h"

// The top of a timer tree ("Root"): keeps the listeners that hear about its
// tree and is entered in the process-wide root list while it lives.
class oCRootTimer : public oCTimer2
{
public:
    oCRootTimer();
    ~oCRootTimer() override;

    // Enters this root in the root list unless it is there.
    void AddToRootList();

    // Each listener linked when the notice starts and still linked at its
    // turn hears it; one a listener links hears the next notice, and a
    // listener that destroys the root ends the notice.
    void NotifyAdded(oCTimer2* a_pTimer);
    void NotifyRemoved(oCTimer2* a_pTimer);
    void NotifyRenamed(oCTimer2* a_pTimer);

    static const oCTVector<oCRootTimer*>& GetRootList();
    // Takes a_pRoot off the root list (nothing when absent).
    static void RemoveFromRootList(oCRootTimer* a_pRoot);

    // Linked and unlinked by the listeners' owners, also while a notice
    // runs (see NotifyAdded).
    oCTNodeList<oITimerListener, 0> m_oListeners;

private:
    oCLifeAnchor m_oLife;
};
