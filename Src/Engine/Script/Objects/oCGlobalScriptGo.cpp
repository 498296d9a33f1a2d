/*
 * Wraps one embedded script component as a game object and gives scripts access to its on/off
 * state and its integer variables. The constructor puts the component in the object's list and the
 * destructor takes it out again; saving, labelling and the variable methods all work through that
 * same component. The variable methods reach the script context only after checking that a script
 * is loaded.
 */
#include "Engine/Script/Objects/oCGlobalScriptGo.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Platform/Script/oScriptObjects.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGlobalScriptGo, oCGlobalScriptGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

void oCGlobalScriptGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGlobalScriptGo;
    a_pClass->SetLabel(oSStringRef("Global script"));
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oSetMetaClassCategory(a_pClass, oGetScriptStructureMetaClassCategory());
    oCreateMetaMethod<C, void, bool>(0, oSStringRef("Sc_EnableScript"), &C::Sc_EnableScript, "Enabled")
        ->SetLabel(oSStringRef("Enable or disable script"));
    oCreateMetaMethod<const C, bool>(0, oSStringRef("Sc_IsScriptEnabled"), &C::Sc_IsScriptEnabled);
    // The label here goes to the first argument, since GetArgument comes before SetLabel; for
    // Sc_EnableScript it goes to the method itself.
    oCreateMetaMethod<C, void, const char*, std::int32_t>(0, oSStringRef("Sc_SetIntScriptValue"),
                                                          &C::Sc_SetIntScriptValue, "VariableName", "Value")
        ->GetArgument(0)
        .SetLabel(oSStringRef("Name of the integer value"));
    oCreateMetaMethod<const C, std::int32_t, const char*>(0, oSStringRef("Sc_GetIntScriptValue"),
                                                          &C::Sc_GetIntScriptValue, "VariableName")
        ->GetArgument(0)
        .SetLabel(oSStringRef("Name of the integer value"));
}

oCGlobalScriptGo::oCGlobalScriptGo()
{
    AddComponent(&m_oComponent, oCString());
}

oCGlobalScriptGo::~oCGlobalScriptGo()
{
    // Must happen in the body: the component member is destroyed right after it and the base
    // later, so the base's list would otherwise still hold a destroyed component.
    RemoveComponent(&m_oComponent);
}

bool oCGlobalScriptGo::Serialize(oISerializer& a_rSerializer)
{
    // The base's part comes first; if it fails, the component is not touched.
    return oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oComponent, nullptr);
}

bool oCGlobalScriptGo::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base tries first, and the alias is matched only when it finds nothing.
    if (oIImmaterialGo::FixupClassName(a_rContext))
        return true;
    return oSClassAlias{"oCGlobalScriptGo", "oCGlobalScriptGo"}.Match(a_rContext);
}

void oCGlobalScriptGo::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_oComponent.m_oScript.GetPath().IsEmpty())
        a_rOut.Append(m_oComponent.m_oScript.GetPath());
    else
        oIImmaterialGo::AppendLabel(a_rOut);
}

void oCGlobalScriptGo::Sc_SetIntScriptValue(const char* a_szVariableName, std::int32_t a_iValue)
{
    // A null name or an unloaded script drops the value without any report.
    if (a_szVariableName && m_oComponent.HasLoadedScript())
        m_oComponent.GetContext().SetInt(a_szVariableName, a_iValue);
}

std::int32_t oCGlobalScriptGo::Sc_GetIntScriptValue(const char* a_szVariableName) const
{
    if (!a_szVariableName || !m_oComponent.HasLoadedScript())
        return 0;
    const oSScriptVar oValue = m_oComponent.GetContext().GetTable()->Get(a_szVariableName);
    // The type is checked because the table can hold other kinds under the name. A caller cannot
    // tell a stored 0 from a missing variable.
    return oValue.IsInt() ? oValue.m_iInt : 0;
}
