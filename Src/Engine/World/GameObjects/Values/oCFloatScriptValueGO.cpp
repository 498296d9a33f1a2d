/*
 * Publishes the float script value's methods to reflection under fixed identifiers and names the
 * class that holds its saved state. The arithmetic and comparisons come from the shared templates;
 * only the by-one methods belong to this class.
 */
#include "Engine/World/GameObjects/Values/oCFloatScriptValueGO.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFloatScriptValueGO, oCFloatScriptValueGO::ClassId, oIScriptValueGO, oEMetaRoute::Static)

void oCFloatScriptValueGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFloatScriptValueGO;
    using V = oCTScriptValueGO<float>;
    using S = oCTScalarScriptValueGO<float>;
    a_pClass->SetLabel(oSStringRef("Float script value"));
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // Takes a starting identifier; the explicit ones resume four higher, at 0x2A10C7C.
    oAddScriptValueCommonMethods<float>(a_pClass, 0x2A10C78);
    // The first template argument matches the class the method's address is taken through, and is
    // const for the query methods below.
    oAddScriptValueMethod<S, void, float>(a_pClass, 0x2A10C7C, "Sc_Increment", &S::Sc_Increment, "Amount");
    oAddScriptValueMethod<S, void, float>(a_pClass, 0x2A10C7D, "Sc_Decrement", &S::Sc_Decrement, "Amount");
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10C7E, "Sc_IncrementByOne", &C::Sc_IncrementByOne);
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10C7F, "Sc_DecrementByOne", &C::Sc_DecrementByOne);
    oAddScriptValueMethod<S, void>(a_pClass, 0x2A10C80, "Sc_Negate", &S::Sc_Negate);
    oAddScriptValueMethod<const V, bool>(a_pClass, 0x2A10C81, "Sc_GetCurrentIsInitial", &V::Sc_GetCurrentIsInitial);
    // The four ordering queries leave the sequence that ended at 0x2A10C81 and use 0x2A10C1E to
    // 0x2A10C21, a range the integer value does not use.
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C1E, "Sc_GetCurrentIsLowerThanInitial",
                                         &S::Sc_GetCurrentIsLowerThanInitial);
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C1F, "Sc_GetCurrentIsLowerOrEqualThanInitial",
                                         &S::Sc_GetCurrentIsLowerOrEqualThanInitial);
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C20, "Sc_GetCurrentIsHigherThanInitial",
                                         &S::Sc_GetCurrentIsHigherThanInitial);
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C21, "Sc_GetCurrentIsHigherOrEqualThanInitial",
                                         &S::Sc_GetCurrentIsHigherOrEqualThanInitial);
}

// Answers the float state class, which differs from the one the integer value names.
oIMetaClass* oCFloatScriptValueGO::GetSaveStateClass() const
{
    return oCFloatScriptValueGOState::GetStaticMetaClass();
}
