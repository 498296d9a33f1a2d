/*
 * Runs post-effect layers against a recording module and checks the shader parameters they fill,
 * the target sizes they keep and the module calls they make. Rendering collects input textures
 * from the layer's dependencies, sets the screen size, and either clears or draws. The constants
 * of the half-size, down-filter and blur layers are computed without a pipeline, from sizes alone,
 * and a later test renders one of them to see its constants arrive as an array. Layers belong to
 * the pipeline they are added to and are freed by clearing it.
 */
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"

#include "oBlocTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace oPostFxLayerTest
{
using oCModule = oBlocTest::oCModule;

// Null means either that the set has no texture parameter of that name or that the parameter holds
// no texture.
oCTexture* TextureOf(oCShaderParamSet& a_rSet, const char* a_pName)
{
    auto* pParam = oBlocTest::Param<oCTextureShaderParam>(a_rSet, a_pName);
    return pParam != nullptr ? pParam->m_tValue.Get() : nullptr;
}

// A dependency with a 16 x 8 target: colour and depth.
oCPostFxRenderLayer* AddSource(oCRenderPipeline& a_rPipeline, const char* a_pName)
{
    auto* pLayer = new oCPostFxRenderLayer(a_pName);
    // The last argument asks for a depth texture; the depth inputs tested below read it from here.
    pLayer->CreateRenderTarget(oCUInt2(16, 8), oETextureFormat::RGBA8, 1, true);
    a_rPipeline.AddLayer(pLayer);
    return pLayer;
}
} // namespace oPostFxLayerTest

using oCPostFxRenderLayerTest = oBlocTest::oCFixture;

using oPostFxLayerTest::TextureOf;

TEST(oCPostFxRenderLayer, InputsComeFromDependenciesUnlessSetAndScreenSizeFromTheTarget)
{
    oPostFxLayerTest::oCModule oModule;
    oCRenderPipeline oPipeline;
    oCGfxView oView;
    oView.SetSize(64, 32);
    oCPostFxRenderLayer* pA = oPostFxLayerTest::AddSource(oPipeline, "a");
    oCPostFxRenderLayer* pB = oPostFxLayerTest::AddSource(oPipeline, "b");
    auto* pLayer = new oCPostFxRenderLayer("fx");
    oPipeline.AddLayer(pLayer);
    pLayer->AddDependency(pA);
    pLayer->AddDependency(pB);

    // No target: the view's size.
    pLayer->Render(oPipeline, oView);
    // A reference into the layer, so it also shows the state after the second Render.
    oCShaderParamSet& rPixel = pLayer->GetPixelParams();
    EXPECT_EQ(TextureOf(rPixel, "FxTexture0"), pA->GetOutputTexture());
    EXPECT_EQ(TextureOf(rPixel, "FxTexture1"), pB->GetOutputTexture());
    // Two dependencies fill slots 0 and 1, and parameters for the remaining slots are not created.
    // Depth inputs are off by default, so no depth parameter exists yet.
    for (const char* pName : {"FxTexture2", "FxTexture7", "FxTextureDepth0"})
        EXPECT_EQ(rPixel.FindParamLinear(oCHashId(pName)), nullptr) << pName;
    // The pointer is kept and read again after the second Render, which works because the
    // parameter is updated in place. ScreenSize holds the reciprocal of the size: 1/64 and 1/32.
    auto* pScreen = static_cast<oCVec2ShaderParam*>(rPixel.FindParamLinear(oCHashId("ScreenSize")));
    ASSERT_NE(pScreen, nullptr);
    EXPECT_FLOAT_EQ(pScreen->m_tValue.m_fX, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(pScreen->m_tValue.m_fY, 1.0f / 32.0f);

    // An explicit input 1 wins over dependency 1; depth inputs follow the
    // dependencies; the parameters are made once.
    oCTResourcePtr<oCTexture> pOwn;
    oCreateRuntimeTexture(pOwn, 4, 4, nullptr);
    pLayer->SetColorInput(1, pOwn.Get());
    pLayer->m_bUseDepthInputs = true;
    // Once the layer has a target of its own, that size replaces the view's, so ScreenSize changes
    // from 1/64 to 1/20.
    pLayer->CreateRenderTarget(oCUInt2(20, 10), oETextureFormat::RGBA8, 1, false);
    const std::uint32_t uBefore = rPixel.GetCount();
    pLayer->Render(oPipeline, oView);
    EXPECT_EQ(TextureOf(rPixel, "FxTexture0"), pA->GetOutputTexture());
    EXPECT_EQ(TextureOf(rPixel, "FxTexture1"), pOwn.Get());
    EXPECT_EQ(TextureOf(rPixel, "FxTextureDepth0"), pA->GetRenderTarget()->GetDepthTexture());
    EXPECT_EQ(TextureOf(rPixel, "FxTextureDepth1"), pB->GetRenderTarget()->GetDepthTexture());
    // The two new entries are the depth textures; the colour inputs and ScreenSize reuse theirs.
    EXPECT_EQ(rPixel.GetCount(), uBefore + 2);
    EXPECT_FLOAT_EQ(pScreen->m_tValue.m_fX, 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(pScreen->m_tValue.m_fY, 1.0f / 10.0f);
    // Slots past the eighth are never bound.
    pLayer->SetColorInput(8, pOwn.Get());
    EXPECT_EQ(pLayer->GetColorInput(8), nullptr);
    oPipeline.ClearLayers();
}

TEST(oCPostFxRenderLayer, ADisabledOrClearOnceLayerClearsToItsColourAndDrawsNothing)
{
    oPostFxLayerTest::oCModule oModule;
    oCRenderPipeline oPipeline;
    oCGfxView oView;
    oView.SetSize(64, 32);
    auto* pLayer = new oCPostFxRenderLayer("fx");
    oPipeline.AddLayer(pLayer);
    pLayer->CreateRenderTarget(oCUInt2(8, 4), oETextureFormat::RGBA8, 1, false);
    pLayer->m_bEnabled = false;
    pLayer->Render(oPipeline, oView);
    // White by default.
    EXPECT_EQ(oModule.m_vSteps, (std::vector<std::string>{"Begin 8x4", "Clear 100,100", "End"}));
    // The disabled path ends before any input is gathered, so the parameter set stays empty.
    EXPECT_TRUE(pLayer->GetPixelParams().IsEmpty());

    oModule.m_vSteps.clear();
    pLayer->m_bEnabled = true;
    pLayer->SetClearColor(oCColor(0, 0, 0, 1));
    // Rendering resets this flag, so the clear happens in one frame and the following one takes
    // the normal path.
    pLayer->m_bClearOnce = true;
    pLayer->Render(oPipeline, oView);
    EXPECT_FALSE(pLayer->m_bClearOnce);
    // No material: the next frame begins and ends without drawing.
    pLayer->Render(oPipeline, oView);
    // Both frames are in one log. The module writes red and alpha times 100, so opaque black reads
    // "Clear 0,100"; the second frame has no clear at all.
    EXPECT_EQ(oModule.m_vSteps, (std::vector<std::string>{"Begin 8x4", "Clear 0,100", "End", "Begin 8x4", "End"}));
    oPipeline.ClearLayers();
}

TEST_F(oCPostFxRenderLayerTest, ScaledOutputsKeepTheirRatioAndFixedOnesTheirSize)
{
    oCRenderPipeline& oPipeline = m_oPipeline;
    oCGfxView& oView = m_oView;
    auto* pScaled = new oCPostFxRenderLayer("scaled");
    auto* pFixed = new oCPostFxRenderLayer("fixed");
    oPipeline.AddLayer(pScaled);
    oPipeline.AddLayer(pFixed);
    // Has to be set before CreateScaledOutput, which makes the target in this format.
    pScaled->m_eOutputFormat = oETextureFormat::RGBA16F;
    const oCResourceRef oShader(oSStringRef("shaders"), oSStringRef("DirectCopy.px.ot"), nullptr);
    pScaled->CreateScaledOutput(oView, 0.5f, oShader);
    pFixed->CreateOutput(oShader, 96, 54);
    ASSERT_NE(pScaled->GetRenderTarget(), nullptr);
    EXPECT_EQ(pScaled->GetRenderTarget()->GetSize(), oCUInt2(640, 360));
    EXPECT_EQ(pScaled->GetOutputTexture()->m_eFormat, oETextureFormat::RGBA16F);
    EXPECT_NE(pScaled->GetMaterial(), nullptr);
    // After Prepare the scaled layer follows the view, from 1280 x 720 at 0.5 = 640 x 360 to 960 x
    // 540. The fixed layer ignores the view.
    oView.SetSize(1920, 1080);
    pScaled->Prepare(oPipeline, oView);
    pFixed->Prepare(oPipeline, oView);
    EXPECT_EQ(pScaled->GetRenderTarget()->GetSize(), oCUInt2(960, 540));
    EXPECT_EQ(pFixed->GetRenderTarget()->GetSize(), oCUInt2(96, 54));
    EXPECT_EQ(ShaderOf(pFixed), "DirectCopy.px.ot");
}

TEST(oCPostFxRenderLayer, SubclassesComputeTheirConstants)
{
    // Half size: target 320 x 180, source 640 x 360.
    oCHalfSize oHalf;
    oHalf.ComputeConstants(oCUInt2(320, 180), oCUInt2(640, 360));
    ASSERT_EQ(oHalf.m_vVertexConstants.Count(), 9u);
    // Equal to half a source texel: 0.5 / 640 = 1/1280 and 0.5 / 360 = 1/720.
    EXPECT_FLOAT_EQ(oHalf.m_vVertexConstants[0].m_fX, 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(oHalf.m_vVertexConstants[0].m_fY, 1.0f / 720.0f);
    // Entry 1 starts with the target's width, while entry 2 carries the size of the source.
    EXPECT_FLOAT_EQ(oHalf.m_vVertexConstants[1].m_fX, 320.0f);
    EXPECT_FLOAT_EQ(oHalf.m_vVertexConstants[2].m_fY, 360.0f);
    EXPECT_FLOAT_EQ(oHalf.m_vVertexConstants[3].m_fX, 0.25f);
    EXPECT_FLOAT_EQ(oHalf.m_vVertexConstants[8].m_fX, 0.0f);

    // Down filter on 320 x 180: columns -2.5 .. 0.5 / 1280, rows / 720.
    oCDownFilterPostFx oDown;
    oDown.ComputeConstants(oCUInt2(320, 180));
    ASSERT_EQ(oDown.m_vVertexConstants.Count(), 16u);
    // The steps are quarters of a target texel, since 4 * 320 = 1280 and 4 * 180 = 720. The outer
    // index selects the column and the inner one the row: entry 6 has i = 1 and j = 2, so it is
    // (-1.5/1280, -0.5/720).
    const float afSteps[4] = {-2.5f, -1.5f, -0.5f, 0.5f};
    for (std::uint32_t i = 0; i < 4; ++i)
        for (std::uint32_t j = 0; j < 4; ++j)
        {
            EXPECT_FLOAT_EQ(oDown.m_vVertexConstants[4 * i + j].m_fX, afSteps[i] / 1280.0f);
            EXPECT_FLOAT_EQ(oDown.m_vVertexConstants[4 * i + j].m_fY, afSteps[j] / 720.0f);
        }

    // Blurs: symmetric weights summing to the gain; offsets widened by the
    // aspect (at least 1) horizontally and narrowed by it vertically.
    const struct
    {
        float m_fSize;
        float m_fGain;
        oCUInt2 m_oView;
        // Tap 4 is the centre, so tap 5 lies one step away. A 200 x 100 view has aspect 2: size 1
        // gives 1 * 2 / 100 across and 1 / 2 / 50 down. For 100 x 200 the aspect is 0.5; across it
        // is raised to 1, giving 1/100, but down it is used as it is, giving 2/50.
        float m_fHorizontalStep; // offset of tap 5 on a 100 x 50 target
        float m_fVerticalStep;
    } aCases[] = {
        {1.0f, 1.0f, {200, 100}, 2.0f / 100.0f, 0.5f / 50.0f},
        {2.0f, 0.5f, {200, 100}, 4.0f / 100.0f, 1.0f / 50.0f},
        {1.0f, 1.0f, {100, 200}, 1.0f / 100.0f, 2.0f / 50.0f},
        {0.0f, 3.0f, {100, 100}, 0.0f, 0.0f},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_fSize);
        oCHorizontalBlurPostFx oH;
        oCVerticalBlurPostFx oV;
        oH.m_fSize = oV.m_fSize = rCase.m_fSize;
        oH.m_fGain = oV.m_fGain = rCase.m_fGain;
        // The aspect comes from the view and not from the target, which stays 100 x 50 while the
        // views vary.
        oH.ComputeConstants(oCUInt2(100, 50), rCase.m_oView);
        oV.ComputeConstants(oCUInt2(100, 50), rCase.m_oView);
        for (const oCTVector<oCVec4>* pvTaps : {&oH.m_vPixelConstants, &oV.m_vPixelConstants})
        {
            ASSERT_EQ(pvTaps->Count(), 9u);
            float fSum = 0.0f;
            for (std::uint32_t k = 0; k < 9; ++k)
            {
                // In a tap, x is the offset and y the weight. The weights add up to the gain even
                // at size 0, where all nine taps fall on the same point.
                fSum += (*pvTaps)[k].m_fY;
                EXPECT_FLOAT_EQ((*pvTaps)[k].m_fY, (*pvTaps)[8 - k].m_fY);
                // At k = 4 the tap is compared with itself, which forces the centre offset to be
                // 0.
                EXPECT_FLOAT_EQ((*pvTaps)[k].m_fX, -(*pvTaps)[8 - k].m_fX);
            }
            EXPECT_NEAR(fSum, rCase.m_fGain, 1e-5f);
        }
        EXPECT_FLOAT_EQ(oH.m_vPixelConstants[5].m_fX, rCase.m_fHorizontalStep);
        EXPECT_FLOAT_EQ(oV.m_vPixelConstants[5].m_fX, rCase.m_fVerticalStep);
    }
    // Size 1, gain 1: the centre weight from the formula.
    oCHorizontalBlurPostFx oUnit;
    // Size and gain are not set, so this relies on both defaulting to 1. A square view keeps the
    // aspect at 1.
    oUnit.ComputeConstants(oCUInt2(100, 50), oCUInt2(100, 50));
    // The weights are exp(-2 * d * d), with d going from -1 to 1 in steps of 0.25. The centre has
    // d = 0 and a raw weight of 1, so after dividing by the sum it is 1 / fSum.
    float fSum = 0.0f;
    for (int k = 0; k < 9; ++k)
        fSum += std::exp(-2.0f * (0.25f * float(k - 4)) * (0.25f * float(k - 4)));
    EXPECT_NEAR(oUnit.m_vPixelConstants[4].m_fY, 1.0f / fSum, 1e-6f);
}

TEST(oCPostFxRenderLayer, ConstantsGoUpAsArraysAndTheKeyAsksForNoVertexTransform)
{
    oPostFxLayerTest::oCModule oModule;
    oCRenderPipeline oPipeline;
    oCGfxView oView;
    oView.SetSize(64, 32);
    oCPostFxRenderLayer* pSource = oPostFxLayerTest::AddSource(oPipeline, "a");
    auto* pHalf = new oCHalfSize("half");
    oPipeline.AddLayer(pHalf);
    pHalf->AddDependency(pSource);
    pHalf->CreateRenderTarget(oCUInt2(8, 4), oETextureFormat::RGBA8, 1, false);
    pHalf->Render(oPipeline, oView);
    auto* pVertex = static_cast<oCVec4ArrayShaderParam*>(
        pHalf->GetVertexParams().FindParamLinear(oCHashId("VertexParams")));
    ASSERT_NE(pVertex, nullptr);
    EXPECT_EQ(pVertex->GetUsedCount(), 9u);
    // Entry 2 holds the source size, here the width of the 16 x 8 dependency, so Render passes on
    // the source's size and not that of the 8 x 4 target.
    EXPECT_FLOAT_EQ(pVertex->GetAt(2).m_fX, 16.0f);
    // The half-size layer has no pixel constants, and an empty list creates no parameter.
    EXPECT_EQ(pHalf->GetPixelParams().FindParamLinear(oCHashId("PixelParams")), nullptr);

    oSShaderVariantKey oKey(pHalf->BuildVariantKey());
    EXPECT_EQ(oKey.Get(oEShaderVariantField::NoVertexTransform), 1u);
    EXPECT_EQ(oKey.Get(oEShaderVariantField::LightCount), 6u);
    EXPECT_EQ(oKey.Get(oEShaderVariantField::UserFlags0), 0u);
    // The user flag is part of the key, so the key has to be built again after a change; oKey
    // still holds the earlier value.
    pHalf->m_iUserFlag = 1;
    EXPECT_EQ(oSShaderVariantKey(pHalf->BuildVariantKey()).Get(oEShaderVariantField::UserFlags0), 1u);
    oPipeline.ClearLayers();
}
