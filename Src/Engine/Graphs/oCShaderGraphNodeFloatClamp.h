#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp.h"

// R: A clamped to [inMin, inMax].
class oCShaderGraphNodeFloatClamp : public oCShaderGraphNodeFloatOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeFloatClamp);

public:
    static constexpr std::uint32_t ClassId = 5832;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeFloatClamp();
    oCShaderGraphNodeFloatClamp(const oCShaderGraphNodeFloatClamp&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
