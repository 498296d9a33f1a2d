#pragma once

#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying a signed 32-bit integer, "int" in generated code.
class oC2dGraphPlugInt : public oCT2dGraphPlug<std::int32_t>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugInt);

public:
    oC2dGraphPlugInt() : oCT2dGraphPlug<std::int32_t>(0) {}
    static constexpr std::uint32_t ClassId = 0x16A1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the default value (keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "int"; }
    // "%d".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.5f, 0.0f, 0.5f, 1.0f); }
};
