#pragma once

#include "Engine/Graphs/oCShaderGraphNodeColorOp2.h"

// R: from A (amount 0) to B (amount 1).
class oCShaderGraphNodeMixColor : public oCShaderGraphNodeColorOp2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeMixColor);

public:
    static constexpr std::uint32_t ClassId = 5874;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeMixColor();
    oCShaderGraphNodeMixColor(const oCShaderGraphNodeMixColor&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
