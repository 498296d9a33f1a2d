#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One named value of a script, kept by the script component (oCScriptGoCpt)
// so that a level can override the value the script gives to a variable of
// its table. The name is the key in the table, exact and case-sensitive;
// with m_bOverride ("Set") the parameter's value replaces the script's value
// before the script's "GameStart" and survives a refresh of the list. The
// concrete classes (oScriptParameters.h) add the value; the class identifier
// tells the kind. Copies take the name, the flag and the value.
class oIScriptParameter : public oISerializable
{
    oMETA_CLASS_DECLARE(oIScriptParameter);

public:
    static constexpr std::uint32_t ClassId = 67898052;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIScriptParameter() = default;
    oIScriptParameter(const oIScriptParameter&) = default;
    oIScriptParameter& operator=(const oIScriptParameter&) = default;

    // The name as an engine string, then m_bOverride; the derived classes
    // then store their value. False as soon as one step fails.
    bool Serialize(oISerializer& a_rSerializer) override;

    const oCString& GetName() const { return m_sName; }
    void SetName(const oCString& a_rsName) { m_sName = a_rsName; }

    oCString m_sName;
    bool m_bOverride = false;
};

oCONTAINER_OBJECT_POINTER(oIScriptParameter);
