#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying a colour (red, green, blue, alpha), "float4" in generated
// code; opaque white by default.
class oC2dGraphPlugColor : public oI2dGraphPlug
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugColor);

public:
    static constexpr std::uint32_t ClassId = 0x16A0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the four components (floats, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float4"; }
    // "float4(%f, %f, %f, %f)".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.5f, 0.0f, 0.0f, 1.0f); }

    oCColor m_tDefaultValue{1.0f, 1.0f, 1.0f, 1.0f};
};
