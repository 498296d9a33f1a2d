#pragma once

#include "Engine/Graphs/oI2dGraphNode.h"

// The node base of shader graphs, between the generic node and the graph.
// It adds nothing of its own to a stored node yet.
class oI2dShaderGraphNode : public oI2dGraphNode
{
    oMETA_CLASS_DECLARE(oI2dShaderGraphNode);

public:
    static constexpr std::uint32_t ClassId = 0x6270DB0;

    oMETA_CLASS_VIRTUALS()
};
