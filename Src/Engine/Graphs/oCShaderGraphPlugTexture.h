#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying a 2D texture, "sampler2D" in generated code. Function
// heads declare it with the macro O_PARAM_TEX_DECLARE(name) and calls pass
// it through O_PARAM_TEX(value), both defined by the shader source that
// receives the generated code. It has no default value of its own.
class oCShaderGraphPlugTexture : public oI2dGraphPlug
{
    oMETA_CLASS_DECLARE(oCShaderGraphPlugTexture);

public:
    static constexpr std::uint32_t ClassId = 0x16A2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    const char* GetTypeName() const override { return "sampler2D"; }
    oCString GetValueText() const override { return oCString("sampler2D()"); }
    oCColor GetColor() const override { return oCColor(0.34f, 0.16f, 0.0f, 1.0f); }
};
