/*
 * Prints text and the logo through a device whose draw and render-state functions are replaced by
 * recorders, then checks the recorded vertices, indices and state changes. The recorders share one
 * file-wide record, which the fixture renews for each test. Layout depends on the engine's current
 * camera, so the fixture sets up a view and its raster before it creates a character set. The
 * closing test runs outside the fixture and expects creation to fail when pixel memory is off.
 */
#include "Legacy/Graphics/Textures/GfxCharset.h"

#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxLogo.h"
#include "Legacy/Graphics/World/GfxCamera.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// What the device's immediate 2D functions and render states received.
struct SGfxDrawRecord
{
    // Vertices, indices and primitive types run in parallel: entry i of each list describes the
    // same draw.
    std::vector<std::vector<GfxIm2dVertex>> m_vDraws;
    std::vector<std::vector<std::uint16_t>> m_vIndices;
    std::vector<int> m_viPrimitives;
    // The sets are a log in call order, while the map holds the latest value of each state and
    // answers the get function.
    std::vector<std::pair<int, std::intptr_t>> m_vSets;
    std::map<int, std::intptr_t> m_mStates;
};
// The device takes plain function pointers, so the recorders reach their storage through this
// global.
SGfxDrawRecord s_oGfxDraws;

int GfxRecordIndexed(void* a_pBatch, void*, int a_iPrimitive)
{
    const auto* pBatch = static_cast<const GfxIm2dBatch*>(a_pBatch);
    // Copies the arrays, because the batch merely points at them and the caller may reuse that
    // memory after the call.
    s_oGfxDraws.m_vDraws.emplace_back(pBatch->m_pVertices, pBatch->m_pVertices + pBatch->m_iVertexCount);
    s_oGfxDraws.m_vIndices.emplace_back(pBatch->m_pIndices, pBatch->m_pIndices + pBatch->m_iIndexCount);
    s_oGfxDraws.m_viPrimitives.push_back(a_iPrimitive);
    return 1;
}
int GfxRecordPrimitive(void* a_pBatch, void*, int a_iPrimitive)
{
    const auto* pBatch = static_cast<const GfxIm2dBatch*>(a_pBatch);
    s_oGfxDraws.m_vDraws.emplace_back(pBatch->m_pVertices, pBatch->m_pVertices + pBatch->m_iVertexCount);
    // An empty index list keeps the three lists aligned for draws without indices.
    s_oGfxDraws.m_vIndices.emplace_back();
    s_oGfxDraws.m_viPrimitives.push_back(a_iPrimitive);
    return 1;
}
// The value travels in the pointer argument itself and is not dereferenced; the get function, in
// contrast, writes through its pointer, which needs room for a pointer-sized integer.
int GfxRecordSet(void*, void* a_pValue, int a_iState)
{
    s_oGfxDraws.m_vSets.emplace_back(a_iState, reinterpret_cast<std::intptr_t>(a_pValue));
    s_oGfxDraws.m_mStates[a_iState] = reinterpret_cast<std::intptr_t>(a_pValue);
    return 1;
}
int GfxRecordGet(void* a_pOut, void*, int a_iState)
{
    *static_cast<std::intptr_t*>(a_pOut) = s_oGfxDraws.m_mStates[a_iState];
    return 1;
}

// A started engine with pixel memory, a recording device, a 640 x 480 view
// and the printer open.
class GfxCharsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must precede the engine start; the switch lies outside the engine object, so TearDown
        // turns it off again.
        GfxDeviceSetPixelMemory(true);
        m_pEngine = std::make_unique<GfxStartedEngine>();
        ASSERT_TRUE(m_pEngine->Started());
        s_oGfxDraws = SGfxDrawRecord{};
        // Gives every state used here a value of its own, such as 106 for state 6, so that a value
        // restored to the wrong state shows up.
        for (int iState : {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 20})
            s_oGfxDraws.m_mStates[iState] = 100 + iState;
        GfxDevice& rDevice = g_pGfxEngine->m_oDevice;
        rDevice.m_pfnIm2dIndexedPrimitive = &GfxRecordIndexed;
        rDevice.m_pfnIm2dPrimitive = &GfxRecordPrimitive;
        rDevice.m_pfnRenderStateSet = &GfxRecordSet;
        rDevice.m_pfnRenderStateGet = &GfxRecordGet;
        m_pFrame = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
        ASSERT_NE(nullptr, m_pFrame);
        // Text is laid out on the current camera.
        m_pView = GfxCameraCreate();
        ASSERT_NE(nullptr, m_pView);
        m_pView->m_pFrameBuffer = m_pFrame;
        // The near distance of 2 is what yields the reciprocal depth of 0.5 in the printed
        // vertices.
        m_pView->m_fNearPlane = 2.0f;
        m_pView->m_vViewWindow = {1.0f, 0.75f};
        g_pGfxEngine->m_pCurrentCamera = m_pView;
        ASSERT_TRUE(GfxCharsetOpen());
        const GfxRGBA oWhite{255, 255, 255, 255}, oGrey{100, 100, 100, 200};
        m_pCharset = GfxCharsetCreate(&oWhite, &oGrey);
        ASSERT_NE(nullptr, m_pCharset);
        // Drops sets logged during creation, so that a test's log starts at its first print.
        s_oGfxDraws.m_vSets.clear();
    }
    // GoogleTest also runs this after a fatal failure in SetUp, hence the null checks. Objects are
    // released while the engine still exists, and the engine goes before pixel memory is switched
    // off.
    void TearDown() override
    {
        if (m_pCharset)
            GfxCharsetDestroy(m_pCharset);
        GfxCharsetClose();
        GfxLogoDestroy();
        if (m_pView)
            GfxCameraDestroy(m_pView);
        if (m_pFrame)
            GfxRasterDestroy(m_pFrame);
        m_pEngine.reset();
        GfxDeviceSetPixelMemory(false);
    }

    std::unique_ptr<GfxStartedEngine> m_pEngine;
    GfxRaster* m_pFrame = nullptr;
    GfxCamera* m_pView = nullptr;
    GfxCharset* m_pCharset = nullptr;
};
} // namespace

TEST_F(GfxCharsetTest, TheCharacterSetIsATwoColourRasterOfItsCells)
{
    GfxCharsetDesc oDesc{};
    ASSERT_EQ(m_pCharset, GfxCharsetGetDesc(m_pCharset, &oDesc));
    // A cell is 9 by 15 texels, so 14 cells take 126 of the 128 across.
    EXPECT_EQ(128, oDesc.m_iSize);
    EXPECT_EQ(14, oDesc.m_iTileWidth);
    EXPECT_EQ(7, oDesc.m_iTileHeight);
    GfxRaster* pRaster = m_pCharset->m_pRaster;
    EXPECT_EQ(128, pRaster->m_iWidth);
    EXPECT_EQ(0x25, pRaster->m_uFormat); // 256 entries of 4 bytes: the background is translucent
    GfxImage* pImage = GfxImageCreate(128, 128, 8);
    ASSERT_NE(nullptr, GfxImageAllocatePixels(pImage));
    ASSERT_NE(nullptr, GfxImageSetFromRaster(pImage, pRaster));
    // Pixels are palette indices: entry 0 is the background, the second colour given to
    // GfxCharsetCreate, and entry 1 the foreground, the first.
    const std::uint8_t aBackground[4] = {100, 100, 100, 200}, aForeground[4] = {255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(aBackground, pImage->m_pPalette, 4));
    EXPECT_EQ(0, std::memcmp(aForeground, pImage->m_pPalette + 4, 4));
    // Character 'A' (33rd) lies in cell (33 % 14, 33 / 14) = (5, 2); its rows
    // are the font's.
    const std::int32_t iGlyph = 'A' - 32;
    // The lowest bit of a font row is its leftmost pixel. Column 8 is a blank gap between cells
    // and has no bit in the font.
    for (std::int32_t k = 0; k < 15; ++k)
        for (std::int32_t b = 0; b < 9; ++b)
        {
            const std::uint8_t uExpected = b < 8 ? (g_auGfxCharsetFont[iGlyph * 15 + k] >> b) & 1 : 0;
            ASSERT_EQ(uExpected, pImage->m_pPixels[(2 * 15 + k) * pImage->m_iStride + 5 * 9 + b]) << k << "," << b;
        }
    GfxImageDestroy(pImage);
    EXPECT_EQ(nullptr, GfxCharsetCreate(nullptr, nullptr));
    EXPECT_EQ(E_GFX_NULLP, GfxTakeError().m_uCode);
}

TEST_F(GfxCharsetTest, PrintingLaysOutQuadsAndRestoresTheRenderStates)
{
    ASSERT_EQ(m_pCharset, GfxCharsetPrint(m_pCharset, "AB", 10, 20, 1.0f));
    ASSERT_EQ(1u, s_oGfxDraws.m_vDraws.size());
    EXPECT_EQ(3, s_oGfxDraws.m_viPrimitives[0]);
    const std::vector<GfxIm2dVertex>& vQuads = s_oGfxDraws.m_vDraws[0];
    ASSERT_EQ(8u, vQuads.size());
    // Corners run upper left, lower left, lower right, upper right. A character is 8 wide and 14
    // high on screen, so 'B' starts at 10 + 8 = 18.
    const float afX[8] = {10, 10, 18, 18, 18, 18, 26, 26};
    const float afY[8] = {20, 34, 34, 20, 20, 34, 34, 20};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_FLOAT_EQ(afX[k], vQuads[k].m_fX) << k;
        EXPECT_FLOAT_EQ(afY[k], vQuads[k].m_fY) << k;
        EXPECT_FLOAT_EQ(65535.0f, vQuads[k].m_fZ);
        EXPECT_FLOAT_EQ(0.5f, vQuads[k].m_fRecipZ);
    }
    // 'A' is cell (5, 2): texels from (45, 30).
    EXPECT_FLOAT_EQ(45.0f / 128 + 0.5f / 128, vQuads[0].m_fU);
    EXPECT_FLOAT_EQ(30.0f / 128 + 0.5f / 128, vQuads[0].m_fV);
    EXPECT_FLOAT_EQ(53.0f / 128 + 0.5f / 128, vQuads[2].m_fU);
    // Two triangles per quad, (0, 1, 2) and (0, 2, 3); the second quad repeats them with 4 added.
    EXPECT_EQ((std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), s_oGfxDraws.m_vIndices[0]);
    // Seven states set for the draw and set back in the same order.
    ASSERT_EQ(14u, s_oGfxDraws.m_vSets.size());
    // Log entries 0 to 6 prepare the draw and 7 to 13 restore, so the restored values must be the
    // seeds from SetUp.
    const int aiOrder[7] = {6, 8, 10, 11, 1, 9, 20};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(aiOrder[i], s_oGfxDraws.m_vSets[7 + i].first);
        EXPECT_EQ(100 + aiOrder[i], s_oGfxDraws.m_vSets[7 + i].second);
    }
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(m_pCharset->m_pRaster), s_oGfxDraws.m_vSets[3].second);
}

TEST_F(GfxCharsetTest, CharactersAreClippedToTheScreen)
{
    ASSERT_NE(nullptr, GfxCharsetPrint(m_pCharset, "A", -4, 0, 1.0f));
    // Refers into the record, where a further draw could move it, so it is read before the next
    // print.
    const std::vector<GfxIm2dVertex>& vQuad = s_oGfxDraws.m_vDraws[0];
    EXPECT_FLOAT_EQ(0.0f, vQuad[0].m_fX);
    // Cutting four pixels off the left moves the texture start by four texels as well, from 45 to
    // 49; otherwise the glyph would be squeezed.
    EXPECT_FLOAT_EQ((45.0f + 4) / 128 + 0.5f / 128, vQuad[0].m_fU);
    EXPECT_EQ(nullptr, GfxCharsetPrint(m_pCharset, "AB", 700, 0, 1.0f)); // wholly off screen
    EXPECT_EQ(nullptr, GfxCharsetPrint(m_pCharset, "", 0, 0, 1.0f));
    // Neither refused print reached the device: the count is still that of the clipped 'A'.
    EXPECT_EQ(1u, s_oGfxDraws.m_vDraws.size());
}

TEST_F(GfxCharsetTest, BufferedTextFlushesWhenFullOrWhenTheSetChanges)
{
    // A view wide enough for every character.
    GfxRaster* pWide = GfxRasterCreate(16000, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
    ASSERT_NE(nullptr, pWide);
    m_pView->m_pFrameBuffer = pWide;
    // 1500 characters of 8 pixels need 12000, which fits the 16000 wide view, so clipping removes
    // none.
    const std::string sLong(1500, 'x');
    ASSERT_EQ(m_pCharset, GfxCharsetBufferPrint(m_pCharset, sLong.c_str(), 0, 0, false, 1.0f));
    ASSERT_EQ(1u, s_oGfxDraws.m_vDraws.size());
    // The buffer holds 1024 characters of four vertices; the overflow draws them and leaves 1500 -
    // 1024 = 476 waiting.
    EXPECT_EQ(4u * 1024, s_oGfxDraws.m_vDraws[0].size());
    EXPECT_EQ(476, GfxCharsetBufferedCount());
    GfxCharsetBufferFlush();
    EXPECT_EQ(0, GfxCharsetBufferedCount());
    EXPECT_FLOAT_EQ(8.0f * 1024, s_oGfxDraws.m_vDraws[1][0].m_fX); // the rest goes on where the first part ended
    // The view must let go of the wide raster before that is destroyed.
    m_pView->m_pFrameBuffer = m_pFrame;
    GfxRasterDestroy(pWide);

    // Hidden spaces draw nothing but still advance.
    GfxCharsetBufferPrint(m_pCharset, "a b", 0, 0, true, 1.0f);
    EXPECT_EQ(2, GfxCharsetBufferedCount());
    const GfxRGBA oRed{255, 0, 0, 255};
    GfxCharset* pOther = GfxCharsetCreate(&oRed, &oRed);
    ASSERT_NE(nullptr, pOther);
    GfxCharsetBufferPrint(pOther, "c", 0, 0, false, 1.0f); // flushes the first set's text
    // Two draws came from the long text and the third holds "ab"; 'c' is still waiting.
    ASSERT_EQ(3u, s_oGfxDraws.m_vDraws.size());
    EXPECT_FLOAT_EQ(16.0f, s_oGfxDraws.m_vDraws[2][4].m_fX); // 'b' after the hidden space
    EXPECT_EQ(1, GfxCharsetBufferedCount());
    // Draws 'c' while its character set still exists.
    GfxCharsetBufferFlush();
    GfxCharsetDestroy(pOther);
}

TEST_F(GfxCharsetTest, TheLogoIsDrawnInTheLowerRightCorner)
{
    ASSERT_NE(nullptr, GfxLogoCreate());
    EXPECT_EQ(GfxLogoGetRaster(), GfxLogoCreate()); // made once
    EXPECT_EQ(128, GfxLogoGetRaster()->m_iWidth);
    s_oGfxDraws.m_vSets.clear();
    ASSERT_TRUE(GfxLogoDraw(m_pView));
    ASSERT_EQ(1u, s_oGfxDraws.m_vDraws.size());
    const std::vector<GfxIm2dVertex>& vStrip = s_oGfxDraws.m_vDraws[0];
    ASSERT_EQ(4u, vStrip.size());
    // The strip runs from its upper left corner (576, 448) to its lower right (640, 480), so the
    // 128 wide raster appears 64 by 32.
    EXPECT_FLOAT_EQ(640.0f - 64, vStrip[0].m_fX);
    EXPECT_FLOAT_EQ(640.0f, vStrip[3].m_fX);
    EXPECT_FLOAT_EQ(480.0f, vStrip[3].m_fY);
    EXPECT_FLOAT_EQ(480.0f - 32, vStrip[0].m_fY); // a 4:3 window on a 4:3 raster keeps 2:1
    EXPECT_EQ(100 + 4, s_oGfxDraws.m_mStates[4]); // states put back
    EXPECT_EQ(100 + 1, s_oGfxDraws.m_mStates[1]);
}

TEST(GfxCharset, WithoutPixelMemoryNoCharacterSetIsMade)
{
    GfxStartedEngine oEngine;
    const GfxRGBA oWhite{255, 255, 255, 255};
    EXPECT_EQ(nullptr, GfxCharsetCreate(&oWhite, &oWhite));
    EXPECT_EQ(nullptr, GfxLogoCreate());
}
