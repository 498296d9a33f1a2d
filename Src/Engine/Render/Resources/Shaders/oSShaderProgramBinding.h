#pragma once

#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

class oCMaterial;
class oCShaderVariant;

// The program a pass draws a material with. The caller clears both fields
// before Bind and sets m_bBound once it has made the program current.
struct oSShaderProgramBinding
{
    bool m_bBound = false;
    oCShaderVariant* m_pProgram = nullptr;

    // The program of the material's shader for the key: the shader's cached
    // variant, compiled and cached on the first request (so two binds with
    // one key build it once). A material without a shader leaves the
    // binding as it is. Main thread only (the shader compiles there; asserted).
    void Bind(const oCMaterial& a_rMaterial, const oSShaderVariantKey& a_rKey);
};
