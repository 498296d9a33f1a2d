#pragma once

#include "Engine/Graphs/oCShaderGraphNodeColorOp.h"

// R: opaque white when the length of A's colour is above inBias, else opaque black.
class oCShaderGraphNodeBlackWhite : public oCShaderGraphNodeColorOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeBlackWhite);

public:
    static constexpr std::uint32_t ClassId = 5837;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeBlackWhite();
    oCShaderGraphNodeBlackWhite(const oCShaderGraphNodeBlackWhite&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
