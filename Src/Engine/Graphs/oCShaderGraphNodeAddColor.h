#pragma once

#include "Engine/Graphs/oCShaderGraphNodeColorOp2.h"

// R = A + B * amount.
class oCShaderGraphNodeAddColor : public oCShaderGraphNodeColorOp2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeAddColor);

public:
    static constexpr std::uint32_t ClassId = 5876;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeAddColor();
    oCShaderGraphNodeAddColor(const oCShaderGraphNodeAddColor&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
