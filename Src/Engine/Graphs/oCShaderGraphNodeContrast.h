#pragma once

#include "Engine/Graphs/oCShaderGraphNodeColorOp.h"

// R = A to the power inPower, per component.
class oCShaderGraphNodeContrast : public oCShaderGraphNodeColorOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeContrast);

public:
    static constexpr std::uint32_t ClassId = 5835;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeContrast();
    oCShaderGraphNodeContrast(const oCShaderGraphNodeContrast&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
