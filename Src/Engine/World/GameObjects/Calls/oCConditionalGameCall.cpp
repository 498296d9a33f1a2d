#include "Engine/World/GameObjects/Calls/oCConditionalGameCall.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oIGameTest.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCConditionalGameCall, oCConditionalGameCall::ClassId, oIGameCall, oEMetaRoute::Static)

void oCConditionalGameCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCConditionalGameCall;
    a_pClass->SetLabel(oSStringRef("Conditional"));
    oCreateMetaAttribute<oCGameProbe, C>(8933, "m_oProbe", oMETA_OFFSETOF(C, m_oProbe));
    oCreateMetaAttribute<oCGameCallSignal, C>(8934, "m_oSignalSuccess", oMETA_OFFSETOF(C, m_oSignalSuccess));
    oCreateMetaAttribute<oCGameCallSignal, C>(8935, "m_oSignalFailure", oMETA_OFFSETOF(C, m_oSignalFailure));
}

oCConditionalGameCall::~oCConditionalGameCall()
{
    // Queued entries of the nested calls go before the calls do.
    if (m_oSignalSuccess.IsRegistered())
        (void)m_oSignalSuccess.CancelPending(); // a teardown goes on
    if (m_oSignalFailure.IsRegistered())
        (void)m_oSignalFailure.CancelPending(); // a teardown goes on
}

bool oCConditionalGameCall::Serialize(oISerializer& a_rSerializer)
{
    return oIGameCall::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oProbe, nullptr) &&
           m_oSignalSuccess.SerializeMember(a_rSerializer) && m_oSignalFailure.SerializeMember(a_rSerializer);
}

void oCConditionalGameCall::Invoke()
{
    const oSGameCallContext* pContext = GetContext();
    oIGameTest* pTest = m_oProbe.GetTest();
    if (!pContext || !pTest)
        return;
    bool bResult = false;
    if (!pTest->EvaluateEffective(bResult))
        return;
    (bResult ? m_oSignalSuccess : m_oSignalFailure).Trigger(*pContext);
}

void oCConditionalGameCall::AppendLabel(oCString& a_rsOut) const
{
    m_oProbe.AppendLabel(a_rsOut);
    a_rsOut.AppendCStr(" ?");
}

void oCConditionalGameCall::OnSignalRegister()
{
    m_oProbe.Register();
    if (!m_oSignalSuccess.Register(GetScene()))
        return; // the signal went, and its holder with it
    if (!m_oSignalFailure.Register(GetScene()))
        return; // the signal went, and its holder with it
}

void oCConditionalGameCall::OnSignalUnregister()
{
    (void)m_oSignalSuccess.CancelPending(); // a teardown goes on
    (void)m_oSignalFailure.CancelPending(); // a teardown goes on
    m_oProbe.Unregister();
}

void oCConditionalGameCall::OnSignalPostRegister()
{
    m_oProbe.PostRegister();
    if (!m_oSignalSuccess.OnSignalPostRegister())
        return; // the signal went, and its holder with it
    if (!m_oSignalFailure.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}
