#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying a depth-compare (shadow) texture, "sampler2DShadow" in generated code;
// function heads declare it with O_PARAM_TEX_SHADOW_DECLARE(name), both macros defined by the shader source that
// receives the code. It has no default value of its own.
class oCShaderGraphPlugShadowTexture : public oI2dGraphPlug
{
    oMETA_CLASS_DECLARE(oCShaderGraphPlugShadowTexture);

public:
    static constexpr std::uint32_t ClassId = 0x13A797A5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    const char* GetTypeName() const override { return "sampler2DShadow"; }
    oCString GetValueText() const override { return oCString("sampler2DShadow()"); }
    oCColor GetColor() const override { return oCColor(0.0f, 0.0f, 0.0f, 1.0f); }
};
