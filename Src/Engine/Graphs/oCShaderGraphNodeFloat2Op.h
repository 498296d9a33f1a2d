#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// One float2 input "A" and one float2 output "R": the plugs of a family of shader nodes, each writing its own
// body.
class oCShaderGraphNodeFloat2Op : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloat2Op);

public:
    static constexpr std::uint32_t ClassId = 6050;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloat2Op();
    oCShaderGraphNodeFloat2Op(const oCShaderGraphNodeFloat2Op&) = default;
};
