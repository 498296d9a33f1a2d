#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

// A small state machine of member functions of C: the current state is a
// member function called with an event and an argument (A, the frame time):
// event 0 when the state is entered, 1 when it is left, 2 once per update.
// C derives from oCTStateObject<C, A, N>; N tells apart several machines of
// one class. A member function pointer carries its own this adjustment, so
// a state of a base class of C is called on the right object.
template <class C, class A, int N = 0>
class oCTStateObject
{
public:
    enum : int32_t
    {
        EventEnter = 0,
        EventLeave = 1,
        EventUpdate = 2,
    };
    typedef void (C::*oFnState)(int32_t a_iEvent, A a_Argument);

    // Nothing when the function is the current one. Otherwise the current
    // one (if any) is left, the new one becomes current and is entered. A
    // state may call SetState itself: the new state's enter runs inside that
    // call, and the caller returns right after it. A leave that destroys the
    // object ends the call there (nothing is entered).
    void SetState(A a_Argument, oFnState a_pfnState)
    {
        if (a_pfnState == m_pfnState)
            return;
        if (m_pfnState)
        {
            const oCLifeGuard oAlive(m_oStateLife);
            (Self()->*m_pfnState)(EventLeave, a_Argument);
            if (!oAlive.IsAlive())
                return;
        }
        m_pfnState = a_pfnState;
        if (m_pfnState)
            (Self()->*m_pfnState)(EventEnter, a_Argument);
    }
    // Leaves the current function (if any), then clears it; a second call
    // leaves nothing. A leave that destroys the object ends the call there.
    void ExitState(A a_Argument)
    {
        if (m_pfnState)
        {
            const oCLifeGuard oAlive(m_oStateLife);
            (Self()->*m_pfnState)(EventLeave, a_Argument);
            if (!oAlive.IsAlive())
                return;
        }
        m_pfnState = nullptr;
    }
    // The owner's per-frame call: the current function gets the update event.
    void UpdateState(A a_Argument)
    {
        if (m_pfnState)
            (Self()->*m_pfnState)(EventUpdate, a_Argument);
    }
    oFnState GetState() const { return m_pfnState; }
    bool IsInState(oFnState a_pfnState) const { return m_pfnState == a_pfnState; }

private:
    C* Self() { return static_cast<C*>(this); }

    oFnState m_pfnState = nullptr;
    oCLifeAnchor m_oStateLife; // tells SetState and ExitState that a leave destroyed the object
};
