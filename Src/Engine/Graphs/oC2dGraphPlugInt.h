#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying a signed 32-bit integer, "int" in generated code.
class oC2dGraphPlugInt : public oI2dGraphPlug
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugInt);

public:
    static constexpr std::uint32_t ClassId = 0x16A1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the default value (keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "int"; }
    // "%d".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.5f, 0.0f, 0.5f, 1.0f); }

    std::int32_t m_tDefaultValue = 0;
};
