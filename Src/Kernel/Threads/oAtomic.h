#pragma once

#include <cstdint>

// 32-bit atomic operations on plain words; each is a full barrier. The kernel
// offers no 64-bit forms.

// Adds a_iValue; returns the new value.
inline int32_t oAtomicAdd(volatile int32_t* a_piWord, int32_t a_iValue)
{
    return __atomic_add_fetch(a_piWord, a_iValue, __ATOMIC_SEQ_CST);
}

// Returns the new value.
inline int32_t oAtomicIncrement(volatile int32_t* a_piWord)
{
    return __atomic_add_fetch(a_piWord, 1, __ATOMIC_SEQ_CST);
}

// Returns the new value.
inline int32_t oAtomicDecrement(volatile int32_t* a_piWord)
{
    return __atomic_sub_fetch(a_piWord, 1, __ATOMIC_SEQ_CST);
}

// Stores a_iNew when the word holds a_iComparand; returns the previous value.
inline int32_t oAtomicCompareExchange(volatile int32_t* a_piWord, int32_t a_iNew, int32_t a_iComparand)
{
    int32_t iExpected = a_iComparand;
    __atomic_compare_exchange_n(a_piWord, &iExpected, a_iNew, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return iExpected;
}
