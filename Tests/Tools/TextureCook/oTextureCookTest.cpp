#include "Tools/TextureCook/oTextureCook.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

#include <squish.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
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
    oInfo.err = jpeg_std_error(&oError);
    jpeg_create_compress(&oInfo);
    unsigned char* pBuffer = nullptr;
    unsigned long uSize = 0;
    jpeg_mem_dest(&oInfo, &pBuffer, &uSize);
    oInfo.image_width = a_rImage.m_uWidth;
    oInfo.image_height = a_rImage.m_uHeight;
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
    for (std::size_t i = 0; i < oImage.m_vPixels.size(); ++i)
        EXPECT_NEAR(oImage.m_vPixels[i], oDecoded.m_vPixels[i], 12) << i;
    EXPECT_FALSE(oDecodeImage(vJpeg.data(), vJpeg.size() / 3, oDecoded, sError));
    EXPECT_FALSE(sError.empty());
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
    const std::uint8_t aJunk[] = {0xFF, 0xD8, 0xFF, 0x00, 0x11};
    EXPECT_FALSE(oDecodeImage(aJunk, sizeof(aJunk), oDecoded, sError));
    EXPECT_FALSE(oDecodeImage(aJunk + 3, 2, oDecoded, sError));
}

TEST(oTextureCookTest, MipChainHalvesDownToOnePixel)
{
    const oSCookImage oImage = CookGradient(8, 2);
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
        EXPECT_EQ(oTextureImageByteSize(eFormat, 1, 1), oRead.m_vMips[2].m_uSize);
        if (eFormat == oETextureFormat::RGBA8)
        {
            EXPECT_EQ(0, std::memcmp(oImage.m_vPixels.data(), oRead.m_pLockedData, 256));
            continue;
        }
        // The blocks are libsquish's own.
        std::vector<std::uint8_t> vExpected(oTextureImageByteSize(eFormat, 8, 8));
        const int iFlags = eFormat == oETextureFormat::DXT1 ? squish::kDxt1 : squish::kDxt5;
        squish::CompressImage(oImage.m_vPixels.data(), 8, 8, vExpected.data(), iFlags);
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
    std::ofstream(sFolder + "/a.png", std::ios::binary).write(reinterpret_cast<const char*>(vPng.data()), vPng.size());
    std::string sError;
    ASSERT_TRUE(oCookImageFile(sFolder + "/a.png", sFolder + "/a.png.Texture.gen", oSCookOptions(), sError)) << sError;
    oCTexture oRead;
    EXPECT_TRUE(LoadObjectFile(&oRead, oCString(oSStringRef(sFolder + "/a.png.Texture.gen")), true));
    EXPECT_EQ(4u, oRead.m_uWidth);
    EXPECT_FALSE(oCookImageFile(sFolder + "/missing.png", sFolder + "/m.gen", oSCookOptions(), sError));
    std::filesystem::remove_all(sFolder);
}

TEST(oTextureCookTest, BakedFontReadsBack)
{
    const char* pTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(pTtf))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    oSBakedFont oFont;
    std::string sError;
    ASSERT_TRUE(oBakeBmFont(pTtf, 16, 256, 32, 126, "SystemFont_0.png", oFont, sError)) << sError;
    EXPECT_EQ(0u, oFont.m_sFnt.find("info face=\"DejaVu Sans\""));
    EXPECT_NE(std::string::npos, oFont.m_sFnt.find("page id=0 file=\"SystemFont_0.png\"\nchars count=95\n"));
    EXPECT_NE(std::string::npos, oFont.m_sFnt.find("char id=65 "));
    EXPECT_EQ(256u, oFont.m_oPage.m_uWidth);
    // Something was drawn into the alpha channel.
    std::uint32_t uCovered = 0;
    for (std::size_t i = 3; i < oFont.m_oPage.m_vPixels.size(); i += 4)
        uCovered += oFont.m_oPage.m_vPixels[i] != 0;
    EXPECT_GT(uCovered, 500u);
    EXPECT_FALSE(oBakeBmFont(pTtf, 64, 32, 32, 126, "x.png", oFont, sError)) << "the glyphs do not fit";
    EXPECT_FALSE(oBakeBmFont("/nonexistent.ttf", 16, 256, 32, 126, "x.png", oFont, sError));
}
