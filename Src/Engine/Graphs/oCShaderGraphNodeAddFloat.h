#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp2.h"

// R = A + B.
class oCShaderGraphNodeAddFloat : public oCShaderGraphNodeFloatOp2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeAddFloat);

public:
    static constexpr std::uint32_t ClassId = 5870;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeAddFloat();
    oCShaderGraphNodeAddFloat(const oCShaderGraphNodeAddFloat&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
