#pragma once

#include "Engine/Graphs/oCShaderGraphNodeFloat2Op.h"

// R = center + (A - center) * factor, per component.
class oCShaderGraphNodeZoomFloat2 : public oCShaderGraphNodeFloat2Op
{
    oMETA_CLASS_DECLARE(oCShaderGraphNodeZoomFloat2);

public:
    static constexpr std::uint32_t ClassId = 5868;

    oMETA_CLASS_VIRTUALS()

        oCShaderGraphNodeZoomFloat2();
    oCShaderGraphNodeZoomFloat2(const oCShaderGraphNodeZoomFloat2&) = default;

    // The statement above, naming the plugs by their place in the lists.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
};
