#pragma once

#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying two floats, "float2" in generated code.
class oC2dGraphPlugFloat2 : public oCT2dGraphPlug<oCVec2>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugFloat2);

public:
    oC2dGraphPlugFloat2() : oCT2dGraphPlug<oCVec2>(oCVec2(0.0f, 0.0f)) {}
    static constexpr std::uint32_t ClassId = 0x16A4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then x and y (floats, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float2"; }
    // "float2(%f, %f)".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.0f, 0.5f, 0.0f, 1.0f); }
};
