#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// One float input "A" and one float output "R": the plugs of a family of shader nodes, each writing its own
// body.
class oCShaderGraphNodeFloatOp : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloatOp);

public:
    static constexpr std::uint32_t ClassId = 6047;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloatOp();
    oCShaderGraphNodeFloatOp(const oCShaderGraphNodeFloatOp&) = default;
};
