#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying a 4 x 4 matrix, "float4x4" in generated code; identity
// by default.
class oC2dGraphPlugMatrix4 : public oCT2dGraphPlug<oCMatrix4>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugMatrix4);

public:
    static constexpr std::uint32_t ClassId = 0xC8ED7B8;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then the sixteen values in stored order, each under the
    // key "value[]".
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float4x4"; }
    // "float4x4(float4(...), ...)": four rows of four "%f" values in stored
    // order.
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.0f, 1.0f, 1.0f, 1.0f); }
};
