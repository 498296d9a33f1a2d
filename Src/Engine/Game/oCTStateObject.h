#pragma once

#include "Common/Kernel/Diagnostics/oAssertion.h"

#include <cstdint>

// A small state machine of member functions of C: the current state is a
// member function called with an event and an argument (A, the frame time):
// event 0 when the state is entered, 1 when it is left, 2 once per update.
// C derives from oCTStateObject<C, A, N>; N tells apart several machines of
// one class. The owner starts a state before it changes or stops one.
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

    // Makes the function current and enters it.
    void StartState(oFnState a_pfnState, A a_Argument)
    {
        m_pfnState = a_pfnState;
        if (m_pfnState)
            (Self()->*m_pfnState)(EventEnter, a_Argument);
    }
    // Nothing when the function is the current one; otherwise the current
    // one is left, the new one becomes current and is entered.
    void ChangeState(A a_Argument, oFnState a_pfnState)
    {
        oASSERT(m_pfnState, "A state is started before it is changed");
        if (a_pfnState == m_pfnState)
            return;
        if (m_pfnState)
            (Self()->*m_pfnState)(EventLeave, a_Argument);
        m_pfnState = a_pfnState;
        if (m_pfnState)
            (Self()->*m_pfnState)(EventEnter, a_Argument);
    }
    // Leaves the current function and clears it.
    void StopState(A a_Argument)
    {
        oASSERT(m_pfnState, "A state is started before it is stopped");
        if (m_pfnState)
            (Self()->*m_pfnState)(EventLeave, a_Argument);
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
};
