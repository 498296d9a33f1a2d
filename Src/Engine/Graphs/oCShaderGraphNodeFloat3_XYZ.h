#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// Unpacks a float3 into X, Y and Z.
class oCShaderGraphNodeFloat3_XYZ : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloat3_XYZ);

public:
    static constexpr std::uint32_t ClassId = 5855;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloat3_XYZ();
    oCShaderGraphNodeFloat3_XYZ(const oCShaderGraphNodeFloat3_XYZ&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
