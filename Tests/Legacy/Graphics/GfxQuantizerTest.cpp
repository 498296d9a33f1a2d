/*
 * Checks how colours are reduced to a palette, how images pass into and out of palettized rasters,
 * and how pixels are packed into words. A helper creates a quantizer, adds one image, builds the
 * palette and then maps the same image; the map holds indices into that palette, so it comes last.
 * Test pixels are words copied byte for byte, which on a little-endian machine puts red in the
 * lowest byte: 0xFF0000FF is opaque red. The images belong to the test that made them and are
 * destroyed before its engine goes out of scope.
 */
#include "Legacy/Graphics/Textures/GfxQuantizer.h"

#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxPixelConvert.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The height is the pixel count divided by the width, so the count must be a multiple of it: 4
// pixels at width 2 give 2 rows, while a fifth would land in a third row that was not allocated.
// The caller destroys the image.
GfxImage* GfxImageOf(const std::vector<std::uint32_t>& a_vPixels, std::int32_t a_iWidth)
{
    GfxImage* pImage = GfxImageCreate(a_iWidth, std::int32_t(a_vPixels.size()) / a_iWidth, 32);
    GfxImageAllocatePixels(pImage);
    for (std::size_t i = 0; i < a_vPixels.size(); ++i)
    {
        // Rows are reached through the stride, which may exceed 4 * width. Pixel 3 at width 2 has
        // y = 1 and x = 1 and goes to byte m_iStride + 4.
        const std::size_t y = i / std::size_t(a_iWidth), x = i % std::size_t(a_iWidth);
        std::memcpy(pImage->m_pPixels + y * pImage->m_iStride + 4 * x, &a_vPixels[i], 4);
    }
    return pImage;
}

// Builds a palette of a_iCount entries for the image; the map of the pixels.
std::vector<std::uint8_t> GfxQuantize(const GfxImage* a_pImage, std::int32_t a_iCount, std::vector<std::uint8_t>& a_rvMap,
                                      std::int32_t& a_riMade)
{
    auto pQuantizer = std::make_unique<GfxQuantizer>();
    EXPECT_EQ(1, GfxQuantizerCreate(pQuantizer.get()));
    EXPECT_EQ(1, GfxQuantizerAddImage(pQuantizer.get(), a_pImage, 1.0f));
    // The 0xCD filling exposes bytes the builder leaves alone. A test that asks for 4 entries and
    // gets 2 expects zeros in the other two, so the builder has to clear them.
    std::vector<std::uint8_t> vPalette(std::size_t(a_iCount) * 4, 0xCD);
    a_riMade = GfxQuantizerBuildPalette(vPalette.data(), a_iCount, pQuantizer.get());
    // 255 marks a pixel that was not mapped: the palettes asked for here have at most 16 entries,
    // so a skipped pixel fails the checks on the map.
    a_rvMap.assign(std::size_t(a_pImage->m_iWidth) * std::size_t(a_pImage->m_iHeight), 0xFF);
    GfxQuantizerMapImage(a_rvMap.data(), a_pImage->m_iWidth, pQuantizer.get(), a_pImage);
    GfxQuantizerDestroy(pQuantizer.get());
    return vPalette;
}
} // namespace

TEST(GfxQuantizer, KeysSpreadOneBitOfEachChannelPerNibble)
{
    GfxQuantizer oQuantizer{};
    GfxStartedEngine oEngine;
    ASSERT_EQ(1, GfxQuantizerCreate(&oQuantizer));
    struct SCase
    {
        std::uint8_t m_aColour[4];
        std::uint32_t m_uKey;
    };
    // Each nibble holds one bit of red, green, blue and alpha, as 8, 4, 2 and 1. The lowest nibble
    // takes bit 7 of the channels, the next one bit 6, and so on for six levels. Red 0x04 is bit
    // 2, five levels further on, so its key is 0x8 << 20 = 0x800000. The two lowest bits of a
    // channel are dropped, which is why 0x03 gives key 0.
    const SCase aCases[] = {{{0x80, 0, 0, 0}, 0x8},    {{0, 0x80, 0, 0}, 0x4},      {{0, 0, 0x80, 0}, 0x2},
                            {{0, 0, 0, 0x80}, 0x1},    {{0x40, 0, 0, 0}, 0x80},     {{0x04, 0, 0, 0}, 0x800000},
                            {{0x03, 0x03, 0, 0}, 0x0}, {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFF}};
    for (const SCase& rCase : aCases)
        EXPECT_EQ(rCase.m_uKey, GfxQuantizerColorKey(rCase.m_aColour)) << std::hex << rCase.m_uKey;
    GfxQuantizerDestroy(&oQuantizer);
}

TEST(GfxQuantizer, FewCellsGetOneEntryEachInTreeOrder)
{
    GfxStartedEngine oEngine;
    // Blue-ish then red: depth-first order puts the red cell (child 8 at the
    // top) after the blue one (child 2).
    GfxImage* pImage = GfxImageOf({0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu}, 2);
    std::vector<std::uint8_t> vMap;
    std::int32_t iMade = 0;
    const std::vector<std::uint8_t> vPalette = GfxQuantize(pImage, 4, vMap, iMade);
    EXPECT_EQ(2, iMade);
    // Opaque alpha adds 1 to the top nibble, so blue is 0x2 | 0x1 = 3 and red is 0x8 | 0x1 = 9;
    // the lower one becomes entry 0. The last two entries were asked for but not made.
    const std::vector<std::uint8_t> vExpected = {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(vExpected, vPalette);
    EXPECT_EQ((std::vector<std::uint8_t>{1, 0, 1, 1}), vMap);
    GfxImageDestroy(pImage);
}

TEST(GfxQuantizer, ColoursOfOneLeafShareTheirWeightedMean)
{
    GfxStartedEngine oEngine;
    // 200 and 203 differ in their two low bits only: one leaf, one entry.
    GfxImage* pImage = GfxImageOf({0xFFC8C8C8u, 0xFFCBCBCBu}, 2);
    std::vector<std::uint8_t> vMap;
    std::int32_t iMade = 0;
    const std::vector<std::uint8_t> vPalette = GfxQuantize(pImage, 2, vMap, iMade);
    // The mean of 200 and 203 is 201.5. A tolerance of 1 around 201 accepts it rounded down or up,
    // so the test does not fix the rounding.
    EXPECT_EQ(1, iMade);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(201, vPalette[c], 1) << c;
    EXPECT_EQ(255, vPalette[3]);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0}), vMap);
    GfxImageDestroy(pImage);
}

TEST(GfxQuantizer, ManyColoursAreSplitIntoBoxesKeepingAlpha)
{
    GfxStartedEngine oEngine;
    std::vector<std::uint32_t> vPixels;
    // Red climbs by 4 per pixel, so the 64 pixels differ above the two dropped bits and fill 64
    // separate leaves, four times the 16 entries allowed. Pixel 10, for example, has red 40, green
    // 215 and blue 370 % 256 = 114.
    for (std::uint32_t i = 0; i < 64; ++i)
        vPixels.push_back(0xFF000000u | (i * 4) | ((255 - i * 4) << 8) | ((i * 37 % 256) << 16));
    GfxImage* pImage = GfxImageOf(vPixels, 8);
    std::vector<std::uint8_t> vMap;
    std::int32_t iMade = 0;
    const std::vector<std::uint8_t> vPalette = GfxQuantize(pImage, 16, vMap, iMade);
    EXPECT_EQ(16, iMade);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(255, vPalette[4 * i + 3]) << i;
    // Every pixel maps to an entry near it.
    for (std::size_t i = 0; i < vPixels.size(); ++i)
    {
        // This has to be an ASSERT: a larger index would make the next line point past the 64
        // bytes of the palette.
        ASSERT_LT(vMap[i], 16);
        const std::uint8_t* pEntry = &vPalette[4 * vMap[i]];
        EXPECT_NEAR(int(vPixels[i] & 0xFF), pEntry[0], 48) << i;
        EXPECT_NEAR(int(vPixels[i] >> 8 & 0xFF), pEntry[1], 48) << i;
    }
    GfxImageDestroy(pImage);
}

TEST(GfxDevice, ColourWordsFollowTheRasterFormat)
{
    GfxStartedEngine oEngine;
    const std::uint8_t aColour[4] = {0x11, 0x22, 0x33, 0x44};
    // Format 0x500 puts red in the highest byte and alpha in the lowest, and format 0 gives the
    // same word. Format 0x600 has no alpha, so its word ends with blue in the lowest byte.
    EXPECT_EQ(0x11223344u, GfxRgbToPixel(aColour, 0x500));
    EXPECT_EQ(0x11223344u, GfxRgbToPixel(aColour, 0));
    EXPECT_EQ(0x112233u, GfxRgbToPixel(aColour, 0x600));
    // A word of 0 could also be a real colour, so a refused format is told apart by the error
    // code.
    EXPECT_EQ(0u, GfxRgbToPixel(aColour, 0x700));
    EXPECT_EQ(E_GFX_INVRASTERFORMAT, GfxTakeError().m_uCode);
    std::uint8_t aOut[4] = {};
    GfxPixelToRgb(aOut, 0x112233u, 0x600);
    const std::uint8_t aExpected[4] = {0x11, 0x22, 0x33, 0xFF};
    EXPECT_EQ(0, std::memcmp(aExpected, aOut, 4));
}

TEST(GfxDevice, ImagesGoIntoPalettizedRastersThroughTheQuantizer)
{
    // The setting is switched on before the engine starts and off after the inner scope has ended
    // it, so it does not change while an engine is running.
    GfxDeviceSetPixelMemory(true);
    {
        GfxStartedEngine oEngine;
        GfxImage* pImage = GfxImageOf({0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, 2);
        GfxRaster* pRaster = GfxRasterCreate(2, 2, 0, 0x2604); // 256 entries of 3 bytes
        ASSERT_NE(nullptr, pRaster);
        EXPECT_EQ(8, pRaster->m_iDepth);
        ASSERT_NE(nullptr, GfxRasterSetImage(pRaster, pImage));
        GfxImage* pBack = GfxImageCreate(2, 2, 32);
        GfxImageAllocatePixels(pBack);
        ASSERT_NE(nullptr, GfxImageSetFromRaster(pBack, pRaster));
        // Three opaque colours fit in 256 entries without loss, and entries without alpha read
        // back as 255, so the round trip is exact. Comparing 16 bytes at once relies on rows of 8
        // bytes lying back to back.
        EXPECT_EQ(0, std::memcmp(pImage->m_pPixels, pBack->m_pPixels, 16));
        GfxImageDestroy(pBack);
        GfxImageDestroy(pImage);
        GfxRasterDestroy(pRaster);
    }
    GfxDeviceSetPixelMemory(false);
}

TEST(GfxDevice, AnImageLargerThanAPalettizedRasterFillsOnlyTheRaster)
{
    // A mip level smaller than its image (a dictionary's levels need not halve) is filled
    // as far as it reaches, as the true-colour rasters are, and nothing past its rows.
    GfxDeviceSetPixelMemory(true);
    {
        GfxStartedEngine oEngine;
        GfxImage* pImage = GfxImageOf({0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u,
                                       0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u},
                                      3);
        GfxRaster* pRaster = GfxRasterCreate(1, 1, 0, 0x2604);
        ASSERT_NE(nullptr, pRaster);
        ASSERT_NE(nullptr, GfxRasterSetImage(pRaster, pImage));
        GfxImage* pBack = GfxImageCreate(1, 1, 32);
        GfxImageAllocatePixels(pBack);
        ASSERT_NE(nullptr, GfxImageSetFromRaster(pBack, pRaster));
        // Just the top left pixel of the 3 x 3 image has a place in the 1 x 1 raster, hence 4
        // bytes.
        EXPECT_EQ(0, std::memcmp(pImage->m_pPixels, pBack->m_pPixels, 4));
        GfxImageDestroy(pBack);
        GfxImageDestroy(pImage);
        GfxRasterDestroy(pRaster);
    }
    GfxDeviceSetPixelMemory(false);
}

TEST(GfxPixelConvert, PackedWordsRoundTripTheirBits)
{
    // The channels have their top 5 or 6 bits set, so each 565 field is full. Unpacking shifts the
    // bits back without filling the low ones, so a full 5-bit field returns as 0xF8, not 0xFF.
    // Alpha 0x80 sets the single bit of 1555 and returns as 0xFF; in 4444 it is 8 and returns as
    // 0x80.
    const std::uint8_t aColour[4] = {0xF8, 0xFC, 0xF8, 0x80};
    struct SCase
    {
        EGfxPixelWord m_eFormat;
        std::uint32_t m_uWord;
        std::uint8_t m_aBack[4];
    };
    const SCase aCases[] = {
        {EGfxPixelWord::Rgb565, 0xFFFF, {0xF8, 0xFC, 0xF8, 0xFF}},
        {EGfxPixelWord::Argb1555, 0xFFFF, {0xF8, 0xF8, 0xF8, 0xFF}},
        {EGfxPixelWord::Argb4444, 0x8FFF, {0xF0, 0xF0, 0xF0, 0x80}},
        {EGfxPixelWord::Rgb888, 0xFFF8FCF8, {0xF8, 0xFC, 0xF8, 0xFF}},
        {EGfxPixelWord::Argb8888, 0x80F8FCF8, {0xF8, 0xFC, 0xF8, 0x80}},
    };
    for (const SCase& rCase : aCases)
    {
        EXPECT_EQ(rCase.m_uWord, GfxPackPixel(rCase.m_eFormat, aColour)) << int(rCase.m_eFormat);
        std::uint8_t aBack[4];
        GfxUnpackPixel(rCase.m_eFormat, rCase.m_uWord, aBack);
        EXPECT_EQ(0, std::memcmp(rCase.m_aBack, aBack, 4)) << int(rCase.m_eFormat);
    }
    const std::uint8_t aPalette[12] = {10, 10, 10, 255, 20, 20, 20, 255, 10, 10, 10, 255};
    const std::uint8_t aNear[4] = {14, 14, 14, 255};
    std::uint32_t uDistance = 0;
    EXPECT_EQ(0, GfxPaletteNearestColor(aNear, aPalette, 3, &uDistance)); // the first wins the tie with entry 2
    // Each colour channel is off by 4, so the squared difference 16 is multiplied by channel
    // weights that add up to 100: 1600. Entry 1 is off by 6 and would give 3600.
    EXPECT_EQ(16u * (30 + 59 + 11), uDistance);
}

TEST(GfxPixelConvert, AlphaKindsAndReducedLevels)
{
    GfxStartedEngine oEngine;
    struct SCase
    {
        std::vector<std::uint32_t> m_vPixels;
        std::int32_t m_iKind;
    };
    // The pairs sit on the borders between the kinds: 0x0F together with 0xFF is kind 2, while
    // 0x10 or 0xFE already makes the image kind 3.
    const SCase aCases[] = {{{0xFF000000u, 0xFF000000u}, 1},
                            {{0xFF000000u, 0x0F000000u}, 2},
                            {{0xFE000000u, 0xFF000000u}, 3},
                            {{0x10000000u, 0x00000000u}, 3}};
    for (const SCase& rCase : aCases)
    {
        GfxImage* pImage = GfxImageOf(rCase.m_vPixels, 2);
        EXPECT_EQ(rCase.m_iKind, GfxImageAlphaKind(pImage)) << std::hex << rCase.m_vPixels[0];
        GfxImageDestroy(pImage);
    }
    GfxImage* pImage = GfxImageOf({0xFF000000u, 0xFF000004u, 0xFF000008u, 0xFF00000Cu}, 2);
    std::uint32_t uWord = 0;
    ASSERT_EQ(1, GfxImageToPixelsReduced(EGfxPixelWord::Argb8888, 1, 4, &uWord, pImage));
    EXPECT_EQ(0xFF060000u, uWord); // red average (0 + 4 + 8 + 12) / 4
    std::uint16_t au565[4] = {};
    ASSERT_EQ(1, GfxImageToPixels16(EGfxPixelWord::Rgb565, 4, au565, pImage));
    // A row takes 4 bytes, or two 16-bit words, so index 2 is the first pixel of the second row.
    EXPECT_EQ(0x0800, au565[2]); // red 8 >> 3 at bit 11
    EXPECT_EQ(0, GfxImageToPixels32(EGfxPixelWord::Rgb565, 4, nullptr, pImage));
    GfxImageDestroy(pImage);
}

TEST(GfxQuantizer, EqualSplitsPreferTheEarlierAxis)
{
    GfxStartedEngine oEngine;
    // Four corners of a square in green and alpha: cutting either axis gives
    // the same error, and green comes first.
    GfxImage* pImage = GfxImageOf({0x00000000u, 0x0000FC00u, 0xFC000000u, 0xFC00FC00u}, 4);
    std::vector<std::uint8_t> vMap;
    std::int32_t iMade = 0;
    const std::vector<std::uint8_t> vPalette = GfxQuantize(pImage, 2, vMap, iMade);
    EXPECT_EQ(2, iMade);
    // Cutting green groups pixels 0 and 2 against 1 and 3, and each half averages alpha 0 and 252
    // to 126. A cut along alpha would have given green 126 in both entries and the map 0, 0, 1, 1.
    const std::vector<std::uint8_t> vExpected = {0, 0, 0, 126, 0, 252, 0, 126};
    EXPECT_EQ(vExpected, vPalette);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 0, 1}), vMap);
    GfxImageDestroy(pImage);
}
