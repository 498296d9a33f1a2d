/*
 * Checks the texture cooker from decoding to the cooked file: JPEG and PNG input, size limits, mip
 * chains, block compression, file cooking and font baking. Source pictures mostly come from a
 * computed gradient, which is encoded in memory and then cut short or given a false size to
 * provoke refusals. Results are compared with the source pixels, with hand-worked averages or with
 * libsquish's own output. The init hooks run once around the whole test program, so the tests
 * depend on that environment being registered before they start.
 */
#include "Tools/TextureCook/oTextureCook.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Hash/oHash.h"
#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

#include <squish.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Registered during static initialisation, so it is in place before the tests run; GoogleTest
// takes ownership of the object and deletes it. The hooks are sorted before they are run, and
// TearDown runs them again with false.
class oCTextureCookEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};
::testing::Environment* const s_pTextureCookEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCTextureCookEnvironment);

// Builds opaque RGBA whose colour depends on position, so swapped axes or shifted rows show up.
// Pixel (3,2) is 48, 32, 40, 255. Red and green wrap to 0 at every 16th pixel, so images larger
// than 16 contain hard edges as well as ramps.
oSCookImage CookGradient(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oSCookImage oImage;
    oImage.m_uWidth = a_uWidth;
    oImage.m_uHeight = a_uHeight;
    oImage.m_vPixels.resize(std::size_t(a_uWidth) * a_uHeight * 4);
    for (std::uint32_t y = 0; y < a_uHeight; ++y)
        for (std::uint32_t x = 0; x < a_uWidth; ++x)
        {
            std::uint8_t* p = &oImage.m_vPixels[(std::size_t(y) * a_uWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 16);
            p[1] = static_cast<std::uint8_t>(y * 16);
            p[2] = static_cast<std::uint8_t>((x + y) * 8);
            p[3] = 255;
        }
    return oImage;
}
// A baseline JPEG of the image's RGB, written with libjpeg.
std::vector<std::uint8_t> CookJpeg(const oSCookImage& a_rImage)
{
    jpeg_compress_struct oInfo;
    jpeg_error_mgr oError;
    // The error manager must be set before jpeg_create_compress, which may already report through
    // it. The standard one ends the process on a fatal error, so this helper has no failure
    // result.
    oInfo.err = jpeg_std_error(&oError);
    jpeg_create_compress(&oInfo);
    unsigned char* pBuffer = nullptr;
    unsigned long uSize = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and enlarges it as
    // needed. The caller has to free it, as destroying the compressor does not.
    jpeg_mem_dest(&oInfo, &pBuffer, &uSize);
    oInfo.image_width = a_rImage.m_uWidth;
    oInfo.image_height = a_rImage.m_uHeight;
    // The gradient is passed as it is, four bytes per pixel, and the fourth is ignored. The colour
    // space must be set before jpeg_set_defaults, which picks the JPEG's own colour space from it.
    oInfo.input_components = 4;
    oInfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&oInfo);
    jpeg_set_quality(&oInfo, 95, TRUE);
    jpeg_start_compress(&oInfo, TRUE);
    while (oInfo.next_scanline < oInfo.image_height)
    {
        JSAMPROW pRow = const_cast<std::uint8_t*>(a_rImage.m_vPixels.data()) +
                        std::size_t(oInfo.next_scanline) * a_rImage.m_uWidth * 4;
        jpeg_write_scanlines(&oInfo, &pRow, 1);
    }
    jpeg_finish_compress(&oInfo);
    // The buffer pointer and size are final only after jpeg_finish_compress, so the copy is made
    // here and not earlier.
    std::vector<std::uint8_t> vBytes(pBuffer, pBuffer + uSize);
    jpeg_destroy_compress(&oInfo);
    std::free(pBuffer);
    return vBytes;
}
} // namespace

TEST(oTextureCookTest, JpegDecodesNearItsSource)
{
    const oSCookImage oImage = CookGradient(16, 8);
    const std::vector<std::uint8_t> vJpeg = CookJpeg(oImage);
    oSCookImage oDecoded;
    std::string sError;
    ASSERT_TRUE(oDecodeImage(vJpeg.data(), vJpeg.size(), oDecoded, sError)) << sError;
    ASSERT_EQ(16u, oDecoded.m_uWidth);
    ASSERT_EQ(8u, oDecoded.m_uHeight);
    // JPEG is lossy, so each byte may differ by up to 12. Alpha is compared as well: the source
    // has 255 there, so the decoder must fill in an opaque value.
    for (std::size_t i = 0; i < oImage.m_vPixels.size(); ++i)
        EXPECT_NEAR(oImage.m_vPixels[i], oDecoded.m_vPixels[i], 12) << i;
    EXPECT_FALSE(oDecodeImage(vJpeg.data(), vJpeg.size() / 3, oDecoded, sError));
    EXPECT_FALSE(sError.empty());
}

// A JPEG cut anywhere is refused, not decoded with its missing part grey.
TEST(oTextureCookTest, JpegCutAtAnyLengthIsRefused)
{
    const std::vector<std::uint8_t> vJpeg = CookJpeg(CookGradient(48, 40));
    oSCookImage oDecoded;
    std::string sError;
    ASSERT_TRUE(oDecodeImage(vJpeg.data(), vJpeg.size(), oDecoded, sError)) << sError;
    // The last cut lacks a single byte, which splits the two-byte end marker, so even a stream
    // with complete picture data must be refused.
    for (std::size_t n = 3; n < vJpeg.size(); ++n)
    {
        sError.clear();
        EXPECT_FALSE(oDecodeImage(vJpeg.data(), n, oDecoded, sError)) << n << " of " << vJpeg.size();
        EXPECT_FALSE(sError.empty()) << n;
        // The same oDecoded held the full picture after the successful call above, so this also
        // shows that a refusal clears old pixels.
        EXPECT_TRUE(oDecoded.m_vPixels.empty()) << n;
    }
}

namespace
{
// The PNG's header chunk given another size, its check word made again.
std::vector<std::uint8_t> PngClaiming(std::vector<std::uint8_t> a_vPng, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    // Signature (8), length (4), "IHDR" (4), width, height: big-endian.
    const std::uint32_t auSize[2] = {a_uWidth, a_uHeight};
    // Width lands at bytes 16 to 19 and height at 20 to 23. For 8192, or 0x2000, the four bytes
    // are 00 00 20 00.
    for (int i = 0; i < 2; ++i)
        for (int b = 0; b < 4; ++b)
            a_vPng[16 + 4 * i + b] = static_cast<std::uint8_t>(auSize[i] >> (24 - 8 * b));
    // A PNG chunk's check word covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, so it is stored at 12 + 17 = 29. With the old word left in place, a decoder could
    // refuse the header for its checksum instead of its size.
    const std::uint32_t uCrc = oCrc32(a_vPng.data() + 12, 17);
    for (int b = 0; b < 4; ++b)
        a_vPng[29 + b] = static_cast<std::uint8_t>(uCrc >> (24 - 8 * b));
    return a_vPng;
}
} // namespace

// A small file claiming a huge image is refused on its header, before the
// pixels are allocated; the message names the size.
TEST(oTextureCookTest, ImagesOverThePixelBudgetAreRefusedOnTheirHeader)
{
    std::vector<std::uint8_t> vPng;
    ASSERT_TRUE(oEncodePng(CookGradient(4, 4), vPng));
    struct oSCase
    {
        std::uint32_t m_uWidth, m_uHeight;
        bool m_bWithinBudget;
    };
    // The limit is on the pixel count, not on a side: 16384 x 4096 is exactly 8192 x 8192 =
    // 67108864 and passes, while one more row or column goes over.
    const oSCase aCases[] = {
        {16384, 16384, false}, {16384, 4097, false}, {8193, 8192, false}, {8192, 8192, true}, {16384, 4096, true},
    };
    // The table's verdicts hold for this limit alone; changing the constant stops the build here
    // until the cases are worked out again.
    static_assert(oCookMaxPixels == std::uint64_t(8192) * 8192);
    for (const oSCase& rCase : aCases)
    {
        const std::vector<std::uint8_t> vClaim = PngClaiming(vPng, rCase.m_uWidth, rCase.m_uHeight);
        oSCookImage oDecoded;
        std::string sError;
        // Within the budget the claim passes the header and fails on the
        // missing data instead.
        EXPECT_FALSE(oDecodeImage(vClaim.data(), vClaim.size(), oDecoded, sError));
        const std::string sSize = std::to_string(rCase.m_uWidth) + "x" + std::to_string(rCase.m_uHeight) + " refused";
        // Tests both directions: the size message must appear for an oversized claim and must be
        // absent for one within the budget.
        EXPECT_EQ(!rCase.m_bWithinBudget, sError.find(sSize) != std::string::npos)
            << rCase.m_uWidth << "x" << rCase.m_uHeight << ": " << sError;
    }

    // The same for a JPEG header: its frame size patched in place.
    std::vector<std::uint8_t> vJpeg = CookJpeg(CookGradient(8, 8));
    // Walks the segments from just after the two-byte start marker until the baseline frame
    // header, FF C0. A segment's big-endian length counts its own two bytes but not the marker,
    // hence the 2 added: a length of 16 moves uFrame from 2 to 20.
    std::size_t uFrame = 2;
    while (uFrame + 9 < vJpeg.size() && !(vJpeg[uFrame] == 0xFF && vJpeg[uFrame + 1] == 0xC0))
        uFrame += 2 + ((std::size_t(vJpeg[uFrame + 2]) << 8) | vJpeg[uFrame + 3]);
    ASSERT_LT(uFrame + 9, vJpeg.size());
    // The frame header holds marker (2), length (2) and sample precision (1) before the height, so
    // height starts at offset 5 and width at 7.
    vJpeg[uFrame + 5] = 0x40; // height 16384
    vJpeg[uFrame + 6] = 0x00;
    vJpeg[uFrame + 7] = 0x40; // width 16384
    vJpeg[uFrame + 8] = 0x00;
    oSCookImage oDecoded;
    std::string sError;
    EXPECT_FALSE(oDecodeImage(vJpeg.data(), vJpeg.size(), oDecoded, sError));
    EXPECT_NE(std::string::npos, sError.find("16384x16384 refused")) << sError;
}

TEST(oTextureCookTest, PngRoundTripAndRefusals)
{
    const oSCookImage oImage = CookGradient(5, 3);
    std::vector<std::uint8_t> vPng;
    ASSERT_TRUE(oEncodePng(oImage, vPng));
    oSCookImage oDecoded;
    std::string sError;
    ASSERT_TRUE(oDecodeImage(vPng.data(), vPng.size(), oDecoded, sError)) << sError;
    EXPECT_EQ(5u, oDecoded.m_uWidth);
    EXPECT_EQ(3u, oDecoded.m_uHeight);
    EXPECT_EQ(oImage.m_vPixels, oDecoded.m_vPixels);

    // Truncated streams and other data are refused with a message.
    EXPECT_FALSE(oDecodeImage(vPng.data(), vPng.size() / 2, oDecoded, sError));
    EXPECT_FALSE(sError.empty());
    // The first three bytes are a JPEG signature with nothing valid after it. Starting at aJunk +
    // 3 leaves two bytes that match neither format.
    const std::uint8_t aJunk[] = {0xFF, 0xD8, 0xFF, 0x00, 0x11};
    EXPECT_FALSE(oDecodeImage(aJunk, sizeof(aJunk), oDecoded, sError));
    EXPECT_FALSE(oDecodeImage(aJunk + 3, 2, oDecoded, sError));
}

TEST(oTextureCookTest, MipChainHalvesDownToOnePixel)
{
    const oSCookImage oImage = CookGradient(8, 2);
    // The chain leaves out the source itself: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1. Height stays at
    // 1 once it gets there while the width goes on halving.
    const std::vector<oSCookImage> vLevels = oMakeMipChain(oImage);
    ASSERT_EQ(3u, vLevels.size());
    EXPECT_EQ(4u, vLevels[0].m_uWidth);
    EXPECT_EQ(1u, vLevels[0].m_uHeight);
    EXPECT_EQ(2u, vLevels[1].m_uWidth);
    EXPECT_EQ(1u, vLevels[2].m_uWidth);
    EXPECT_EQ(1u, vLevels[2].m_uHeight);
    // First pixel of level 1: the average of x 0..1, y 0..1 of the source.
    EXPECT_EQ((0 + 16 + 0 + 16) / 4, vLevels[0].m_vPixels[0]);
    EXPECT_EQ((0 + 0 + 16 + 16) / 4, vLevels[0].m_vPixels[1]);
}

// Levels one pixel high or wide: an odd last pixel joins the last pair
// instead of being dropped.
TEST(oTextureCookTest, OddOnePixelHighOrWideLevelsAverageTheirLastPixel)
{
    struct oSCase
    {
        std::uint32_t m_uWidth, m_uHeight;
        std::vector<std::uint8_t> m_vValues;   // red of each source pixel
        std::vector<std::uint8_t> m_vExpected; // red of each pixel of the first level
    };
    // In the 5 x 1 case the second output pixel covers three source pixels: (0 + 0 + 255) / 3 =
    // 85. With 7 x 1 the groups are 0,2 then 4,6 then 8,10,12, giving 1, 5 and 10.
    const oSCase aCases[] = {
        {5, 1, {0, 0, 0, 0, 255}, {0, 85}},
        {1, 5, {0, 0, 0, 0, 255}, {0, 85}},
        {3, 1, {30, 60, 90}, {60}},
        {1, 3, {30, 60, 90}, {60}},
        {4, 1, {10, 20, 30, 40}, {15, 35}},
        {7, 1, {0, 2, 4, 6, 8, 10, 12}, {1, 5, 10}},
    };
    for (const oSCase& rCase : aCases)
    {
        oSCookImage oImage;
        oImage.m_uWidth = rCase.m_uWidth;
        oImage.m_uHeight = rCase.m_uHeight;
        oImage.m_vPixels.assign(rCase.m_vValues.size() * 4, 255);
        for (std::size_t i = 0; i < rCase.m_vValues.size(); ++i)
            oImage.m_vPixels[i * 4] = rCase.m_vValues[i];
        const std::vector<oSCookImage> vLevels = oMakeMipChain(oImage);
        ASSERT_FALSE(vLevels.empty());
        std::vector<std::uint8_t> vRed;
        for (std::size_t i = 0; i < vLevels[0].m_vPixels.size(); i += 4)
            vRed.push_back(vLevels[0].m_vPixels[i]);
        EXPECT_EQ(rCase.m_vExpected, vRed) << rCase.m_uWidth << "x" << rCase.m_uHeight;
        // The product is 1 only if both sides are 1, so the chain must run down to a single pixel.
        EXPECT_EQ(1u, vLevels.back().m_uWidth * vLevels.back().m_uHeight);
    }
}

TEST(oTextureCookTest, CookedTexturesRoundTripAndDxtMatchesSquish)
{
    const oSCookImage oImage = CookGradient(8, 8);
    for (oETextureFormat eFormat : {oETextureFormat::RGBA8, oETextureFormat::DXT1, oETextureFormat::DXT5})
    {
        oSCookOptions oOptions;
        oOptions.m_eFormat = eFormat;
        oOptions.m_bSrgb = true;
        oCTexture oTexture;
        ASSERT_TRUE(oCookTexture(oImage, oOptions, oTexture));
        oCTVector<std::uint8_t> vFile;
        ASSERT_TRUE(SaveToBinaryBuffer(&oTexture, vFile));
        oCTexture oRead;
        ASSERT_TRUE(LoadFromBinaryBuffer(vFile, &oRead)) << oGetTextureFormatInfo(eFormat).m_pName;
        EXPECT_EQ(eFormat, oRead.m_eFormat);
        EXPECT_TRUE(oRead.m_bSrgb);
        ASSERT_EQ(3u, oRead.m_vMips.Count()) << "4 x 4, 2 x 2, 1 x 1";
        // The smallest level still takes a whole 4 x 4 block in the DXT formats, so its size
        // cannot be worked out from one pixel's share.
        EXPECT_EQ(oTextureImageByteSize(eFormat, 1, 1), oRead.m_vMips[2].m_uSize);
        if (eFormat == oETextureFormat::RGBA8)
        {
            // The locked data starts with the full-size level, here 8 * 8 * 4 = 256 bytes.
            EXPECT_EQ(0, std::memcmp(oImage.m_vPixels.data(), oRead.m_pLockedData, 256));
            continue;
        }
        // The blocks are libsquish's own.
        std::vector<std::uint8_t> vExpected(oTextureImageByteSize(eFormat, 8, 8));
        const int iFlags = eFormat == oETextureFormat::DXT1 ? squish::kDxt1 : squish::kDxt5;
        squish::CompressImage(oImage.m_vPixels.data(), 8, 8, vExpected.data(), iFlags);
        // The locked size counts the top level alone, without the mips. Checking it first also
        // keeps the comparison below within both buffers.
        ASSERT_EQ(vExpected.size(), oRead.m_uLockedDataSize);
        EXPECT_EQ(0, std::memcmp(vExpected.data(), oRead.m_pLockedData, vExpected.size()));
    }
    oSCookOptions oNoMips;
    oNoMips.m_bMipmaps = false;
    oCTexture oFlat;
    ASSERT_TRUE(oCookTexture(oImage, oNoMips, oFlat));
    EXPECT_EQ(0u, oFlat.m_vMips.Count());
    EXPECT_TRUE(oFlat.m_bNoMipmaps);
}

TEST(oTextureCookTest, CookImageFileWritesTheCookedForm)
{
    const std::string sFolder = (std::filesystem::temp_directory_path() / ("korvel_cook_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(sFolder);
    std::vector<std::uint8_t> vPng;
    ASSERT_TRUE(oEncodePng(CookGradient(4, 4), vPng));
    // The temporary stream is closed at the end of this statement, so the PNG is completely
    // written before the cooker opens it.
    std::ofstream(sFolder + "/a.png", std::ios::binary).write(reinterpret_cast<const char*>(vPng.data()), vPng.size());
    std::string sError;
    ASSERT_TRUE(oCookImageFile(sFolder + "/a.png", sFolder + "/a.png.Texture.gen", oSCookOptions(), sError)) << sError;
    oCTexture oRead;
    EXPECT_TRUE(LoadObjectFile(&oRead, oCString(oSStringRef(sFolder + "/a.png.Texture.gen")), true));
    EXPECT_EQ(4u, oRead.m_uWidth);
    EXPECT_FALSE(oCookImageFile(sFolder + "/missing.png", sFolder + "/m.gen", oSCookOptions(), sError));

    // A cooked path that is the source itself, by any spelling, is refused
    // and the source stays as it was.
    std::filesystem::create_symlink(sFolder + "/a.png", sFolder + "/link.png");
    // The spellings are the identical path, another letter case, a "." segment, a backslash
    // separator and a symbolic link. The other case must be refused even where the file system
    // treats it as a different name.
    const std::string aSame[] = {sFolder + "/a.png", sFolder + "/A.PNG", sFolder + "/./a.png", sFolder + "\\a.png",
                                 sFolder + "/link.png"};
    for (const std::string& rsCooked : aSame)
    {
        sError.clear();
        EXPECT_FALSE(oCookImageFile(sFolder + "/a.png", rsCooked, oSCookOptions(), sError)) << rsCooked;
        EXPECT_FALSE(sError.empty()) << rsCooked;
        std::ifstream oSource(sFolder + "/a.png", std::ios::binary);
        // The source is read again after each attempt, so a refusal that comes after the file was
        // already overwritten fails under the spelling that caused it.
        const std::vector<std::uint8_t> vNow((std::istreambuf_iterator<char>(oSource)), std::istreambuf_iterator<char>());
        EXPECT_EQ(vPng, vNow) << rsCooked;
    }
    std::filesystem::remove_all(sFolder);
}

TEST(oTextureCookTest, BakedFontReadsBack)
{
    const char* pTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(pTtf))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    oSBakedFont oFont;
    std::string sError;
    // Characters 32 to 126 inclusive make 126 - 32 + 1 = 95 glyphs, the count expected in the text
    // below.
    ASSERT_TRUE(oBakeBmFont(pTtf, 16, 256, 32, 126, "SystemFont_0.png", oFont, sError)) << sError;
    // Position 0 means the description must begin with this line, not merely contain it.
    EXPECT_EQ(0u, oFont.m_sFnt.find("info face=\"DejaVu Sans\""));
    EXPECT_NE(std::string::npos, oFont.m_sFnt.find("page id=0 file=\"SystemFont_0.png\"\nchars count=95\n"));
    EXPECT_NE(std::string::npos, oFont.m_sFnt.find("char id=65 "));
    EXPECT_EQ(256u, oFont.m_oPage.m_uWidth);
    // Something was drawn into the alpha channel.
    std::uint32_t uCovered = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. The
    // comparison adds 1 for each pixel that is not fully transparent.
    for (std::size_t i = 3; i < oFont.m_oPage.m_vPixels.size(); i += 4)
        uCovered += oFont.m_oPage.m_vPixels[i] != 0;
    EXPECT_GT(uCovered, 500u);
    EXPECT_FALSE(oBakeBmFont(pTtf, 64, 32, 32, 126, "x.png", oFont, sError)) << "the glyphs do not fit";
    EXPECT_FALSE(oBakeBmFont("/nonexistent.ttf", 16, 256, 32, 126, "x.png", oFont, sError));
}
