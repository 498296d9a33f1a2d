#pragma once

#include "Engine/Graphs/oI2dGraphPlug.h"

// A plug carrying a cube-map texture, "samplerCube" in generated code; function
// heads declare it with O_PARAM_TEX_CUBE_DECLARE(name), both macros defined by the shader source that
// receives the code. It has no default value of its own.
class oCShaderGraphPlugCubeMapTexture : public oI2dGraphPlug
{
    oMETA_CLASS_DECLARE(oCShaderGraphPlugCubeMapTexture);

public:
    static constexpr std::uint32_t ClassId = 0xCB8FCD3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    const char* GetTypeName() const override { return "samplerCube"; }
    oCString GetValueText() const override { return oCString("samplerCube()"); }
    oCColor GetColor() const override { return oCColor(1.0f, 0.6f, 0.0f, 1.0f); }
};
