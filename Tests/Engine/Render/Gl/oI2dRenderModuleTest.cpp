#include "Engine/Render/Gl/oI2dRenderModule.h"

#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "oCRecording2dModule.h"
#include "oTextFontFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A stand-alone texture of that size, with or without a GPU object.
struct TwoDTestTexture
{
    oCTexture m_oTexture;
    TwoDTestTexture(uint32_t a_uWidth, uint32_t a_uHeight, bool a_bGpu)
    {
        m_oTexture.SetSize(a_uWidth, a_uHeight);
        m_oTexture.m_oHandle.m_uGlName = a_bGpu ? 7 : 0;
    }
    ~TwoDTestTexture() { m_oTexture.m_oHandle.m_uGlName = 0; }
};

class TwoDModuleTest : public ::testing::Test
{
protected:
    TwoDModuleTest() : m_oModule(oI2dRenderModule::GetInstance()) {}
    void SetUp() override
    {
        oGetRenderBuiltins().m_pWhiteTexture.Assign(&m_oWhite.m_oTexture);
        oGetRenderBuiltins().m_pDefaultFont.Assign(&m_oFont.m_oFont);
    }
    void TearDown() override
    {
        m_oModule.FlushQuads();
        oGetRenderBuiltins().ReleaseAll();
    }
    std::vector<oS2dQuad> Quads(uint32_t a_uCount, float a_fFirstLeft = 0.0f)
    {
        std::vector<oS2dQuad> v(a_uCount);
        for (uint32_t i = 0; i < a_uCount; ++i)
            v[i].m_fLeft = a_fFirstLeft + float(i);
        return v;
    }

    TwoDTestTexture m_oWhite{1, 1, true};
    oSTextFontFixture m_oFont;
    oCRecording2dModule m_oModule;
};
} // namespace

TEST_F(TwoDModuleTest, BatchesHoldUpTo1024QuadsOfOneTexture)
{
    TwoDTestTexture oTexture(16, 16, true);
    const std::vector<oS2dQuad> v = Quads(1025);
    m_oModule.AddQuads(&oTexture.m_oTexture, v.data(), 1000);
    m_oModule.AddQuads(&oTexture.m_oTexture, v.data() + 1000, 24);
    EXPECT_TRUE(m_oModule.m_vBatches.empty());
    EXPECT_EQ(m_oModule.GetPendingCount(), 1024u);
    EXPECT_EQ(oTexture.m_oTexture.GetRefCount(), 1) << "the batch holds its texture";
    m_oModule.AddQuad(&oTexture.m_oTexture, v[1024]);
    ASSERT_EQ(m_oModule.m_vBatches.size(), 1u) << "the 1025th quad flushes the first 1024";
    EXPECT_EQ(m_oModule.m_vBatches[0].m_vQuads.size(), 1024u);
    EXPECT_TRUE(m_oModule.m_vBatches[0].m_bBlend);
    EXPECT_EQ(m_oModule.GetPendingCount(), 1u);
    m_oModule.FlushQuads();
    EXPECT_FLOAT_EQ(m_oModule.m_vBatches[1].m_vQuads[0].m_fLeft, 1024.0f);
    EXPECT_EQ(oTexture.m_oTexture.GetRefCount(), 0);
    EXPECT_EQ(m_oModule.GetBatchTexture(), nullptr);
}

TEST_F(TwoDModuleTest, FlushOrderAcrossTexturesLargeAddsAndScissors)
{
    TwoDTestTexture oA(8, 8, true), oB(8, 8, true), oNoGpu(8, 8, false);
    const std::vector<oS2dQuad> v = Quads(2000);
    m_oModule.AddQuads(&oA.m_oTexture, v.data(), 3);
    m_oModule.AddQuads(&oB.m_oTexture, v.data(), 2000); // drawn at once, before A's 3
    m_oModule.AddQuads(&oB.m_oTexture, v.data(), 2);    // A's 3 go first
    m_oModule.AddQuads(&oNoGpu.m_oTexture, v.data(), 5); // B's 2 go
    m_oModule.SetScissor(600, oCInt2(10, 20), oCInt2(100, 50)); // the 5 are dropped
    m_oModule.AddQuads(&oA.m_oTexture, v.data(), 1);
    m_oModule.ClearScissor();
    ASSERT_EQ(m_oModule.m_vBatches.size(), 4u);
    EXPECT_EQ(m_oModule.m_vBatches[0].m_pTexture, &oB.m_oTexture);
    EXPECT_EQ(m_oModule.m_vBatches[0].m_vQuads.size(), 2000u);
    EXPECT_EQ(m_oModule.m_vBatches[1].m_pTexture, &oA.m_oTexture);
    EXPECT_EQ(m_oModule.m_vBatches[1].m_vQuads.size(), 3u);
    EXPECT_EQ(m_oModule.m_vBatches[2].m_pTexture, &oB.m_oTexture);
    EXPECT_EQ(m_oModule.m_vBatches[3].m_vQuads.size(), 1u);
    EXPECT_EQ(m_oModule.m_vEvents,
              (std::vector<std::string>{"batch", "batch", "batch", "scissor 10 20 100 50", "batch", "clear scissor"}));
    EXPECT_EQ(oNoGpu.m_oTexture.GetRefCount(), 0);
}

TEST_F(TwoDModuleTest, LinesRectanglesPolylinesAndArrows)
{
    const oCColor cRed(1.0f, 0.0f, 0.0f, 1.0f);
    m_oModule.DrawRect(oCVec2(1.0f, 2.0f), oCVec2(10.0f, 20.0f), 2.0f, cRed);
    ASSERT_EQ(m_oModule.m_vLines.size(), 4u);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2From.m_fX, 11.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fY, 22.0f);
    m_oModule.m_vLines.clear();

    const oCVec2 av2Points[3] = {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 0.0f), oCVec2(1.0f, 1.0f)};
    m_oModule.DrawPolyline(av2Points, 1, 1.0f, cRed);
    EXPECT_TRUE(m_oModule.m_vLines.empty()) << "one point draws nothing";
    m_oModule.DrawPolylineTransformed(av2Points, 3, 1.0f, cRed, 2.0f, oCVec2(5.0f, 6.0f));
    ASSERT_EQ(m_oModule.m_vLines.size(), 2u);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fX, 7.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fY, 8.0f);
    m_oModule.m_vLines.clear();

    // From = to: a zero-length shaft and two zero-length strokes.
    m_oModule.DrawArrow(oCVec2(3.0f, 4.0f), oCVec2(3.0f, 4.0f), 5.0f, 1.0f, cRed);
    ASSERT_EQ(m_oModule.m_vLines.size(), 3u);
    for (const oCRecording2dModule::oSLine& rLine : m_oModule.m_vLines)
    {
        EXPECT_FLOAT_EQ(rLine.m_v2To.m_fX, 3.0f);
        EXPECT_FLOAT_EQ(rLine.m_v2To.m_fY, 4.0f);
    }
    m_oModule.m_vLines.clear();
    // A shaft along +x of length 10, head size 2: h = (4, 0), q = (0, -2).
    m_oModule.DrawArrow(oCVec2(0.0f, 0.0f), oCVec2(10.0f, 0.0f), 2.0f, 1.0f, cRed);
    ASSERT_EQ(m_oModule.m_vLines.size(), 3u);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fX, 6.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fY, -2.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[2].m_v2To.m_fY, 2.0f);

    // Filled rectangles are batched quads of the white texture.
    m_oModule.FillRect(oCVec2(1.0f, 2.0f), oCVec2(3.0f, 4.0f), cRed);
    EXPECT_EQ(m_oModule.GetBatchTexture(), &m_oWhite.m_oTexture);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fRight, 4.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fBottom, 6.0f);
    EXPECT_EQ(m_oModule.PendingQuads()[0].m_cColor, cRed);
}

TEST_F(TwoDModuleTest, NinePatchStretchedKeepsCornersAndStretchesTheRest)
{
    TwoDTestTexture oTexture(32, 32, true);
    const oCInt2 aSource[4] = {oCInt2(0, 0), oCInt2(4, 6), oCInt2(28, 26), oCInt2(32, 32)};
    m_oModule.DrawNinePatch(&oTexture.m_oTexture, aSource, oCInt2(100, 200), oCInt2(200, 260), oCColor());
    ASSERT_EQ(m_oModule.GetPendingCount(), 9u);
    const oS2dQuad* pQuads = m_oModule.PendingQuads();
    // Grid x: 100, 104, 196, 200; y: 200, 206, 254, 260.
    EXPECT_FLOAT_EQ(pQuads[0].m_fRight, 104.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_fLeft, 104.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_fRight, 196.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_fBottom, 254.0f);
    EXPECT_FLOAT_EQ(pQuads[8].m_fBottom, 260.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_afUv[0], 4.0f / 32.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_afUv[5], 26.0f / 32.0f);
    m_oModule.FlushQuads();
}

TEST_F(TwoDModuleTest, NinePatchTileCounts)
{
    // round((E - C) / C / (centre / border)), more than half rounding up.
    struct Case
    {
        float fCorner, fExtent, fBorder, fCentre;
        int32_t iCount;
    };
    const Case aCases[] = {
        {10.0f, 30.0f, 0.25f, 0.25f, 2}, {10.0f, 35.0f, 0.25f, 0.25f, 2}, {10.0f, 35.1f, 0.25f, 0.25f, 3},
        {10.0f, 12.0f, 0.25f, 0.25f, 1}, {10.0f, 5.0f, 0.25f, 0.25f, 1},  {0.0f, 30.0f, 0.25f, 0.25f, 0},
        {10.0f, 30.0f, 0.0f, 0.25f, 0},  {10.0f, 30.0f, 0.25f, 0.0f, 0},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(oNinePatchTileCount(c.fCorner, c.fExtent, c.fBorder, c.fCentre), c.iCount) << c.fExtent;
}

TEST_F(TwoDModuleTest, NinePatchTiledOrderAndZeroSizesDrawNothing)
{
    TwoDTestTexture oTexture(16, 16, true);
    // Borders 4 texels, centre 4 texels (as wide as the border).
    const oCInt2 aSource[4] = {oCInt2(0, 0), oCInt2(4, 4), oCInt2(8, 8), oCInt2(12, 12)};
    // Corner 10, extent 30 (two corner sizes of edge): 2 tiles each way.
    m_oModule.DrawNinePatchTiled(&oTexture.m_oTexture, aSource, oCInt2(10, 10), oCInt2(30, 30), oCInt2(100, 100),
                                 oCInt2(141, 142), oCInt2(0, 0), oCColor());
    ASSERT_EQ(m_oModule.GetPendingCount(), 16u);
    const oS2dQuad* q = m_oModule.PendingQuads();
    // Top-left corner, two top tiles, top-right corner (to the far corner).
    EXPECT_FLOAT_EQ(q[0].m_fRight, 110.0f);
    EXPECT_FLOAT_EQ(q[1].m_fLeft, 110.0f);
    EXPECT_FLOAT_EQ(q[2].m_fRight, 130.0f);
    EXPECT_FLOAT_EQ(q[3].m_fLeft, 130.0f);
    EXPECT_FLOAT_EQ(q[3].m_fRight, 141.0f);
    // Two left-edge tiles, then the centre column by column.
    EXPECT_FLOAT_EQ(q[4].m_fTop, 110.0f);
    EXPECT_FLOAT_EQ(q[5].m_fTop, 120.0f);
    EXPECT_FLOAT_EQ(q[6].m_fLeft, 110.0f);
    EXPECT_FLOAT_EQ(q[7].m_fLeft, 110.0f);
    EXPECT_FLOAT_EQ(q[7].m_fTop, 120.0f);
    EXPECT_FLOAT_EQ(q[8].m_fLeft, 120.0f);
    // Right-edge tiles end a corner width after the extent, not at the far corner.
    EXPECT_FLOAT_EQ(q[10].m_fRight, 140.0f);
    EXPECT_FLOAT_EQ(q[12].m_fBottom, 142.0f);
    EXPECT_FLOAT_EQ(q[13].m_fBottom, 140.0f);
    EXPECT_FLOAT_EQ(q[15].m_fBottom, 142.0f);
    EXPECT_FLOAT_EQ(q[6].m_afUv[0], 4.0f / 16.0f);
    m_oModule.FlushQuads();

    // Given counts are used as they are; 3 x 1 tiles give 5 x 3 quads.
    m_oModule.DrawNinePatchTiled(&oTexture.m_oTexture, aSource, oCInt2(10, 10), oCInt2(30, 30), oCInt2(0, 0),
                                 oCInt2(40, 40), oCInt2(3, 1), oCColor());
    EXPECT_EQ(m_oModule.GetPendingCount(), 15u);
    m_oModule.FlushQuads();

    // Zero borders, a zero centre or a zero corner size: nothing, no division by zero.
    const oCInt2 aNoBorder[4] = {oCInt2(0, 0), oCInt2(0, 0), oCInt2(8, 8), oCInt2(8, 8)};
    const oCInt2 aNoCentre[4] = {oCInt2(0, 0), oCInt2(4, 4), oCInt2(4, 4), oCInt2(8, 8)};
    m_oModule.DrawNinePatchTiled(&oTexture.m_oTexture, aNoBorder, oCInt2(10, 10), oCInt2(30, 30), oCInt2(0, 0),
                                 oCInt2(40, 40), oCInt2(0, 0), oCColor());
    m_oModule.DrawNinePatchTiled(&oTexture.m_oTexture, aNoCentre, oCInt2(10, 10), oCInt2(30, 30), oCInt2(0, 0),
                                 oCInt2(40, 40), oCInt2(0, 0), oCColor());
    m_oModule.DrawNinePatchTiled(&oTexture.m_oTexture, aSource, oCInt2(0, 0), oCInt2(30, 30), oCInt2(0, 0),
                                 oCInt2(40, 40), oCInt2(0, 0), oCColor());
    EXPECT_EQ(m_oModule.GetPendingCount(), 0u);
    // Unscaled: one tile each way.
    m_oModule.DrawNinePatchUnscaled(&oTexture.m_oTexture, aSource, oCInt2(10, 10), oCInt2(30, 30), oCInt2(0, 0),
                                    oCInt2(40, 40), oCColor());
    EXPECT_EQ(m_oModule.GetPendingCount(), 9u);
    m_oModule.FlushQuads();
}

TEST_F(TwoDModuleTest, TextUsesTheDefaultFontAndSkipsEmptyTexts)
{
    m_oModule.DrawText("", oCVec2(0.0f, 0.0f), oCColor(), nullptr, 1.0f, nullptr);
    EXPECT_EQ(m_oModule.GetPendingCount(), 0u);
    m_oModule.DrawText("ab", oCVec2(10.0f, 20.0f), oCColor(), nullptr, 2.0f, nullptr);
    EXPECT_EQ(m_oModule.GetPendingCount(), 2u);
    EXPECT_EQ(m_oModule.GetBatchTexture(), &m_oFont.m_oPage);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fLeft, 22.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fTop, 22.0f);
    m_oModule.FlushQuads();
    // In a rectangle: "ab" right and bottom aligned in (0, 0) - (100, 50).
    m_oModule.DrawTextInRect("ab", oCVec2(0.0f, 0.0f), oCVec2(100.0f, 50.0f), oEGfxAlign::Right, oEGfxAlign::Right,
                             oCColor(), nullptr, 1.0f, false, nullptr);
    ASSERT_EQ(m_oModule.GetPendingCount(), 2u);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fLeft, 94.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fTop, 43.0f);
}

TEST_F(TwoDModuleTest, DrawerTransformsAndSnaps)
{
    oC2dDrawer oDrawer;
    EXPECT_EQ(oDrawer.m_pModule, &m_oModule);
    oDrawer.m_fScale = 2.0f;
    oDrawer.m_v2Offset = oCVec2(10.0f, 5.0f);
    oDrawer.FillRect(oCInt2(1, 1), oCInt2(3, 4), oCColor());
    ASSERT_EQ(m_oModule.m_vFills.size(), 1u);
    EXPECT_EQ(m_oModule.m_vFills[0], (std::vector<float>{12.0f, 7.0f, 6.0f, 8.0f}));
    m_oModule.FlushQuads();

    TwoDTestTexture oTexture(16, 8, true);
    oDrawer.m_fScale = 1.5f;
    oDrawer.m_v2Offset = oCVec2(0.0f, 0.0f);
    oDrawer.DrawImage(&oTexture.m_oTexture, oCInt2(1, 1), oCInt2(3, 3), oCColor());
    ASSERT_EQ(m_oModule.GetPendingCount(), 1u);
    const oS2dQuad& rQuad = m_oModule.PendingQuads()[0];
    EXPECT_FLOAT_EQ(rQuad.m_fLeft, 1.0f);
    EXPECT_FLOAT_EQ(rQuad.m_fRight, 4.0f) << "4.5 truncated";
    EXPECT_FLOAT_EQ(rQuad.m_afUv[4], 1.0f);
    EXPECT_FLOAT_EQ(rQuad.m_afUv[5], 1.0f);
    oDrawer.DrawImageRect(&oTexture.m_oTexture, oCInt2(4, 2), oCInt2(8, 6), oCInt2(-3, -3), oCInt2(0, 0), oCColor());
    const oS2dQuad& rRect = m_oModule.PendingQuads()[1];
    EXPECT_FLOAT_EQ(rRect.m_fLeft, -4.0f) << "-4.5 truncated toward zero";
    EXPECT_FLOAT_EQ(rRect.m_afUv[2], 0.5f);
    EXPECT_FLOAT_EQ(rRect.m_afUv[3], 0.25f);
    oDrawer.DrawImageF(&oTexture.m_oTexture, oCVec2(1.0f, 1.0f), oCVec2(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[2].m_fRight, 4.5f) << "not snapped";
    m_oModule.FlushQuads();

    // Text through the drawer: the default font at the drawer's scale.
    oDrawer.DrawText(oCString("a"), oCInt2(2, 2), oCColor());
    EXPECT_EQ(m_oModule.GetBatchTexture(), &m_oFont.m_oPage);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fRight, 3.0f + 7.5f);
}

TEST_F(TwoDModuleTest, DrawerClipRectangles)
{
    oC2dDrawer oDrawer;
    oDrawer.ResetClipRect();
    EXPECT_TRUE(m_oModule.m_vEvents.empty()) << "a drawer that never clipped does not clear the scissor";
    const int32_t aiRect[4] = {10, 20, 100, 50};
    oDrawer.SetClipRect(600, aiRect);
    oDrawer.SetClipRect(600, aiRect);
    EXPECT_EQ(m_oModule.m_vEvents, (std::vector<std::string>{"scissor 10 20 100 50"}));
    EXPECT_TRUE(oDrawer.IsClipping());
    oDrawer.ResetClipRect();
    oDrawer.ResetClipRect();
    EXPECT_EQ(m_oModule.m_vEvents.back(), "clear scissor");
    EXPECT_EQ(m_oModule.m_vEvents.size(), 2u);
    EXPECT_FALSE(oDrawer.IsClipping());

    oCUiDrawer oUi;
    oUi.m_aiWindowClip[2] = 320;
    oUi.m_aiWindowClip[3] = 200;
    const oI2dDrawer& rDrawer = oUi;
    EXPECT_EQ(rDrawer.GetAreaSize().m_iX, 320);
    EXPECT_EQ(rDrawer.GetAreaSize().m_iY, 200);
}

TEST(TwoDQuad, DefaultQuadShowsTheWholeTextureInWhite)
{
    const oS2dQuad oQuad;
    const float afUv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(oQuad.m_afUv[i], afUv[i]);
    EXPECT_EQ(oQuad.m_fLeft + oQuad.m_fTop + oQuad.m_fRight + oQuad.m_fBottom, 0.0f);
    EXPECT_EQ(oQuad.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
