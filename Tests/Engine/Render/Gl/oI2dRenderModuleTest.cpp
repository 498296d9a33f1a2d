/*
 * Checks the 2D drawing module and the drawers on top of it without a GPU, by comparing recorded
 * batches, lines, shapes and scissor events with numbers worked out by hand. Drawers map local
 * coordinates with a scale and an offset and pass the result to the module. The module gathers
 * textured quads into one pending batch per texture and hands it on when the texture changes, the
 * batch is full, the scissor changes or a flush is asked for. The tests share the global render
 * built-ins, which the fixture points at its own white texture and font and empties again
 * afterwards. A pending batch holds a reference to its texture, so a test with textures of its own
 * flushes before they go out of scope.
 */
#include "Engine/Render/Gl/oI2dRenderModule.h"

#include "Engine/Render/Gl/oC2dDrawer.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oTextLayout.h"
#include "oCRecording2dModule.h"
#include "oTextFontFixture.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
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
        // The 7 names no real GL object. A non-zero name makes the texture count as being on the
        // GPU, and 0 makes the module drop its quads.
        m_oTexture.m_oHandle.m_uGlName = a_bGpu ? 7 : 0;
    }
    // The made-up name is cleared in this destructor body, which runs before the destructor of
    // m_oTexture, so the texture never goes away still carrying it.
    ~TwoDTestTexture() { m_oTexture.m_oHandle.m_uGlName = 0; }
};

class TwoDModuleTest : public ::testing::Test
{
protected:
    // The recording module is built around the module instance. A drawer created later in a test
    // finds this module as its m_pModule, which DrawerTransformsAndSnaps checks.
    TwoDModuleTest() : m_oModule(oI2dRenderModule::GetInstance()) {}
    void SetUp() override
    {
        // The built-ins are global and now refer to members of this fixture, so they have to be
        // released before the fixture is destroyed.
        oGetRenderBuiltins().m_pWhiteTexture.Assign(&m_oWhite.m_oTexture);
        oGetRenderBuiltins().m_pDefaultFont.Assign(&m_oFont.m_oFont);
    }
    void TearDown() override
    {
        // The flush comes first because a pending batch still refers to its texture. It covers
        // batches of the fixture's white texture and font page only: the locals of a test body are
        // already destroyed here.
        m_oModule.FlushQuads();
        oGetRenderBuiltins().ReleaseAll();
    }
    // Makes quads that differ only in their left edge, counting up by 1 from a_fFirstLeft, so a
    // quad can be recognised after batching: v[1024] has left edge 1024.
    std::vector<oS2dQuad> Quads(uint32_t a_uCount, float a_fFirstLeft = 0.0f)
    {
        std::vector<oS2dQuad> v(a_uCount);
        for (uint32_t i = 0; i < a_uCount; ++i)
            v[i].m_fLeft = a_fFirstLeft + float(i);
        return v;
    }

    // Members are destroyed in reverse order, so the module goes before the font and the white
    // texture that its batches may use. Keep it declared last.
    TwoDTestTexture m_oWhite{1, 1, true};
    oSTextFontFixture m_oFont;
    oCRecording2dModule m_oModule;
};
} // namespace

TEST_F(TwoDModuleTest, BatchesHoldUpTo1024QuadsOfOneTexture)
{
    TwoDTestTexture oTexture(16, 16, true);
    const std::vector<oS2dQuad> v = Quads(1025);
    // 1000 + 24 quads fill the batch to exactly 1024. A full batch alone causes no flush; that
    // takes one quad more.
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
    // The explicit flush made the second batch, whose only quad is the 1025th. Its left edge of
    // 1024 shows that no quad was lost or repeated at the split.
    EXPECT_FLOAT_EQ(m_oModule.m_vBatches[1].m_vQuads[0].m_fLeft, 1024.0f);
    EXPECT_EQ(oTexture.m_oTexture.GetRefCount(), 0);
    EXPECT_EQ(m_oModule.GetBatchTexture(), nullptr);
}

TEST_F(TwoDModuleTest, FlushOrderAcrossTexturesLargeAddsAndScissors)
{
    // Two textures on the GPU force batch changes, and the third, without a GL name, shows what
    // happens to quads that cannot be drawn.
    TwoDTestTexture oA(8, 8, true), oB(8, 8, true), oNoGpu(8, 8, false);
    const std::vector<oS2dQuad> v = Quads(2000);
    m_oModule.AddQuads(&oA.m_oTexture, v.data(), 3);
    // 2000 quads exceed the 1024 a batch can hold, so they bypass the pending batch and leave A's
    // 3 waiting. Quads of different textures can therefore be drawn in another order than they
    // were added.
    m_oModule.AddQuads(&oB.m_oTexture, v.data(), 2000); // drawn at once, before A's 3
    m_oModule.AddQuads(&oB.m_oTexture, v.data(), 2);    // A's 3 go first
    m_oModule.AddQuads(&oNoGpu.m_oTexture, v.data(), 5); // B's 2 go
    // Changing the scissor flushes first, so that quads added earlier are not cut by the new
    // rectangle. Here the pending batch has no GPU texture, so it ends without a "batch" event.
    m_oModule.SetScissor(600, oCInt2(10, 20), oCInt2(100, 50)); // the 5 are dropped
    m_oModule.AddQuads(&oA.m_oTexture, v.data(), 1);
    m_oModule.ClearScissor();
    // The four batches are B's 2000, A's 3, B's 2 and A's last 1, which ClearScissor flushed while
    // the scissor was still set.
    ASSERT_EQ(m_oModule.m_vBatches.size(), 4u);
    EXPECT_EQ(m_oModule.m_vBatches[0].m_pTexture, &oB.m_oTexture);
    EXPECT_EQ(m_oModule.m_vBatches[0].m_vQuads.size(), 2000u);
    EXPECT_EQ(m_oModule.m_vBatches[1].m_pTexture, &oA.m_oTexture);
    EXPECT_EQ(m_oModule.m_vBatches[1].m_vQuads.size(), 3u);
    EXPECT_EQ(m_oModule.m_vBatches[2].m_pTexture, &oB.m_oTexture);
    EXPECT_EQ(m_oModule.m_vBatches[3].m_vQuads.size(), 1u);
    EXPECT_EQ(m_oModule.m_vEvents,
              (std::vector<std::string>{"batch", "batch", "batch", "scissor 10 20 100 50", "batch", "clear scissor"}));
    // A dropped batch gives back its texture reference just like a drawn one.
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
    // Three points give two lines. Each point is scaled and then offset, so the last one, (1, 1),
    // becomes (2 + 5, 2 + 6) = (7, 8).
    m_oModule.DrawPolylineTransformed(av2Points, 3, 1.0f, cRed, 2.0f, oCVec2(5.0f, 6.0f));
    ASSERT_EQ(m_oModule.m_vLines.size(), 2u);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fX, 7.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fY, 8.0f);
    m_oModule.m_vLines.clear();

    // From = to: a zero-length shaft and two zero-length strokes.
    m_oModule.DrawArrow(oCVec2(3.0f, 4.0f), oCVec2(3.0f, 4.0f), 5.0f, 1.0f, cRed);
    // An arrow without a direction still gives three lines. The end points must be the plain point
    // (3, 4); a division by the zero length would yield NaN, which fails these comparisons.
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
    // The strokes end at tip - h + q = (10 - 4, 0 - 2) = (6, -2) and at tip - h - q = (6, 2).
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fX, 6.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[1].m_v2To.m_fY, -2.0f);
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[2].m_v2To.m_fY, 2.0f);

    // Filled rectangles are batched quads of the white texture.
    m_oModule.FillRect(oCVec2(1.0f, 2.0f), oCVec2(3.0f, 4.0f), cRed);
    EXPECT_EQ(m_oModule.GetBatchTexture(), &m_oWhite.m_oTexture);
    // Position plus size again: 1 + 3 = 4 and 2 + 4 = 6. This batch stays pending, and TearDown
    // flushes it while the white texture still exists.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fRight, 4.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fBottom, 6.0f);
    EXPECT_EQ(m_oModule.PendingQuads()[0].m_cColor, cRed);
}

TEST_F(TwoDModuleTest, NinePatchStretchedKeepsCornersAndStretchesTheRest)
{
    TwoDTestTexture oTexture(32, 32, true);
    // The four points are the grid lines of the source in texels. The borders are 4 wide at left
    // and right (32 - 28) and 6 high at top and bottom (32 - 26).
    const oCInt2 aSource[4] = {oCInt2(0, 0), oCInt2(4, 6), oCInt2(28, 26), oCInt2(32, 32)};
    m_oModule.DrawNinePatch(&oTexture.m_oTexture, aSource, oCInt2(100, 200), oCInt2(200, 260), oCColor());
    ASSERT_EQ(m_oModule.GetPendingCount(), 9u);
    const oS2dQuad* pQuads = m_oModule.PendingQuads();
    // Grid x: 100, 104, 196, 200; y: 200, 206, 254, 260.
    EXPECT_FLOAT_EQ(pQuads[0].m_fRight, 104.0f);
    // Quad 4 is the centre of the 3 x 3 grid. It takes all the stretching: 24 texels across become
    // 92 pixels, while the borders keep their 4.
    EXPECT_FLOAT_EQ(pQuads[4].m_fLeft, 104.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_fRight, 196.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_fBottom, 254.0f);
    EXPECT_FLOAT_EQ(pQuads[8].m_fBottom, 260.0f);
    // UVs are stored as x, y pairs from the top left clockwise, so element 0 is the left U and
    // element 5 the bottom V.
    EXPECT_FLOAT_EQ(pQuads[4].m_afUv[0], 4.0f / 32.0f);
    EXPECT_FLOAT_EQ(pQuads[4].m_afUv[5], 26.0f / 32.0f);
    m_oModule.FlushQuads();
}

// Corners at the edge of the integers (a far node, saturated by the
// drawer): the border widths are added without wrapping.
TEST_F(TwoDModuleTest, NinePatchCornersAtTheEdgeOfTheIntegersDoNotWrap)
{
    TwoDTestTexture oTexture(32, 32, true);
    const oCInt2 aSource[4] = {oCInt2(0, 0), oCInt2(4, 6), oCInt2(28, 26), oCInt2(32, 32)};
    const int32_t iMax = std::numeric_limits<int32_t>::max();
    const int32_t iMin = std::numeric_limits<int32_t>::min();
    // The near corner is the largest integer and the far corner the smallest, so near + 4 and far
    // - 4 both leave the 32-bit range.
    m_oModule.DrawNinePatch(&oTexture.m_oTexture, aSource, oCInt2(iMax, iMax), oCInt2(iMin, iMin), oCColor());
    ASSERT_EQ(m_oModule.GetPendingCount(), 9u);
    const oS2dQuad* pQuads = m_oModule.PendingQuads();
    // The sum is made in double, as signed overflow is undefined. Floats of this size are 128 or
    // more apart, so the 4 itself vanishes in rounding; what shows here is that the sign did not
    // flip.
    EXPECT_FLOAT_EQ(pQuads[0].m_fRight, float(double(iMax) + 4.0));
    EXPECT_FLOAT_EQ(pQuads[8].m_fLeft, float(double(iMin) - 4.0));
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
    // With border equal to centre the count is (E - C) / C: 35 gives 2.5 and rounds down to 2,
    // while 35.1 gives 2.51 and rounds up to 3. Extents 12 and 5 give 0.2 and -0.5, which are
    // raised to 1. A zero corner, border or centre gives 0, meaning that nothing can be drawn.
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
    // Two tiles plus two corners each way make 4 x 4 = 16 quads. They come as the top row, left
    // edge, centre, right edge and bottom row, and the indices below depend on that order.
    ASSERT_EQ(m_oModule.GetPendingCount(), 16u);
    const oS2dQuad* q = m_oModule.PendingQuads();
    // Top-left corner, two top tiles, top-right corner (to the far corner).
    EXPECT_FLOAT_EQ(q[0].m_fRight, 110.0f);
    // Tiles are 10 wide because centre and border have the same 4 texels: they run from 110 to 120
    // and 120 to 130, where the extent of 30 from x = 100 ends.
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
    // Quads 12 and 15 are the bottom corners and reach the far corner at 142. Quad 13 is a bottom
    // tile and stops at 100 + 30 + 10 = 140.
    EXPECT_FLOAT_EQ(q[12].m_fBottom, 142.0f);
    EXPECT_FLOAT_EQ(q[13].m_fBottom, 140.0f);
    EXPECT_FLOAT_EQ(q[15].m_fBottom, 142.0f);
    EXPECT_FLOAT_EQ(q[6].m_afUv[0], 4.0f / 16.0f);
    m_oModule.FlushQuads();

    // Given counts are used as they are; 3 x 1 tiles give 5 x 3 quads.
    m_oModule.DrawNinePatchTiled(&oTexture.m_oTexture, aSource, oCInt2(10, 10), oCInt2(30, 30), oCInt2(0, 0),
                                 oCInt2(40, 40), oCInt2(3, 1), oCColor());
    // Two corners are added to the tiles each way: (3 + 2) x (1 + 2) = 15. A count of 0, as in the
    // call before, asks for the computed one.
    EXPECT_EQ(m_oModule.GetPendingCount(), 15u);
    m_oModule.FlushQuads();

    // Zero borders, a zero centre or a zero corner size: nothing, no division by zero.
    const oCInt2 aNoBorder[4] = {oCInt2(0, 0), oCInt2(0, 0), oCInt2(8, 8), oCInt2(8, 8)};
    // The inner grid lines coincide at 4, so the centre is 0 texels wide although the borders are
    // not.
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
    // One tile each way leaves the plain grid of 3 x 3 = 9 quads.
    EXPECT_EQ(m_oModule.GetPendingCount(), 9u);
    m_oModule.FlushQuads();
}

TEST_F(TwoDModuleTest, TextUsesTheDefaultFontAndSkipsEmptyTexts)
{
    // A null font stands for the default font of the built-ins. An empty text adds no quad.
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
    // oEGfxAlign::Right serves both axes; as the vertical alignment it means the bottom edge.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fLeft, 94.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fTop, 43.0f);
}

TEST_F(TwoDModuleTest, DrawerTransformsAndSnaps)
{
    oC2dDrawer oDrawer;
    // A new drawer takes the current module by itself, so its calls end up in the recorder.
    EXPECT_EQ(oDrawer.m_pModule, &m_oModule);
    oDrawer.m_fScale = 2.0f;
    oDrawer.m_v2Offset = oCVec2(10.0f, 5.0f);
    oDrawer.FillRect(oCInt2(1, 1), oCInt2(3, 4), oCColor());
    ASSERT_EQ(m_oModule.m_vFills.size(), 1u);
    // The position is scaled and offset: 1 x 2 + 10 = 12 and 1 x 2 + 5 = 7. The size is only
    // scaled: 3 x 2 = 6 and 4 x 2 = 8.
    EXPECT_EQ(m_oModule.m_vFills[0], (std::vector<float>{12.0f, 7.0f, 6.0f, 8.0f}));
    m_oModule.FlushQuads();

    TwoDTestTexture oTexture(16, 8, true);
    oDrawer.m_fScale = 1.5f;
    oDrawer.m_v2Offset = oCVec2(0.0f, 0.0f);
    // Unlike FillRect, the image calls take the far corner rather than a size. The corners map to
    // 1.5 and 4.5 and are cut to 1 and 4.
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
    // Texels are divided by the texture size of 16 x 8: the right edge is 8 / 16 = 0.5 and the top
    // edge 2 / 8 = 0.25.
    EXPECT_FLOAT_EQ(rRect.m_afUv[2], 0.5f);
    EXPECT_FLOAT_EQ(rRect.m_afUv[3], 0.25f);
    oDrawer.DrawImageF(&oTexture.m_oTexture, oCVec2(1.0f, 1.0f), oCVec2(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[2].m_fRight, 4.5f) << "not snapped";
    m_oModule.FlushQuads();

    // Text through the drawer: the default font at the drawer's scale.
    oDrawer.DrawText(oCString("a"), oCInt2(2, 2), oCColor());
    EXPECT_EQ(m_oModule.GetBatchTexture(), &m_oFont.m_oPage);
    // The position 2 maps to 2 x 1.5 = 3, and the glyph's width of 7.5 already includes the
    // drawer's scale.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fRight, 3.0f + 7.5f);
}

TEST_F(TwoDModuleTest, DrawerClipRectangles)
{
    oC2dDrawer oDrawer;
    oDrawer.ResetClipRect();
    EXPECT_TRUE(m_oModule.m_vEvents.empty()) << "a drawer that never clipped does not clear the scissor";
    const int32_t aiRect[4] = {10, 20, 100, 50};
    oDrawer.SetClipRect(600, aiRect);
    // The drawer remembers its last rectangle, so repeating it sends no second scissor event. This
    // matters because each scissor change also flushes the batch.
    oDrawer.SetClipRect(600, aiRect);
    EXPECT_EQ(m_oModule.m_vEvents, (std::vector<std::string>{"scissor 10 20 100 50"}));
    EXPECT_TRUE(oDrawer.IsClipping());
    oDrawer.ResetClipRect();
    // The second reset finds nothing to clear, so the events stay at two.
    oDrawer.ResetClipRect();
    EXPECT_EQ(m_oModule.m_vEvents.back(), "clear scissor");
    EXPECT_EQ(m_oModule.m_vEvents.size(), 2u);
    EXPECT_FALSE(oDrawer.IsClipping());

    oCUiDrawer oUi;
    oUi.m_aiClipRect[2] = 320;
    oUi.m_aiClipRect[3] = 200;
    // The size is asked for through the base type, as code that knows only oI2dDrawer would do. It
    // comes from elements 2 and 3 of the clip rectangle.
    const oI2dDrawer& rDrawer = oUi;
    EXPECT_EQ(rDrawer.GetAreaSize().m_iX, 320);
    EXPECT_EQ(rDrawer.GetAreaSize().m_iY, 200);
}

TEST_F(TwoDModuleTest, DrawerMapsPointsBothWaysTruncatingTowardZero)
{
    oC2dDrawer oDrawer;
    // A new drawer maps every point to itself.
    EXPECT_EQ(oDrawer.LocalToScreenInt(oCInt2(-7, 9)), oCInt2(-7, 9));
    EXPECT_EQ(oDrawer.ScreenToLocal(oCVec2(3.5f, -2.0f)), oCVec2(3.5f, -2.0f));

    struct oSCase
    {
        float m_fScale;
        oCVec2 m_v2Offset;
        oCInt2 m_Point;
        oCInt2 m_Scaled;   // ScalePoint
        oCInt2 m_Screen;   // LocalToScreenInt
    };
    const oSCase aCases[] = {
        {1.5f, oCVec2(0.0f, 0.0f), oCInt2(-1, -1), oCInt2(-1, -1), oCInt2(-1, -1)}, // -1.5 is cut to -1
        {1.5f, oCVec2(0.0f, 0.0f), oCInt2(3, 1), oCInt2(4, 1), oCInt2(4, 1)},
        {2.0f, oCVec2(10.0f, -0.5f), oCInt2(1, 1), oCInt2(2, 2), oCInt2(12, 1)},    // offset only in screen
        {0.5f, oCVec2(-3.0f, 0.25f), oCInt2(5, -3), oCInt2(2, -1), oCInt2(0, -1)},  // -0.5 and -1.25
    };
    // The cut to integers comes once, after the offset. In the last case x is 5 x 0.5 - 3 = -0.5,
    // which gives 0; cutting 2.5 to 2 first would give -1.
    for (const oSCase& rCase : aCases)
    {
        oDrawer.m_fScale = rCase.m_fScale;
        oDrawer.m_v2Offset = rCase.m_v2Offset;
        EXPECT_EQ(oDrawer.ScalePoint(rCase.m_Point), rCase.m_Scaled) << rCase.m_fScale;
        EXPECT_EQ(oDrawer.LocalToScreenInt(rCase.m_Point), rCase.m_Screen) << rCase.m_fScale;
        // The float forms are inverses for any non-zero scale.
        const oCVec2 v2Local(float(rCase.m_Point.m_iX) + 0.25f, float(rCase.m_Point.m_iY) - 0.75f);
        const oCVec2 v2Back = oDrawer.ScreenToLocal(oDrawer.LocalToScreen(v2Local));
        EXPECT_NEAR(v2Back.m_fX, v2Local.m_fX, 1e-5f);
        EXPECT_NEAR(v2Back.m_fY, v2Local.m_fY, 1e-5f);
    }
}

TEST_F(TwoDModuleTest, DrawerShapesScaleWhatTheyShouldAndCirclesIgnoreTheMapping)
{
    oC2dDrawer oDrawer;
    oDrawer.m_fScale = 2.0f;
    oDrawer.m_v2Offset = oCVec2(10.0f, 20.0f);
    const oCColor cBlue(0.0f, 0.0f, 1.0f, 1.0f);

    // Lines keep their width; arrows and outlines scale theirs.
    oDrawer.DrawLine(oCVec2(1.0f, 2.0f), oCVec2(3.0f, 4.0f), 3.0f, cBlue);
    ASSERT_EQ(m_oModule.m_vLines.size(), 1u);
    // Each point is scaled and then offset: (1 x 2 + 10, 2 x 2 + 20) = (12, 24).
    EXPECT_EQ(m_oModule.m_vLines[0].m_v2From, oCVec2(12.0f, 24.0f));
    EXPECT_EQ(m_oModule.m_vLines[0].m_v2To, oCVec2(16.0f, 28.0f));
    EXPECT_FLOAT_EQ(m_oModule.m_vLines[0].m_fWidth, 3.0f);
    oDrawer.DrawArrow(oCVec2(0.0f, 0.0f), oCVec2(5.0f, 0.0f), 1.5f, 0.5f, cBlue);
    ASSERT_EQ(m_oModule.m_vShapes.back().m_sName, "arrow");
    EXPECT_EQ(m_oModule.m_vShapes.back().m_vPoints, (std::vector<oCVec2>{oCVec2(10.0f, 20.0f), oCVec2(20.0f, 20.0f)}));
    // Head size and width both follow the scale of 2: 1.5 becomes 3 and 0.5 becomes 1.
    EXPECT_EQ(m_oModule.m_vShapes.back().m_vValues, (std::vector<float>{3.0f, 1.0f}));
    oDrawer.DrawRectOutline(oCVec2(1.0f, 1.0f), oCVec2(4.0f, 5.0f), 1.5f, cBlue);
    ASSERT_EQ(m_oModule.m_vRects.size(), 1u);
    EXPECT_EQ(m_oModule.m_vRects[0], (std::vector<float>{12.0f, 22.0f, 8.0f, 10.0f, 3.0f}));
    const oCColor acCorners[4] = {oCColor(0.1f, 0, 0, 1), oCColor(0.2f, 0, 0, 1), oCColor(0.3f, 0, 0, 1),
                                  oCColor(0.4f, 0, 0, 1)};
    oDrawer.FillRectGradient(oCVec2(-1.0f, 0.0f), oCVec2(2.0f, 3.0f), acCorners);
    ASSERT_EQ(m_oModule.m_vShapes.back().m_sName, "gradient");
    // The second vector is a size, so it is scaled without the offset: (2, 3) becomes (4, 6),
    // while the position (-1, 0) becomes (8, 20).
    EXPECT_EQ(m_oModule.m_vShapes.back().m_vPoints, (std::vector<oCVec2>{oCVec2(8.0f, 20.0f), oCVec2(4.0f, 6.0f)}));
    EXPECT_EQ(m_oModule.m_vShapes.back().m_vValues, (std::vector<float>{0.1f, 0.4f}));
    // Polylines hand the mapping to the module with the points as given.
    const oCVec2 av2Line[3] = {oCVec2(0.0f, 0.0f), oCVec2(1.0f, 0.0f), oCVec2(1.0f, 1.0f)};
    // Cleared so that index 0 below is the polyline call itself.
    m_oModule.m_vShapes.clear();
    oDrawer.DrawPolyline(av2Line, 3, 0.5f, cBlue);
    ASSERT_FALSE(m_oModule.m_vShapes.empty());
    EXPECT_EQ(m_oModule.m_vShapes[0].m_sName, "polyline transformed");
    EXPECT_EQ(m_oModule.m_vShapes[0].m_vPoints, std::vector<oCVec2>(av2Line, av2Line + 3));
    // The values are the width, already scaled from 0.5 to 1, then the scale and the offset. The
    // points must stay unmapped, or the module would apply the mapping twice.
    EXPECT_EQ(m_oModule.m_vShapes[0].m_vValues, (std::vector<float>{1.0f, 2.0f, 10.0f, 20.0f}));

    // Circles: 12 rim points at k x 30 degrees, closed on the first; the
    // drawer's scale and offset play no part.
    m_oModule.m_vShapes.clear();
    oDrawer.DrawCircle(oCVec2(5.0f, 6.0f), 2.0f, 1.0f, cBlue);
    oDrawer.FillCircle(oCVec2(5.0f, 6.0f), 2.0f, 0.25f, cBlue);
    oDrawer.DrawCircle(oCVec2(-1.0f, 3.0f), 0.0f, 1.0f, cBlue);
    ASSERT_GE(m_oModule.m_vShapes.size(), 3u);
    const oCRecording2dModule::oSShape& rRing = m_oModule.m_vShapes[0];
    const oCRecording2dModule::oSShape& rFan = m_oModule.m_vShapes[1];
    const oCRecording2dModule::oSShape& rDot = m_oModule.m_vShapes[2];
    EXPECT_EQ(rRing.m_sName, "polyline");
    // 12 rim points plus the repeated first one make 13. The filled form puts the centre in front,
    // which makes 14.
    ASSERT_EQ(rRing.m_vPoints.size(), 13u);
    EXPECT_EQ(rFan.m_sName, "fill polygon");
    ASSERT_EQ(rFan.m_vPoints.size(), 14u);
    EXPECT_EQ(rFan.m_vPoints[0], oCVec2(5.0f, 6.0f));
    EXPECT_EQ(rFan.m_vValues, std::vector<float>{0.25f});
    // Rim points 0, 1, 3 and 6 lie at 0, 30, 90 and 180 degrees. At 30 degrees with radius 2, x is
    // 5 + 2 x 0.866 and y is 6 + 2 x 0.5 = 7.
    const oCVec2 av2Expected[4] = {oCVec2(7.0f, 6.0f), oCVec2(5.0f + 2.0f * 0.8660254f, 7.0f), oCVec2(5.0f, 8.0f),
                                   oCVec2(3.0f, 6.0f)};
    const uint32_t auRim[4] = {0, 1, 3, 6};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(rRing.m_vPoints[auRim[i]].m_fX, av2Expected[i].m_fX, 1e-5f) << auRim[i];
        EXPECT_NEAR(rRing.m_vPoints[auRim[i]].m_fY, av2Expected[i].m_fY, 1e-5f) << auRim[i];
        // The fan's rim is shifted by one because its point 0 is the centre.
        EXPECT_EQ(rFan.m_vPoints[auRim[i] + 1], rRing.m_vPoints[auRim[i]]);
    }
    // The closing point must equal the first one exactly, so that no gap is left in the ring.
    EXPECT_EQ(rRing.m_vPoints[12], rRing.m_vPoints[0]);
    EXPECT_EQ(rFan.m_vPoints[13], rFan.m_vPoints[1]);
    ASSERT_EQ(rDot.m_vPoints.size(), 13u);
    for (const oCVec2& rPoint : rDot.m_vPoints)
        EXPECT_EQ(rPoint, oCVec2(-1.0f, 3.0f)) << "radius 0: 13 identical points";
}

TEST_F(TwoDModuleTest, DrawerImagesQuadsAndRotatedImages)
{
    TwoDTestTexture oSquare(16, 16, true);
    TwoDTestTexture oWide(32, 8, true);
    oC2dDrawer oDrawer;
    oDrawer.m_fScale = 1.5f;
    const oCColor cTint(0.5f, 0.5f, 0.5f, 1.0f);

    // Textured quads map their corners to floats without truncation.
    const oCInt2 aTexels[4] = {oCInt2(0, 0), oCInt2(8, 0), oCInt2(8, 4), oCInt2(0, 4)};
    oDrawer.DrawTexturedQuad(&oWide.m_oTexture, aTexels, oCInt2(1, 1), oCInt2(3, 3), cTint);
    ASSERT_EQ(m_oModule.GetPendingCount(), 1u);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fLeft, 1.5f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fRight, 4.5f);
    // The second texel corner, (8, 0), gives U = 8 / 32 = 0.25, and the third, (8, 4), gives V = 4
    // / 8 = 0.5.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_afUv[2], 0.25f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_afUv[5], 0.5f);
    // An image region truncates its rectangle.
    oDrawer.DrawImageRegion(&oWide.m_oTexture, aTexels, oCInt2(1, 1), oCInt2(3, 3), cTint);
    // The same rectangle as above, now cut to whole pixels. It is quad 1 because the texture is
    // the same and the batch simply goes on.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fLeft, 1.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fRight, 4.0f);
    EXPECT_EQ(m_oModule.PendingQuads()[1].m_cColor, cTint);
    m_oModule.FlushQuads();

    // A square image at angle 0 and zoom 1 shows itself upright.
    oCVec2 av2Corners[4];
    oC2dDrawer::GetRotatedTexels(16.0f, 16.0f, 1.0f, 0.0f, av2Corners);
    const oCVec2 av2Upright[4] = {oCVec2(0, 0), oCVec2(16, 0), oCVec2(16, 16), oCVec2(0, 16)};
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(av2Corners[k].m_fX, av2Upright[k].m_fX, 1e-4f) << k;
        EXPECT_NEAR(av2Corners[k].m_fY, av2Upright[k].m_fY, 1e-4f) << k;
    }
    // A quarter turn moves each corner one place on; zoom 2 halves the reach.
    oC2dDrawer::GetRotatedTexels(16.0f, 16.0f, 2.0f, 1.5707964f, av2Corners);
    // Around the centre (8, 8), zoom 2 shortens the reach from 8 to 4, so the corners use 4 and
    // 12. Corner 0, which would be (4, 4) without the turn, moves on to (12, 4).
    const oCVec2 av2Turned[4] = {oCVec2(12, 4), oCVec2(12, 12), oCVec2(4, 12), oCVec2(4, 4)};
    for (uint32_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(av2Corners[k].m_fX, av2Turned[k].m_fX, 1e-4f) << k;
        EXPECT_NEAR(av2Corners[k].m_fY, av2Turned[k].m_fY, 1e-4f) << k;
    }
    // A wide image: the corners lie on the circle of the half diagonal,
    // beyond the image along its shorter side.
    oC2dDrawer::GetRotatedTexels(32.0f, 8.0f, 1.0f, 0.0f, av2Corners);
    const float fHalfDiagonal = std::sqrt(16.0f * 16.0f + 4.0f * 4.0f);
    for (uint32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(std::hypot(av2Corners[k].m_fX - 16.0f, av2Corners[k].m_fY - 4.0f), fHalfDiagonal, 1e-4f);
    // The corners are not clamped to the image, so for a wide one they reach above row 0 and below
    // row 8.
    EXPECT_LT(av2Corners[0].m_fY, 0.0f);
    EXPECT_GT(av2Corners[2].m_fY, 8.0f);

    // Drawn: the rotated corners become UVs of one quad in the rectangle.
    oDrawer.DrawRotatedImage(&oSquare.m_oTexture, 1.0f, 0.0f, oCInt2(0, 0), oCInt2(3, 3), cTint);
    ASSERT_EQ(m_oModule.GetPendingCount(), 1u);
    EXPECT_NEAR(m_oModule.PendingQuads()[0].m_afUv[4], 1.0f, 1e-5f);
    EXPECT_NEAR(m_oModule.PendingQuads()[0].m_afUv[1], 0.0f, 1e-5f);
    // The target rectangle is cut to whole pixels as for other images: 3 x 1.5 = 4.5 becomes 4.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[0].m_fRight, 4.0f);
    // The reach shrinks as the zoom grows, so a zoom of 0 has no finite corners. The call is
    // skipped, and the count stays at the one quad from before.
    oDrawer.DrawRotatedImage(&oSquare.m_oTexture, 0.0f, 0.0f, oCInt2(0, 0), oCInt2(3, 3), cTint);
    EXPECT_EQ(m_oModule.GetPendingCount(), 1u) << "zoom 0 draws nothing";
    m_oModule.FlushQuads(); // before the textures go
}

TEST_F(TwoDModuleTest, TextInABoxAndTheScratchHook)
{
    // The box places the text as the style aligns it.
    oSTextLayoutParams oStyle;
    oStyle.m_fMaxWidth = 100.0f;
    oStyle.m_eHAlign = oEGfxAlign::Right;
    oStyle.m_eVAlign = oEGfxAlign::Right;
    m_oModule.DrawTextInBox("ab", nullptr, oCVec2(0.0f, 0.0f), oCVec2(100.0f, 50.0f), oStyle);
    ASSERT_EQ(m_oModule.GetPendingCount(), 2u);
    // The same position as DrawTextInRect gives for this text, rectangle and alignment.
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fLeft, 94.0f);
    EXPECT_FLOAT_EQ(m_oModule.PendingQuads()[1].m_fTop, 43.0f);
    m_oModule.FlushQuads();
    m_oModule.DrawTextInBox("", nullptr, oCVec2(0.0f, 0.0f), oCVec2(100.0f, 50.0f), oStyle);
    EXPECT_EQ(m_oModule.GetPendingCount(), 0u);

    // The text left its quads in the shared scratch; the stop hook frees it.
    EXPECT_NE(oGet2dQuadScratch().Data(), nullptr);
    // The argument is true at the start and false at the stop; only the stop frees the scratch.
    o2dQuadScratchHook(true);
    EXPECT_NE(oGet2dQuadScratch().Data(), nullptr) << "the start does nothing";
    o2dQuadScratchHook(false);
    EXPECT_EQ(oGet2dQuadScratch().Data(), nullptr);
    EXPECT_EQ(oGet2dQuadScratch().Count(), 0u);
    // A second stop finds the scratch already empty and has to cope with that.
    o2dQuadScratchHook(false);
}

// The clip cache starts on a rectangle no real one matches.
TEST_F(TwoDModuleTest, DrawerClipCacheStartsOnNoRectangle)
{
    oC2dDrawer oDrawer;
    EXPECT_EQ(oDrawer.m_aiClip[0], INT32_MAX);
    EXPECT_EQ(oDrawer.m_aiClip[3], INT32_MIN);
    // An all-zero rectangle is a real request. A cache that started on zeros would take it for a
    // repeat and never set the scissor.
    const int32_t aiFirst[4] = {0, 0, 0, 0};
    const int32_t aiSecond[4] = {0, 0, 0, 1};
    oDrawer.SetClipRect(100, aiFirst);
    oDrawer.SetClipRect(100, aiFirst);
    // Only the last element differs, so the comparison has to reach it for the second event to
    // appear.
    oDrawer.SetClipRect(100, aiSecond);
    EXPECT_EQ(m_oModule.m_vEvents, (std::vector<std::string>{"scissor 0 0 0 0", "scissor 0 0 0 1"}));
}

TEST_F(TwoDModuleTest, AnEmptyTextureReferenceGivesTheDefaultTexture)
{
    TwoDTestTexture oDefault(4, 4, true);
    oGetRenderBuiltins().m_pDefaultTexture.Assign(&oDefault.m_oTexture);
    oCTResourceRef<oCTexture> rEmpty;
    EXPECT_EQ(oGetTextureOrDefault(rEmpty), &oDefault.m_oTexture);
    oCTResourceRef<oCTexture> rUnresolved;
    // Setting the names does not make the reference hold a texture, so it still falls back to the
    // default.
    rUnresolved.Set(oSStringRef("Ui"), oSStringRef("Missing.png"));
    EXPECT_EQ(oGetTextureOrDefault(rUnresolved), &oDefault.m_oTexture) << "nothing held yet";
    // Released here because oDefault is a local: it is gone before TearDown empties the built-ins.
    // It also shows that without a default texture the result is null.
    oGetRenderBuiltins().m_pDefaultTexture.Release();
    EXPECT_EQ(oGetTextureOrDefault(rEmpty), nullptr);
}

TEST(TwoDQuad, DefaultQuadShowsTheWholeTextureInWhite)
{
    const oS2dQuad oQuad;
    // The pairs run top left, top right, bottom right, bottom left, the corner order used by the
    // UV checks in the other tests.
    const float afUv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(oQuad.m_afUv[i], afUv[i]);
    EXPECT_EQ(oQuad.m_fLeft + oQuad.m_fTop + oQuad.m_fRight + oQuad.m_fBottom, 0.0f);
    EXPECT_EQ(oQuad.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
