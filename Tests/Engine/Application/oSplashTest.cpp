#include "Engine/Application/oScreenshot.h"
#include "Engine/Application/oSplash.h"
#include "Platform/Window/oOffscreenVideo.h"
#include "Platform/Window/oPlatformShellWindows.h"

#include "oApplicationTestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// A 3 x 2 bitmap written by the engine's own BMP writer, in a folder of the
// test's own; windows open on SDL's offscreen driver, whose video subsystem
// stays started for the whole process (closing the splash then does not
// unload the GL driver before the leak check).
class oSplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oStartOffscreenVideo());
        m_oFolder = oMakeApplicationTestFolder("oSplashTest");
        m_sBitmap = (m_oFolder / "Splash.bmp").string();
        // Rows top first: red green blue / white black grey.
        const uint8_t aRgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
        ASSERT_TRUE(oWriteBmp24File(m_sBitmap.c_str(), 3, 2, aRgb));
    }
    void TearDown() override
    {
        oSplashHide(m_oSplash);
        oSplashReleaseBitmap(m_oSplash);
        std::filesystem::remove_all(m_oFolder);
    }

    std::filesystem::path m_oFolder;
    std::string m_sBitmap;
    oSSplashWindow m_oSplash;
};
} // namespace

TEST_F(oSplashTest, TheBitmapGivesTheWindowItsSizeAndContents)
{
    ASSERT_TRUE(oSplashLoadBitmap(m_oSplash, m_sBitmap.c_str()));
    EXPECT_EQ(m_oSplash.m_iWidth, 3);
    EXPECT_EQ(m_oSplash.m_iHeight, 2);
    ASSERT_TRUE(oSplashShow(m_oSplash));
    ASSERT_NE(m_oSplash.m_pWindow, nullptr);
    uint32_t uRgb = 0;
    ASSERT_TRUE(oPlatformReadSplashPixel(m_oSplash.m_pWindow, 0, 0, &uRgb));
    EXPECT_EQ(uRgb, 0xFF0000u);
    ASSERT_TRUE(oPlatformReadSplashPixel(m_oSplash.m_pWindow, 2, 1, &uRgb));
    EXPECT_EQ(uRgb, 0x808080u);

    // Showing again replaces the window; hiding closes it.
    EXPECT_TRUE(oSplashShow(m_oSplash));
    oSplashHide(m_oSplash);
    EXPECT_EQ(m_oSplash.m_pWindow, nullptr);
}

TEST_F(oSplashTest, AFileThatIsNoBitmapLeavesTheSplashWithout)
{
    ASSERT_TRUE(oSplashLoadBitmap(m_oSplash, m_sBitmap.c_str()));
    const std::string sText = (m_oFolder / "NotABitmap.bmp").string();
    FILE* pFile = std::fopen(sText.c_str(), "w");
    std::fputs("BM but not really", pFile);
    std::fclose(pFile);
    EXPECT_FALSE(oSplashLoadBitmap(m_oSplash, sText.c_str()));
    EXPECT_EQ(m_oSplash.m_pBitmap, nullptr);
    EXPECT_FALSE(oSplashLoadBitmap(m_oSplash, (m_oFolder / "Missing.bmp").string().c_str()));
}

TEST_F(oSplashTest, TheEnginesInstanceReleasesItsBitmap)
{
    ASSERT_TRUE(oSplashLoadBitmap(oGetSplash(), m_sBitmap.c_str()));
    EXPECT_EQ(oGetSplash().m_pWindow, nullptr);
    oReleaseSplashBitmap();
    EXPECT_EQ(oGetSplash().m_pBitmap, nullptr);
}
