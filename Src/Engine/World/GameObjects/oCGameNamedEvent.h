#pragma once

#include "Kernel/Text/oCTString.h"

// A named game event: a short-lived value that carries only its name.
// Copies copy the name.
class oCGameNamedEvent
{
public:
    oCGameNamedEvent() = default;
    explicit oCGameNamedEvent(const oCString& a_rsName) : m_sName(a_rsName) {}
    oCGameNamedEvent(const oCGameNamedEvent&) = default;
    oCGameNamedEvent& operator=(const oCGameNamedEvent&) = default;
    virtual ~oCGameNamedEvent() = default;

    // A new event on the heap with the same name; the caller owns it.
    virtual oCGameNamedEvent* Clone() const { return new oCGameNamedEvent(*this); }

    const oCString& GetName() const { return m_sName; }

private:
    oCString m_sName;
};
