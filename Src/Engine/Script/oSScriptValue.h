#pragma once

#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oIMetaClass;

// What a script value holds.
enum class oEScriptValueKind : std::uint8_t
{
    Nil,
    Bool,
    Int,
    Float,
    String,
    Object, // an object of a reflected class, with that class
};

// One value on the script side of a call: arguments a script passes to a
// reflected method and the result pushed back. An object value refers to an
// object it does not own.
struct oSScriptValue
{
    oEScriptValueKind m_eKind = oEScriptValueKind::Nil;
    bool m_bValue = false;
    std::int32_t m_iValue = 0;
    float m_fValue = 0.0f;
    oCString m_sValue;
    void* m_pObject = nullptr;
    oIMetaClass* m_pClass = nullptr;

    static oSScriptValue Bool(bool a_bValue);
    static oSScriptValue Int(std::int32_t a_iValue);
    static oSScriptValue Float(float a_fValue);
    static oSScriptValue String(const oSStringRef& a_rValue);
    static oSScriptValue Object(void* a_pObject, oIMetaClass* a_pClass);

    // The script's name of the value's type: "nil", "bool", "int", "float",
    // "string", or the script name of an object's class.
    void AppendTypeName(oCString& a_rsOut) const;
};
