#pragma once

#include "Common/Files/oISerializableCall0.h"
#include "Common/Kernel/Containers/oCTVector.h"

#include <cstdint>

class oISerializer;

// A list of serialisable calls, stored with the object that holds the
// signal (through this Serialize, not as an object of its own: the signal is
// reflected but not serialisable). Each call is stored as a reference, so
// every call keeps its own class in the file.
//
// The signal owns its calls from AddCall (or a load) until RemoveAllCalls,
// which destroys them; its destructor releases only the vector, so the
// holder calls RemoveAllCalls first.
class oCSerializableCallSignal0
{
    oMETA_CLASS_DECLARE(oCSerializableCallSignal0);

public:
    static constexpr std::uint32_t ClassId = 8231;

    oCSerializableCallSignal0() = default;
    oCSerializableCallSignal0(const oCSerializableCallSignal0&) = delete;
    oCSerializableCallSignal0& operator=(const oCSerializableCallSignal0&) = delete;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~oCSerializableCallSignal0() = default;
    // A u32 (written as 1, ignored when read; absent from files before format
    // minor 8), then the calls as a vector of references. Reading first
    // destroys the calls the signal holds; the calls read are not attached
    // (AttachAllCalls).
    virtual bool Serialize(oISerializer& a_rSerializer);
    // Raised after a call was attached, before a call is detached.
    virtual void OnCallAdded(oISerializableCall0* /*a_pCall*/) {}
    virtual void OnCallRemoved(oISerializableCall0* /*a_pCall*/) {}

    // Takes the call over: appends it, attaches it, raises OnCallAdded.
    void AddCall(oISerializableCall0* a_pCall);
    // After a load: attaches each call in order and raises OnCallAdded.
    void AttachAllCalls();
    // From the last call to the first: OnCallRemoved, detach, remove,
    // destroy.
    void RemoveAllCalls();

    const oCTVector<oISerializableCall0*>& GetCalls() const { return m_vpCalls; }

private:
    oCTVector<oISerializableCall0*> m_vpCalls;
};
