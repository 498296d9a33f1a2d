#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp.h"

// R: inMin + (inMax - inMin) * sin(A * inFreq).
class oCShaderGraphNodeSinFloat : public oCShaderGraphNodeFloatOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeSinFloat);

public:
    static constexpr std::uint32_t ClassId = 5863;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeSinFloat();
    oCShaderGraphNodeSinFloat(const oCShaderGraphNodeSinFloat&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
