/*
 * Registers the delay variable and exposes its initial value as a property measured in seconds.
 */
#include "Engine/World/GameObjects/Values/oCDelayGameVar.h"

#include "Kernel/Math/oSUnit.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDelayGameVar, oCDelayGameVar::ClassId, oIGameVar, oEMetaRoute::Virtual)

void oCDelayGameVar::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Delay"));
    auto* pInitial = oCreateMetaProperty<oCDelayGameVar>(InitialValueMemberId, "GetInitialValue/SetInitialValue",
                                                         &oCTGameVar<float>::GetInitialValue,
                                                         &oCTGameVar<float>::SetInitialValue);
    // A negative length would make Start set a mark already past: at t = 10, a length of -2 gives
    // mark 8. Zero is allowed and elapses at the very time it starts.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pInitial, 0.0f);
    oSetMetaFieldUnit(pInitial, oSUnit::Find("Duration", "s"));
}
