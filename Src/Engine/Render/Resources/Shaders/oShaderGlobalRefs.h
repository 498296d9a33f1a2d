#pragma once

#include "Engine/Render/Resources/Shaders/oCShader.h"

#include "Engine/Resources/oIGlobalResourceRef.h"

#include <cstdint>

// The shaders of the pipelines' and effect builders' fixed passes, named by
// static references of the "shaders" category built before start-up. A
// taker copies a reference's name (its oCResourceRef part) into the layer,
// pass or builder record that sets its material's shader; nobody resolves
// the references themselves. Several takers name the same path; the shader
// library shares the one shader behind them.
enum class oEGlobalShader : std::uint32_t
{
    // Game-layer pipeline and its remastered block.
    Q1TransitionCopy, Q1SsaoRawN, Q1SsaoBlurRawN, Q1SsgiRayRawN, Q1SsgiTemporalRawN, Q1SsgiEdgeAwareBlur,
    Q1SsgiHistory, Q1BloomBrightPass, Q1DeferredCompositing, Q1FinalCompositing,
    // Default deferred PBR pipeline.
    DdprpCopy, DdprpSsaoRawN, DdprpSsaoBlurRawN, DdprpSsgiRayRawN, DdprpSsgiTemporalRawN, DdprpSsgiEdgeAwareBlur,
    DdprpSsgiHistory, DdprpBloomBrightPass, DdprpDeferredCompositing, DdprpFinalCompositing,
    // SSAO and SSGI builders.
    SsaoDefault, SsaoBlurDefault, SsaoCopy, SsgiDefault,
    // Bloom builder.
    BloomDownSample, BloomHBlur, BloomVBlur, BloomCombine, BloomFinalCombine, BloomFinalCombineAlpha, BloomDirectCopy,
    // Infinite-blur builder.
    IbDownSample, IbHBlur, IbVBlur, IbCombine, IbFinalCombine, IbFinalCombineAlpha, IbDirectCopy,
    // Depth-of-field builders.
    Dof2Info, Dof2Depth, Dof2Mask, Dof2OnePass, Dof2Composite, DofDepthToCoc, DofBlurHorizontal, DofBlurVertical,
    DofComposite,
    // Distortion builder.
    Distort,
    // Held in the reference list; no other code reads them.
    Q1Transition, Q1PbrDirectional, Q1PbrOmni, Q1PbrSpot, Q1PbrAmbient, Shadow, DeferredPbrDir, DeferredPbrAmb,
    DeferredPbrOmni, DeferredPbrSpot, DdprpPbrDirectional, DdprpPbrOmni, DdprpPbrSpot, DdprpPbrAmbient,
    PrepassLightsOmni, SsgiBlur,
    Count
};

using oCGlobalShaderRef = oCTGlobalResourceRef<oCShader>;

// The reference of one row; its path is relative to the "shaders" category.
oCGlobalShaderRef& oGetGlobalShaderRef(oEGlobalShader a_eShader);
