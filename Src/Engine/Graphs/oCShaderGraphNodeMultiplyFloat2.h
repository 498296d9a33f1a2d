#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloat2Op2.h"

// R = A * B, per component.
class oCShaderGraphNodeMultiplyFloat2 : public oCShaderGraphNodeFloat2Op2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeMultiplyFloat2);

public:
    static constexpr std::uint32_t ClassId = 5865;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeMultiplyFloat2();
    oCShaderGraphNodeMultiplyFloat2(const oCShaderGraphNodeMultiplyFloat2&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
