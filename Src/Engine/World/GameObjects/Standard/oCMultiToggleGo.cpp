/*
 * Keeps a bounded number and calls out through signals when a script changes it. The script
 * setters check, wrap or draw a value against m_uMaxValue and then go through Change, the one
 * place here that triggers signals. GameStart and LoadState write m_uCurrentValue directly, each
 * capping it at the maximum. The five signals are members built on this object, so they follow it
 * through storage, registration, checks and teardown, the toggle signal ahead of the value
 * signals.
 */
#include "Engine/World/GameObjects/Standard/oCMultiToggleGo.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"

oMETA_CLASS_DEFINE_CONCRETE(oCMultiToggleGo, oCMultiToggleGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
// Refused or corrected operations build their diagnostic and drop it:
// nothing is logged or shown.
void MultiToggleDiagnostic(const char* a_pFormat, std::uint32_t a_uFirst, std::uint32_t a_uSecond)
{
    oCString sText;
    oFormat(sText, a_pFormat, a_uFirst, a_uSecond);
}
} // namespace

void oCMultiToggleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMultiToggleGo;
    // The row identifies the class for the attributes added below, so it has to be obtained first.
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<unsigned int, C>(pRow, "m_uInitValue", oMETA_OFFSETOF(C, m_uInitValue));
    oAddGoTableAttribute<unsigned int, C>(pRow, "m_uMaxValue", oMETA_OFFSETOF(C, m_uMaxValue));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCallToggle", oMETA_OFFSETOF(C, m_oCallToggle));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCall0", oMETA_OFFSETOF(C, m_oCall0));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCall1", oMETA_OFFSETOF(C, m_oCall1));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCall2", oMETA_OFFSETOF(C, m_oCall2));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oCall3", oMETA_OFFSETOF(C, m_oCall3));
    RegisterMethods(a_pClass);
}

void oCMultiToggleGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCMultiToggleGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCMultiToggleGo");
    oMethods.Add<C, void>(&C::Sc_IncreaseValue);
    oMethods.Add<C, void>(&C::Sc_DecreaseValue);
    oMethods.Add<C, void>(&C::Sc_IncreaseValueLoop);
    oMethods.Add<C, void>(&C::Sc_DecreaseValueLoop);
    oMethods.Add<C, void>(&C::Sc_RandomValue);
    oMethods.Add<C, void>(&C::Sc_RandomValueForceChange);
    oMethods.Add<C, void>(&C::Sc_SetValue0);
    oMethods.Add<C, void>(&C::Sc_SetValue1);
    oMethods.Add<C, void>(&C::Sc_SetValue2);
    oMethods.Add<C, void>(&C::Sc_SetValue3);
    oMethods.Add<C, void>(&C::Sc_SetValueMax);
    oMethods.Add<C, bool>(&C::Sc_IsValue0);
    oMethods.Add<C, bool>(&C::Sc_IsValue1);
    oMethods.Add<C, bool>(&C::Sc_IsValue2);
    oMethods.Add<C, bool>(&C::Sc_IsValue3);
    oMethods.Add<C, unsigned int>(&C::Sc_GetValue);
    oMethods.Add<C, void, unsigned int>(&C::Sc_SetValue);
    oMethods.Add<C, int>(&C::Sc_GetValueInt);
}

bool oCMultiToggleGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    // The order of the calls is the stored layout: moving a signal or one of the numbers would
    // misread existing data. The first failure ends the read and skips the corrections below.
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3})
        if (!pSignal->SerializeMember(a_rSerializer))
            return false;
    if (!a_rSerializer.SerializeUInt32(&m_uInitValue, nullptr) || !a_rSerializer.SerializeUInt32(&m_uMaxValue, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // The maximum is corrected before the start value, which is then measured against the
        // corrected one. A stored maximum of 9 with a start value of 5 becomes 3 and 3; in the
        // other order the 5 would pass.
        if (m_uMaxValue > LargestStoredMax)
            m_uMaxValue = LargestStoredMax;
        if (m_uInitValue > m_uMaxValue)
            m_uInitValue = m_uMaxValue;
    }
    return true;
}

void oCMultiToggleGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // The signals are members of this object, so after a false result the loop must not touch the
    // remaining ones.
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3})
        if (!pSignal->Register(GetScene()))
            return; // the signal went, and its holder with it
}

void oCMultiToggleGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3})
        if (!pSignal->OnSignalPostRegister())
            return; // the signal went, and its holder with it
}

void oCMultiToggleGo::GameUnregister()
{
    oIImmaterialGo::GameUnregister();
    // Unlike the registration loops, this one ignores the result and reaches all five signals.
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3})
        (void)pSignal->CancelPending(); // a teardown goes on
}

void oCMultiToggleGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    for (oCGameCallSignal* pSignal : {&m_oCallToggle, &m_oCall0, &m_oCall1, &m_oCall2, &m_oCall3})
        if (!pSignal->CheckData(a_uLevel, a_rReport, this))
            return; // the signal went, and its holder with it
}

void oCMultiToggleGo::GameStart()
{
    oIImmaterialGo::GameStart();
    // Takes the minimum again because reflection can set the two values without the correction
    // made in Serialize. A start value of 4 with a maximum of 2 starts at 2.
    m_uCurrentValue = m_uInitValue < m_uMaxValue ? m_uInitValue : m_uMaxValue;
}

oIMetaClass* oCMultiToggleGo::GetSaveStateClass() const
{
    return oCMultiToggleGoState::GetStaticMetaClass();
}

void oCMultiToggleGo::SaveState(oIGoState* a_pState)
{
    // The cast is unchecked: the state must be of the class GetSaveStateClass returns.
    static_cast<oCMultiToggleGoState*>(a_pState)->m_uCurrentValue = m_uCurrentValue;
}

void oCMultiToggleGo::LoadState(oIGoState* a_pState)
{
    m_uCurrentValue = static_cast<const oCMultiToggleGoState*>(a_pState)->m_uCurrentValue;
    // The saved value may exceed the maximum this object has now. A saved 3 with a maximum of 1
    // loads as 1.
    if (m_uCurrentValue > m_uMaxValue)
    {
        MultiToggleDiagnostic("Load: Lowering MaxValue from {0} to {1}", m_uCurrentValue, m_uMaxValue);
        m_uCurrentValue = m_uMaxValue;
    }
}

void oCMultiToggleGo::Sc_SetValue(std::uint32_t a_uValue)
{
    // The range is tested before equality, so with a maximum of 2 Sc_SetValue3 leaves the value as
    // it is and fires nothing.
    if (a_uValue > m_uMaxValue)
    {
        MultiToggleDiagnostic("Value {0} is too high, max {1}", a_uValue, m_uMaxValue);
        return;
    }
    if (a_uValue != m_uCurrentValue)
        Change(a_uValue);
}

void oCMultiToggleGo::Sc_IncreaseValue()
{
    // Stops at the maximum instead of wrapping, so a refused step triggers no signal.
    if (m_uCurrentValue < m_uMaxValue)
        Change(m_uCurrentValue + 1);
    else
        MultiToggleDiagnostic("Cannot increase value, already at {0}/{1}", m_uCurrentValue, m_uMaxValue);
}

void oCMultiToggleGo::Sc_DecreaseValue()
{
    // The test for 0 also keeps the unsigned subtraction from wrapping to a huge value.
    if (m_uCurrentValue != 0)
        Change(m_uCurrentValue - 1);
    else
        MultiToggleDiagnostic("Cannot decrease value, already at {0}/{1}", m_uCurrentValue, m_uMaxValue);
}

void oCMultiToggleGo::Sc_IncreaseValueLoop()
{
    // With a maximum of 3, a value of 2 gives 3 % 4 = 3, and 3 gives 4 % 4 = 0. A maximum of 0 is
    // left out because the result would be 0 again and Change would still fire.
    if (m_uMaxValue != 0)
        Change((m_uCurrentValue + 1) % (m_uMaxValue + 1));
}

void oCMultiToggleGo::Sc_DecreaseValueLoop()
{
    // Adding the maximum is one step back modulo maximum + 1 and never goes below zero. With a
    // maximum of 3, 0 gives 3 % 4 = 3 and 2 gives 5 % 4 = 1.
    if (m_uMaxValue != 0)
        Change((m_uCurrentValue + m_uMaxValue) % (m_uMaxValue + 1));
}

void oCMultiToggleGo::Sc_RandomValue()
{
    const std::uint32_t uValue = Draw();
    if (uValue != m_uCurrentValue)
        Change(uValue);
}

void oCMultiToggleGo::Sc_RandomValueForceChange()
{
    // With a maximum of 0 each draw is 0, so a current value of 0 would keep the loop below
    // running for ever.
    if (m_uMaxValue == 0)
        return;
    // Every value up to the maximum is drawn in turn sooner or later; a
    // current value above the maximum (set from outside) differs from all.
    std::uint32_t uValue = Draw();
    while (uValue == m_uCurrentValue)
        uValue = Draw();
    Change(uValue);
}

std::uint32_t oCMultiToggleGo::Draw() const
{
    // The cast keeps the remainder unsigned, between 0 and the maximum. With a maximum of 3, a
    // draw of 10 gives 10 % 4 = 2.
    return static_cast<std::uint32_t>(oRand()) % (m_uMaxValue + 1);
}

oCGameCallSignal* oCMultiToggleGo::ValueSignal(std::uint32_t a_uValue)
{
    switch (a_uValue)
    {
    case 0:
        return &m_oCall0;
    case 1:
        return &m_oCall1;
    case 2:
        return &m_oCall2;
    case 3:
        return &m_oCall3;
    default:
        return nullptr;
    }
}

void oCMultiToggleGo::Change(std::uint32_t a_uValue)
{
    // Stored before the signals fire, so a call that reads the value back does not find the old
    // one. Change itself tests neither range nor equality; callers do that where it matters.
    m_uCurrentValue = a_uValue;
    const oSGameCallContext oContext = oSGameCallContext::Of(this, GetWorldPosition());
    m_oCallToggle.Trigger(oContext);
    // Chosen by the argument and not by the member, so the signal matches this change even if the
    // toggle signal's calls set another value. Past 3 there is none to fire.
    if (oCGameCallSignal* pSignal = ValueSignal(a_uValue))
        pSignal->Trigger(oContext);
}
