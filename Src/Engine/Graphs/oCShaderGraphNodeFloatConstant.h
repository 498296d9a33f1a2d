#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp.h"

// Passes its input through; the body ends without a line break, so the closing brace follows on its line.
class oCShaderGraphNodeFloatConstant : public oCShaderGraphNodeFloatOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloatConstant);

public:
    static constexpr std::uint32_t ClassId = 5830;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloatConstant();
    oCShaderGraphNodeFloatConstant(const oCShaderGraphNodeFloatConstant&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
