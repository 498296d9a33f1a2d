#include "Engine/World/GameObjects/Standard/oCConditionGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCConditionGo, oCConditionGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCConditionGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCConditionGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCallTrue", oMETA_OFFSETOF(C, m_oCallTrue));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCallFalse", oMETA_OFFSETOF(C, m_oCallFalse));
    oAddGoTableAttribute<oCGameProbe, C>(pRow, "m_oProbe", oMETA_OFFSETOF(C, m_oProbe));
    RegisterMethods(a_pClass);
}

void oCConditionGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCConditionGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCConditionGo");
    oMethods.Add<C, void>(&C::Sc_TriggerIn);
}

bool oCConditionGo::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oIImmaterialGo::Serialize(a_rSerializer) && m_oCallTrue.SerializeMember(a_rSerializer) &&
           (uMinor == 0 || m_oCallFalse.SerializeMember(a_rSerializer)) &&
           a_rSerializer.SerializeObject(&m_oProbe, nullptr);
}

void oCConditionGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_oProbe.Register();
    if (!m_oCallTrue.Register(GetScene()))
        return; // the signal went, and its holder with it
    if (!m_oCallFalse.Register(GetScene()))
        return; // the signal went, and its holder with it
}

void oCConditionGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    m_oProbe.PostRegister();
    if (!m_oCallTrue.OnSignalPostRegister())
        return; // the signal went, and its holder with it
    if (!m_oCallFalse.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCConditionGo::GameUnregister()
{
    oIImmaterialGo::GameUnregister();
    (void)m_oCallTrue.CancelPending(); // a teardown goes on
    (void)m_oCallFalse.CancelPending(); // a teardown goes on
    m_oProbe.Unregister();
}

void oCConditionGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    if (!m_oCallTrue.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
    if (!m_oCallFalse.CheckData(a_uLevel, a_rReport, this))
        return; // the signal went, and its holder with it
    m_oProbe.CheckData(a_uLevel, a_rReport, this);
}

void oCConditionGo::Sc_TriggerIn()
{
    bool bResult = false;
    // The probe's evaluation applies the test's negate flag.
    if (!m_oProbe.GetTest() || !m_oProbe.Evaluate(bResult))
        return;
    (bResult ? m_oCallTrue : m_oCallFalse).Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}
