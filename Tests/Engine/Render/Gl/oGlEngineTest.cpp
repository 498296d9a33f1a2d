/*
 * Drives an oGlEngine and its windows through window events, quit requests, frame pacing, saved
 * frames, views, pipelines and UI file drops, and tests the shader preload without an engine.
 * Events reach a window in two ways: handed straight to HandleEvent, or pushed into SDL's queue
 * and fetched by the engine's pump. Static callbacks record what they are told in listener objects
 * or globals, which the tests then compare. The clock, the settings, the input queues and the
 * published pipeline parameters are shared by the whole process, so a test that changes one puts
 * it back or clears it before it ends.
 */
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oDeviceChangeListeners.h"
#include "Engine/Application/oRunStatus.h"
#include "Engine/Application/oScreenshot.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Platform/Window/oPlatformWindow.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Platform/Window/oPlatformGlu.h"
#include "oGlWindowTestSupport.h"

#include "Kernel/Time/oIClock.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// Answers close requests with m_bCancel and counts them. It lives on the test's stack, so it has
// to stay alive for as long as the window may still send it a request.
struct GlEngineTestCloseListener
{
    bool m_bCancel = false;
    int m_iCalls = 0;
    intptr_t OnClose(void* a_pArgument)
    {
        ++m_iCalls;
        // The answer is written both ways, so a listener with m_bCancel false also overwrites a
        // cancel already set in the request.
        static_cast<oCGlRenderWindow::oSCloseRequest*>(a_pArgument)->m_bCancel = m_bCancel;
        return 0;
    }
    // A subscription is a plain function pointer with an untyped object pointer. The cast is right
    // only if the address given to oSubscribeCallback was that of a GlEngineTestCloseListener.
    static intptr_t Call(void* a_pObject, void* a_pArgument)
    {
        return static_cast<GlEngineTestCloseListener*>(a_pObject)->OnClose(a_pArgument);
    }
};

struct GlEngineTestDropListener
{
    std::vector<oCGlRenderWindow::oSFileDrop> m_vDrops;
    static intptr_t Call(void* a_pObject, void* a_pArgument)
    {
        // The drop is copied, so the test can read it after HandleEvent has returned, whatever
        // became of the sender's object.
        static_cast<GlEngineTestDropListener*>(a_pObject)->m_vDrops.push_back(
            *static_cast<oCGlRenderWindow::oSFileDrop*>(a_pArgument));
        return 0;
    }
};

// Sets just the kind and the point. The code, the wheel steps and the path keep the struct's
// defaults until a test fills them in.
oSWindowEvent GlEngineTestEvent(oEWindowEventKind a_eKind, int32_t a_iX = 0, int32_t a_iY = 0)
{
    oSWindowEvent oEvent;
    oEvent.m_eKind = a_eKind;
    oEvent.m_iX = a_iX;
    oEvent.m_iY = a_iY;
    return oEvent;
}

// GoogleTest builds a new fixture for each test, so each starts with its own engine. The engine is
// a member and outlives the locals of the test body, which is why the tests detach a game or a
// frame listener before those locals go.
class GlEngineTest : public oCGlWindowTest
{
protected:
    ~GlEngineTest() override
    {
        // The path stays empty unless StartCapturingWindow got as far as making its file, so the
        // other tests remove nothing.
        if (!m_sCapture.empty())
            std::remove(m_sCapture.c_str());
    }
    // Starts the render module with a 64 x 48 main window whose frames the
    // engine saves to a new file under /tmp (m_sCapture, removed at the end).
    void StartCapturingWindow()
    {
        // The module is made before the window but started after it, once the native window is
        // known to exist. A new main window also has its context current, which GL work depends
        // on.
        m_oEngine.CreateRenderModule();
        oCGlRenderWindow* pMain = m_oEngine.CreateRenderWindow(64, 48, false, nullptr, true, false);
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(pMain->HasNativeWindow());
        m_oEngine.GetRenderModule()->Start();
        char szPath[] = "/tmp/oGlEngineTestXXXXXX";
        // mkstemp writes the chosen name over the X characters, hence the writable array, and
        // creates the file. The descriptor is closed at once because the engine is given the path.
        const int iFile = mkstemp(szPath);
        ASSERT_GE(iFile, 0);
        close(iFile);
        m_sCapture = szPath;
        // From the C string: a char array would be kept by reference.
        m_oEngine.m_sFrameCapturePath = m_sCapture.c_str();
    }

    oGlEngine m_oEngine;
    std::string m_sCapture;
};
} // namespace

TEST_F(GlEngineTest, AWindowOfNoRequestedSizeTakesNinetyPerCentOfTheDisplay)
{
    // A width and height of 0 mean that no size was requested.
    oCGlRenderWindow* pWindow = m_oEngine.CreateRenderWindow(0, 0, false, nullptr, true, false);
    ASSERT_TRUE(pWindow->HasNativeWindow());
    EXPECT_EQ(m_oEngine.GetMainRenderWindow(), pWindow);
    std::vector<oSDisplayMonitor> vDisplays;
    oEnumDisplayMonitors(vDisplays);
    int32_t iWidth = 0, iHeight = 0;
    pWindow->GetClientSize(iWidth, iHeight);
    // Multiplying before dividing matters in whole numbers: a display 1024 wide gives 92160 / 100
    // = 921, while 90 / 100 on its own would be 0.
    EXPECT_EQ(iWidth, vDisplays[0].m_iWidth * 90 / 100);
    EXPECT_EQ(iHeight, vDisplays[0].m_iHeight * 90 / 100);
    EXPECT_EQ(pWindow->GetId(), pWindow->GetNative().GetId());
    // Creation leaves the window's context current, so GL calls may follow without a MakeCurrent.
    EXPECT_TRUE(pWindow->IsCurrent());
    EXPECT_EQ(pWindow->GetStateCache().m_iInitialised, 1);
    EXPECT_FALSE(pWindow->GetStateCache().m_bBlend); // the defaults were applied
}

TEST_F(GlEngineTest, ClosingTheMainWindowQuitsUnlessAListenerCancels)
{
    oCGlRenderWindow* pMain = m_oEngine.CreateRenderWindow(64, 48, false, nullptr, true, false);
    GlEngineTestCloseListener oListener;
    oListener.m_bCancel = true;
    oSubscribeCallback(pMain->m_oCloseRequestEvent, &oListener, &GlEngineTestCloseListener::Call);
    // The cancelled request still counts as a call, but it must leave no quit request behind.
    pMain->HandleEvent(GlEngineTestEvent(oEWindowEventKind::Close));
    EXPECT_EQ(oListener.m_iCalls, 1);
    EXPECT_FALSE(m_oEngine.IsQuitRequested());
    oListener.m_bCancel = false;
    // SIGTERM and SIGINT arrive as the quit message, a close of the main window.
    pMain->HandleEvent(GlEngineTestEvent(oEWindowEventKind::Quit));
    // The quit message asks the same listener as a close does, so the count goes from 1 to 2, and
    // this time nothing cancels.
    EXPECT_EQ(oListener.m_iCalls, 2);
    EXPECT_TRUE(m_oEngine.IsQuitRequested());
}

TEST_F(GlEngineTest, ClosingASecondaryWindowReleasesItAfterThePump)
{
    m_oEngine.CreateRenderWindow(64, 48, false, nullptr, true, false);
    // The last argument is true for a secondary window. Closing one must not end the program,
    // unlike closing the main window.
    oCGlRenderWindow* pSecond = m_oEngine.CreateRenderWindow(32, 32, false, nullptr, true, true);
    ASSERT_EQ(m_oEngine.GetRenderWindowCount(), 2u);
    SDL_Event oClose{};
    oClose.type = SDL_WINDOWEVENT;
    oClose.window.event = SDL_WINDOWEVENT_CLOSE;
    // The pump finds the window by this id, so the event has to carry the id of the second window.
    oClose.window.windowID = pSecond->GetId();
    // Pumping first brings in what creating the windows has queued, and the flush then drops it.
    // PumpMessages below is left with the pushed close event.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(SDL_PushEvent(&oClose), 1);
    m_oEngine.PumpMessages();
    // pSecond has been released by now and must not be used any more; the test looks at the count
    // instead.
    EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
    EXPECT_FALSE(m_oEngine.IsQuitRequested());
}

TEST_F(GlEngineTest, MessagesReachTheInputAndTheListeners)
{
    oCGlRenderWindow* pWindow = m_oEngine.CreateRenderWindow(200, 100, false, nullptr, true, false);
    GlEngineTestDropListener oDrops;
    oSubscribeCallback(pWindow->m_oFileDropEvent, &oDrops, &GlEngineTestDropListener::Call);
    oSWindowEvent oDrop = GlEngineTestEvent(oEWindowEventKind::DropFile, 40, 5);
    oDrop.m_sPath = "/tmp/level.ot";
    pWindow->HandleEvent(oDrop);
    ASSERT_EQ(oDrops.m_vDrops.size(), 1u);
    // The hit test looks 20 pixels above the cursor, here above the window.
    EXPECT_EQ(oDrops.m_vDrops[0].m_iX, 40);
    // 5 - 20 = -15: the reported point is the raised one, and it is not kept inside the window.
    EXPECT_EQ(oDrops.m_vDrops[0].m_iY, -15);
    EXPECT_STREQ(oDrops.m_vDrops[0].m_sPath.GetText(), "/tmp/level.ot");

    // Typed codes and double clicks sit in process-wide queues. They are emptied before the checks
    // and again after them, so that no other test's input is counted and none is left over.
    oInputClearTyped();
    oInputTakeDoubleClicks();
    oSWindowEvent oChar = GlEngineTestEvent(oEWindowEventKind::Character);
    oChar.m_uCode = 0xE9;
    pWindow->HandleEvent(oChar);
    EXPECT_EQ(oGetInputTypedCodes().Count(), 1u);
    oSWindowEvent oDouble = GlEngineTestEvent(oEWindowEventKind::DoubleClick, 3, 4);
    oDouble.m_uCode = 1;
    pWindow->HandleEvent(oDouble);
    // The query goes by the code of the event, which was 1.
    EXPECT_TRUE(oInputHasDoubleClick(1));
    oSWindowEvent oWheel = GlEngineTestEvent(oEWindowEventKind::Wheel);
    oWheel.m_iWheel = -1;
    pWindow->HandleEvent(oWheel);
    // Taking the wheel value also resets it: the first call gives -1 and the second 0.
    EXPECT_EQ(oTakeWindowWheelValue(), -1);
    EXPECT_EQ(oTakeWindowWheelValue(), 0);
    oInputClearTyped();
    oInputTakeDoubleClicks();

    // The mouse past the far corner is kept to the client size.
    pWindow->HandleEvent(GlEngineTestEvent(oEWindowEventKind::MouseMove, 500, 300));
    int32_t iX = 0, iY = 0;
    pWindow->GetMousePosition(iX, iY);
    EXPECT_EQ(iX, 200);
    EXPECT_EQ(iY, 100);
    // Here y = 50 lies inside the height of 100 and x alone is past the edge. The expected x stays
    // 500, so the clamp above must not be read as one done for each axis by itself.
    pWindow->HandleEvent(GlEngineTestEvent(oEWindowEventKind::MouseMove, 500, 50));
    pWindow->GetMousePosition(iX, iY);
    EXPECT_EQ(iX, 500);

    // Sizes: 0 and unchanged sizes are ignored.
    pWindow->HandleEvent(GlEngineTestEvent(oEWindowEventKind::Size, 0, 80));
    int32_t iWidth = 0, iHeight = 0;
    pWindow->GetClientSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 200);
    pWindow->HandleEvent(GlEngineTestEvent(oEWindowEventKind::Size, 300, 150));
    pWindow->GetClientSize(iWidth, iHeight);
    EXPECT_EQ(iWidth, 300);
    EXPECT_EQ(iHeight, 150);

    // IsActive follows these two events, whether or not the window has the keyboard focus.
    pWindow->HandleEvent(GlEngineTestEvent(oEWindowEventKind::Activated));
    EXPECT_TRUE(pWindow->IsActive());
    pWindow->HandleEvent(GlEngineTestEvent(oEWindowEventKind::Deactivated));
    EXPECT_FALSE(pWindow->IsActive());
}

namespace
{
// The callback gets no object pointer, so its count has to be a global. The test sets it to 0
// before use.
int g_iGlEngineTestDeviceChanges = 0;
void GlEngineTestDeviceChange(uintptr_t a_uEvent, intptr_t)
{
    if (a_uEvent == oEDeviceChange_Arrival)
        ++g_iGlEngineTestDeviceChanges;
}

// A clock that moves just when a test adds to m_iNow or when code sleeps on it. A sleep returns at
// once with the time already advanced, so timing tests neither wait nor depend on the machine's
// speed.
struct GlEngineTestClock : oIClock
{
    int64_t m_iNow = 1000000;
    int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(int64_t a_iMicroseconds) override { m_iNow += a_iMicroseconds; }
};

// Counts the repaint requests queued for one window. Polling takes the events out, those of other
// kinds and windows too, so a call also empties the queue and the next one starts from nothing.
int GlEngineTestCountPaints(uint32_t a_uWindowId)
{
    int iPaints = 0;
    SDL_Event oEvent;
    SDL_PumpEvents();
    while (SDL_PollEvent(&oEvent) != 0)
        if (oEvent.type == SDL_WINDOWEVENT && oEvent.window.event == SDL_WINDOWEVENT_EXPOSED &&
            oEvent.window.windowID == a_uWindowId)
            ++iPaints;
    return iPaints;
}
} // namespace

TEST_F(GlEngineTest, DeviceChangesReachTheListeners)
{
    m_oEngine.CreateRenderWindow(32, 32, false, nullptr, true, false);
    // The function is registered without naming an engine, so the test takes it off again at the
    // end instead of leaving that to the fixture.
    oRegisterDeviceChangeFunction(&GlEngineTestDeviceChange);
    g_iGlEngineTestDeviceChanges = 0;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event oAdded{};
    // A joystick event is expected to reach the listeners as an arrival, the one event the
    // callback counts.
    oAdded.type = SDL_JOYDEVICEADDED;
    ASSERT_EQ(SDL_PushEvent(&oAdded), 1);
    m_oEngine.PumpMessages();
    EXPECT_EQ(g_iGlEngineTestDeviceChanges, 1);
    oUnregisterDeviceChangeFunction(&GlEngineTestDeviceChange);
}

TEST_F(GlEngineTest, HeadlessTheMainWindowCountsAsInFront)
{
    // The expectations below are those of a headless platform, so the test stops here on any
    // other.
    ASSERT_TRUE(oPlatformIsHeadless());
    // Building the fixture's engine was enough to make it the one oGetEngine answers.
    ASSERT_EQ(oGetEngine(), &m_oEngine);
    EXPECT_FALSE(oIsEngineWindowInForeground()) << "no window yet";
    oCGlRenderWindow* pMain = m_oEngine.CreateRenderWindow(32, 32, false, nullptr, true, false);
    ASSERT_TRUE(pMain->HasNativeWindow());
    // SDL's offscreen driver gives no window the keyboard focus.
    EXPECT_FALSE(pMain->HasFocus());
    // The window has no focus, yet the answer is true: headless, an existing main window is
    // enough.
    EXPECT_TRUE(oIsEngineWindowInForeground());
}

TEST_F(GlEngineTest, ASecondaryWindowWithoutFocusRepaintsAtMostTwiceASecond)
{
    GlEngineTestClock oClock;
    // Set before the window is made, so that times the window takes come from the test's clock.
    oIClock* pOld = oSetClock(&oClock);
    oCGlRenderWindow* pSecond = m_oEngine.CreateRenderWindow(32, 32, false, nullptr, true, true);
    // The limit concerns a window that has no focus and does not present directly. Both are
    // checked first, as otherwise the count below would say nothing about it.
    ASSERT_FALSE(pSecond->m_bPresentDirectly);
    ASSERT_FALSE(pSecond->HasFocus());
    // Called to empty the queue: the repaint events that came with the new window must not be
    // counted.
    GlEngineTestCountPaints(pSecond->GetId());
    for (int i = 0; i < 10; ++i)
    {
        // The calls come at 0.0, 0.1, up to 0.9 s. The one at 0.0 asks for a repaint, the one at
        // 0.5 is not yet more than half a second later, and the one at 0.6 asks again. The next
        // could come at 1.2 at the earliest, after the loop.
        pSecond->Present();
        oClock.m_iNow += 100000; // ten frames a second
    }
    // One second: a request at the start, then one after more than 0.5 s.
    EXPECT_EQ(GlEngineTestCountPaints(pSecond->GetId()), 2);
    // oClock ends with this function, so the old clock must be back before then.
    oSetClock(pOld);
}

namespace
{
int g_iGlEngineTestIntervalCalls = 0;
bool g_bGlEngineTestIntervalAnswer = true;
// Takes the place of the platform's swap interval call. It counts the calls and gives the prepared
// answer, where false means the driver refused.
bool GlEngineTestSwapInterval(int32_t)
{
    ++g_iGlEngineTestIntervalCalls;
    return g_bGlEngineTestIntervalAnswer;
}
} // namespace

TEST_F(GlEngineTest, TheSwapIntervalFollowsVSyncOncePerChange)
{
    m_oEngine.CreateRenderWindow(32, 32, false, nullptr, true, false);
    m_oEngine.SetSwapIntervalFunction(&GlEngineTestSwapInterval);
    // A reference to the live setting, not a copy: assigning to it is how the test switches
    // vertical sync. The old value is put back at the end.
    bool& rVSync = oCEngineSettings::Get().GetValues().m_bVSync;
    const bool bOld = rVSync;
    g_iGlEngineTestIntervalCalls = 0;
    g_bGlEngineTestIntervalAnswer = true;
    rVSync = true;
    const oSTime oTime{0.016f, 1.0f};
    // Before the first frame the state is 2, which is neither off (0) nor on (1), so the first
    // update has to call the function whatever the setting is.
    EXPECT_EQ(m_oEngine.GetSwapIntervalState(), 2);
    m_oEngine.UpdateFrame(oTime);
    m_oEngine.UpdateFrame(oTime);
    // Two frames but one call: the second finds the state equal to the setting.
    EXPECT_EQ(g_iGlEngineTestIntervalCalls, 1);
    EXPECT_EQ(m_oEngine.GetSwapIntervalState(), 1);
    rVSync = false;
    g_bGlEngineTestIntervalAnswer = false; // refused: tried again next frame
    m_oEngine.UpdateFrame(oTime);
    m_oEngine.UpdateFrame(oTime);
    // Both refused frames tried again, 1 + 2 = 3 calls, and the state stays 1 because it records
    // what was accepted, not what was wanted.
    EXPECT_EQ(g_iGlEngineTestIntervalCalls, 3);
    EXPECT_EQ(m_oEngine.GetSwapIntervalState(), 1);
    g_bGlEngineTestIntervalAnswer = true;
    m_oEngine.UpdateFrame(oTime);
    m_oEngine.UpdateFrame(oTime);
    // The first accepted frame makes the fourth call and sets the state to 0; the second has
    // nothing left to change.
    EXPECT_EQ(g_iGlEngineTestIntervalCalls, 4);
    EXPECT_EQ(m_oEngine.GetSwapIntervalState(), 0);
    m_oEngine.m_bSuspended = true;
    // A suspended engine answers false, so no frame should be drawn for this update.
    EXPECT_FALSE(m_oEngine.UpdateFrame(oTime));
    rVSync = bOld;
}

TEST_F(GlEngineTest, OneFrameIsClearedAndSavedAsAPicture)
{
    ASSERT_NO_FATAL_FAILURE(StartCapturingWindow());
    // The skip flag holds back the drawing inside Update. RenderAllWindows is then called directly
    // and draws all the same.
    m_oEngine.m_bSkipRender = true;
    EXPECT_TRUE(m_oEngine.Update(oSTime{0.016f, 1.0f}));
    EXPECT_FALSE(m_oEngine.m_bFrameCaptured); // the skipped frame drew nothing
    m_oEngine.RenderAllWindows();
    EXPECT_TRUE(m_oEngine.m_bFrameCaptured);
    // Saving the frame also asks the program to quit.
    EXPECT_TRUE(m_oEngine.IsQuitRequested());

    // Read the picture back: 64 x 48, the clear colour everywhere.
    FILE* pFile = std::fopen(m_sCapture.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    png_structp pPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = png_create_info_struct(pPng);
    // On an error libpng jumps back to this point with a value other than 0, so a broken picture
    // fails the test here. The jump must be set before the first read.
    ASSERT_EQ(setjmp(png_jmpbuf(pPng)), 0);
    png_init_io(pPng, pFile);
    png_read_info(pPng, pInfo);
    EXPECT_EQ(png_get_image_width(pPng, pInfo), 64u);
    EXPECT_EQ(png_get_image_height(pPng, pInfo), 48u);
    // One row is 64 pixels of 4 channels, 256 bytes. The buffer has to hold a full row, as
    // png_read_row takes no size.
    std::vector<png_byte> vRow(64 * 4);
    png_read_row(pPng, vRow.data(), nullptr);
    png_destroy_read_struct(&pPng, &pInfo, nullptr);
    std::fclose(pFile);
    // A difference of 1 is allowed for the rounding from float colours to bytes: 0.2 * 255 = 51
    // and 0.4 * 255 = 102. The alpha must be exact.
    EXPECT_NEAR(vRow[0], 0, 1);
    EXPECT_NEAR(vRow[1], 51, 1);
    EXPECT_NEAR(vRow[2], 102, 1);
    EXPECT_EQ(vRow[3], 255);
}

TEST_F(GlEngineTest, ALoadingScreenHoldsTheSavedFrameBackUntilItWent)
{
    ASSERT_NO_FATAL_FAILURE(StartCapturingWindow());
    // The number counts frames drawn after the hold ends. The three held frames count for nothing,
    // the next is frame 1 and is not saved, and the one after it is frame 2.
    m_oEngine.m_uFrameCaptureAt = 2;
    // The hold is not tied to an engine, so leaving it on would hold back the frames of later
    // tests as well.
    oSetFrameCaptureHeld(true);
    for (int i = 0; i < 3; ++i)
        m_oEngine.RenderAllWindows();
    EXPECT_FALSE(m_oEngine.m_bFrameCaptured) << "frames behind the screen do not count";
    oSetFrameCaptureHeld(false);
    m_oEngine.RenderAllWindows();
    EXPECT_FALSE(m_oEngine.m_bFrameCaptured);
    m_oEngine.RenderAllWindows();
    EXPECT_TRUE(m_oEngine.m_bFrameCaptured) << "the second frame after the screen";
}

namespace
{
// Keeps a copy of each progress draw, so its times and values can be compared after the window has
// finished drawing.
struct GlEngineTestProgressListener
{
    std::vector<oCGlRenderWindow::oSProgressDraw> m_vDraws;
    static intptr_t Call(void* a_pObject, void* a_pArgument)
    {
        static_cast<GlEngineTestProgressListener*>(a_pObject)->m_vDraws.push_back(
            *static_cast<oCGlRenderWindow::oSProgressDraw*>(a_pArgument));
        return 0;
    }
};
} // namespace

TEST_F(GlEngineTest, LoadingProgressIsDrawnAtMostEveryFiftyMilliseconds)
{
    GlEngineTestClock oClock;
    oIClock* pOld = oSetClock(&oClock);
    bool& rShow = oCEngineSettings::Get().GetValues().m_bShowLoadingProgress;
    const bool bOld = rShow;
    m_oEngine.CreateRenderModule();
    oCGlRenderWindow* pMain = m_oEngine.CreateRenderWindow(64, 48, false, nullptr, true, false);
    GlEngineTestProgressListener oListener;
    oSubscribeCallback(pMain->m_oProgressDrawEvent, &oListener, &GlEngineTestProgressListener::Call);
    // The time of the last progress draw is shared by all windows and may come from another clock.
    // Without the reset, the first draw could be taken for one that comes too soon.
    oCGlRenderWindow::ResetProgressClock();
    // The first number comes back as the total, 10, and the last as the position, 4.
    const oSProgressReport oReport{10.0f, 1.0f, 4.0f};

    rShow = false;
    // A call made while the setting is off must not start the 50 ms either: the next one follows
    // at the same clock time and is expected to draw.
    pMain->DrawProgress(oEProgress_Step, oReport);
    EXPECT_TRUE(oListener.m_vDraws.empty());
    rShow = true;
    pMain->DrawProgress(oEProgress_Step, oReport); // the first one draws
    oClock.m_iNow += 30000;
    pMain->DrawProgress(oEProgress_Step, oReport); // 30 ms later: too soon
    oClock.m_iNow += 20000;
    pMain->DrawProgress(oEProgress_Step, oReport); // 50 ms after the first
    // Draws came at 0 and 50 ms. The refused call at 30 ms did not restart the wait, and a gap of
    // exactly 50 ms is long enough.
    ASSERT_EQ(oListener.m_vDraws.size(), 2u);
    EXPECT_EQ(oListener.m_vDraws[0].m_pWindow, pMain);
    EXPECT_FLOAT_EQ(oListener.m_vDraws[0].m_fPosition, 4.0f);
    EXPECT_FLOAT_EQ(oListener.m_vDraws[0].m_fTotal, 10.0f);
    EXPECT_EQ(oListener.m_vDraws[1].m_iElapsed, 50000);
    EXPECT_EQ(oListener.m_vDraws[1].m_iNow - oListener.m_vDraws[0].m_iNow, 50000);
    rShow = bOld;
    oSetClock(pOld);
}

namespace
{
// Answers true on the call numbered m_uSaveAt (1: the first) and records
// whether each call was about a frame drawn inside a load.
struct GlEngineTestFrameListener
{
    std::vector<bool> m_vInsideLoad;
    // 0 asks for no frame at all, since the list already holds an entry when its size is compared.
    uint32_t m_uSaveAt = 0;
    static bool Call(void* a_pListener, bool a_bInsideLoad)
    {
        GlEngineTestFrameListener* pListener = static_cast<GlEngineTestFrameListener*>(a_pListener);
        // The entry is added before the comparison, so the size is the number of the current call,
        // counted from 1.
        pListener->m_vInsideLoad.push_back(a_bInsideLoad);
        return pListener->m_vInsideLoad.size() == pListener->m_uSaveAt;
    }
};
} // namespace

// With the state form of "-saveframeat=" (frame 0) the engine saves no frame
// of its own: the main frame listener, told of every frame of the main
// window, those its loading progress draws included, picks the one saved,
// and the run ends.
TEST_F(GlEngineTest, TheMainFrameListenerPicksTheSavedFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartCapturingWindow());
    // Frame 0 turns off the engine's own choice; the three frames drawn next would otherwise
    // include a first one to save.
    m_oEngine.m_uFrameCaptureAt = 0;
    for (int i = 0; i < 3; ++i)
        m_oEngine.RenderAllWindows();
    EXPECT_FALSE(m_oEngine.m_bFrameCaptured) << "no frame of the engine's own";

    GlEngineTestFrameListener oFrames;
    // Calls 1 and 2 are the two plain frames below, which are answered with false. Call 3 is the
    // progress draw.
    oFrames.m_uSaveAt = 3;
    m_oEngine.SetMainFrameListener(&GlEngineTestFrameListener::Call, &oFrames);
    m_oEngine.RenderAllWindows();
    m_oEngine.RenderAllWindows();
    EXPECT_FALSE(m_oEngine.m_bFrameCaptured);
    // A frame of the loading progress inside a load is the third.
    GlEngineTestClock oClock;
    oIClock* pOld = oSetClock(&oClock);
    bool& rShow = oCEngineSettings::Get().GetValues().m_bShowLoadingProgress;
    const bool bOld = rShow;
    rShow = true;
    oCGlRenderWindow* pMain = m_oEngine.GetMainGlWindow();
    GlEngineTestProgressListener oProgress;
    oSubscribeCallback(pMain->m_oProgressDrawEvent, &oProgress, &GlEngineTestProgressListener::Call);
    // Lets the single progress draw through whatever was drawn before, as the 50 ms limit would
    // otherwise apply to it.
    oCGlRenderWindow::ResetProgressClock();
    // This draw does not come from RenderAllWindows, so the test itself makes the window's context
    // current first.
    pMain->MakeCurrent();
    pMain->DrawProgress(oEProgress_Step, oSProgressReport{10.0f, 1.0f, 4.0f});
    oUnsubscribeCallback(pMain->m_oProgressDrawEvent, &oProgress, &GlEngineTestProgressListener::Call);
    rShow = bOld;
    oSetClock(pOld);
    EXPECT_EQ(oProgress.m_vDraws.size(), 1u);
    EXPECT_TRUE(m_oEngine.m_bFrameCaptured) << "the frame the listener asked for";
    EXPECT_TRUE(m_oEngine.IsQuitRequested());
    // Told of later frames still; nothing more is saved.
    m_oEngine.RenderAllWindows();
    // Two plain frames, the one inside the load, and one after the save: the listener goes on
    // being called when its choice has been made.
    EXPECT_EQ(oFrames.m_vInsideLoad, (std::vector<bool>{false, false, true, false}));
    // A null function takes the listener off, even with an object pointer beside it. The next
    // frame must therefore leave the count at 4.
    m_oEngine.SetMainFrameListener(nullptr, &oFrames);
    m_oEngine.RenderAllWindows();
    EXPECT_EQ(oFrames.m_vInsideLoad.size(), 4u);
}

namespace
{
// Releases a window of the engine when told of the main window's frame.
struct GlEngineTestReleasingFrameListener
{
    oGlEngine* m_pEngine = nullptr;
    oIRenderWindow* m_pRelease = nullptr;
    int m_iCalls = 0;
    static bool Call(void* a_pListener, bool)
    {
        GlEngineTestReleasingFrameListener* pListener = static_cast<GlEngineTestReleasingFrameListener*>(a_pListener);
        ++pListener->m_iCalls;
        // The pointer is cleared before the release, so the window is released once, even if the
        // listener is called again during the release or on the next frame.
        if (oIRenderWindow* pWindow = std::exchange(pListener->m_pRelease, nullptr))
            pListener->m_pEngine->ReleaseRenderWindow(pWindow);
        // The answer false means that this frame is not to be saved.
        return false;
    }
};
} // namespace

// The main frame listener, told while the windows are drawn, may release
// the main window itself or the next one (outside the pump a release
// destroys at once): the draw passes over a window that went and goes on
// with the others.
TEST_F(GlEngineTest, TheMainFrameListenerMayReleaseWindowsWhileTheyAreDrawn)
{
    // Both rounds use the same engine. Each has to end with no windows left, so that the first
    // window of the next round becomes the main one again.
    for (const bool bMain : {false, true})
    {
        SCOPED_TRACE(bMain ? "releases the main window" : "releases the second window");
        oCGlRenderWindow* pMain = m_oEngine.CreateRenderWindow(64, 48, false, nullptr, true, false);
        oCGlRenderWindow* pSecond = m_oEngine.CreateRenderWindow(32, 32, false, nullptr, true, true);
        ASSERT_TRUE(pMain->HasNativeWindow());
        ASSERT_TRUE(pSecond->HasNativeWindow());
        ASSERT_EQ(m_oEngine.GetMainRenderWindow(), pMain);
        GlEngineTestReleasingFrameListener oListener;
        oListener.m_pEngine = &m_oEngine;
        oListener.m_pRelease = bMain ? static_cast<oIRenderWindow*>(pMain) : pSecond;
        m_oEngine.SetMainFrameListener(&GlEngineTestReleasingFrameListener::Call, &oListener);
        m_oEngine.RenderAllWindows();
        // One frame gives one call, even when the main window is destroyed during that call; the
        // second window's drawing is not reported.
        EXPECT_EQ(oListener.m_iCalls, 1);
        ASSERT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
        oIRenderWindow* pLeft = m_oEngine.GetRenderWindows()[0];
        // The addresses alone are compared. One of the two windows is gone, and its pointer must
        // not be followed.
        EXPECT_EQ(pLeft, bMain ? static_cast<oIRenderWindow*>(pSecond) : pMain);
        // The next frame draws the window that is left.
        m_oEngine.RenderAllWindows();
        // oListener ends with this round of the loop, so the engine must let go of its address
        // first.
        m_oEngine.SetMainFrameListener(nullptr, nullptr);
        m_oEngine.ReleaseRenderWindow(pLeft);
        EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 0u);
    }
}

namespace
{
// Records the render module's and the pipeline's steps in one list.
class GlEngineTestRecordingModule : public oIRenderModule
{
public:
    explicit GlEngineTestRecordingModule(std::vector<std::string>& a_rvSteps) : m_rvSteps(a_rvSteps) {}
    const char* GetModuleName() const override { return "Recording render module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<uint8_t>&) override {}
    oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
    void BeginRender(oCGfxView* a_pView) override
    {
        m_rvSteps.push_back("BeginRender");
        // Remembered so that EndRender can tell whether it closes the view that BeginRender
        // opened.
        m_pView = a_pView;
    }
    void EndRender(oCGfxView* a_pView) override
    {
        m_rvSteps.push_back(a_pView == m_pView ? "EndRender" : "EndRender of another view");
    }
    std::vector<std::string>& m_rvSteps;
    oCGfxView* m_pView = nullptr;
};

class GlEngineTestRecordingPipeline : public oCRenderPipeline
{
public:
    explicit GlEngineTestRecordingPipeline(std::vector<std::string>& a_rvSteps) : m_rvSteps(a_rvSteps) {}
    void OnBeforeDraw() override
    {
        // Checks the order from the inside: the pipeline's own parameters must already be the
        // published ones when this is called, since drawing code may read them through that
        // global.
        m_rvSteps.push_back(oGetPublishedPipelineParams() == &GetParameters() ? "OnBeforeDraw, published"
                                                                              : "OnBeforeDraw, not published");
    }
    std::vector<std::string>& m_rvSteps;
};

// Adds one word for each stage the pipeline takes it through, so the stages can be checked for
// their order.
class GlEngineTestLayer : public oIRenderLayer
{
public:
    // Test layers put themselves in use in their constructors; the tests then expect to find them
    // drawn or listed.
    explicit GlEngineTestLayer(std::vector<std::string>& a_rvSteps) : m_rvSteps(a_rvSteps) { m_bInUse = true; }
    void Prepare(oCRenderPipeline&, oCGfxView&) override { m_rvSteps.push_back("prepare"); }
    void Parse() override { m_rvSteps.push_back("parse"); }
    void Render(oCRenderPipeline&, oCGfxView&) override { m_rvSteps.push_back("layer"); }
    void Finish(oCRenderPipeline&, oCGfxView&) override { m_rvSteps.push_back("finish"); }
    std::vector<std::string>& m_rvSteps;
};

// Draws nothing. It is there to be counted in the render list.
class GlEngineTestEmptyLayer : public oIRenderLayer
{
public:
    GlEngineTestEmptyLayer() { m_bInUse = true; }
    void Render(oCRenderPipeline&, oCGfxView&) override {}
};

class GlEngineTestSceneGame : public oIGame
{
public:
    void CreateSceneLayer(oCGfxView* a_pView, int32_t a_iKind) override
    {
        ++m_iCalls;
        m_pView = a_pView;
        m_iKind = a_iKind;
        a_pView->GetPipeline()->AddLayer(new GlEngineTestEmptyLayer);
    }
    int m_iCalls = 0;
    // Starts at -1 so that the expected kind 0 can come only from a real call.
    int32_t m_iKind = -1;
    oCGfxView* m_pView = nullptr;
};
} // namespace

TEST_F(GlEngineTest, AViewRendersThroughItsPipelineBetweenBeginAndEndRender)
{
    std::vector<std::string> vSteps;
    GlEngineTestRecordingModule oModule(vSteps);
    oCGfxView* pView = nullptr;
    // Gives the test a counted reference to a new view, which the ReleaseAndClear at the end hands
    // back.
    oCreateGfxViewRef(pView);
    pView->SetSize(8, 8);
    GlEngineTestRecordingPipeline* pPipeline = new GlEngineTestRecordingPipeline(vSteps);
    pPipeline->AddLayer(new GlEngineTestLayer(vSteps));
    // The order is built by hand after the layer is added and before the view is drawn.
    ASSERT_TRUE(pPipeline->BuildRenderOrder());
    pView->SetPipeline(pPipeline);
    // Rendering replaces the published parameters with those of the test's pipeline. The old
    // pointer is put back before the view is released, so the global is not left pointing into a
    // pipeline that may go with it.
    oCShaderParamSetEx* pPreviouslyPublished = oGetPublishedPipelineParams();
    oRenderViewThroughPipeline(oModule, *pView);
    // Prepare and parse run before OnBeforeDraw, and the parameters are published by the time it
    // is called. The layer then draws and finishes before the module ends the view.
    EXPECT_EQ(vSteps, (std::vector<std::string>{"BeginRender", "prepare", "parse", "OnBeforeDraw, published", "layer",
                                                "finish", "EndRender"}));
    EXPECT_EQ(oModule.m_pView, pView);
    oPublishPipelineParams(pPreviouslyPublished);
    oCRefCountObject::ReleaseAndClear(&pView);
}

TEST_F(GlEngineTest, StartingRenderingHoldsTheMainViewWithTheGamesSceneLayerInOrder)
{
    GlEngineTestSceneGame oGame;
    // The game must be set before StartRendering, which asks it for the scene layer of the main
    // view.
    m_oEngine.SetGame(&oGame);
    m_oEngine.CreateRenderModule();
    m_oEngine.StartRendering();
    oCGlRenderWindow* pMain = m_oEngine.GetMainGlWindow();
    ASSERT_NE(pMain, nullptr);
    oCGfxView* pView = m_oEngine.GetMainView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView, pMain->GetView());
    EXPECT_EQ(pView->GetRefCount(), 2); // the window's and the engine's
    EXPECT_EQ(oGame.m_iCalls, 1);
    EXPECT_EQ(oGame.m_pView, pView);
    EXPECT_EQ(oGame.m_iKind, 0);
    // The scene layer was put in the render list.
    EXPECT_EQ(pView->GetPipeline()->GetRenderList().GetCount(), 1u);
    int32_t iWidth = 0, iHeight = 0;
    pMain->GetClientSize(iWidth, iHeight);
    EXPECT_EQ(pView->m_uWidth, uint32_t(iWidth));
    EXPECT_EQ(pView->m_uHeight, uint32_t(iHeight));
    EXPECT_EQ(oPlatformGluQuadricCount(), 2) << "the quadrics are made last";
    // OnStop gives up the engine's reference, 2 - 1 = 1. The window still holds the view, so pView
    // can be read here, but not after StopRendering.
    m_oEngine.OnStop();
    EXPECT_EQ(m_oEngine.GetMainView(), nullptr);
    EXPECT_EQ(pView->GetRefCount(), 1);
    m_oEngine.StopRendering();
    EXPECT_EQ(oPlatformGluQuadricCount(), 0);
    // oGame is a local and the engine is not, so the engine must drop the pointer before the test
    // returns.
    m_oEngine.SetGame(nullptr);
}

namespace
{
// Paints the top-left 4 x 4 pixels of the view red over the pipeline's clear.
class GlEngineTestCornerLayer : public oIRenderLayer
{
public:
    GlEngineTestCornerLayer() { m_bInUse = true; }
    void Render(oCRenderPipeline&, oCGfxView& a_rView) override
    {
        oSGlStateCache* pCache = oSGlStateCache::GetCurrent();
        // On failure this leaves Render alone; the test goes on and is marked as failed.
        ASSERT_NE(pCache, nullptr);
        // GL counts rows from the bottom.
        pCache->EnableScissor(0, int32_t(a_rView.m_uHeight) - 4, 4, 4);
        float afOld[4] = {};
        // The clear colour is GL state that lasts beyond this layer. It is read here and put back
        // below, both changes going through the cache so that its record matches what GL holds.
        glGetFloatv(GL_COLOR_CLEAR_VALUE, afOld);
        pCache->SetClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pCache->SetClearColor(afOld[0], afOld[1], afOld[2], afOld[3]);
        pCache->DisableScissor();
    }
};

class GlEngineTestCornerGame : public oIGame
{
public:
    void CreateSceneLayer(oCGfxView* a_pView, int32_t) override
    {
        a_pView->GetPipeline()->AddLayer(new GlEngineTestCornerLayer);
    }
};
} // namespace

TEST_F(GlEngineTest, TheFrameCaptureAnswersTheLastRenderedFrameWhileRenderingRuns)
{
    uint32_t uWidth = 0, uHeight = 0;
    uint8_t* pRgb = nullptr;
    // The wish for captures is global, so it is set to a known state at the start and switched off
    // again at the end.
    oSetFrameCaptureWanted(false);
    EXPECT_FALSE(oCaptureFrame(&uWidth, &uHeight, &pRgb)) << "nothing installed before rendering";

    GlEngineTestCornerGame oGame;
    m_oEngine.SetGame(&oGame);
    // StartRendering makes the main window itself, so its size is given through these two fields.
    m_oEngine.m_uWindowWidth = 64;
    m_oEngine.m_uWindowHeight = 48;
    m_oEngine.CreateRenderModule();
    m_oEngine.StartRendering();
    m_oEngine.GetRenderModule()->Start();
    ASSERT_NE(m_oEngine.GetMainGlWindow(), nullptr);
    m_oEngine.m_bFrameCaptured = true; // no first-frame picture beside the program
    EXPECT_FALSE(oCaptureFrame(&uWidth, &uHeight, &pRgb)) << "no frame yet";
    m_oEngine.RenderAllWindows();
    EXPECT_FALSE(oCaptureFrame(&uWidth, &uHeight, &pRgb)) << "frames are not kept while nobody wants them";

    // The wish has to be there before the frame is drawn: the previous frame was not kept and
    // cannot be captured afterwards.
    oSetFrameCaptureWanted(true);
    m_oEngine.RenderAllWindows();
    ASSERT_TRUE(oCaptureFrame(&uWidth, &uHeight, &pRgb));
    ASSERT_NE(pRgb, nullptr);
    // The caller owns the returned pixels and frees them with delete[], which this pointer does at
    // the end of the test.
    std::unique_ptr<uint8_t[]> pFrame(pRgb);
    ASSERT_EQ(uWidth, 64u);
    ASSERT_EQ(uHeight, 48u);
    struct Case
    {
        uint32_t uX, uY;
        uint8_t aExpected[3];
    };
    // Top row first: the red corner is at the start, the clear colour below
    // it, to its right and in the last row.
    const Case aCases[] = {{0, 0, {255, 0, 0}},    {3, 3, {255, 0, 0}},  {0, 4, {0, 51, 102}},
                           {4, 0, {0, 51, 102}},   {0, 47, {0, 51, 102}}, {63, 47, {0, 51, 102}}};
    for (const Case& c : aCases)
    {
        // Rows follow each other without padding, 3 bytes a pixel. The pixel at 3, 3 starts at
        // byte (3 * 64 + 3) * 3 = 585.
        const uint8_t* p = pFrame.get() + (size_t(c.uY) * uWidth + c.uX) * 3;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p[i], c.aExpected[i], 1) << c.uX << "," << c.uY << " channel " << i;
    }

    // The capture reads the kept frame: it can be asked twice.
    uint8_t* pAgain = nullptr;
    ASSERT_TRUE(oCaptureFrame(&uWidth, &uHeight, &pAgain));
    std::unique_ptr<uint8_t[]> pSecond(pAgain);
    EXPECT_EQ(std::memcmp(pSecond.get(), pFrame.get(), size_t(uWidth) * uHeight * 3), 0);

    m_oEngine.OnStop();
    m_oEngine.StopRendering();
    EXPECT_FALSE(oCaptureFrame(&uWidth, &uHeight, &pRgb)) << "removed when rendering stops";
    oSetFrameCaptureWanted(false);
    m_oEngine.SetGame(nullptr);
}

namespace
{
// Opens up the engine's manager pointer, so a test can supply a manager of its own without
// starting the whole UI.
class GlEngineTestUiEngine : public oGlEngine
{
public:
    void UseUIManager(oSUIManager* a_pManager) { m_pUIManager = a_pManager; }
};
} // namespace

TEST_F(GlEngineTest, FocusFollowsTheMouseOnlyWhenAskedAndOnlyToEngineWindows)
{
    // The manager is declared after the engine and so is destroyed before it. The engine's pointer
    // is therefore cleared at the end of the test.
    GlEngineTestUiEngine oEngine;
    oSUIManager oManager;
    oEngine.UseUIManager(&oManager);
    oCGlRenderWindow* pMain = oEngine.CreateRenderWindow(64, 48, false, nullptr, true, false);
    oCGlRenderWindow* pSecond = oEngine.CreateRenderWindow(32, 32, false, nullptr, true, true);
    ASSERT_TRUE(pMain->HasNativeWindow());
    ASSERT_TRUE(pSecond->HasNativeWindow());
    // Off by default.
    EXPECT_EQ(oEngine.FollowMouseFocus(pSecond->GetHandle()), nullptr);
    oManager.m_iFocusFollowsMouse = 1;
    // The address of a local variable is a handle that no window can have, so the lookup must
    // answer null.
    int iNotEngineWindow = 0;
    EXPECT_EQ(oEngine.FollowMouseFocus(&iNotEngineWindow), nullptr);
    EXPECT_EQ(oEngine.FollowMouseFocus(nullptr), nullptr);
    // The switch is checked just when there is something to switch: a window that already has the
    // focus is left out.
    if (!pSecond->HasFocus())
    {
        EXPECT_EQ(oEngine.FollowMouseFocus(pSecond->GetHandle()), pSecond);
    }
    oEngine.UseUIManager(nullptr);
}

TEST_F(GlEngineTest, AViewsFramebufferIsMadeByTheModuleAndTheMainViewsIsDeleted)
{
    oCGlRenderWindow oWindow;
    oWindow.Create(nullptr, 32, 32, false, nullptr, true, false);
    ASSERT_TRUE(oWindow.HasNativeWindow());
    // Framebuffer names belong to a context, so the context must be current before the views are
    // made, and before SDL is asked for GL functions.
    oWindow.MakeCurrent();
    // The module is not named again, but it has to exist while the views below create and release
    // their framebuffers.
    oCGlslRenderModule oModule;
    const auto pfnIsFramebuffer = reinterpret_cast<PFNGLISFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glIsFramebuffer"));
    ASSERT_NE(pfnIsFramebuffer, nullptr);
    const auto fnMadeFramebuffer = [&](oCGfxView& a_rView) {
        EXPECT_TRUE(a_rView.Create());
        EXPECT_NE(a_rView.m_uApiHandle, 0u);
        const GLuint uName = a_rView.m_uApiHandle;
        // A name from glGenFramebuffers becomes a framebuffer object when it is first bound, and
        // until then glIsFramebuffer answers false. Binding it once and going back to 0 makes the
        // checks that follow meaningful.
        oglBindFramebuffer(GL_FRAMEBUFFER, uName);
        oglBindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_TRUE(pfnIsFramebuffer(uName));
        return uName;
    };
    // The main view: its framebuffer object goes, the window's is drawn into.
    oCGfxView oMain;
    const GLuint uMainName = fnMadeFramebuffer(oMain);
    // The view ends up with handle 0, the window's own framebuffer, and is marked as not owning
    // it, so a later release has nothing to delete.
    oDrawViewToDefaultFramebuffer(oMain);
    EXPECT_EQ(oMain.m_uApiHandle, 0u);
    EXPECT_TRUE(oMain.m_bApiHandleNotOwned);
    EXPECT_FALSE(pfnIsFramebuffer(uMainName)) << "the view's framebuffer is deleted";

    // A handle the view does not own survives the view's release.
    oCGfxView oBorrowing;
    const GLuint uBorrowed = fnMadeFramebuffer(oBorrowing);
    // Stands for a view that uses someone else's framebuffer. The release must forget the handle
    // without deleting the object.
    oBorrowing.m_bApiHandleNotOwned = true;
    EXPECT_TRUE(oBorrowing.ReleaseApiObject());
    EXPECT_EQ(oBorrowing.m_uApiHandle, 0u);
    EXPECT_TRUE(pfnIsFramebuffer(uBorrowed));
    // No view owns this name any longer, so the test deletes it itself.
    oglDeleteFramebuffers(1, &uBorrowed);

    oCGfxView oOwning;
    const GLuint uOwned = fnMadeFramebuffer(oOwning);
    // The same call on a view that does own its handle deletes the framebuffer as well.
    EXPECT_TRUE(oOwning.ReleaseApiObject());
    EXPECT_FALSE(pfnIsFramebuffer(uOwned));
}

TEST(GlEnginePreload, EveryShaderDescriptionOfTheShadersArchiveIsLoadedOnce)
{
    // This test uses no fixture, so it names the main thread itself before anything is loaded.
    oSetMainThreadId(oGetCurrentThreadId());
    EXPECT_EQ(oPreloadShaderDescriptions(), 0u) << "no archive";
    oCFilesTestFolder oFolder;
    // Two of the five names count. The ending \".px.ot\" is matched without regard to case, and it
    // has to be at the end: \"px.ot.txt\" merely contains the letters.
    const char* const apFiles[] = {"Flat.px.ot", "Sub/Deep.PX.OT", "Flat.vx.ot", "Noise.png", "px.ot.txt"};
    oCArchive* pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("shaders"), false);
    for (const char* pFile : apFiles)
    {
        oFolder.Write(pFile, "x");
        std::string sName(pFile);
        // Archive entries are named with backslashes, while the file on disk is written with a
        // slash.
        std::replace(sName.begin(), sName.end(), '/', '\\');
        pArchive->AddEntry(oSStringRef(oFolder.Native(pFile)), oSStringRef(sName));
    }
    EXPECT_EQ(oPreloadShaderDescriptions(), 2u);
    struct Case
    {
        const char* pName;
        bool bLoaded;
    };
    const Case aCases[] = {{"Flat.px.ot", true}, {"Sub\\Deep.PX.OT", true}, {"Flat.vx.ot", false}, {"px.ot.txt", false}};
    for (const Case& c : aCases)
        EXPECT_EQ(oCShader::GetLibrary().FindLoadedByName(oSStringRef("shaders"), oSStringRef(c.pName), true) != nullptr,
                  c.bLoaded)
            << c.pName;
    EXPECT_EQ(oCShader::GetLibrary().GetLoaded().GetCount(), 2u) << "each description once";
    // The shader library and the archive manager are shared by the whole process. The loaded
    // shaders go first, then the archive they came from.
    oCShader::GetLibrary().ReleaseAll();
    oSArchiveManager::Get().RemoveArchive(pArchive);
}

namespace
{
// A UI window that keeps the drops it is handed.
class GlEngineTestDropWindow : public oCUIWindow
{
public:
    void OnFileDrop(const oSUIFileDrop& a_rDrop) override { m_vDrops.push_back(a_rDrop); }
    std::vector<oSUIFileDrop> m_vDrops;
};
} // namespace

TEST_F(GlEngineTest, ADroppedFileGoesToTheDesktopWindowTwentyPixelsAboveTheCursor)
{
    GlEngineTestUiEngine oEngine;
    oSUIManager oManager;
    oEngine.UseUIManager(&oManager);
    oCGlRenderWindow* pWindow = oEngine.CreateRenderWindow(200, 100, false, nullptr, true, false);
    oCUIDesktop* pDesktop = pWindow->GetDesktop();
    ASSERT_NE(pDesktop, nullptr);
    // A panel across the top with a button in it, and one lower down.
    GlEngineTestDropWindow* pPanel = new GlEngineTestDropWindow;
    pPanel->SetPosition(0, 0);
    pPanel->SetSize(200, 30);
    // The inset makes the point at x = 12 telling. The button spans x 10 to 30; were the inset
    // added, it would start at 15 and the point would miss it.
    pPanel->SetInsets(5, 0, 0, 0);
    GlEngineTestDropWindow* pButton = new GlEngineTestDropWindow;
    pButton->SetPosition(10, 0);
    pButton->SetSize(20, 10);
    pPanel->AddChild(pButton);
    GlEngineTestDropWindow* pLower = new GlEngineTestDropWindow;
    pLower->SetPosition(0, 40);
    pLower->SetSize(200, 60);
    pDesktop->AddChild(pPanel);
    pDesktop->AddChild(pLower);
    struct Case
    {
        int32_t iX, iY;
        GlEngineTestDropWindow* pExpected;
    };
    // The cursor's point, then the window that should get the file. A child
    // is hit at its position in its parent, the parent's inset not added.
    const Case aCases[] = {{20, 25, pButton}, {12, 25, pButton}, {8, 25, pPanel}, {20, 45, pPanel}, {20, 65, pLower},
                           {20, 15, nullptr}};
    // With 20 taken off y: 20, 25 becomes 20, 5, inside the button. 8, 25 is left of the button
    // and so on the panel. 20, 45 becomes y = 25, below the button but within the panel's 30. 20,
    // 65 becomes 45, in the lower window. 20, 15 becomes -5, above them all.
    for (const Case& c : aCases)
    {
        // Emptied for each case, so the sizes below speak of this drop alone.
        for (GlEngineTestDropWindow* p : {pPanel, pButton, pLower})
            p->m_vDrops.clear();
        oSWindowEvent oDrop = GlEngineTestEvent(oEWindowEventKind::DropFile, c.iX, c.iY);
        oDrop.m_sPath = "/tmp/a.png";
        pWindow->HandleEvent(oDrop);
        for (GlEngineTestDropWindow* p : {pPanel, pButton, pLower})
        {
            // The file goes to exactly one window. A hit on the button must not be passed on to
            // the panel around it.
            ASSERT_EQ(p->m_vDrops.size(), p == c.pExpected ? 1u : 0u) << c.iX << "," << c.iY;
            if (p == c.pExpected)
            {
                // The point stays in the render window's coordinates: for the lower window it is
                // 45, not 5 from that window's own top.
                EXPECT_EQ(p->m_vDrops[0].m_iY, c.iY - 20);
                EXPECT_STREQ(p->m_vDrops[0].m_sPath.GetText(), "/tmp/a.png");
            }
        }
    }
    pLower->SetVisible(false, true);
    const oSWindowEvent oHidden = [] {
        oSWindowEvent oEvent = GlEngineTestEvent(oEWindowEventKind::DropFile, 20, 65);
        oEvent.m_sPath = "/tmp/b.png";
        return oEvent;
    }();
    // The same point reached the lower window in the loop, so its being hidden is the one
    // difference.
    pWindow->HandleEvent(oHidden);
    EXPECT_TRUE(pLower->m_vDrops.empty()) << "hidden windows take no files";
    // Released while the engine still has the manager, because the desktop goes into that
    // manager's queue.
    oEngine.ReleaseRenderWindow(pWindow);
    oEngine.UseUIManager(nullptr);
    // The released desktop waits in the manager's release queue; the
    // manager's shutdown deletes it with its windows.
    oManager.Clear();
}
