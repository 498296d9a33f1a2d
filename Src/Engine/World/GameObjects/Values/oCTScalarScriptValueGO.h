#pragma once

#include "Engine/World/GameObjects/Values/oCTScriptValueGO.h"

#include <concepts>
#include <cstdint>

// A scalar script value (T = std::int32_t or float): the common value and
// methods, with adding, taking away, negating and ordering against the
// initial value. No data of its own; not a reflected class.
//
// For T = std::int32_t the arithmetic wraps as 32-bit two's complement,
// computed unsigned (the maximum plus one is the minimum, negating the
// minimum gives the minimum): scripted amounts and counts are unbounded, and
// a signed overflow must not happen. Integer comparisons are signed. For
// floats the arithmetic is plain single precision; negating flips the sign
// bit (0.0 becomes -0.0, a NaN stays a NaN) and the orderings are ordered
// comparisons (all false when either value is a NaN).
template <class T>
class oCTScalarScriptValueGO : public oCTScriptValueGO<T>
{
    using Base = oCTScriptValueGO<T>;

public:
    // --- Script methods ---------------------------------------------------------------
    void Sc_Increment(T a_Amount) { this->m_CurrentValue = Add(this->m_CurrentValue, a_Amount); }
    void Sc_Decrement(T a_Amount) { this->m_CurrentValue = Subtract(this->m_CurrentValue, a_Amount); }
    void Sc_Negate() { this->m_CurrentValue = Negate(this->m_CurrentValue); }
    bool Sc_GetCurrentIsLowerThanInitial() const { return this->m_CurrentValue < this->m_InitialValue; }
    bool Sc_GetCurrentIsLowerOrEqualThanInitial() const { return this->m_CurrentValue <= this->m_InitialValue; }
    bool Sc_GetCurrentIsHigherThanInitial() const { return this->m_CurrentValue > this->m_InitialValue; }
    bool Sc_GetCurrentIsHigherOrEqualThanInitial() const { return this->m_CurrentValue >= this->m_InitialValue; }

protected:
    static T Add(T a_A, T a_B)
    {
        if constexpr (std::same_as<T, std::int32_t>)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(a_A) + static_cast<std::uint32_t>(a_B));
        else
            return a_A + a_B;
    }
    static T Subtract(T a_A, T a_B)
    {
        if constexpr (std::same_as<T, std::int32_t>)
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(a_A) - static_cast<std::uint32_t>(a_B));
        else
            return a_A - a_B;
    }
    static T Negate(T a_A)
    {
        if constexpr (std::same_as<T, std::int32_t>)
            return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a_A));
        else
            return -a_A;
    }
};
