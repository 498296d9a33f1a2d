#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloat2Op2.h"

// R = A + B.
class oCShaderGraphNodeAddFloat2 : public oCShaderGraphNodeFloat2Op2
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeAddFloat2);

public:
    static constexpr std::uint32_t ClassId = 5869;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeAddFloat2();
    oCShaderGraphNodeAddFloat2(const oCShaderGraphNodeAddFloat2&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
