#pragma once

class oCShaderVariant;

// What a render pass hands the device module with its materials and
// objects: the shader variant it made current (UseShaderVariant), to which
// every parameter upload of the pass goes.
struct oSPassContext
{
    oCShaderVariant* m_pVariant = nullptr;
};
