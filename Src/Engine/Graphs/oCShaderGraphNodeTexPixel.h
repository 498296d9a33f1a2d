#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// outClr: the texture sampled at inUVs.
class oCShaderGraphNodeTexPixel : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeTexPixel);

public:
    static constexpr std::uint32_t ClassId = 5842;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeTexPixel();
    oCShaderGraphNodeTexPixel(const oCShaderGraphNodeTexPixel&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
