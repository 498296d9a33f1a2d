#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Calls/oIGameVar.h"

#include <cstdint>
#include <type_traits>

// A game variable of type T (float or 32-bit unsigned): the initial value,
// which is what files store, and the current value, which runs during play
// and is set back to the initial value by Reset. A loaded variable keeps the
// current value it was built with until its next Reset. The template has no
// meta class of its own: it answers oIGameVar's; the concrete kinds
// (oCFloatGameVar, oCUIntGameVar, oCDelayGameVar) have theirs.
template<class T>
class oCTGameVar : public oIGameVar
{
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::uint32_t>,
                  "game variables hold a float or a 32-bit unsigned value");

public:
    // Both values take the initial value.
    explicit oCTGameVar(T a_Initial = T(), std::uint32_t a_uOwnerWord = 0)
        : oIGameVar(a_uOwnerWord), m_InitialValue(a_Initial), m_CurrentValue(a_Initial)
    {
    }
    // Both values; no list, no owner word.
    oCTGameVar(const oCTGameVar&) = default;

    // The initial value only, without key.
    bool Serialize(oISerializer& a_rSerializer) override
    {
        if constexpr (std::is_same_v<T, float>)
            return a_rSerializer.SerializeFloat(&m_InitialValue, nullptr);
        else
            return a_rSerializer.SerializeUInt32(&m_InitialValue, nullptr);
    }
    void Reset() override { m_CurrentValue = m_InitialValue; }

    T GetInitialValue() const { return m_InitialValue; }
    void SetInitialValue(T a_Value) { m_InitialValue = a_Value; }
    T GetValue() const { return m_CurrentValue; }
    void SetValue(T a_Value) { m_CurrentValue = a_Value; }

protected:
    T m_InitialValue;
    T m_CurrentValue;
};
