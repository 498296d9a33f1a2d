#include "Game/World/oCLegacyCinematicWindows.h"

#include "Engine/UiToolkit/oCUIColorCtrl.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <gtest/gtest.h>

#include <memory>

TEST(oCLegacyCinematicWindowsTest, ThePixelRuleRoundsUpOnlyPastTheHalf)
{
    const struct
    {
        float m_fValue;
        std::int32_t m_iPixel;
    } aCases[] = {{2.5f, 2}, {2.51f, 3}, {2.0f, 2}, {0.49f, 0}, {-2.7f, -3}, {-2.3f, -3}};
    for (const auto& c : aCases)
        EXPECT_EQ(c.m_iPixel, oCLegacyCinematicWindows::Pixel(c.m_fValue)) << c.m_fValue;
}

TEST(oCLegacyCinematicWindowsTest, BarsAreSizedPlacedAndShownOnlyWithBothWindows)
{
    oCUIWindow oTop, oBottom;
    oCLegacyCinematicWindows oWindows;
    oWindows.SetScreenSize(800, 600);
    oWindows.m_fBarThickness = 0.1f;
    // One bar window: nothing happens.
    oWindows.m_pTopBar = &oTop;
    const oSUIRect oBefore = oTop.GetRect();
    oWindows.SetBarsSize(1.5f, 1.0f);
    oWindows.PlaceBars(0.5f, 0.3f);
    EXPECT_EQ(oBefore.m_iWidth, oTop.GetRect().m_iWidth);
    EXPECT_EQ(oBefore.m_iY, oTop.GetRect().m_iY);
    oWindows.m_pBottomBar = &oBottom;
    oWindows.SetBarsSize(1.5f, 1.0f);
    EXPECT_EQ(1200, oTop.GetRect().m_iWidth);
    EXPECT_EQ(60, oBottom.GetRect().m_iHeight);
    // Centred with an opening of 1: the top bar at 0, the bottom one at
    // (1 - t) x H + 1; both centred on the screen.
    oWindows.PlaceBars(0.5f, 0.5f);
    EXPECT_EQ(0, oTop.GetRect().m_iY);
    EXPECT_EQ(541, oBottom.GetRect().m_iY);
    EXPECT_EQ(-200, oTop.GetRect().m_iX);
    EXPECT_EQ(-200, oBottom.GetRect().m_iX);
    // An opening equal to the thickness: both meet at mid-height.
    oWindows.SetBarsSize(1.5f, 0.1f);
    oWindows.PlaceBars(0.5f, 0.5f);
    EXPECT_EQ(270, oTop.GetRect().m_iY);
    EXPECT_EQ(271, oBottom.GetRect().m_iY);
    // Requests: shown while any is set.
    oWindows.SetRequest(oCLegacyCinematicWindows::RequestLegacyCinematic, true);
    EXPECT_TRUE(oTop.IsVisible());
    oWindows.SetRequest(0x4, true);
    oWindows.SetRequest(oCLegacyCinematicWindows::RequestLegacyCinematic, false);
    EXPECT_TRUE(oBottom.IsVisible());
    oWindows.SetRequest(0x4, false);
    EXPECT_FALSE(oBottom.IsVisible());
}

TEST(oCLegacyCinematicWindowsTest, AnInstalledSetAnswersTheCallTableUntilItGoes)
{
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    // Colour controls keep the colour they are given.
    oCUIWindow oTop;
    oCUIColorCtrl oBottom, oPicture;
    auto pFirst = std::make_unique<oCLegacyCinematicWindows>();
    pFirst->SetScreenSize(800, 600);
    pFirst->m_pTopBar = &oTop;
    pFirst->Install();
    EXPECT_EQ(pFirst.get(), oCLegacyCinematicWindows::GetInstalled());
    // One bar window: the legacy side sees no bars.
    ASSERT_NE(nullptr, rLayer.m_pfnCinematicBarsExist);
    EXPECT_FALSE(rLayer.m_pfnCinematicBarsExist());
    pFirst->m_pBottomBar = &oBottom;
    pFirst->m_pPicture = &oPicture;
    EXPECT_TRUE(rLayer.m_pfnCinematicBarsExist());
    rLayer.m_pfnCinematicBarsSize(1.5f, 1.0f);
    rLayer.m_pfnCinematicBarsPlace(0.5f, 0.5f);
    EXPECT_EQ(1200, oTop.GetRect().m_iWidth);
    EXPECT_EQ(541, oBottom.GetRect().m_iY);
    rLayer.m_pfnCinematicBarsRequest(true);
    EXPECT_TRUE(oTop.IsVisible());
    EXPECT_EQ(oCLegacyCinematicWindows::RequestLegacyCinematic, pFirst->m_uRequests);
    rLayer.m_pfnCinematicBarsRequest(false);
    EXPECT_FALSE(oBottom.IsVisible());
    rLayer.m_pfnCinematicPictureShown(true);
    EXPECT_TRUE(oPicture.IsVisible());
    rLayer.m_pfnCinematicPictureColour(1.0f, 0.5f, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ(0.75f, oPicture.GetColorAddress()->m_fA);
    EXPECT_FLOAT_EQ(0.25f, oPicture.GetColorAddress()->m_fB);
    rLayer.m_pfnCinematicPictureShown(false);
    EXPECT_FALSE(oPicture.IsVisible());
    rLayer.m_pfnCinematicBarsColour(0.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, oBottom.GetColorAddress()->m_fA);

    // A second set takes the entries over; the first one's going leaves
    // them alone, the second one's clears them.
    oCLegacyCinematicWindows oSecond;
    oSecond.Install();
    pFirst.reset();
    EXPECT_EQ(&oSecond, oCLegacyCinematicWindows::GetInstalled());
    ASSERT_NE(nullptr, rLayer.m_pfnCinematicBarsExist);
    EXPECT_FALSE(rLayer.m_pfnCinematicBarsExist());
    rLayer.m_pfnCinematicPictureShown(true); // no picture window: nothing
    oSecond.Uninstall();
    EXPECT_EQ(nullptr, oCLegacyCinematicWindows::GetInstalled());
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicBarsExist);
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicBarsColour);
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicBarsSize);
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicBarsPlace);
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicBarsRequest);
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicPictureColour);
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicPictureShown);
    // A set destroyed while installed takes its entries with it.
    {
        oCLegacyCinematicWindows oThird;
        oThird.Install();
    }
    EXPECT_EQ(nullptr, rLayer.m_pfnCinematicBarsRequest);
    EXPECT_EQ(nullptr, oCLegacyCinematicWindows::GetInstalled());
}
