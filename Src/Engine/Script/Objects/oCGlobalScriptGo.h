#pragma once

#include "Engine/Script/Objects/oCScriptGoCpt.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <cstdint>

// An immaterial game object that runs one script ("Global script"): its
// embedded script component (unnamed, owned by the object, in its
// component list from construction, so the object's life drives it). Its
// script methods switch the script on and off and read and write the
// integer variables of the script's table; those live only in the table,
// are not saved and are lost when the script stops or is loaded again.
//
// Stored form: the game object's part, then the component as an embedded
// object. A stored class named "oCGlobalScriptGo" takes the current name
// and class identifier.
class oCGlobalScriptGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCGlobalScriptGo);

public:
    static constexpr std::uint32_t ClassId = 38854940;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGlobalScriptGo();
    oCGlobalScriptGo(const oCGlobalScriptGo&) = delete;
    oCGlobalScriptGo& operator=(const oCGlobalScriptGo&) = delete;
    ~oCGlobalScriptGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The path of the component's script reference when one is set;
    // otherwise the game object's label (its name, else the class label).
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // --- Script methods ---------------------------------------------------------------
    // The component's SetScriptEnabled ("Terminate" runs when it stops).
    void Sc_EnableScript(bool a_bEnabled) { m_oComponent.SetScriptEnabled(a_bEnabled); }
    bool Sc_IsScriptEnabled() const { return m_oComponent.IsRunning(); }
    // Only while the component holds a loaded script; nothing otherwise.
    void Sc_SetIntScriptValue(const char* a_szVariableName, std::int32_t a_iValue);
    // The table's value under the name when it is an integer; 0 otherwise
    // (a float, a string, nothing, or no loaded script).
    std::int32_t Sc_GetIntScriptValue(const char* a_szVariableName) const;

    oCScriptGoCpt& GetComponent() { return m_oComponent; }
    const oCScriptGoCpt& GetComponent() const { return m_oComponent; }

private:
    oCScriptGoCpt m_oComponent;
};
