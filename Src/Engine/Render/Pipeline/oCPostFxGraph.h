#pragma once

#include "Engine/Graphs/oC2dGraph.h"

// A node graph whose code is a full-screen post-effect pixel shader: its
// nodes compute a colour from the back buffer, the blurred (glow) buffer and
// the depth buffer. It starts named "PostFx" with five standard inputs
// (textures "inTexture", "inBlurTexture", "inZBuff"; two-float "inUVs" and
// "inPixSize", the latter (1, 1)) and the colour output "outClr"; further
// inputs a designer adds become uniforms of the shader. The text uses the
// graph dialect (float4, TEXCOORD0, sampler2D), not the GL module's.
class oCPostFxGraph : public oC2dGraph
{
    oMETA_CLASS_DECLARE(oCPostFxGraph);

public:
    static constexpr std::uint32_t ClassId = 0x16C4;

    oMETA_CLASS_VIRTUALS()

    oCPostFxGraph();

    // The graph's own functions, then the entry point "main" that maps the
    // fixed post-effect inputs onto the standard plugs, takes every other
    // input as a uniform and calls the graph function with every input in
    // plug order and the output colour.
    void WriteShaderFunction(oSShaderGenContext& a_rContext) override;

    // Whether the input plug name is one of the five standard inputs.
    static bool IsStandardInput(const oCString& a_rsName);
};
