#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// One colour input "A" and one colour output "R": the plugs of a family of shader nodes, each writing its own
// body.
class oCShaderGraphNodeColorOp : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeColorOp);

public:
    static constexpr std::uint32_t ClassId = 6052;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeColorOp();
    oCShaderGraphNodeColorOp(const oCShaderGraphNodeColorOp&) = default;
};
