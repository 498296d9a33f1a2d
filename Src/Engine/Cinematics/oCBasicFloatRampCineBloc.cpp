/*
 * Defines the metaclass of a ramp bloc without members of its own, so only label and version are
 * set.
 */
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicFloatRampCineBloc, oCBasicFloatRampCineBloc::ClassId, oIFloatRampCineBloc,
                            oEMetaRoute::Virtual)

void oCBasicFloatRampCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Float ramp"));
    a_pClass->SetVersion(1, 0);
}
