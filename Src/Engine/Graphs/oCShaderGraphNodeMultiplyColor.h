#pragma once

#include "Engine/Graphs/oCShaderGraphNodeColorOp2.h"

// R = A * B, written as a function-like macro the graph body calls like a
// function: no head, braces or stubs, whatever the context's options.
class oCShaderGraphNodeMultiplyColor : public oCShaderGraphNodeColorOp2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeMultiplyColor);

public:
    static constexpr std::uint32_t ClassId = 5873;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeMultiplyColor() = default;
    oCShaderGraphNodeMultiplyColor(const oCShaderGraphNodeMultiplyColor&) = default;

    // "#define <unique name>(c1, c2, r) r = c1 * c2;\n" alone.
    void WriteShaderFunction(oSShaderGenContext& a_rContext) override;
    // Never called: the macro is the whole of the node's code.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
