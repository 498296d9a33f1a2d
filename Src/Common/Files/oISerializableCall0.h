#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oContainerElements.h"

// A call without arguments that is stored with the object that holds it:
// the base of the engine's game calls. Calls sit in a call signal
// (oCSerializableCallSignal0), which runs them and tells them when they are
// attached and detached.
class oISerializableCall0 : public oISerializable
{
    oMETA_CLASS_DECLARE(oISerializableCall0);

public:
    static constexpr std::uint32_t ClassId = 8230;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oISerializableCall0() = default;
    oISerializableCall0(const oISerializableCall0& a_rOther) = default;
    ~oISerializableCall0() override = default;

    // m_bEnable, from class version 1.1 on; files of 1.0 keep the
    // constructed value (enabled).
    bool Serialize(oISerializer& a_rSerializer) override;

    // Runs the call.
    virtual void Call() = 0;
    // The signal holding the call took it in (after a load too) or let it go.
    virtual void OnAttached() {}
    virtual void OnDetached() {}

    bool m_bEnable = true;
};

oCONTAINER_OBJECT_POINTER(oISerializableCall0);
