/*
 * Builds tagged script values and names their types for error messages. Each factory starts from a
 * nil value and sets the kind with the fields that belong to it; the others keep their defaults,
 * so a reader must look at m_eKind first.
 */
#include "Engine/Script/oSScriptValue.h"

#include "Common/Reflection/oIMetaClass.h"

oSScriptValue oSScriptValue::Bool(bool a_bValue)
{
    oSScriptValue oValue;
    oValue.m_eKind = oEScriptValueKind::Bool;
    oValue.m_bValue = a_bValue;
    return oValue;
}

oSScriptValue oSScriptValue::Int(std::int32_t a_iValue)
{
    oSScriptValue oValue;
    oValue.m_eKind = oEScriptValueKind::Int;
    oValue.m_iValue = a_iValue;
    return oValue;
}

oSScriptValue oSScriptValue::Float(float a_fValue)
{
    oSScriptValue oValue;
    oValue.m_eKind = oEScriptValueKind::Float;
    oValue.m_fValue = a_fValue;
    return oValue;
}

oSScriptValue oSScriptValue::String(const oSStringRef& a_rValue)
{
    oSScriptValue oValue;
    oValue.m_eKind = oEScriptValueKind::String;
    oValue.m_sValue = a_rValue;
    return oValue;
}

oSScriptValue oSScriptValue::Object(void* a_pObject, oIMetaClass* a_pClass)
{
    oSScriptValue oValue;
    // A null object becomes nil and loses its class, so an Object value made here has a non-null
    // pointer, though its class may still be null.
    oValue.m_eKind = a_pObject ? oEScriptValueKind::Object : oEScriptValueKind::Nil;
    oValue.m_pObject = a_pObject;
    oValue.m_pClass = a_pObject ? a_pClass : nullptr;
    return oValue;
}

void oSScriptValue::AppendTypeName(oCString& a_rsOut) const
{
    switch (m_eKind)
    {
    case oEScriptValueKind::Nil:
        a_rsOut.Append("nil");
        return;
    case oEScriptValueKind::Bool:
        a_rsOut.Append("bool");
        return;
    case oEScriptValueKind::Int:
        a_rsOut.Append("int");
        return;
    case oEScriptValueKind::Float:
        a_rsOut.Append("float");
        return;
    case oEScriptValueKind::String:
        a_rsOut.Append("string");
        return;
    case oEScriptValueKind::Object:
    {
        oCString sName;
        if (m_pClass)
            m_pClass->AppendName(sName);
        // Turns the meta name into the script's name; a value without a class starts from an empty
        // text.
        oScriptTypeName(sName);
        a_rsOut.Append(sName);
        return;
    }
    }
}
