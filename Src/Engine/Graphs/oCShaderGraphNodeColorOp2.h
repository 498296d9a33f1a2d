#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Colour inputs "A" and "B" and one colour output "R": the plugs of a family of shader nodes, each writing
// its own body.
class oCShaderGraphNodeColorOp2 : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeColorOp2);

public:
    static constexpr std::uint32_t ClassId = 6053;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeColorOp2();
    oCShaderGraphNodeColorOp2(const oCShaderGraphNodeColorOp2&) = default;
};
