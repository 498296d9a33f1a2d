/*
 * Checks how a render layer makes, sizes, shares and replaces its render target. Prepare fits an
 * existing target to the view, the Create methods make a new one, and the Share and Set methods
 * build one from textures that already exist. Each test creates its recording module first, so
 * that it is there when targets are made and outlives the layers using them.
 */
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include "oCRecordingPipelineModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Rendering does nothing here, so the tests see only what the base class does with its target.
class oCLayerTestLayer : public oIRenderLayer
{
public:
    void Render(oCRenderPipeline&, oCGfxView&) override {}
};

void LayerTestResize(void* a_pObject, const oCUInt2& a_rSize)
{
    // The cast is unchecked: m_pResizeObject has to point to a vector of exactly this type
    // whenever this handler is installed.
    static_cast<std::vector<oCUInt2>*>(a_pObject)->push_back(a_rSize);
}
} // namespace

TEST(RenderLayerTest, PrepareSizesTheTargetFromTheViewScaledRoundedUpOrThroughTheHandler)
{
    oCRecordingPipelineModule oModule;
    oCRenderPipeline oPipeline;
    oCGfxView oView;
    // Odd sizes make the rounding visible: half of 101 x 75 is 50.5 x 37.5, which gives 51 x 38
    // rounded up and 50 x 37 otherwise.
    oView.SetSize(101, 75);
    struct oSCase
    {
        const char* m_pName;
        float m_fScale;
        bool m_bRoundUp;
        bool m_bHandler;
        oCUInt2 m_oExpected;
    };
    const oSCase aCases[] = {
        {"half, rounded up", 0.5f, true, false, {51, 38}},
        {"half", 0.5f, false, false, {50, 37}},
        {"whole, rounded up (adds 0)", 1.0f, true, false, {101, 75}},
        {"no scale keeps the size", 0.0f, false, false, {10, 20}},
        {"a negative scale keeps the size", -2.0f, true, false, {10, 20}},
        {"the handler gets the whole view", 0.5f, true, true, {101, 75}},
        {"a tiny scale rounded up stays in range, one pixel at least", 1e-30f, true, false, {1, 1}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCLayerTestLayer oLayer;
        // The starting size of 10 x 20 matches no size computed from the view, so it shows when
        // Prepare has left the target alone.
        oLayer.CreateRenderTarget(oCUInt2(10, 20), oETextureFormat::RGBA8, 1, true);
        ASSERT_NE(oLayer.GetRenderTarget(), nullptr);
        oLayer.SetSizeScale(rCase.m_fScale);
        oLayer.m_bRoundUp = rCase.m_bRoundUp;
        std::vector<oCUInt2> vHandled;
        if (rCase.m_bHandler)
        {
            // With a handler the scale of 0.5 and the rounding are both passed over. The target
            // ends up at 101 x 75 even though the handler merely notes the size it is given.
            oLayer.m_pResizeObject = &vHandled;
            oLayer.m_pfnResize = &LayerTestResize;
        }
        oLayer.Prepare(oPipeline, oView);
        const oCRenderTarget* pTarget = oLayer.GetRenderTarget();
        EXPECT_EQ(pTarget->GetSize(), rCase.m_oExpected);
        EXPECT_EQ(oLayer.GetRenderTargetWidth(), rCase.m_oExpected.m_uX);
        // The attached colour and depth textures have to follow the target's new size, not just
        // the size the target reports.
        EXPECT_EQ(pTarget->m_rColor[0]->m_uWidth, rCase.m_oExpected.m_uX);
        EXPECT_EQ(pTarget->m_rDepth->m_uHeight, rCase.m_oExpected.m_uY);
        EXPECT_EQ(vHandled.size(), rCase.m_bHandler ? 1u : 0u);
        if (!vHandled.empty())
        {
            EXPECT_EQ(vHandled[0], oCUInt2(101, 75));
        }
    }
    // Without a target nothing happens; the scaled size never rounds up.
    oCLayerTestLayer oBare;
    oBare.SetSizeScale(0.5f);
    oBare.m_bRoundUp = true;
    oBare.Prepare(oPipeline, oView);
    EXPECT_EQ(oBare.GetRenderTarget(), nullptr);
    EXPECT_EQ(oBare.GetRenderTargetWidth(), 0u);
    EXPECT_EQ(oBare.GetRenderTargetMemorySize(), 0u);
    // Gives 50 x 37 although m_bRoundUp is set, so the rounding belongs to Prepare and not to this
    // method.
    EXPECT_EQ(oBare.GetScaledSize(oView), oCUInt2(50, 37));
    oBare.SetSizeScale(0.0f);
    // A scale of 0 means the whole view here, whereas Prepare takes it as a reason not to resize.
    EXPECT_EQ(oBare.GetScaledSize(oView), oCUInt2(101, 75));
}

TEST(RenderLayerTest, TargetsAreMadeSizedFromTheViewWithTheirFormatsAndDepth)
{
    oCRecordingPipelineModule oModule;
    oCGfxView oView;
    oView.SetSize(64, 32);
    oCLayerTestLayer oLayer;
    oLayer.SetSizeScale(0.5f);
    oLayer.CreateColorRenderTarget(oView, oETextureFormat::RGBA16F, 2);
    // Holds a reference of its own, so the first target survives being replaced. That keeps its
    // address from being reused before the comparison below and lets its count be read.
    oCTResourcePtr<oCRenderTarget> pFirst;
    pFirst.Assign(oLayer.GetRenderTarget());
    const oCRenderTarget* pTarget = oLayer.GetRenderTarget();
    EXPECT_EQ(pTarget->GetSize(), oCUInt2(32, 16));
    EXPECT_EQ(pTarget->m_rColor[1]->m_eFormat, oETextureFormat::RGBA16F);
    EXPECT_FALSE(pTarget->m_rColor[2]);
    EXPECT_FALSE(pTarget->m_rDepth);
    EXPECT_EQ(pTarget->m_uColorCount, 2u);
    EXPECT_NE(pTarget->m_uFramebuffer, 0u) << "the module made the framebuffer";
    // Two textures of 32 x 16 pixels at 8 bytes each, four channels of 16 bits, come to 8192
    // bytes.
    EXPECT_EQ(oLayer.GetRenderTargetMemorySize(), 2u * 32u * 16u * 8u);

    oLayer.CreateGBufferRenderTarget(oView, oETextureFormat::RGBA8, oETextureFormat::RGBA16F, oETextureFormat::RGBA12);
    pTarget = oLayer.GetRenderTarget();
    EXPECT_NE(pTarget, pFirst.Get());
    // The one reference left is pFirst's.
    EXPECT_EQ(pFirst->GetRefCount(), 1) << "the layer dropped its first target";
    EXPECT_EQ(pTarget->m_rColor[2]->m_eFormat, oETextureFormat::RGBA12);
    ASSERT_TRUE(pTarget->m_rDepth);
    EXPECT_EQ(pTarget->m_rDepth->m_eFormat, oETextureFormat::Depth);

    oLayer.SetSizeScale(0.0f);
    oLayer.CreateColorDepthRenderTarget(oView);
    pTarget = oLayer.GetRenderTarget();
    EXPECT_EQ(pTarget->GetSize(), oCUInt2(64, 32));
    EXPECT_EQ(pTarget->m_rColor[0]->m_eFormat, oETextureFormat::RGBA8);
    EXPECT_TRUE(pTarget->m_rDepth);
}

TEST(RenderLayerTest, SharedAndGivenTexturesAreHeldCountedAndSizeTheTarget)
{
    oCRecordingPipelineModule oModule;
    oCLayerTestLayer oSource;
    oSource.CreateRenderTarget(oCUInt2(8, 4), oETextureFormat::RGBA8, 3, true);
    oCRenderTarget* pSource = oSource.GetRenderTarget();
    // A gap at 1: only the leading textures are shared.
    pSource->SetColorTexture(nullptr, 1);
    oCTexture* pColor0 = pSource->m_rColor[0].Get();
    oCTexture* pDepth = pSource->m_rDepth.Get();
    // Read before sharing, so that the check below sees exactly the one reference the second layer
    // adds.
    const std::int32_t iColorRefs = pColor0->GetRefCount();

    oCLayerTestLayer oSharing;
    oSharing.ShareRenderTarget(oSource);
    const oCRenderTarget* pShared = oSharing.GetRenderTarget();
    ASSERT_NE(pShared, nullptr);
    // The layers share textures, not the target object: each has its own.
    EXPECT_NE(pShared, pSource);
    EXPECT_EQ(pShared->GetSize(), oCUInt2(8, 4));
    EXPECT_EQ(pShared->m_rColor[0].Get(), pColor0);
    EXPECT_FALSE(pShared->m_rColor[1]);
    // The source still has a texture in slot 2, but the empty slot 1 ended the sharing before it.
    EXPECT_FALSE(pShared->m_rColor[2]);
    EXPECT_EQ(pShared->m_rDepth.Get(), pDepth);
    EXPECT_EQ(pColor0->GetRefCount(), iColorRefs + 1);

    // Sharing with itself keeps its textures.
    oSharing.ShareRenderTarget(oSharing);
    EXPECT_EQ(oSharing.GetRenderTarget()->m_rColor[0].Get(), pColor0);

    oCLayerTestLayer oGiven;
    oGiven.SetRenderTargetTextures(nullptr, pDepth);
    EXPECT_EQ(oGiven.GetRenderTarget()->GetSize(), oCUInt2(8, 4)) << "sized as the depth texture";
    // Unlike sharing, an array keeps its gaps: the texture in slot 1 stays in slot 1 with slot 0
    // empty.
    oCTexture* const apColors[4] = {nullptr, pColor0, nullptr, nullptr};
    oGiven.SetRenderTargetTextureArray(apColors, nullptr);
    EXPECT_EQ(oGiven.GetRenderTarget()->m_rColor[1].Get(), pColor0);
    EXPECT_FALSE(oGiven.GetRenderTarget()->m_rDepth);
    oCTResourcePtr<oCRenderTarget> pKept;
    pKept.Assign(oGiven.GetRenderTarget());
    oGiven.ReplaceRenderTargetTextures(pColor0, pDepth);
    EXPECT_EQ(oGiven.GetRenderTarget(), pKept.Get()) << "replacing keeps the target";
    EXPECT_EQ(pKept->m_rColor[0].Get(), pColor0);
    EXPECT_EQ(pKept->m_rDepth.Get(), pDepth);
    // Null textures empty the slots but leave the target in place, as pKept still shows.
    oGiven.ReplaceRenderTargetTextures(nullptr, nullptr);
    EXPECT_FALSE(pKept->m_rColor[0]);
    EXPECT_FALSE(pKept->m_rDepth);
}
