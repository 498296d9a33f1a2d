#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

class oCGameNamedEvent;

// Whatever listens for named game events: every game object, and the
// animation and cinematic pieces that react to them. Senders build the event
// and hand it to each receiver; a receiver keeps nothing of it.
class oIGameNamedEventReceiver
{
public:
    virtual ~oIGameNamedEventReceiver() = default;
    virtual void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) = 0;

    // Ends with the receiver: senders that hand one event to several
    // receivers guard each on it, since a receiver may destroy another.
    const oCLifeAnchor& GetReceiverLife() const { return m_oReceiverLife; }

private:
    oCLifeAnchor m_oReceiverLife;
};
