#pragma once

#include "Kernel/Threads/oCCriticalSection.h"

// Enters a critical section for the lifetime of the scope (also while an
// exception unwinds it).
class oCScopedLock
{
public:
    explicit oCScopedLock(oCCriticalSection* a_pSection) : m_pSection(a_pSection) { m_pSection->Enter(); }
    explicit oCScopedLock(oCCriticalSection& a_rSection) : oCScopedLock(&a_rSection) {}
    ~oCScopedLock() { m_pSection->Leave(); }
    oCScopedLock(const oCScopedLock&) = delete;
    oCScopedLock& operator=(const oCScopedLock&) = delete;

private:
    oCCriticalSection* m_pSection;
};
