#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Unpacks a float2 into X and Y.
class oCShaderGraphNodeFloat2_XY : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloat2_XY);

public:
    static constexpr std::uint32_t ClassId = 5856;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloat2_XY();
    oCShaderGraphNodeFloat2_XY(const oCShaderGraphNodeFloat2_XY&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
