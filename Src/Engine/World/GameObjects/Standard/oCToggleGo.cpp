/*
 * Holds one boolean and announces script changes through signals. Sc_SetValue filters out requests
 * for the value already held, while a toggle goes straight to Change, which stores the value and
 * triggers the signals. GameStart and LoadState bypass Change and assign the value directly. The
 * three signals share the object's lifetime and are registered, checked and cancelled along with
 * it.
 */
#include "Engine/World/GameObjects/Standard/oCToggleGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCToggleGo, oCToggleGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCToggleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCToggleGo;
    // Comes first, since the attributes below are added to this row.
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<bool, C>(pRow, "m_bInitValue", oMETA_OFFSETOF(C, m_bInitValue));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCallToggle", oMETA_OFFSETOF(C, m_oCallToggle));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCallTrue", oMETA_OFFSETOF(C, m_oCallTrue));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCallFalse", oMETA_OFFSETOF(C, m_oCallFalse));
    RegisterMethods(a_pClass);
}

void oCToggleGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCToggleGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCToggleGo");
    oMethods.Add<C, void>(&C::Sc_ToggleValue);
    oMethods.Add<C, void>(&C::Sc_SetValueOn);
    oMethods.Add<C, void>(&C::Sc_SetValueOff);
    oMethods.Add<C, bool>(&C::Sc_GetValueIsOn);
    oMethods.Add<C, bool>(&C::Sc_GetValueIsOff);
    oMethods.Add<C, void, bool>(&C::Sc_SetValue);
}

bool oCToggleGo::Serialize(oISerializer& a_rSerializer)
{
    // Writing counts as the highest minor version, so the toggle signal is always written. A read
    // asks for the stored version: at minor 0 the condition below is already true, SerializeMember
    // is not called, and the next data goes to the true signal.
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oIImmaterialGo::Serialize(a_rSerializer) && (uMinor < 1 || m_oCallToggle.SerializeMember(a_rSerializer)) &&
           m_oCallTrue.SerializeMember(a_rSerializer) && m_oCallFalse.SerializeMember(a_rSerializer) &&
           a_rSerializer.SerializeBool(&m_bInitValue, nullptr);
}

void oCToggleGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // A false result ends the loop at once, because the remaining signals belong to the same
    // object.
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
        if (!pSignal->Register(GetScene()))
            return; // the signal went, and its holder with it
}

void oCToggleGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
        if (!pSignal->OnSignalPostRegister())
            return; // the signal went, and its holder with it
}

void oCToggleGo::GameUnregister()
{
    oIImmaterialGo::GameUnregister();
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
        (void)pSignal->CancelPending(); // a teardown goes on
}

void oCToggleGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCallTrue, &m_oCallFalse})
        if (!pSignal->CheckData(a_uLevel, a_rReport, this))
            return; // the signal went, and its holder with it
}

void oCToggleGo::GameStart()
{
    oIImmaterialGo::GameStart();
    // Assigned without Change, so a start that flips the value triggers none of the signals.
    m_bCurrentValue = m_bInitValue;
}

oIMetaClass* oCToggleGo::GetSaveStateClass() const
{
    return oCToggleGoState::GetStaticMetaClass();
}

void oCToggleGo::SaveState(oIGoState* a_pState)
{
    // Relies on the state being of the class GetSaveStateClass returns; the cast does not check
    // it.
    static_cast<oCToggleGoState*>(a_pState)->m_bCurrentValue = m_bCurrentValue;
}

void oCToggleGo::LoadState(oIGoState* a_pState)
{
    m_bCurrentValue = static_cast<const oCToggleGoState*>(a_pState)->m_bCurrentValue;
}

void oCToggleGo::Sc_SetValue(bool a_bValue)
{
    // Setting true twice fires on the first call only, provided the value was false before.
    if (a_bValue != m_bCurrentValue)
        Change(a_bValue);
}

void oCToggleGo::Change(bool a_bValue)
{
    // The new value is in place before the first signal, so a call that reads it back does not
    // find the old one. The last line picks its signal by the argument, so it fits this change
    // even if the toggle signal's calls change the member again.
    m_bCurrentValue = a_bValue;
    const oSGameCallContext oContext = oSGameCallContext::Of(this, GetWorldPosition());
    m_oCallToggle.Trigger(oContext);
    (a_bValue ? m_oCallTrue : m_oCallFalse).Trigger(oContext);
}
