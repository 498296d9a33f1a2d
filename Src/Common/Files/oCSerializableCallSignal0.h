#pragma once

#include "Common/Files/oISerializableCall0.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oISerializer;

// A list of serialisable calls, stored with the object that holds the
// signal (through this Serialize, not as an object of its own: the signal is
// reflected but not serialisable). Each call is stored as a reference, so
// every call keeps its own class in the file.
//
// The signal owns its calls from AddCall (or a load) until RemoveAllCalls,
// which destroys them; its destructor releases only the vector, so the
// holder (or a derived signal's destructor) calls RemoveAllCalls first.
//
// Every edit keeps the call's link to its signal and the signal's hooks in
// step: a call is attached (AttachToSignal) after it enters the array and
// before OnCallAdded; OnCallRemoved comes before it is detached.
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
    // Raised after a call was attached (a_bCreated: the call was just made
    // by CreateCall, or given to AddCall as new), before a call is detached.
    virtual void OnCallAdded(oISerializableCall0* /*a_pCall*/, bool /*a_bCreated*/) {}
    virtual void OnCallRemoved(oISerializableCall0* /*a_pCall*/) {}

    // Makes a call for CreateCall: Create builds it, PrepareCall sets it up
    // before it enters the signal.
    class oIFactory
    {
    public:
        virtual ~oIFactory() = default;
        virtual oISerializableCall0* Create() = 0;
        virtual void PrepareCall(oISerializableCall0* /*a_pCall*/) {}
    };

    // Takes the call over: appends it, attaches it, raises OnCallAdded with
    // a_bCreated. Null is ignored.
    void AddCall(oISerializableCall0* a_pCall, bool a_bCreated = false);
    // After a load: attaches each call in order and raises OnCallAdded. A
    // hook may take calls out (one not reached yet is not attached, also
    // when another is built in its storage), add some (attached as they
    // are added) or destroy the signal: false then, and the caller touches
    // nothing of it.
    [[nodiscard]] bool AttachAllCalls();
    // From the last call to the first: OnCallRemoved, detach, remove,
    // destroy, until none is left (calls a hook adds go too; one a hook
    // takes out is its own then). False when a hook destroyed the signal.
    [[nodiscard]] bool RemoveAllCalls();
    // OnCallRemoved, detach, then the call leaves the array (the others keep
    // their order). The caller owns the call returned; null for an index out
    // of range.
    oISerializableCall0* RemoveCallAt(std::uint32_t a_uIndex);
    // RemoveCallAt, then the call is destroyed.
    void DeleteCallAt(std::uint32_t a_uIndex);
    // A deep copy of the call at the index (saved to memory in the binary
    // object form and read back) goes right after it, attached, with
    // OnCallAdded (copy, false). A copy that fails inserts nothing (null).
    oISerializableCall0* DuplicateCallAt(std::uint32_t a_uIndex);
    // The factory's call, prepared, appended, attached and reported with
    // OnCallAdded (call, true); null when the factory makes none.
    oISerializableCall0* CreateCall(oIFactory& a_rFactory);
    // Invoke on every call at once, in array order (no queue, no delay).
    // A call may edit the signal: a call that left before it was reached is
    // not run, calls added meanwhile wait for the next InvokeAll. False when
    // a call destroyed the signal: the caller touches nothing of it then.
    [[nodiscard]] bool InvokeAll();

    const oCTVector<oISerializableCall0*>& GetCalls() const { return m_vpCalls; }

protected:
    // For walks of a derived signal that call out (oWalkLifeGuarded): the
    // signal's liveness, and a call's place in its signal's array (ended
    // when it leaves the array, and with the call).
    const oCLifeAnchor& GetLife() const { return m_oLife; }
    static const oCLifeAnchor& PlaceOf(const oISerializableCall0& a_rCall) { return a_rCall.m_oInSignal; }

private:
    oCTVector<oISerializableCall0*> m_vpCalls;
    oCLifeAnchor m_oLife;
};
