#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Packs X, Y and Z into a float3.
class oCShaderGraphNodeXYZ_Float3 : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeXYZ_Float3);

public:
    static constexpr std::uint32_t ClassId = 5860;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeXYZ_Float3();
    oCShaderGraphNodeXYZ_Float3(const oCShaderGraphNodeXYZ_Float3&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
