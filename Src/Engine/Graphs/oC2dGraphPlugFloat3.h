#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/Graphs/oCT2dGraphPlug.h"

// A plug carrying three floats, "float3" in generated code.
class oC2dGraphPlugFloat3 : public oCT2dGraphPlug<oCVec3>
{
    oMETA_CLASS_DECLARE(oC2dGraphPlugFloat3);

public:
    oC2dGraphPlugFloat3() : oCT2dGraphPlug<oCVec3>(oCVec3(0.0f, 0.0f, 0.0f)) {}
    static constexpr std::uint32_t ClassId = 0x16A5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The plug part, then x, y and z (floats, keyless).
    bool Serialize(oISerializer& a_rSerializer) override;
    const char* GetTypeName() const override { return "float3"; }
    // "float3(%f, %f, %f)".
    oCString GetValueText() const override;
    oCColor GetColor() const override { return oCColor(0.25f, 0.25f, 0.25f, 1.0f); }
};
