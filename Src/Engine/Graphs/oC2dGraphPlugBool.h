#pragma once

#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying a bool, "bool" in generated code.
class oC2dGraphPlugBool : public oCT2dGraphPlug<bool>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugBool);

public:
    oC2dGraphPlugBool() : oCT2dGraphPlug<bool>(false) {}
    static constexpr std::uint32_t ClassId = 0x169F;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the default value (bool, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "bool"; }
    // "true" or "false".
    oCString GetValueText() const override { return oCString(m_tDefaultValue ? "true" : "false"); }
    oCColor GetColor() const override { return oCColor(0.5f, 0.0f, 0.5f, 1.0f); }
};
