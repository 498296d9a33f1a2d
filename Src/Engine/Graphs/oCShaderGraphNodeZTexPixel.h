#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// outClr (a float): the distance of the depth buffer sampled at inUVs + inUvOffset, near 0.1 and far 5000.
class oCShaderGraphNodeZTexPixel : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeZTexPixel);

public:
    static constexpr std::uint32_t ClassId = 5843;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeZTexPixel();
    oCShaderGraphNodeZTexPixel(const oCShaderGraphNodeZTexPixel&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
