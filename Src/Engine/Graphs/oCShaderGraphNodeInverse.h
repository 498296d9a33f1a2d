#pragma once

#include "Engine/Graphs/oIFile2dGraphNode.h"

// One minus a colour: the plugs and the code come from the shader node file
// "inverse"; without that file the node has no plugs and an empty body.
class oCShaderGraphNodeInverse : public oIFile2dGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeInverse);

public:
    static constexpr std::uint32_t ClassId = 5834;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeInverse()
        : oIFile2dGraphNode(oCString("inverse"))
    {
    }
    oCShaderGraphNodeInverse(const oCShaderGraphNodeInverse&) = default;
};
