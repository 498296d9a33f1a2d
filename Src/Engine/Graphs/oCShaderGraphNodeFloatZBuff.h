#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp.h"

// R: the distance of depth-buffer value A, near 0.1 and far 5000.
class oCShaderGraphNodeFloatZBuff : public oCShaderGraphNodeFloatOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloatZBuff);

public:
    static constexpr std::uint32_t ClassId = 5833;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloatZBuff();
    oCShaderGraphNodeFloatZBuff(const oCShaderGraphNodeFloatZBuff&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
