#pragma once

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

// Branches on a test: evaluates the probe's test and fires the success
// signal when the effective result is true, the failure signal when it is
// false, with the context of the firing it serves. No test, or a test that
// cannot be evaluated, fires neither.
//
// Owns its probe and both signals; the signals are registered with the
// scene of the call's own signal while that one is registered. Not copied
// through reflection.
class oCConditionalGameCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCConditionalGameCall);

public:
    static constexpr std::uint32_t ClassId = 8932;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The probe and both signals resolve pointers through this call.
    oCConditionalGameCall() : m_oProbe(this), m_oSignalSuccess(this), m_oSignalFailure(this) {}
    oCConditionalGameCall(const oCConditionalGameCall&) = delete;
    ~oCConditionalGameCall() override;

    // The base, the probe (embedded), the success and failure signals.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // The probe's label, then " ?".
    void AppendLabel(oCString& a_rsOut) const override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;
    void OnSignalPostRegister() override;

    oCGameProbe m_oProbe;
    oCGameCallSignal m_oSignalSuccess;
    oCGameCallSignal m_oSignalFailure;
};
