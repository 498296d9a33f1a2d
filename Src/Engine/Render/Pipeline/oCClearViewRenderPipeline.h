#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"

// The pipeline every new view starts with (oCreateGfxViewRef): before its
// layers draw it clears the view (colour and depth) to its clear colour, and
// it hands the camera to its view layers. The game gives its views a
// pipeline of its own.
class oCClearViewRenderPipeline : public oCRenderPipeline
{
public:
    static constexpr oCColor DefaultClearColor{0.0f, 0.2f, 0.4f, 1.0f};

    void OnBeforeDraw() override;
    // Every view layer draws with the camera (null: none).
    void SetCamera(oCCamera* a_pCamera) override;

    oCColor m_oClearColor = DefaultClearColor;
};
