#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp2.h"

// R = A * B.
class oCShaderGraphNodeMultiplyFloat : public oCShaderGraphNodeFloatOp2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeMultiplyFloat);

public:
    static constexpr std::uint32_t ClassId = 5864;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeMultiplyFloat();
    oCShaderGraphNodeMultiplyFloat(const oCShaderGraphNodeMultiplyFloat&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
