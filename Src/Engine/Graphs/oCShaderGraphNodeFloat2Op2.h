#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Float2 inputs "A" and "B" and one float2 output "R": the plugs of a family of shader nodes, each writing
// its own body.
class oCShaderGraphNodeFloat2Op2 : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloat2Op2);

public:
    static constexpr std::uint32_t ClassId = 6051;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloat2Op2();
    oCShaderGraphNodeFloat2Op2(const oCShaderGraphNodeFloat2Op2&) = default;
};
