#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Packs X and Y into a float2.
class oCShaderGraphNodeXY_Float2 : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeXY_Float2);

public:
    static constexpr std::uint32_t ClassId = 5861;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeXY_Float2();
    oCShaderGraphNodeXY_Float2(const oCShaderGraphNodeXY_Float2&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
