#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp2.h"

// R = A - B.
class oCShaderGraphNodeSubFloat : public oCShaderGraphNodeFloatOp2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeSubFloat);

public:
    static constexpr std::uint32_t ClassId = 5872;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeSubFloat();
    oCShaderGraphNodeSubFloat(const oCShaderGraphNodeSubFloat&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
