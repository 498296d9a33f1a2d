/*
 * Puts a delegate behind the game call interface, so that a signal can run a method chosen in
 * data. The signal's register, post-register and unregister notices link, relink and unlink the
 * delegate, and Invoke reaches a method only while the target is resolved.
 */
#include "Engine/World/GameObjects/Calls/oCGoDelegateCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oGameCallHelpers.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoDelegateCall, oCGoDelegateCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

void oCGoDelegateCall::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Invoke GO method"));
    oCreateMetaAttribute<oCGoDelegate, oCGoDelegateCall>(8262, "m_oDelegate",
                                                         oMETA_OFFSETOF(oCGoDelegateCall, m_oDelegate));
}

bool oCGoDelegateCall::Serialize(oISerializer& a_rSerializer)
{
    // The && stops at the first failure, so the delegate is not read after a base part that
    // failed.
    return oIGameCall::Serialize(a_rSerializer) && m_oDelegate.Serialize(a_rSerializer);
}

void oCGoDelegateCall::Invoke()
{
    m_oDelegate.Invoke(nullptr);
}

void oCGoDelegateCall::AppendLabel(oCString& a_rsOut) const
{
    oCString sLabel;
    m_oDelegate.AppendLabel(sLabel);
    if (sLabel.Length() == 0)
        oIGameCall::AppendLabel(a_rsOut);
    else
        a_rsOut.Append(sLabel);
}

void oCGoDelegateCall::DetachFromSignal(oCSerializableCallSignal0* a_pSignal)
{
    m_oDelegate.Unlink();
    oIGameCall::DetachFromSignal(a_pSignal);
}

void oCGoDelegateCall::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    // The caption is empty, so the delegate's own messages start with a space before the label.
    m_oDelegate.CheckData(a_uLevel, a_rReport, oCallCheckObject(*this, a_pObject), oSStringRef());
}
