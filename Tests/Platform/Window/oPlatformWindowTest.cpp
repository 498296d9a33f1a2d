/*
 * Checks where a window goes and how it is shown, first as plain calculations on made-up displays,
 * then with real windows opened hidden. The window tests call oStartOffscreenVideo before Create.
 * Main window and OpenGL context are shared by the whole process, so a window left over from one
 * test would upset the next; here the window objects are locals and go away with their scope.
 */
#include "Platform/Window/oPlatformWindow.h"

#include "oOffscreenVideo.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace
{
// A 32-bit primary display and a 16-bit one to its right, set 100 pixels lower. The second origin
// is not zero on either axis, so a placement that forgets to add it fails.
std::vector<oSDisplayMonitor> WindowTestDisplays()
{
    oSDisplayMonitor oLeft("DISPLAY1");
    oLeft.m_iWidth = oLeft.m_iDesktopWidth = 1920;
    oLeft.m_iHeight = oLeft.m_iDesktopHeight = 1080;
    oLeft.m_iBitsPerPixel = 32;
    oLeft.m_bPrimary = true;
    oSDisplayMonitor oRight("DISPLAY2");
    oRight.m_iLeft = 1920;
    oRight.m_iTop = 100;
    oRight.m_iWidth = oRight.m_iDesktopWidth = 1280;
    oRight.m_iHeight = oRight.m_iDesktopHeight = 1024;
    oRight.m_iBitsPerPixel = 16;
    return {oLeft, oRight};
}
} // namespace

TEST(WindowPlacement, SizesAndPositionsOnTheChosenDisplay)
{
    struct Case
    {
        // The name asked for; an empty one expects the primary display.
        const char* display;
        int32_t w, h;
        bool full;
        // Desktop coordinates, so on DISPLAY2 they include its origin of (1920, 100).
        int32_t x, y, outW, outH;
        bool modeChange;
        const char* on;
    };
    // 90 per cent of 1920 is 1728, which leaves (1920 - 1728) / 2 = 96 on the left. On DISPLAY2
    // 921.6 is cut to 921 and the margin of 51.5 to 51. A width without a height counts as no size
    // at all, hence 1728 for the case that asks for 1280.
    const Case aCases[] = {
        // windowed, size left to the display: 90 per cent, centred
        {"", 0, 0, false, 96, 54, 1728, 972, false, "DISPLAY1"},
        {"", 1280, 0, false, 96, 54, 1728, 972, false, "DISPLAY1"},
        {"", 1280, 720, false, 320, 180, 1280, 720, false, "DISPLAY1"},
        // larger than the display: kept to it
        {"", 4000, 3000, false, 0, 0, 1920, 1080, false, "DISPLAY1"},
        {"DISPLAY2", 0, 0, false, 1920 + 64, 100 + 51, 1152, 921, false, "DISPLAY2"},
        // a name no display has: the primary display
        {"DISPLAY7", 800, 600, false, 560, 240, 800, 600, false, "DISPLAY1"},
        // full screen: the current mode needs no change at 32 bits
        {"", 0, 0, true, 0, 0, 1920, 1080, false, "DISPLAY1"},
        {"", 1920, 1080, true, 0, 0, 1920, 1080, false, "DISPLAY1"},
        {"", 1280, 720, true, 0, 0, 1280, 720, true, "DISPLAY1"},
        // the current mode of a 16-bit display still changes the mode
        {"DISPLAY2", 0, 0, true, 1920, 100, 1280, 1024, true, "DISPLAY2"},
    };
    const std::vector<oSDisplayMonitor> oDisplays = WindowTestDisplays();
    for (const Case& c : aCases)
    {
        const oSWindowPlacement o = oComputeWindowPlacement(oDisplays, c.w, c.h, c.full, c.display);
        EXPECT_EQ(o.m_iX, c.x) << c.display << " " << c.w << "x" << c.h << " " << c.full;
        EXPECT_EQ(o.m_iY, c.y) << c.display << " " << c.w << "x" << c.h << " " << c.full;
        EXPECT_EQ(o.m_iWidth, c.outW) << c.display << " " << c.w << "x" << c.h << " " << c.full;
        EXPECT_EQ(o.m_iHeight, c.outH) << c.display << " " << c.w << "x" << c.h << " " << c.full;
        EXPECT_EQ(o.m_bModeChange, c.modeChange) << c.display << " " << c.w << "x" << c.h << " " << c.full;
        EXPECT_EQ(o.m_bFullScreen, c.full);
        EXPECT_EQ(o.m_sDisplay, c.on);
    }
}

TEST(WindowPlacement, ShowStateFollowsTheRunModeAndTheRequest)
{
    // The first argument wins over the rest. Otherwise a missing width or height means maximised,
    // unless the last argument asks for a normal window.
    EXPECT_EQ(oChooseWindowShow(true, 0, 0, true), oEWindowShow::Hidden);
    EXPECT_EQ(oChooseWindowShow(false, 0, 0, false), oEWindowShow::Maximised);
    EXPECT_EQ(oChooseWindowShow(false, 800, 0, false), oEWindowShow::Maximised);
    EXPECT_EQ(oChooseWindowShow(false, 800, 600, false), oEWindowShow::Normal);
    EXPECT_EQ(oChooseWindowShow(false, 0, 0, true), oEWindowShow::Normal);
}

namespace
{
// Hidden, not secondary and at the default position; tests change what they need before Create.
oSPlatformWindowDesc WindowTestDesc(int32_t a_iWidth, int32_t a_iHeight)
{
    oSPlatformWindowDesc oDesc;
    oDesc.m_sTitle = "test";
    oDesc.m_oPlacement.m_iWidth = a_iWidth;
    oDesc.m_oPlacement.m_iHeight = a_iHeight;
    oDesc.m_eShow = oEWindowShow::Hidden;
    return oDesc;
}

// Draws into whichever window is current, so MakeCurrent must come first. The pixel is read back
// before any swap, because a back buffer's contents are undefined after one.
void ClearAndRead(float a_fRed, float a_fGreen, float a_fBlue, unsigned char a_aOut[4])
{
    glClearColor(a_fRed, a_fGreen, a_fBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, a_aOut);
}
} // namespace

TEST(PlatformWindow, WindowsShareOneContextAndTheFirstIsTheMainWindow)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    oCPlatformWindow oFirst, oSecond;
    // A main window still alive from elsewhere would make oFirst not the main one, and the checks
    // below would mean nothing.
    const bool bHadMain = oPlatformGetMainWindowHandle() != nullptr;
    ASSERT_FALSE(bHadMain);
    ASSERT_TRUE(oFirst.Create(WindowTestDesc(64, 48)));
    // Kept for comparison: the same context must still be there after the second window opens and
    // after the first is destroyed.
    void* pContext = oPlatformGetSharedGlContext();
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(oPlatformGetMainWindowHandle(), oFirst.GetHandle());
    oSPlatformWindowDesc oSecondary = WindowTestDesc(32, 32);
    oSecondary.m_bSecondary = true;
    ASSERT_TRUE(oSecond.Create(oSecondary));
    EXPECT_EQ(oSecond.GetOwnerHandle(), oFirst.GetHandle()) << "a secondary window is owned by the main one";
    EXPECT_EQ(oFirst.GetOwnerHandle(), nullptr);
    EXPECT_EQ(oPlatformGetSharedGlContext(), pContext);
    EXPECT_EQ(oPlatformGetMainWindowHandle(), oFirst.GetHandle());
    EXPECT_NE(oFirst.GetId(), oSecond.GetId());
    EXPECT_EQ(oPlatformWindowFromId(oSecond.GetId()), oSecond.GetHandle());

    int32_t iWidth = 0, iHeight = 0;
    oFirst.GetClientSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 64);
    EXPECT_EQ(iHeight, 48);

    // Each window draws into its own back buffer with the one context.
    unsigned char aFirst[4], aSecond[4];
    ASSERT_TRUE(oFirst.MakeCurrent());
    // Red here and blue in the other window, so index 0 and index 2 of the pixels tell the two
    // clears apart.
    ClearAndRead(1.0f, 0.0f, 0.0f, aFirst);
    ASSERT_TRUE(oSecond.MakeCurrent());
    ClearAndRead(0.0f, 0.0f, 1.0f, aSecond);
    EXPECT_EQ(aFirst[0], 255);
    EXPECT_EQ(aFirst[2], 0);
    EXPECT_EQ(aSecond[0], 0);
    EXPECT_EQ(aSecond[2], 255);
    const char* szVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(szVersion, nullptr);
    // The version text starts with the major number, so its first character shows OpenGL 3 or
    // later.
    EXPECT_GE(szVersion[0], '3');
    oSecond.Swap();

    // The main window goes first on purpose: the second must lose its owner, yet still be able to
    // use the context.
    oFirst.Destroy();
    EXPECT_EQ(oPlatformGetMainWindowHandle(), nullptr);
    EXPECT_EQ(oSecond.GetOwnerHandle(), nullptr) << "the owner is gone";
    EXPECT_EQ(oPlatformGetSharedGlContext(), pContext); // the context outlives its first window
    EXPECT_TRUE(oSecond.MakeCurrent());
    EXPECT_EQ(oPlatformWindowFromId(oFirst.GetId()), nullptr);
}

TEST(PlatformWindow, FullScreenWindowLeavesTheDesktopModeAsItWas)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    std::vector<oSDisplayMonitor> oDisplays;
    oEnumDisplayMonitors(oDisplays);
    SDL_DisplayMode oBefore;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &oBefore), 0);
    {
        // The scope ends the window before the mode is read again, so what is compared is the
        // state after its destruction.
        oCPlatformWindow oWindow;
        oSPlatformWindowDesc oDesc;
        oDesc.m_sTitle = "full";
        // Zero by zero in full screen asks for the display's current size.
        oDesc.m_oPlacement = oComputeWindowPlacement(oDisplays, 0, 0, true, "");
        oDesc.m_eShow = oEWindowShow::Hidden;
        ASSERT_TRUE(oWindow.Create(oDesc));
        EXPECT_FALSE(oWindow.WasFullScreenRefused());
    }
    SDL_DisplayMode oCurrent;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &oCurrent), 0);
    EXPECT_EQ(oCurrent.w, oBefore.w);
    EXPECT_EQ(oCurrent.h, oBefore.h);
}

TEST(PlatformWindow, TitlePositionAndIconRequests)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    oCPlatformWindow oWindow;
    ASSERT_TRUE(oWindow.Create(WindowTestDesc(40, 30)));
    oWindow.SetTitle("Trabex");
    EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(oWindow.GetHandle())), "Trabex");
    // Differs from the 40 by 30 at creation, so a call without effect would show.
    oWindow.SetClientSize(80, 60);
    int32_t iWidth = 0, iHeight = 0;
    oWindow.GetClientSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 80);
    EXPECT_EQ(iHeight, 60);
    oWindow.GetWindowSize(iWidth, iHeight);
    // The whole window may include a frame, so it is only required to be no smaller than the
    // client area.
    EXPECT_GE(iWidth, 80);
    EXPECT_FALSE(oWindow.SetIcon("icon.ico"));
    EXPECT_FALSE(oWindow.SetIcon("missing.bmp"));
    EXPECT_FALSE(oWindow.SetIcon(nullptr));
    oWindow.Destroy();
    // After Destroy the object answers as one without a window: id 0 and no context to make
    // current.
    EXPECT_FALSE(oWindow.IsCreated());
    EXPECT_EQ(oWindow.GetId(), 0u);
    EXPECT_FALSE(oWindow.MakeCurrent());
}
