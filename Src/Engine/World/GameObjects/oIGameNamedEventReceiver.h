#pragma once

class oCGameNamedEvent;

// Whatever listens for named game events: every game object, and the
// animation and cinematic pieces that react to them. Senders build the event
// and hand it to each receiver; a receiver keeps nothing of it.
class oIGameNamedEventReceiver
{
public:
    virtual ~oIGameNamedEventReceiver() = default;
    virtual void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) = 0;
};
