#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Application/oIEngine.h"
#include "Platform/Window/oPlatformEvents.h"

#include <cstdint>

class oCGfxView;
class oCGlRenderWindow;
class oCGlslRenderModule;
class oIRenderModule;

// The engine of the program: the engine object with OpenGL windows. It
// creates the GLSL render module, opens the main window (hidden with
// "-cmdline") whose creation makes the GL context every window shares,
// starts the modules that need that context, and each frame pumps the
// window messages, follows the "VSync" setting, runs the engine's update and
// renders every window: clear, the 2D pass over the window, present.
//
// A run with "-saveframe=<file>" writes the main window's first rendered
// frame to that PNG file and then quits. A run without a display (SDL's
// offscreen driver) does the same with "Korvel-frame.png" beside the
// program, since nobody could see or close its window. Frames drawn while a
// loading screen holds the capture (oIsFrameCaptureHeld) are not counted.
// A "-saveframeat=" of the state form (oParseFrameMark) leaves the choice of
// the frame to the main frame listener (SetMainFrameListener): the engine
// then saves no frame on its own.
// While rendering runs (StartRendering to StopRendering) the engine is the
// program's frame capture (oSetFrameCapture): it answers the main window's
// last rendered frame. The frame is read back just before it is presented,
// and only while a capture is wanted (oIsFrameCaptureWanted), since a
// presented frame can no longer be read and reading each frame stalls the
// GPU.
// Main thread only.
class oGlEngine : public oIEngine
{
    oMETA_CLASS_DECLARE(oGlEngine);

public:
    static constexpr uint32_t ClassId = 6004;
    oMETA_CLASS_VIRTUALS()
    static constexpr const char* HeadlessFrameFileName = "Korvel-frame.png";

    oGlEngine();
    ~oGlEngine() override;

    uint32_t GetClassHash() const override { return ClassId; }

    // A new window on the display of a_pDisplay (null: primary), listed
    // with the engine's windows; returned even when its native window
    // could not be made. Its desktop carries the render-window flag.
    oCGlRenderWindow* CreateRenderWindow(int32_t a_iWidth, int32_t a_iHeight, bool a_bFullScreen,
                                         const char* a_pDisplay, bool a_bResizable, bool a_bSecondary);
    void DestroyRenderWindow(oIRenderWindow* a_pWindow) override;

    void CreateRenderModule() override;
    void DestroyRenderModule() override;
    oCGlslRenderModule* GetRenderModule() const { return m_pRenderModule; }
    // Installs the foreground query.
    void OnStart() override;
    void OnStop() override;
    // The main window (the engine's requested size, full-screen flag and
    // display), its title, Start of the modules that need the context, the
    // game's scene layer in the main view's pipeline, the main view held and
    // drawn to the window's own frame buffer, then the GLU quadrics.
    void StartRendering() override;
    // Frees the GLU quadrics; the capture is removed and the kept frame
    // freed.
    void StopRendering() override;
    // The kept frame in oCaptureFrame's form (top row first, red, green,
    // blue, rows packed, new[]); false when no frame was kept.
    bool CopyLastFrame(uint32_t* a_puWidth, uint32_t* a_puHeight, uint8_t** a_ppRgb) const;

    // The frame's update (UpdateFrame), then the drawing of every window
    // unless the skip flag asks to leave one frame undrawn.
    bool Update(const oSTime& a_rTime) override;
    // Nothing while suspended; otherwise the messages, the swap interval,
    // the main window made current and the engine's update.
    bool UpdateFrame(const oSTime& a_rTime);
    void RenderAllWindows();
    // Told of every frame of the main window once it is drawn, before it is
    // presented: a_bInsideLoad is true for a frame the loading progress
    // draws while a load blocks the frame loop (OnLoadingFrameDrawn). An
    // answer true saves that frame to the capture path and ends the run, as
    // the frame of "-saveframeat=<n>" does (nothing without a capture path
    // or once a frame was saved). Null removes the listener.
    using oFnMainFrameDrawn = bool (*)(void* a_pUser, bool a_bInsideLoad);
    void SetMainFrameListener(oFnMainFrameDrawn a_pfnListener, void* a_pUser);
    // Called by the main window when its loading progress drew a frame,
    // before it is presented.
    void OnLoadingFrameDrawn();
    // The main view held since StartRendering (null before and after Stop).
    oCGfxView* GetMainView() const { return m_pMainView; }
    // Hands every queued window message to its window (quit and device
    // changes to the main window).
    void PumpMessages();
    void RequestRedrawAll();
    // When the UI manager's focus-follows-mouse value is not 0: the engine
    // window whose handle is a_pUnderMouse gets the focus unless it has it.
    // Returns the window given the focus, else null.
    oCGlRenderWindow* FollowMouseFocus(void* a_pUnderMouse);

    // The adapter names of the display list (oEnumDisplayMonitors).
    void ListScreenNames(oCTVector<oCString>& a_rvOut) const override;
    bool HasMainWindow() const override;
    void SetMainWindowTitle(const char* a_pTitle) override;
    bool HasFocus() const override;

    oCGlRenderWindow* GetMainGlWindow() const;
    // The swap-interval state: 2 unknown, 0 off, 1 on.
    int32_t GetSwapIntervalState() const { return m_iSwapIntervalState; }
    // Replaces the function that sets the swap interval (tests count the
    // calls); null restores the platform's. Returns the previous one.
    using oFnSwapInterval = bool (*)(int32_t a_iInterval);
    oFnSwapInterval SetSwapIntervalFunction(oFnSwapInterval a_pfnFunction);

    bool m_bSuspended = false;
    // Set: the next frame updates without drawing (the flag is cleared).
    bool m_bSkipRender = false;
    // Where "-saveframe=" writes the first frame (empty: nowhere).
    oCString m_sFrameCapturePath;
    bool m_bFrameCaptured = false;
    // The frame kept ("-saveframeat=", 1: the first; 0: the one the main
    // frame listener asks for) and the frames drawn.
    std::uint32_t m_uFrameCaptureAt = 1;
    std::uint32_t m_uFramesBeforeCapture = 0;

private:
    static void DispatchMessage(void* a_pEngine, const oSWindowEvent& a_rEvent);
    void CaptureFrame();
    // Asks the main frame listener about the frame drawn; true when it wants
    // the frame saved and it can be.
    bool AskMainFrameListener(bool a_bInsideLoad);
    // Reads the current window's back buffer into the kept frame.
    void KeepLastFrame(int32_t a_iWidth, int32_t a_iHeight);
    void RemoveFrameCapture();

    oCGlslRenderModule* m_pRenderModule = nullptr;
    // One reference to the main window's view.
    oCGfxView* m_pMainView = nullptr;
    oCEventTranslator m_oTranslator;
    int32_t m_iSwapIntervalState = 2;
    oFnSwapInterval m_pfnSwapInterval = nullptr;
    oFnMainFrameDrawn m_pfnMainFrameListener = nullptr;
    void* m_pMainFrameListenerUser = nullptr;
    // The main window's last rendered frame as read back (RGBA, bottom row
    // first); the storage is reused from frame to frame.
    oCTVector<uint8_t> m_vLastFrame;
    uint32_t m_uLastFrameWidth = 0;
    uint32_t m_uLastFrameHeight = 0;
};

// Renders a view through its pipeline (oCRenderPipeline::Render, which
// brackets the frame with the render module's BeginRender and EndRender).
// Nothing for a view without pipeline.
void oRenderViewThroughPipeline(oIRenderModule& a_rModule, oCGfxView& a_rView);

// Deletes the framebuffer object the render module made for the view and
// leaves its handle 0, marked as not owned: the view draws into the current
// window's default framebuffer. Needs the GL context current.
void oDrawViewToDefaultFramebuffer(oCGfxView& a_rView);

// Loads every shader description of the "shaders" archive (after its
// overrides; scanned first when it loads on demand) once: each entry whose
// name ends in ".px.ot" (any case) is resolved as a shader and dropped again.
// Returns how many were asked for; 0 without the archive. Not part of the
// start-up: tools call it to warm the shader library.
uint32_t oPreloadShaderDescriptions();

// Whether one of the engine's windows has the input focus.
bool oIsEngineWindowInForeground();

// Writes RGBA pixels given bottom row first as an 8-bit RGBA PNG file
// (top row first, as image files hold them). False when the file cannot be
// written or the size is 0.
bool oWriteRgbaPng(const char* a_pPath, const uint8_t* a_pPixels, uint32_t a_uWidth, uint32_t a_uHeight);
