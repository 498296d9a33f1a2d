/*
 * Publishes the boolean script value and its script methods to the reflection system, and names
 * the class its state is saved in.
 */
#include "Engine/World/GameObjects/Values/oCBoolScriptValueGO.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBoolScriptValueGO, oCBoolScriptValueGO::ClassId, oIScriptValueGO, oEMetaRoute::Static)

void oCBoolScriptValueGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBoolScriptValueGO;
    using V = oCTScriptValueGO<bool>;
    a_pClass->SetLabel(oSStringRef("Boolean script value"));
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oAddScriptValueCommonMethods<bool>(a_pClass, 0x2A10BA4);
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10BA8, "Sc_SetTrue", &C::Sc_SetTrue);
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10BA9, "Sc_SetFalse", &C::Sc_SetFalse);
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10BAA, "Sc_Toggle", &C::Sc_Toggle);
    // Reached through the template base, so it is registered against V, while the three methods
    // above belong to C itself.
    oAddScriptValueMethod<const V, bool>(a_pClass, 0x2A10BAB, "Sc_GetCurrentIsInitial", &V::Sc_GetCurrentIsInitial);
}

oIMetaClass* oCBoolScriptValueGO::GetSaveStateClass() const
{
    // oPrepareGoState creates exactly this class, and oLoadGoStateChecked turns away a state that
    // is not of it or derived from it.
    return oCBoolScriptValueGOState::GetStaticMetaClass();
}
