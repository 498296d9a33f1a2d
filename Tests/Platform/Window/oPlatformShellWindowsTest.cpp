#include "Platform/Window/oPlatformShellWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The tests run with SDL's offscreen video driver: windows open without a
// display, and message boxes have nothing to be shown on.
class oPlatformShellWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { ::setenv("SDL_VIDEODRIVER", "offscreen", 1); }
};

TEST_F(oPlatformShellWindowsTest, WithoutADisplayTheMessageBoxIsNotShown)
{
    EXPECT_FALSE(oPlatformHasDisplay());
    int32_t iAnswer = 5;
    EXPECT_FALSE(oPlatformShowMessageBox("t", "m", 2, {{1, "OK", true, true}}, iAnswer));
    EXPECT_EQ(iAnswer, -1);
}

TEST_F(oPlatformShellWindowsTest, AMissingOrBrokenBitmapDoesNotLoad)
{
    int32_t iWidth = 0;
    EXPECT_EQ(oPlatformLoadBitmap("/nonexistent/splash.bmp", &iWidth, nullptr), nullptr);
    EXPECT_EQ(oPlatformLoadBitmap("/proc/self/exe", &iWidth, nullptr), nullptr);
    EXPECT_EQ(oPlatformLoadBitmap(nullptr, &iWidth, nullptr), nullptr);
    EXPECT_EQ(iWidth, 0);
}
