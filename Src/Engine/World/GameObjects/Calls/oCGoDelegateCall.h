#pragma once

#include "Engine/World/GameObjects/Calls/oCGoDelegate.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"

// Calls a reflected method (without parameters) of a game object through
// its delegate, dropping the result; nothing when the delegate cannot
// invoke. The delegate resolves its pointer through this call, so where the
// object holding the signal stands.
class oCGoDelegateCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCGoDelegateCall);

public:
    static constexpr std::uint32_t ClassId = 8236;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoDelegateCall() { m_oDelegate.SetOwner(this); }
    oCGoDelegateCall(const oCGoDelegateCall& a_rOther) : oIGameCall(a_rOther), m_oDelegate(a_rOther.m_oDelegate)
    {
        m_oDelegate.SetOwner(this);
    }

    // The base, then the delegate.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // The delegate's label (the display name while it is empty).
    void AppendLabel(oCString& a_rsOut) const override;
    // The delegate's release comes before the call leaves its signal.
    void DetachFromSignal(oCSerializableCallSignal0* a_pSignal) override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;
    void OnSignalRegister() override { m_oDelegate.Link(); }
    void OnSignalUnregister() override { m_oDelegate.Unlink(); }
    void OnSignalPostRegister() override { m_oDelegate.Relink(); }

    oCGoDelegate m_oDelegate;
};
