#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Values/oCTScriptValueGOState.h"
#include "Engine/World/GameObjects/Values/oIScriptValueGO.h"

#include <concepts>
#include <cstdint>

// A script value of type T (bool, std::int32_t or float): the initial value
// stored with the level, which GameStart and Sc_Reset take, and the current
// value that scripts read and set. The current value is never written to the
// level file; it lives in memory and in game saves. Not a reflected class of
// its own: GetMetaClass answers oIScriptValueGO's until a concrete class
// overrides it, and the concrete classes register these script methods under
// their own meta class.
template <class T>
class oCTScriptValueGO : public oIScriptValueGO
{
public:
    using ValueType = T;
    using State = oCTScriptValueGOState<T>;

    // The save flag's step (oIScriptValueGO), then the initial value without a
    // key. False as soon as a step fails; what was read before stays.
    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oIScriptValueGO::Serialize(a_rSerializer) && SerializeValue(a_rSerializer, &m_InitialValue);
    }

    // The base, then the current value := the initial value.
    void GameStart() override
    {
        oIScriptValueGO::GameStart();
        m_CurrentValue = m_InitialValue;
    }

    // The state records the current value whatever m_bSavable says; applying
    // one changes the current value only when m_bSavable is set. The state is
    // of the concrete class's state class (the framework checks the class
    // before it calls LoadState).
    void SaveState(oIGoState* a_pState) override { static_cast<State*>(a_pState)->m_Value = m_CurrentValue; }
    void LoadState(oIGoState* a_pState) override
    {
        if (m_bSavable)
            m_CurrentValue = static_cast<const State*>(a_pState)->m_Value;
    }

    // --- Script methods ---------------------------------------------------------------
    T Sc_GetInitial() const { return m_InitialValue; }
    T Sc_GetCurrent() const { return m_CurrentValue; }
    void Sc_SetCurrent(T a_NewValue) { m_CurrentValue = a_NewValue; }
    void Sc_Reset() { m_CurrentValue = m_InitialValue; }
    // Ordered equality for floats: false when either is a NaN, true for 0.0
    // against -0.0.
    bool Sc_GetCurrentIsInitial() const { return m_CurrentValue == m_InitialValue; }

    // Stored with the level (by position, not reflected).
    T m_InitialValue{};
    // Run time only; equal to the initial value at construction and at every
    // GameStart.
    T m_CurrentValue{};

    // One value of type T without a key, in the serializer's form for T.
    static bool SerializeValue(oISerializer& a_rSerializer, T* a_pValue)
    {
        if constexpr (std::same_as<T, bool>)
            return a_rSerializer.SerializeBool(a_pValue, nullptr);
        else if constexpr (std::same_as<T, std::int32_t>)
            return a_rSerializer.SerializeInt32(a_pValue, nullptr);
        else
        {
            static_assert(std::same_as<T, float>, "script values are bool, std::int32_t or float");
            return a_rSerializer.SerializeFloat(a_pValue, nullptr);
        }
    }
};

// Registers on a_pClass (the concrete class's meta class, from its member
// registration) a script method bound to a member function of C, the
// registering class or one of its bases (written const for a constant
// one), with its identifier and its one argument's name (none when null).
template <class C, class R, class A1 = void>
oIMetaMethod* oAddScriptValueMethod(oCMetaClass* a_pClass, std::uint32_t a_uId, const char* a_szName,
                                    typename oCTMetaMethod<C, R, A1>::Pointer a_pfnMethod,
                                    const char* a_szArgument = nullptr)
{
    auto* pMethod = oMetaNew<oCTMetaMethod<C, R, A1>>(a_pfnMethod);
    const oSStringRef aNames[1] = {a_szArgument ? oSStringRef(a_szArgument) : oSStringRef()};
    oRegisterMetaMethod(a_pClass, pMethod, a_uId, oSStringRef(a_szName), aNames, a_szArgument ? 1u : 0u);
    return pMethod;
}

// The four common methods of oCTScriptValueGO<T> in their order
// (Sc_GetInitial, Sc_GetCurrent, Sc_SetCurrent, Sc_Reset) under the
// identifiers a_uFirstId to a_uFirstId + 3.
template <class T>
void oAddScriptValueCommonMethods(oCMetaClass* a_pClass, std::uint32_t a_uFirstId)
{
    using V = oCTScriptValueGO<T>;
    oAddScriptValueMethod<const V, T>(a_pClass, a_uFirstId, "Sc_GetInitial", &V::Sc_GetInitial);
    oAddScriptValueMethod<const V, T>(a_pClass, a_uFirstId + 1, "Sc_GetCurrent", &V::Sc_GetCurrent);
    oAddScriptValueMethod<V, void, T>(a_pClass, a_uFirstId + 2, "Sc_SetCurrent", &V::Sc_SetCurrent, "NewValue");
    oAddScriptValueMethod<V, void>(a_pClass, a_uFirstId + 3, "Sc_Reset", &V::Sc_Reset);
}
