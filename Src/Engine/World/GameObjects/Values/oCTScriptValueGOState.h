#pragma once

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

#include <concepts>
#include <cstdint>

namespace oScriptValueStateGlue
{
// The one meta class ("oCTScriptValueGOState") that the saved states of the
// three script value kinds share as their base: no label, no members, no
// value of its own. It lives in this namespace because the class template
// below carries the name in the engine's own namespace.
class oCTScriptValueGOState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCTScriptValueGOState);

public:
    static constexpr std::uint32_t ClassId = 236447326;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
} // namespace oScriptValueStateGlue

// The saved state of a script value of type T: the current value, stored
// without a key in the serializer's form for T.
template <class T>
class oCTScriptValueGOState : public oScriptValueStateGlue::oCTScriptValueGOState
{
public:
    bool Serialize(oISerializer& a_rSerializer) override
    {
        if constexpr (std::same_as<T, bool>)
            return a_rSerializer.SerializeBool(&m_Value, nullptr);
        else if constexpr (std::same_as<T, std::int32_t>)
            return a_rSerializer.SerializeInt32(&m_Value, nullptr);
        else
            return a_rSerializer.SerializeFloat(&m_Value, nullptr);
    }

    T m_Value{};
};

class oCBoolScriptValueGOState : public oCTScriptValueGOState<bool>
{
    oMETA_CLASS_DECLARE(oCBoolScriptValueGOState);

public:
    static constexpr std::uint32_t ClassId = 236448340;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

class oCIntScriptValueGOState : public oCTScriptValueGOState<std::int32_t>
{
    oMETA_CLASS_DECLARE(oCIntScriptValueGOState);

public:
    static constexpr std::uint32_t ClassId = 236450181;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};

class oCFloatScriptValueGOState : public oCTScriptValueGOState<float>
{
    oMETA_CLASS_DECLARE(oCFloatScriptValueGOState);

public:
    static constexpr std::uint32_t ClassId = 236450232;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
