#pragma once

#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying a colour (red, green, blue, alpha), "float4" in generated
// code; opaque white by default.
class oC2dGraphPlugColor : public oCT2dGraphPlug<oCColor>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugColor);

public:
    oC2dGraphPlugColor() : oCT2dGraphPlug<oCColor>(oCColor(1.0f, 1.0f, 1.0f, 1.0f)) {}
    static constexpr std::uint32_t ClassId = 0x16A0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the four components (floats, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float4"; }
    // "float4(%f, %f, %f, %f)".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.5f, 0.0f, 0.0f, 1.0f); }
};
