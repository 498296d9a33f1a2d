#pragma once

// Root of the engine's polymorphic classes. It holds nothing but the virtual
// destructor, so any engine object can be destroyed through an oIBase pointer:
// `delete p` runs the destructor chain and frees the object, while `p->~oIBase()`
// destroys an object that lives inside storage owned by someone else.
class oIBase
{
public:
    oIBase() = default;
    oIBase(const oIBase&) {}
    oIBase& operator=(const oIBase&) { return *this; }
    virtual ~oIBase() = default;
};
