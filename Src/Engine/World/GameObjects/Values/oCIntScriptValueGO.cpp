/*
 * Publishes the signed 32-bit script value's methods to reflection and names its saved-state
 * class. The method set matches the float value's, but the identifiers are distinct, so a method
 * added to both needs its own identifier in each.
 */
#include "Engine/World/GameObjects/Values/oCIntScriptValueGO.h"

oMETA_CLASS_DEFINE_CONCRETE(oCIntScriptValueGO, oCIntScriptValueGO::ClassId, oIScriptValueGO, oEMetaRoute::Static)

void oCIntScriptValueGO::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCIntScriptValueGO;
    using V = oCTScriptValueGO<std::int32_t>;
    using S = oCTScalarScriptValueGO<std::int32_t>;
    a_pClass->SetLabel(oSStringRef("Integer script value"));
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    // Starts at 0x2A10C0D, and the explicit identifiers continue from 0x2A10C11, the same gap of
    // four as in the float value.
    oAddScriptValueCommonMethods<std::int32_t>(a_pClass, 0x2A10C0D);
    oAddScriptValueMethod<S, void, std::int32_t>(a_pClass, 0x2A10C11, "Sc_Increment", &S::Sc_Increment, "Amount");
    oAddScriptValueMethod<S, void, std::int32_t>(a_pClass, 0x2A10C12, "Sc_Decrement", &S::Sc_Decrement, "Amount");
    // Both by-one methods are taken from this class rather than the scalar template, because their
    // stop at the 32-bit limits is written here.
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10C13, "Sc_IncrementByOne", &C::Sc_IncrementByOne);
    oAddScriptValueMethod<C, void>(a_pClass, 0x2A10C14, "Sc_DecrementByOne", &C::Sc_DecrementByOne);
    oAddScriptValueMethod<S, void>(a_pClass, 0x2A10C15, "Sc_Negate", &S::Sc_Negate);
    oAddScriptValueMethod<const V, bool>(a_pClass, 0x2A10C16, "Sc_GetCurrentIsInitial", &V::Sc_GetCurrentIsInitial);
    // Here the ordering queries follow on directly, from 0x2A10C17 to 0x2A10C1A.
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C17, "Sc_GetCurrentIsLowerThanInitial",
                                         &S::Sc_GetCurrentIsLowerThanInitial);
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C18, "Sc_GetCurrentIsLowerOrEqualThanInitial",
                                         &S::Sc_GetCurrentIsLowerOrEqualThanInitial);
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C19, "Sc_GetCurrentIsHigherThanInitial",
                                         &S::Sc_GetCurrentIsHigherThanInitial);
    oAddScriptValueMethod<const S, bool>(a_pClass, 0x2A10C1A, "Sc_GetCurrentIsHigherOrEqualThanInitial",
                                         &S::Sc_GetCurrentIsHigherOrEqualThanInitial);
}

// Must stay paired with the integer value type: the float value answers a different state class.
oIMetaClass* oCIntScriptValueGO::GetSaveStateClass() const
{
    return oCIntScriptValueGOState::GetStaticMetaClass();
}
