#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloatOp.h"

// R: inIfLower when A is below inTestVal, else (also when equal) inIfUpper.
class oCShaderGraphNodeIfFloatLower : public oCShaderGraphNodeFloatOp
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeIfFloatLower);

public:
    static constexpr std::uint32_t ClassId = 85163138;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeIfFloatLower();
    oCShaderGraphNodeIfFloatLower(const oCShaderGraphNodeIfFloatLower&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
