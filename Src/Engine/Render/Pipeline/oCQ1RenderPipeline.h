#pragma once

#include "Common/Kernel/Math/oCColor.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"

// The game's pipeline of the main view, in its least form: beginning a view
// clears it over the view's size, rendering draws the active layers in list
// order, ending the view forgets it.
class oCQ1RenderPipeline : public oCRenderPipeline
{
public:
    static constexpr oCColor DefaultClearColor{0.0f, 0.2f, 0.4f, 1.0f};

    void BeginView(oIRenderModule& a_rModule, oCGfxView& a_rView) override;

    oCColor m_oClearColor = DefaultClearColor;
};
