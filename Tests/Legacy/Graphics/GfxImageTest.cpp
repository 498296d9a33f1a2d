/*
 * Checks images in memory and as stream chunks: row strides, pixel ownership, depth conversion,
 * masks, resizing, resampling, gamma, and the exact bytes written and accepted. Most tests start
 * from GfxCountingImage, whose bytes count upwards from 0, so an expected value can be worked out
 * from its offset in the block. GfxImageBody does the same for the stream side, starting at 0x40,
 * and takes stride and byte count separately so that a test can build bodies that contradict
 * themselves. Each test starts its own engine before it touches an image, and takes the pending
 * error after an expected refusal.
 */
#include "Legacy/Graphics/Textures/GfxImage.h"

#include "GfxTestEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// An allocated image whose bytes are 0, 1, 2, ... (rows and palette).
GfxImage* GfxCountingImage(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iDepth)
{
    GfxImage* pImage = GfxImageCreate(a_iWidth, a_iHeight, a_iDepth);
    // A failed allocation still returns the image, without pixels, so a caller that checks only
    // for null has not proved that pixels exist.
    if (!pImage || !GfxImageAllocatePixels(pImage))
        return pImage;
    // The palette follows the rows in the same block, so one run of bytes covers both. It has 4
    // bytes for each of its 2^depth entries: 64 at depth 4 and 1024 at depth 8. Deeper images have
    // none.
    const std::size_t uBytes = std::size_t(pImage->m_iStride) * std::size_t(a_iHeight)
                               + (a_iDepth <= 8 ? std::size_t(4) << a_iDepth : 0);
    // Values wrap after 255, so only offsets below 256 can be read straight from a byte.
    for (std::size_t i = 0; i < uBytes; ++i)
        pImage->m_pPixels[i] = std::uint8_t(i);
    return pImage;
}

std::uint32_t Stamp()
{
    return GfxChunkStamp;
}

// The body of an image chunk after its header: struct chunk, rows, palette.
std::vector<std::uint8_t> GfxImageBody(std::int32_t a_iWidth, std::int32_t a_iHeight, std::int32_t a_iDepth,
                                       std::int32_t a_iStride, std::size_t a_uPixelBytes)
{
    // The inner chunk header is 12 bytes and its four words are 16, which makes the 28 that the
    // sizes and positions below start from.
    std::vector<std::uint8_t> vBytes = GfxWords({1, 16, Stamp(), std::uint32_t(a_iWidth), std::uint32_t(a_iHeight),
                                                 std::uint32_t(a_iDepth), std::uint32_t(a_iStride)});
    for (std::size_t i = 0; i < a_uPixelBytes; ++i)
        vBytes.push_back(std::uint8_t(0x40 + i));
    return vBytes;
}
} // namespace

// A pixel takes its depth rounded up to whole bytes, and a row is then rounded up to a multiple of
// 4. Nine pixels of depth 1 take 9 bytes and a stride of 12; one pixel of depth 24 takes 3 bytes
// and a stride of 4.
TEST(GfxImage, StridesAndPixelBlocks)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        std::int32_t m_iWidth, m_iDepth, m_iStride;
    };
    const SCase aCases[] = {{5, 4, 8}, {5, 8, 8}, {4, 8, 4}, {3, 32, 12}, {1, 24, 4}, {7, 16, 16}, {9, 1, 12}};
    for (const SCase& rCase : aCases)
        EXPECT_EQ(rCase.m_iStride, GfxImageStrideFor(rCase.m_iWidth, rCase.m_iDepth)) << rCase.m_iWidth << "x" << rCase.m_iDepth;

    GfxImage* pImage = GfxImageCreate(5, 3, 4);
    ASSERT_NE(nullptr, pImage);
    // Creating an image sets only its shape; the pixel block comes with GfxImageAllocatePixels.
    EXPECT_EQ(nullptr, pImage->m_pPixels);
    ASSERT_EQ(pImage, GfxImageAllocatePixels(pImage));
    EXPECT_EQ(8, pImage->m_iStride);
    EXPECT_EQ(pImage->m_pPixels + 8 * 3, pImage->m_pPalette); // palette after the rows
    EXPECT_EQ(GfxImageOwnsPixels, pImage->m_uFlags);
    // 24 bytes of rows, 28 of struct chunk and 64 of palette make 116. The image chunk's own
    // 12-byte header is not counted.
    EXPECT_EQ(8u * 3 + 28 + 64, GfxImageStreamGetSize(pImage));
    EXPECT_EQ(1, GfxImageDestroy(pImage));
}

// A second allocation may free the old block only when the ownership flag is set, and must leave
// the image as it was when it is refused. Each case ends with a destroy, which would free the
// wrong memory if the flag and the pointer disagreed.
TEST(GfxImage, AllocatingAgainReplacesOnlyABlockTheImageOwns)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pName;
        bool m_bCallerPixels;  // the first pixels belong to the caller
        std::int32_t m_iWidth; // the width the second allocation is for
        bool m_bFails;         // the second allocation is refused
    };
    const SCase aCases[] = {
        {"an owned block, same size", false, 4, false},
        {"an owned block, larger", false, 9, false},
        {"the caller's pixels", true, 4, false},
        {"an owned block, refused", false, -1, true},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Two rows of four 32-bit pixels, 32 bytes, filled with a value that the later memset does
        // not use.
        std::vector<std::uint8_t> vCaller(4 * 4 * 2, 0x5A);
        GfxImage* pImage = GfxImageCreate(4, 2, 32);
        ASSERT_NE(nullptr, pImage);
        if (rCase.m_bCallerPixels)
        {
            // The pixels are attached by hand and the ownership flag stays unset, so the image has
            // no right to free this vector's memory.
            pImage->m_iStride = 16;
            pImage->m_pPixels = vCaller.data();
        }
        else
            ASSERT_EQ(pImage, GfxImageAllocatePixels(pImage));
        std::uint8_t* pFirst = pImage->m_pPixels;
        pImage->m_iWidth = rCase.m_iWidth;
        if (rCase.m_bFails)
        {
            EXPECT_EQ(nullptr, GfxImageAllocatePixels(pImage));
            EXPECT_EQ(E_GFX_INVIMAGESIZE, GfxTakeError().m_uCode);
            EXPECT_EQ(pFirst, pImage->m_pPixels); // still owned, freed with the image
            // The width goes back to the one the remaining block was allocated for before the
            // image is used again.
            pImage->m_iWidth = 4;
        }
        else
        {
            ASSERT_EQ(pImage, GfxImageAllocatePixels(pImage));
            EXPECT_EQ(GfxImageStrideFor(rCase.m_iWidth, 32), pImage->m_iStride);
            // Writing the whole new block would spoil the caller's vector if the image still
            // pointed at it; the comparison below would show that.
            std::memset(pImage->m_pPixels, 0x11, std::size_t(pImage->m_iStride) * 2);
        }
        EXPECT_TRUE(pImage->m_uFlags & GfxImageOwnsPixels);
        EXPECT_EQ(std::vector<std::uint8_t>(4 * 4 * 2, 0x5A), vCaller);
        EXPECT_EQ(1, GfxImageDestroy(pImage));
    }
}

// The destination comes first. Indexed pixels may go to a deeper image, as 4 to 8 and 4 to 32 do
// here, while 8 to 4 and 32 to 8 are refused with a format error.
TEST(GfxImage, CopyConvertsOnlyTheListedDepthPairs)
{
    GfxStartedEngine oEngine;
    GfxImage* p4 = GfxCountingImage(3, 2, 4);
    GfxImage* p8 = GfxCountingImage(3, 2, 8);
    GfxImage* p32 = GfxCountingImage(3, 2, 32);
    ASSERT_TRUE(p4 && p8 && p32);
    const std::vector<std::uint8_t> vPalette8(p8->m_pPalette, p8->m_pPalette + 1024);

    EXPECT_EQ(nullptr, GfxImageCopy(p4, p8));
    EXPECT_EQ(E_GFX_INVIMAGEFORMAT, GfxTakeError().m_uCode);
    EXPECT_EQ(nullptr, GfxImageCopy(p8, p32));
    EXPECT_EQ(E_GFX_INVIMAGEFORMAT, GfxTakeError().m_uCode);

    // Offset 4 is the first pixel of row 1 at stride 4. It gets the last of the 16 palette
    // entries, so its value differs from the 4 that counting would have left there.
    p4->m_pPixels[4] = 0x0F;
    p4->m_uFlags |= GfxImageGammaCorrected;
    ASSERT_EQ(p8, GfxImageCopy(p8, p4));
    EXPECT_EQ(0, std::memcmp(p8->m_pPixels, p4->m_pPixels, 3));
    EXPECT_EQ(0x0F, p8->m_pPixels[4]); // row 1 at the destination's stride
    // Palette entries past the sixteenth must stay too, as the 4-bit source has just 64 bytes of
    // palette against the 1024 compared here.
    EXPECT_EQ(vPalette8, std::vector<std::uint8_t>(p8->m_pPalette, p8->m_pPalette + 1024));
    EXPECT_TRUE(p8->m_uFlags & GfxImageGammaCorrected);

    // Each index is replaced by its 4-byte palette entry. Row 1 starts at byte 12 of the 32-bit
    // image, and its index 0x0F picks the entry at byte 60 of the palette.
    ASSERT_EQ(p32, GfxImageCopy(p32, p4));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(0, std::memcmp(p32->m_pPixels + 4 * x, p4->m_pPalette + 4 * p4->m_pPixels[x], 4)) << x;
    EXPECT_EQ(0, std::memcmp(p32->m_pPixels + 12, p4->m_pPalette + 4 * 0x0F, 4));
    GfxImageDestroy(p4);
    GfxImageDestroy(p8);
    GfxImageDestroy(p32);
}

// GfxImageMakeMask writes the largest of red, green and blue into alpha: (10, 200, 30) gives 200
// and (90, 5, 60) gives 90. GfxImageApplyMask then carries those alphas into an image of the same
// size.
TEST(GfxImage, MasksTakeTheBrightestChannelAsAlpha)
{
    GfxStartedEngine oEngine;
    GfxImage* pImage = GfxCountingImage(2, 1, 8);
    GfxImage* pMask = GfxCountingImage(2, 1, 32);
    ASSERT_TRUE(pImage && pMask);
    const std::uint8_t aMask[8] = {10, 200, 30, 0, 90, 5, 60, 0};
    std::memcpy(pMask->m_pPixels, aMask, 8);
    GfxImageMakeMask(pMask);
    EXPECT_EQ(200, pMask->m_pPixels[3]);
    EXPECT_EQ(90, pMask->m_pPixels[7]);
    pImage->m_pPixels[0] = 2;
    pImage->m_pPixels[1] = 3;
    ASSERT_EQ(pImage, GfxImageApplyMask(pImage, pMask));
    EXPECT_EQ(32, pImage->m_iDepth); // expanded through its palette
    // The palette starts at value 4, so index 2 reads 4 + 2 * 4 = 12, 13, 14 and index 3 reads 16,
    // 17, 18. The mask's alpha replaces the palette's fourth byte.
    const std::uint8_t aExpected[8] = {12, 13, 14, 200, 16, 17, 18, 90}; // palette after 4 bytes of rows
    EXPECT_EQ(0, std::memcmp(aExpected, pImage->m_pPixels, 8));

    GfxImage* pSmall = GfxCountingImage(1, 1, 32);
    EXPECT_EQ(nullptr, GfxImageApplyMask(pImage, pSmall));
    EXPECT_EQ(E_GFX_INVIMAGEMASK, GfxTakeError().m_uCode);
    GfxImageDestroy(pSmall);
    GfxImageDestroy(pImage);
    GfxImageDestroy(pMask);
}

TEST(GfxImage, ResizeKeepsTheCommonPartAndThePalette)
{
    GfxStartedEngine oEngine;
    GfxImage* pImage = GfxCountingImage(3, 3, 8);
    ASSERT_NE(nullptr, pImage);
    // A copy is needed because the larger rows move the palette, so the old pointer cannot be used
    // after the resize.
    const std::vector<std::uint8_t> vPalette(pImage->m_pPalette, pImage->m_pPalette + 1024);
    ASSERT_EQ(pImage, GfxImageResize(pImage, 5, 2));
    EXPECT_EQ(8, pImage->m_iStride);
    // Row 1 began at byte 4 under the old stride and begins at byte 8 under the new one, with the
    // same three pixels.
    const std::uint8_t aRow1[3] = {4, 5, 6};
    EXPECT_EQ(0, std::memcmp(aRow1, pImage->m_pPixels + 8, 3));
    EXPECT_EQ(vPalette, std::vector<std::uint8_t>(pImage->m_pPalette, pImage->m_pPalette + 1024));
    GfxImageDestroy(pImage);
}

// Halving four pixels gives each result a span of two source pixels that stops 1/65536 short, so
// the second weighs 65535/65536 and the sum is divided by 131071/65536. Red values 0 and 200 give
// 99.9992, which rounds to 100.
TEST(GfxImage, ResamplingAveragesSpansThatEndOneUnitEarly)
{
    GfxStartedEngine oEngine;
    GfxImage* pSource = GfxCountingImage(4, 1, 32);
    ASSERT_NE(nullptr, pSource);
    const std::uint8_t aPixels[16] = {0, 100, 255, 255, 200, 50, 0, 255, 7, 7, 7, 7, 9, 9, 9, 9};
    std::memcpy(pSource->m_pPixels, aPixels, 16);
    pSource->m_uFlags |= GfxImageGammaCorrected;
    GfxImage* pHalf = GfxImageResample(pSource, 2, 1);
    ASSERT_NE(nullptr, pHalf);
    for (int c = 0; c < 4; ++c)
    {
        const double fP0 = aPixels[c] / 255.0;
        const double fP1 = aPixels[4 + c] / 255.0;
        const double fValue = (fP0 + 65535.0 / 65536.0 * fP1) / (131071.0 / 65536.0);
        EXPECT_EQ(int(fValue * 255 + 0.5), pHalf->m_pPixels[c]) << c;
    }
    EXPECT_TRUE(pHalf->m_uFlags & GfxImageGammaCorrected);

    // Upsampling repeats pixels; a palette source is expanded first.
    GfxImage* pIndexed = GfxCountingImage(2, 2, 8);
    GfxImage* pDouble = GfxImageResample(pIndexed, 4, 4);
    ASSERT_NE(nullptr, pDouble);
    // The second pixel of the doubled row still shows source pixel 0, whose index is 0, so it
    // equals the first palette entry.
    EXPECT_EQ(0, std::memcmp(pDouble->m_pPixels + 4, pIndexed->m_pPalette, 4));
    // The last pixel, at row 3 and column 3, comes from source row 1 and column 1. That index lies
    // at byte 4 + 1 because the 2-wide source has a stride of 4.
    EXPECT_EQ(0, std::memcmp(pDouble->m_pPixels + 3 * 16 + 12, pIndexed->m_pPalette + 4 * pIndexed->m_pPixels[4 + 1], 4));
    GfxImageDestroy(pIndexed);
    GfxImageDestroy(pDouble);
    GfxImageDestroy(pHalf);
    GfxImageDestroy(pSource);
}

// The correcting table raises to 1 / gamma and the inverse table to gamma. At gamma 2 the entry
// for 128 is 181 in the first and 64 in the second; at gamma 1 both tables map each value to
// itself.
TEST(GfxImage, GammaTablesAndCorrection)
{
    GfxStartedEngine oEngine;
    EXPECT_FLOAT_EQ(1.0f, GfxImageGetGamma());
    const GfxImageModule* pModule = GfxImageModuleGet();
    ASSERT_NE(nullptr, pModule);
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(pModule->m_auGamma[i] == i && pModule->m_auInverseGamma[i] == i) << i;
    // The module pointer taken earlier stays good: the tables are rebuilt in place, and the checks
    // below read them through it.
    ASSERT_EQ(1, GfxImageSetGamma(2.0f));
    EXPECT_EQ(int(255 * std::pow(128 / 255.0f, 0.5f) + 0.5f), pModule->m_auGamma[128]);
    EXPECT_EQ(int(255 * std::pow(128 / 255.0f, 2.0f) + 0.5f), pModule->m_auInverseGamma[128]);

    GfxImage* pImage = GfxCountingImage(1, 1, 32);
    pImage->m_pPixels[0] = 128;
    pImage->m_pPixels[3] = 128;
    ASSERT_EQ(pImage, GfxImageGammaCorrect(pImage));
    EXPECT_EQ(pModule->m_auGamma[128], pImage->m_pPixels[0]);
    EXPECT_EQ(128, pImage->m_pPixels[3]); // alpha kept
    EXPECT_TRUE(pImage->m_uFlags & GfxImageGammaCorrected);
    GfxImageGammaUncorrect(pImage);
    EXPECT_FALSE(pImage->m_uFlags & GfxImageGammaCorrected);

    // This image has no pixels either, yet the error names the depth, so the depth is checked
    // before the pixels.
    GfxImage* pOdd = GfxImageCreate(1, 1, 16);
    EXPECT_EQ(nullptr, GfxImageGammaCorrect(pOdd));
    EXPECT_EQ(E_GFX_INVIMAGEDEPTH, GfxTakeError().m_uCode);
    GfxImage* pEmpty = GfxImageCreate(1, 1, 8);
    EXPECT_EQ(nullptr, GfxImageGammaCorrect(pEmpty));
    EXPECT_EQ(E_GFX_NULLP, GfxTakeError().m_uCode);
    GfxImageDestroy(pEmpty);
    GfxImageDestroy(pOdd);
    GfxImageDestroy(pImage);
}

TEST(GfxImage, TheChunkIsWrittenByteForByte)
{
    GfxStartedEngine oEngine;
    GfxImage* pImage = GfxCountingImage(2, 1, 32);
    GfxWriteStream oOut;
    ASSERT_EQ(pImage, GfxImageStreamWrite(pImage, oOut.Get()));
    // The length 36 is 28 bytes of struct chunk and 8 of pixels. The stamp is written out here
    // instead of taken from the constant, so a change to the constant makes the test fail.
    std::vector<std::uint8_t> vExpected = GfxWords({0x18, 36, 0x1C020065, 1, 16, 0x1C020065, 2, 1, 32, 8});
    for (int i = 0; i < 8; ++i)
        vExpected.push_back(std::uint8_t(i));
    EXPECT_EQ(vExpected, oOut.Take());

    // A 4-bit image carries its 64 palette bytes.
    GfxImage* p4 = GfxCountingImage(1, 1, 4);
    GfxWriteStream oOut4;
    GfxImageStreamWrite(p4, oOut4.Get());
    const std::vector<std::uint8_t> vBytes = oOut4.Take();
    // The sum is 12 for the outer header, 28 for the struct chunk, one padded row of 4 and the
    // palette of 64.
    ASSERT_EQ(12u + 28 + 4 + 64, vBytes.size());
    EXPECT_EQ(GfxWords({0x18, 4 + 28 + 64}), std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + 8));
    GfxImageDestroy(p4);
    GfxImageDestroy(pImage);
}

TEST(GfxImage, ChunksAreReadRowByRowWhenStridesDiffer)
{
    GfxStartedEngine oEngine;
    // Stored stride 12 for a 2-wide 32-bit image (own stride 8): 4 bytes
    // skipped after each row.
    {
        GfxReadStream oIn(GfxImageBody(2, 2, 32, 12, 24));
        GfxImage* pImage = GfxImageStreamRead(oIn.Get());
        ASSERT_NE(nullptr, pImage);
        EXPECT_EQ(8, pImage->m_iStride);
        EXPECT_EQ(0x40, pImage->m_pPixels[0]);
        // Row 1 starts 12 bytes into the stored rows but 8 bytes into the image.
        EXPECT_EQ(0x40 + 12, pImage->m_pPixels[8]);
        // The padding after the last row is skipped as well, which leaves the stream exactly at
        // the end of the chunk.
        EXPECT_EQ(28u + 24, oIn.Position());
        GfxImageDestroy(pImage);
    }
    // Stored stride 6 for a 6-wide 8-bit image (own 8): the rows' pixel
    // bytes without their padding; the tails stay cleared.
    {
        GfxReadStream oIn(GfxImageBody(6, 2, 8, 6, 12 + 1024));
        GfxImage* pImage = GfxImageStreamRead(oIn.Get());
        ASSERT_NE(nullptr, pImage);
        EXPECT_EQ(0x40 + 6, pImage->m_pPixels[8]);
        EXPECT_EQ(0, pImage->m_pPixels[6]);
        EXPECT_EQ(0, pImage->m_pPixels[7]);
        // The palette is read straight after two unpadded rows of 6 bytes, so its first byte is
        // the thirteenth of the pixel data.
        EXPECT_EQ(std::uint8_t(0x40 + 12), pImage->m_pPalette[0]);
        GfxImageDestroy(pImage);
    }
    // The same for 4-bit pixels (one byte each): 5 wide, stored 5, own 8.
    {
        GfxReadStream oIn(GfxImageBody(5, 1, 4, 5, 5 + 64));
        GfxImage* pImage = GfxImageStreamRead(oIn.Get());
        ASSERT_NE(nullptr, pImage);
        EXPECT_EQ(8, pImage->m_iStride);
        EXPECT_EQ(0x40 + 4, pImage->m_pPixels[4]);
        EXPECT_EQ(0, pImage->m_pPixels[5]);
        GfxImageDestroy(pImage);
    }
}

// A stored row shorter than its pixel bytes would let a few bytes of chunk
// claim a whole image: 8 KB of rows stored 4 bytes apart for a 16384-wide
// 32-bit image would make 128 MB of pixels.
TEST(GfxImage, ChunksWhoseRowsAreShorterThanTheirPixelsAreRefused)
{
    GfxStartedEngine oEngine;
    struct SCase
    {
        std::int32_t m_iWidth, m_iHeight, m_iDepth, m_iStride;
    };
    const SCase aCases[] = {
        {6, 2, 8, 5}, {6, 2, 8, 1}, {5, 1, 4, 4}, {2, 1, 32, 7}, {16384, 2048, 32, 4},
    };
    for (const SCase& r : aCases)
    {
        // The body holds every byte that the stored stride promises, so a refusal cannot come from
        // the stream running out.
        const std::size_t uPixels = std::size_t(r.m_iStride) * std::size_t(r.m_iHeight)
                                    + (r.m_iDepth <= 8 ? std::size_t(4) << r.m_iDepth : 0);
        GfxReadStream oIn(GfxImageBody(r.m_iWidth, r.m_iHeight, r.m_iDepth, r.m_iStride, uPixels));
        GfxImage* pImage = GfxImageStreamRead(oIn.Get());
        EXPECT_EQ(nullptr, pImage) << r.m_iWidth << "x" << r.m_iHeight << "x" << r.m_iDepth << " stored " << r.m_iStride;
        EXPECT_EQ(E_GFX_INVIMAGEFORMAT, GfxTakeError().m_uCode) << r.m_iWidth << " stored " << r.m_iStride;
        GfxImageDestroy(pImage);
    }
}

// A chunk length of 0xFFFFFFFF sets no practical limit, which leaves depth, size or the bytes in
// the stream as the ground for refusal. The last case turns this round: the stream has enough
// bytes, but a chunk of 28 + 4 leaves room for half of the 8-byte row.
TEST(GfxImage, ChunksOfOtherDepthsOrBeyondTheirBytesAreRefused)
{
    GfxStartedEngine oEngine;
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vBody;
        std::uint32_t m_uChunkLength;
    };
    const SCase aCases[] = {
        {"depth 16", GfxImageBody(2, 1, 16, 4, 4), 0xFFFFFFFFu},
        {"depth 1", GfxImageBody(2, 1, 1, 4, 4 + 8), 0xFFFFFFFFu},
        {"depth at the int limit", GfxImageBody(2, 1, 0x7FFFFFFF, 4, 4), 0xFFFFFFFFu},
        {"depth just below it", GfxImageBody(2, 1, 0x7FFFFFFE, 4, 4), 0xFFFFFFFFu},
        {"zero width", GfxImageBody(0, 1, 32, 4, 4), 0xFFFFFFFFu},
        {"short rows", GfxImageBody(2, 2, 32, 8, 12), 0xFFFFFFFFu},
        {"short palette", GfxImageBody(1, 1, 8, 4, 4 + 1000), 0xFFFFFFFFu},
        {"huge height", GfxImageBody(1, 0x10000000, 32, 4, 16), 0xFFFFFFFFu},
        {"rows beyond the chunk", GfxImageBody(2, 1, 32, 8, 8 + 64), 28 + 4},
    };
    for (const SCase& rCase : aCases)
    {
        GfxReadStream oIn(rCase.m_vBody);
        EXPECT_EQ(nullptr, GfxImageStreamReadSized(oIn.Get(), rCase.m_uChunkLength)) << rCase.m_pWhat;
        // Takes whatever error the refusal left, so it does not stay pending for the next case;
        // the code itself is not compared here.
        GfxTakeError();
    }
    // The same rows inside their chunk are read.
    GfxReadStream oIn(GfxImageBody(2, 1, 32, 8, 8));
    GfxImage* pImage = GfxImageStreamReadSized(oIn.Get(), 28 + 8);
    EXPECT_NE(nullptr, pImage);
    GfxImageDestroy(pImage);
}
