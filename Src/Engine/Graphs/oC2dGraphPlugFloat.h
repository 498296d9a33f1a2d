#pragma once

#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying a float, "float" in generated code; its default value is
// what the code passes when nothing is connected.
class oC2dGraphPlugFloat : public oCT2dGraphPlug<float>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugFloat);

public:
    oC2dGraphPlugFloat() : oCT2dGraphPlug<float>(0.0f) {}
    static constexpr std::uint32_t ClassId = 0x16A3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the default value (float, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float"; }
    // "%f": six decimals.
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.0f, 0.0f, 0.5f, 1.0f); }
};
