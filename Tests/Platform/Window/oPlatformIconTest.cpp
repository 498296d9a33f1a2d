/*
 * Builds icon files byte by byte in memory and checks what oDecodeIcoImage makes of them.
 * IconTestDib puts a bitmap header before pixel rows, IconTestFile puts a directory before such
 * images, and the tests then compare single decoded pixels or expect a refusal. Several damaged
 * files are a good one with one byte changed; others hold a bitmap that breaks one rule. The last
 * test writes an icon to disk and hands it to a window, so it has to start video first.
 */
#include "Platform/Window/oPlatformIcon.h"
#include "Platform/Window/oPlatformWindow.h"

#include "oOffscreenVideo.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Low byte first, as icon files store their numbers; bits above the sixteenth are dropped.
void IconTestPut16(std::vector<uint8_t>& a_rv, uint32_t a_u)
{
    a_rv.push_back(uint8_t(a_u));
    a_rv.push_back(uint8_t(a_u >> 8));
}

void IconTestPut32(std::vector<uint8_t>& a_rv, uint32_t a_u)
{
    // Low half first, so 0x12345678 is stored as 78 56 34 12.
    IconTestPut16(a_rv, a_u & 0xFFFF);
    IconTestPut16(a_rv, a_u >> 16);
}

struct IconTestImage
{
    // Written into the directory entry as given and not compared with vBytes: the "too wide" case
    // says 1 by 1 around a bitmap 1025 pixels wide.
    uint8_t u8Width, u8Height;
    uint16_t uBits;
    std::vector<uint8_t> vBytes;
};

// An icon file: the 6-byte header, one 16-byte directory entry per image,
// then the images in order.
std::vector<uint8_t> IconTestFile(const std::vector<IconTestImage>& a_rvImages)
{
    std::vector<uint8_t> v;
    IconTestPut16(v, 0);
    IconTestPut16(v, 1);
    IconTestPut16(v, uint32_t(a_rvImages.size()));
    // The first image follows the header and the whole directory: with two images that is 6 + 32 =
    // 38.
    uint32_t uOffset = uint32_t(6 + 16 * a_rvImages.size());
    for (const IconTestImage& r : a_rvImages)
    {
        v.push_back(r.u8Width);
        v.push_back(r.u8Height);
        v.push_back(0);
        v.push_back(0);
        IconTestPut16(v, 1);
        IconTestPut16(v, r.uBits);
        IconTestPut32(v, uint32_t(r.vBytes.size()));
        IconTestPut32(v, uOffset);
        // In the "largest" case the first image has 48 bytes, so the second starts at 38 + 48 =
        // 86.
        uOffset += uint32_t(r.vBytes.size());
    }
    for (const IconTestImage& r : a_rvImages)
        v.insert(v.end(), r.vBytes.begin(), r.vBytes.end());
    return v;
}

// A bitmap header of 40 bytes (height doubled for the mask), then the rest.
std::vector<uint8_t> IconTestDib(int32_t a_iWidth, int32_t a_iHeight, uint16_t a_uBits, const std::vector<uint8_t>& a_rvRest,
                                 uint32_t a_uColoursUsed = 0)
{
    std::vector<uint8_t> v;
    IconTestPut32(v, 40);
    IconTestPut32(v, uint32_t(a_iWidth));
    IconTestPut32(v, uint32_t(a_iHeight * 2));
    IconTestPut16(v, 1);
    IconTestPut16(v, a_uBits);
    for (int i = 0; i < 4; ++i)
        IconTestPut32(v, 0); // compression, image size, resolutions
    // Zero except in two palette cases: the 4-bit picture gives 2, as two entries follow its
    // header, and a refused one gives 3 where 1 bit can index only two.
    IconTestPut32(v, a_uColoursUsed);
    IconTestPut32(v, 0);
    v.insert(v.end(), a_rvRest.begin(), a_rvRest.end());
    return v;
}

std::vector<uint8_t> IconTestPixel(const oSIconImage& a_rImage, uint32_t a_uX, uint32_t a_uY)
{
    // Four bytes a pixel, top row first: (1, 1) in a picture 2 wide starts at (1 * 2 + 1) * 4 =
    // 12. The range is not checked, so callers must have decoded the image first.
    const uint8_t* p = a_rImage.m_vRgba.data() + (size_t(a_uY) * a_rImage.m_uWidth + a_uX) * 4u;
    return {p[0], p[1], p[2], p[3]};
}

// 2 x 2, 32 bits, bottom row first (BGRA), then a mask of two 4-byte rows.
std::vector<uint8_t> IconTest32BitDib(uint8_t a_u8Alpha)
{
    // The highest bit of a mask byte is the leftmost pixel, so 0x40 marks x = 1. The cases expect
    // the mask to count when a_u8Alpha is 0; with 200 the marked pixel keeps its own 200.
    return IconTestDib(2, 2, 32,
                       {0, 0, 255, a_u8Alpha, 0, 255, 0, a_u8Alpha,        // bottom: red, green
                        255, 0, 0, a_u8Alpha, 10, 20, 30, a_u8Alpha,       // top: blue, (30, 20, 10)
                        0x40, 0, 0, 0, 0x00, 0, 0, 0});                     // mask: bottom row's second pixel
}
} // namespace

TEST(IconImages, BitmapsDecodeTopRowFirstWithTheirTransparency)
{
    struct Case
    {
        const char* pName;
        std::vector<uint8_t> vFile;
        uint32_t uX, uY;
        std::vector<uint8_t> vExpected;
    };
    // 4 bits: palette of 2 (black, yellow), rows of 4 bytes; pixel 0 of the
    // top row is index 1; the mask hides pixel 1 of the top row.
    const std::vector<uint8_t> vFourBit =
        IconTestDib(2, 2, 4, {0, 0, 0, 0, 0, 255, 255, 0, 0x00, 0, 0, 0, 0x10, 0, 0, 0, 0x00, 0, 0, 0, 0x40, 0, 0, 0}, 2);
    // 24 bits, 1 x 1: one BGR pixel padded to 4 bytes, an empty mask row.
    const std::vector<uint8_t> vTwentyFour = IconTestDib(1, 1, 24, {5, 6, 7, 0, 0, 0, 0, 0});
    // In the 4-bit picture the top row's 0x10 means index 1, then index 0. Entry 1 is stored blue
    // first as 0, 255, 255 and so decodes to 255, 255, 0.
    const Case aCases[] = {
        {"32-bit, own alpha", IconTestFile({{2, 2, 32, IconTest32BitDib(200)}}), 0, 0, {0, 0, 255, 200}},
        {"32-bit, own alpha, bottom", IconTestFile({{2, 2, 32, IconTest32BitDib(200)}}), 1, 1, {0, 255, 0, 200}},
        {"32-bit, no alpha: the mask", IconTestFile({{2, 2, 32, IconTest32BitDib(0)}}), 1, 1, {0, 255, 0, 0}},
        {"32-bit, no alpha, unmasked", IconTestFile({{2, 2, 32, IconTest32BitDib(0)}}), 1, 0, {30, 20, 10, 255}},
        {"4-bit palette", IconTestFile({{2, 2, 4, vFourBit}}), 0, 0, {255, 255, 0, 255}},
        {"4-bit masked", IconTestFile({{2, 2, 4, vFourBit}}), 1, 0, {0, 0, 0, 0}},
        {"24-bit", IconTestFile({{1, 1, 24, vTwentyFour}}), 0, 0, {7, 6, 5, 255}},
        // The largest image wins whatever its place.
        {"largest", IconTestFile({{1, 1, 24, vTwentyFour}, {2, 2, 32, IconTest32BitDib(200)}}), 0, 0, {0, 0, 255, 200}},
    };
    for (const Case& c : aCases)
    {
        oSIconImage oImage;
        ASSERT_TRUE(oDecodeIcoImage(c.vFile.data(), c.vFile.size(), oImage)) << c.pName;
        EXPECT_EQ(IconTestPixel(oImage, c.uX, c.uY), c.vExpected) << c.pName;
    }
}

TEST(IconImages, PngImagesDecode)
{
    uint8_t au8Pixels[2 * 1 * 4] = {1, 2, 3, 4, 250, 251, 252, 253};
    png_image oPng;
    // The simplified libpng interface wants the structure zeroed and its version set before use.
    std::memset(&oPng, 0, sizeof(oPng));
    oPng.version = PNG_IMAGE_VERSION;
    oPng.width = 2;
    oPng.height = 1;
    oPng.format = PNG_FORMAT_RGBA;
    png_alloc_size_t uSize = 0;
    // With a null buffer libpng only reports the size needed; the second call writes into a vector
    // of that size.
    ASSERT_TRUE(png_image_write_to_memory(&oPng, nullptr, &uSize, 0, au8Pixels, 0, nullptr));
    std::vector<uint8_t> vPng(uSize);
    ASSERT_TRUE(png_image_write_to_memory(&oPng, vPng.data(), &uSize, 0, au8Pixels, 0, nullptr));
    // The PNG bytes are the entry's whole image, with no bitmap header before them.
    const std::vector<uint8_t> vFile = IconTestFile({{2, 1, 32, vPng}});
    oSIconImage oImage;
    ASSERT_TRUE(oDecodeIcoImage(vFile.data(), vFile.size(), oImage));
    EXPECT_EQ(oImage.m_uWidth, 2u);
    EXPECT_EQ(oImage.m_uHeight, 1u);
    EXPECT_EQ(IconTestPixel(oImage, 1, 0), (std::vector<uint8_t>{250, 251, 252, 253}));
}

TEST(IconImages, DamagedFilesAreRefused)
{
    // 22 bytes of header and directory and a 64-byte bitmap: 86 bytes, against which the changes
    // below are measured.
    const std::vector<uint8_t> vGood = IconTestFile({{2, 2, 32, IconTest32BitDib(200)}});
    struct Case
    {
        const char* pName;
        std::vector<uint8_t> vFile;
    };
    std::vector<uint8_t> vOffsetPastEnd = vGood;
    // The offset goes from 22 to 240, beyond the 86 bytes.
    vOffsetPastEnd[6 + 12] = 0xF0; // the image's offset
    std::vector<uint8_t> vSizePastEnd = vGood;
    // The size's second byte, so 64 becomes 4160.
    vSizePastEnd[6 + 9] = 0x10; // the image's size grows by 4096
    std::vector<uint8_t> vCursor = vGood;
    vCursor[2] = 2; // a cursor file
    std::vector<uint8_t> vTooManyEntries = vGood;
    // Nine entries would need 6 + 144 = 150 bytes.
    vTooManyEntries[4] = 9;
    // Bitmaps refused for their format still carry enough bytes, so that length cannot be the
    // reason: 1025 pixels need a row of 3076 and a mask row of 132, well within 8200.
    const Case aCases[] = {
        {"empty", {}},
        {"header only", {0, 0, 1, 0, 1, 0}},
        {"no image", {0, 0, 1, 0, 0, 0}},
        {"cursor", vCursor},
        {"directory past the end", vTooManyEntries},
        {"offset past the end", vOffsetPastEnd},
        {"size past the end", vSizePastEnd},
        {"truncated colour rows", IconTestFile({{2, 2, 32, IconTestDib(2, 2, 32, {0, 0, 255, 200})}})},
        {"odd height", [] {
             std::vector<uint8_t> v = IconTestDib(1, 1, 24, {5, 6, 7, 0, 0, 0, 0, 0});
             // The height field held 2, one colour row and one mask row; 3 cannot be halved.
             v[8] = 3;
             return IconTestFile({{1, 1, 24, v}});
         }()},
        {"too wide", IconTestFile({{1, 1, 24, IconTestDib(1025, 1, 24, std::vector<uint8_t>(8200, 0))}})},
        {"16 bits", IconTestFile({{1, 1, 16, IconTestDib(1, 1, 16, std::vector<uint8_t>(8, 0))}})},
        {"palette larger than its bits", IconTestFile({{1, 1, 1, IconTestDib(1, 1, 1, std::vector<uint8_t>(40, 0), 3)}})},
        {"bad PNG", IconTestFile({{2, 2, 32, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3}}})},
    };
    for (const Case& c : aCases)
    {
        oSIconImage oImage;
        // A leftover width, so that the checks below show a refusal resetting the output.
        oImage.m_uWidth = 7;
        EXPECT_FALSE(oDecodeIcoImage(c.vFile.data(), c.vFile.size(), oImage)) << c.pName;
        EXPECT_EQ(oImage.m_uWidth, 0u) << c.pName;
        EXPECT_TRUE(oImage.m_vRgba.empty()) << c.pName;
    }
}

TEST(IconImages, AWindowTakesAnIcoFileAsItsIcon)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    oCPlatformWindow oWindow;
    oSPlatformWindowDesc oDesc;
    oDesc.m_oPlacement.m_iWidth = 16;
    oDesc.m_oPlacement.m_iHeight = 16;
    oDesc.m_eShow = oEWindowShow::Hidden;
    ASSERT_TRUE(oWindow.Create(oDesc));
    const std::string sPath = ::testing::TempDir() + "korvel-window-icon.ICO";
    const std::vector<uint8_t> vFile = IconTestFile({{2, 2, 32, IconTest32BitDib(200)}});
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(vFile.data(), 1, vFile.size(), pFile);
    std::fclose(pFile);
    EXPECT_TRUE(oWindow.SetIcon(sPath.c_str())) << "the extension in any case";
    pFile = std::fopen(sPath.c_str(), "wb");
    // Ten bytes end inside the directory entry, which runs up to byte 22.
    std::fwrite(vFile.data(), 1, 10, pFile);
    std::fclose(pFile);
    EXPECT_FALSE(oWindow.SetIcon(sPath.c_str())) << "a damaged file";
    std::remove(sPath.c_str());
}
