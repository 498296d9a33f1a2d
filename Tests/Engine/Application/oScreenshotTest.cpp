/*
 * Compares a saved desktop screenshot byte by byte with the expected BMP, using an installed
 * capture function that returns four known pixels, and checks that impossible sizes are refused.
 */
#include "Engine/Application/oScreenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
bool CaptureTwoByTwo(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb)
{
    *a_puWidth = 2;
    *a_puHeight = 2;
    // Twelve different values, so a swapped channel, pixel or row shows up in the comparison.
    const uint8_t aRgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    *a_ppRgb = new uint8_t[sizeof aRgb];
    // The buffer comes from new[] and is handed to the caller, which has to release it.
    std::memcpy(*a_ppRgb, aRgb, sizeof aRgb);
    return true;
}
} // namespace

TEST(oScreenshot, DesktopIsWrittenAsABottomUp24BitBmp)
{
    const std::string sPath =
        (std::filesystem::temp_directory_path() / ("oScreenshotTest_" + std::to_string(::getpid()) + ".bmp")).string();
    EXPECT_FALSE(oSaveDesktopScreenshot(sPath.c_str())); // no display: nothing to capture
    oSetDesktopCapture(&CaptureTwoByTwo);
    ASSERT_TRUE(oSaveDesktopScreenshot(sPath.c_str()));
    oSetDesktopCapture(nullptr);

    std::ifstream oIn(sPath, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> vBytes((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
    std::filesystem::remove(sPath);
    // A row is 2 x 3 = 6 bytes, padded to 8; two rows make 16, and 54 + 16 = 70.
    const std::vector<uint8_t> vExpected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,         // file header: size 54 + 2 rows of 8
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,       // info header: 40, 2 x 2, 1 plane, 24 bits
        0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        9, 8, 7, 12, 11, 10, 0, 0,                              // bottom row first, blue green red, padded
        3, 2, 1, 6, 5, 4, 0, 0,
    };
    EXPECT_EQ(vBytes, vExpected);

    const uint8_t aPixel[3] = {};
    EXPECT_FALSE(oWriteBmp24File(sPath.c_str(), 0, 1, aPixel));
    // 65536 x 65536 wraps to 0 in 32 bits, while aPixel holds just one pixel.
    EXPECT_FALSE(oWriteBmp24File(sPath.c_str(), 65536, 65536, aPixel)); // refused before any read
}
