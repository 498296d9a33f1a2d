#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Float inputs "A" and "B" and one float output "R": the plugs of a family of shader nodes, each writing its
// own body.
class oCShaderGraphNodeFloatOp2 : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloatOp2);

public:
    static constexpr std::uint32_t ClassId = 6049;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloatOp2();
    oCShaderGraphNodeFloatOp2(const oCShaderGraphNodeFloatOp2&) = default;
};
