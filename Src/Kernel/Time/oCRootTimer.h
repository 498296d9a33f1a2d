#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Time/oCTimer2.h"
#include "Kernel/Time/oITimerListener.h"

// The top of a timer tree ("Root"): keeps the listeners that hear about its
// tree and is entered in the process-wide root list while it lives.
class oCRootTimer : public oCTimer2
{
public:
    oCRootTimer();
    ~oCRootTimer() override;

    // Enters this root in the root list unless it is there.
    void AddToRootList();

    // Links a_pListener (unlinked) at the end of the listener list.
    void AddListener(oITimerListener* a_pListener);
    // Unlinks a_pListener when it is linked here (else nothing) and ends its
    // entry: a notice running meanwhile does not call it, even when it is
    // linked again before its turn.
    void RemoveListener(oITimerListener* a_pListener);

    // Each listener linked when the notice starts, still linked at its turn
    // and neither destroyed nor removed meanwhile hears it (a listener built
    // in a destroyed one's storage is another listener); one a listener links
    // hears the next notice, and a listener that destroys the root ends the
    // notice. False when a listener destroyed the root.
    [[nodiscard]] bool NotifyAdded(oCTimer2* a_pTimer);
    [[nodiscard]] bool NotifyRemoved(oCTimer2* a_pTimer);
    [[nodiscard]] bool NotifyRenamed(oCTimer2* a_pTimer);

    static const oCTVector<oCRootTimer*>& GetRootList();
    // Takes a_pRoot off the root list (nothing when absent).
    static void RemoveFromRootList(oCRootTimer* a_pRoot);

    // Linked and unlinked by the listeners' owners (AddListener,
    // RemoveListener), also while a notice runs (see NotifyAdded).
    oCTNodeList<oITimerListener, 0> m_oListeners;

private:
    oCLifeAnchor m_oLife;
};
