/*
 * Holds an integer that scripts change and compare with a threshold, and triggers a signal when
 * counting up by one lands exactly on it. Most of the value handling is inherited from the scalar
 * script value; this class adds the threshold, its signal and the save state. The signal follows
 * the object's registration, post-registration and unregistration.
 */
#include "Engine/World/GameObjects/Standard/oCCounterGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCounterGo, oCCounterGo::ClassId, oIScriptValueGO, oEMetaRoute::Virtual)

void oCCounterGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    RegisterMethods(a_pClass);
}

void oCCounterGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCCounterGo;
    using V = oCTScalarScriptValueGO<std::int32_t>;
    // The entries taken through V are inherited from the scalar base, those through C belong to
    // the counter itself.
    oCGoMethodRegistrar oMethods(a_pClass, "oCCounterGo");
    oMethods.Add<const V, int>(&V::Sc_GetInitial);
    oMethods.Add<const V, int>(&V::Sc_GetCurrent);
    oMethods.Add<V, void, int>(&V::Sc_SetCurrent);
    oMethods.Add<V, void>(&V::Sc_Reset);
    oMethods.Add<V, void, int>(&V::Sc_Increment);
    oMethods.Add<V, void, int>(&V::Sc_Decrement);
    oMethods.Add<C, void>(&C::Sc_IncrementByOne);
    oMethods.Add<C, void>(&C::Sc_DecrementByOne);
    oMethods.Add<C, bool>(&C::Sc_IsGreaterOrEqualThreshold);
    oMethods.Add<C, bool>(&C::Sc_IsGreaterThreshold);
    oMethods.Add<C, bool>(&C::Sc_IsLowerOrEqualThreshold);
    oMethods.Add<C, bool>(&C::Sc_IsLowerThreshold);
    oMethods.Add<C, bool>(&C::Sc_IsEqualThreshold);
    oMethods.Add<C, bool>(&C::Sc_IsNotEqualThreshold);
}

bool oCCounterGo::Serialize(oISerializer& a_rSerializer)
{
    // The current value is not part of this layout; it travels through SaveState and LoadState.
    // Fields carry no keys, so their order must stay.
    return oIScriptValueGO::Serialize(a_rSerializer) && a_rSerializer.SerializeInt32(&m_InitialValue, nullptr) &&
           a_rSerializer.SerializeInt32(&m_iThreshold, nullptr) && m_oThresholdSignal.SerializeMember(a_rSerializer);
}

void oCCounterGo::GameRegister()
{
    oIScriptValueGO::GameRegister();
    if (!m_oThresholdSignal.Register(GetScene()))
        return; // the signal went, and its holder with it
}

void oCCounterGo::OnPostGameRegister()
{
    oIScriptValueGO::OnPostGameRegister();
    if (!m_oThresholdSignal.OnSignalPostRegister())
        return; // the signal went, and its holder with it
}

void oCCounterGo::GameUnregister()
{
    (void)m_oThresholdSignal.CancelPending(); // a teardown goes on
    oIScriptValueGO::GameUnregister();
}

oIMetaClass* oCCounterGo::GetSaveStateClass() const
{
    return oCCounterGoState::GetStaticMetaClass();
}

void oCCounterGo::SaveState(oIGoState* a_pState)
{
    // The cast relies on the state being of the class that GetSaveStateClass returns.
    static_cast<oCCounterGoState*>(a_pState)->m_iCurrentValue = m_CurrentValue;
}

void oCCounterGo::LoadState(oIGoState* a_pState)
{
    m_CurrentValue = static_cast<const oCCounterGoState*>(a_pState)->m_iCurrentValue;
}

void oCCounterGo::Sc_IncrementByOne()
{
    // The new value is stored before the signal triggers, so calls that read the counter see it.
    // With threshold 5, going from 4 to 5 fires and 5 to 6 does not; counting down to 4 and up
    // again fires a second time.
    m_CurrentValue = Add(m_CurrentValue, 1);
    if (m_CurrentValue == m_iThreshold)
        m_oThresholdSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}
