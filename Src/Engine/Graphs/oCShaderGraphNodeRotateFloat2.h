#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloat2Op.h"

// R: A rotated about center by angle (radians).
class oCShaderGraphNodeRotateFloat2 : public oCShaderGraphNodeFloat2Op
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeRotateFloat2);

public:
    static constexpr std::uint32_t ClassId = 5866;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeRotateFloat2();
    oCShaderGraphNodeRotateFloat2(const oCShaderGraphNodeRotateFloat2&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
