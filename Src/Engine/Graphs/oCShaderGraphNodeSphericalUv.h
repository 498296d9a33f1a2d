#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

// R: the sphere-map coordinates of the view direction reflected about the normal; the receiving source
// declares "viewPos".
class oCShaderGraphNodeSphericalUv : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeSphericalUv);

public:
    static constexpr std::uint32_t ClassId = 85792113;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeSphericalUv();
    oCShaderGraphNodeSphericalUv(const oCShaderGraphNodeSphericalUv&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
