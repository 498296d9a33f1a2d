#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Packs R, G, B, A into a colour (x, y, z, w).
class oCShaderGraphNodeRGBA_Color : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeRGBA_Color);

public:
    static constexpr std::uint32_t ClassId = 5859;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeRGBA_Color();
    oCShaderGraphNodeRGBA_Color(const oCShaderGraphNodeRGBA_Color&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
