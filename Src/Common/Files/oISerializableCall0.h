#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Memory/oCLifeGuard.h"

class oCSerializableCallSignal0;

// A call without arguments that is stored with the object that holds it:
// the base of the engine's game calls. Calls sit in a call signal
// (oCSerializableCallSignal0), which owns them, runs them and tells them
// when they are attached and detached.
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
    virtual void Invoke() = 0;
    // The signal holding the call took it in (after a load too) or lets it
    // go. A call decides itself which signals it links to (game calls only
    // to game-call signals); Detach after a refused Attach does nothing.
    virtual void AttachToSignal(oCSerializableCallSignal0* /*a_pSignal*/) {}
    virtual void DetachFromSignal(oCSerializableCallSignal0* /*a_pSignal*/) {}

    bool m_bEnable = true;

private:
    friend class oCSerializableCallSignal0;
    // Ends when the call leaves its signal's array (and with the call), so
    // a signal running its calls passes over one that left meanwhile.
    oCLifeAnchor m_oInSignal;
};

oCONTAINER_OBJECT_POINTER(oISerializableCall0);
