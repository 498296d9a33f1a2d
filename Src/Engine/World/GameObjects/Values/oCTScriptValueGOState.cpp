/*
 * Registers the reflection classes for the saved states of script values: one shared base, then a
 * concrete class each for bool, int and float. The concrete classes add only a label here, because
 * their value goes through the class template's Serialize and is not a reflected member.
 */
#include "Engine/World/GameObjects/Values/oCTScriptValueGOState.h"

#include "Common/Reflection/oMetaMemberRegistration.h"

namespace oScriptValueStateGlue
{
oMETA_CLASS_DEFINE_CONCRETE(oCTScriptValueGOState, oCTScriptValueGOState::ClassId, oIGoState, oEMetaRoute::Virtual)

void oCTScriptValueGOState::RegisterMembers(oCMetaClass* /*a_pClass*/) {}
} // namespace oScriptValueStateGlue

// The reflected base is the plain class in oScriptValueStateGlue: the class template in between
// has no meta class, so the reflected chain skips it.
oMETA_CLASS_DEFINE_CONCRETE(oCBoolScriptValueGOState, oCBoolScriptValueGOState::ClassId,
                            oScriptValueStateGlue::oCTScriptValueGOState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCIntScriptValueGOState, oCIntScriptValueGOState::ClassId,
                            oScriptValueStateGlue::oCTScriptValueGOState, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCFloatScriptValueGOState, oCFloatScriptValueGOState::ClassId,
                            oScriptValueStateGlue::oCTScriptValueGOState, oEMetaRoute::Static)

void oCBoolScriptValueGOState::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Boolean script value state"));
}

void oCIntScriptValueGOState::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Integer script value state"));
}

void oCFloatScriptValueGOState::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float script value state"));
}
