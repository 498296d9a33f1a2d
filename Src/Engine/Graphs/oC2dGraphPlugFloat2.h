#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying two floats, "float2" in generated code.
class oC2dGraphPlugFloat2 : public oI2dGraphPlug
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugFloat2);

public:
    static constexpr std::uint32_t ClassId = 0x16A4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then x and y (floats, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float2"; }
    // "float2(%f, %f)".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.0f, 0.5f, 0.0f, 1.0f); }

    oCVec2 m_tDefaultValue{0.0f, 0.0f};
};
