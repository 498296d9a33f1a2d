#pragma once

#include "Engine/World/GameObjects/Values/oIScriptValueGO.h"

#include <concepts>
#include <cstdint>

// A scalar script value: an initial value, which GameStart and Sc_Reset take,
// and a current value that scripts set, add to and take from. Not a
// reflected class of its own: the classes built on it register its script
// methods under their own meta class.
//
// For T = std::int32_t the arithmetic wraps as 32-bit two's complement (the
// maximum plus one is the minimum): scripted amounts and counts are
// unbounded, and a signed overflow must not happen.
template <class T>
class oCTScalarScriptValueGO : public oIScriptValueGO
{
public:
    // The base, then the current value := the initial value.
    void GameStart() override
    {
        oIScriptValueGO::GameStart();
        m_CurrentValue = m_InitialValue;
    }

    // --- Script methods ---------------------------------------------------------------
    T Sc_GetInitial() const { return m_InitialValue; }
    T Sc_GetCurrent() const { return m_CurrentValue; }
    void Sc_SetCurrent(T a_NewValue) { m_CurrentValue = a_NewValue; }
    void Sc_Reset() { m_CurrentValue = m_InitialValue; }
    void Sc_Increment(T a_Amount) { m_CurrentValue = Add(m_CurrentValue, a_Amount); }
    void Sc_Decrement(T a_Amount) { m_CurrentValue = Subtract(m_CurrentValue, a_Amount); }

    // Stored by the derived class's Serialize.
    T m_InitialValue{};
    // Run time: undefined until GameStart (value-initialised here).
    T m_CurrentValue{};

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
};
