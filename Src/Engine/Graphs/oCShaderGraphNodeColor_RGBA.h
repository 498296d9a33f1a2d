#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Unpacks a colour: x, y, z, w into R, G, B, A.
class oCShaderGraphNodeColor_RGBA : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeColor_RGBA);

public:
    static constexpr std::uint32_t ClassId = 5858;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeColor_RGBA();
    oCShaderGraphNodeColor_RGBA(const oCShaderGraphNodeColor_RGBA&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
