#pragma once

#include "Kernel/Memory/oCRefCountObject.h"

// Makes a_rpHeld hold a_pNew: one reference added to the new object, one
// dropped from the old. Holding is reference bookkeeping, not a change of
// content, so holders keep const pointers.
template <class T> void oAnimHold(const T*& a_rpHeld, const T* a_pNew)
{
    if (a_pNew == a_rpHeld)
        return;
    if (a_pNew)
        const_cast<T*>(a_pNew)->AddReference();
    T* pOld = const_cast<T*>(a_rpHeld);
    a_rpHeld = a_pNew;
    oCRefCountObject::ReleaseAndClear(&pOld);
}

// A reference held for the length of a scope (across a call out that may
// drop the holder's own).
template <class T> class oTAnimScopedHold
{
public:
    explicit oTAnimScopedHold(const T* a_p) { oAnimHold(m_p, a_p); }
    oTAnimScopedHold(const oTAnimScopedHold&) = delete;
    oTAnimScopedHold& operator=(const oTAnimScopedHold&) = delete;
    ~oTAnimScopedHold() { oAnimHold(m_p, static_cast<const T*>(nullptr)); }

private:
    const T* m_p = nullptr;
};
