#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Application/oIRenderWindow.h"
#include "Engine/Render/Gl/oSGlStateCache.h"
#include "Platform/Window/oPlatformEvents.h"
#include "Platform/Window/oPlatformWindow.h"

#include <cstdint>

class oCGfxView;
struct oSUIManager;

// A top-level window the engine draws into with OpenGL. All render windows
// share the one GL context of the platform layer; each keeps its own GL
// state cache, which becomes the current cache when the window is made
// current. The window owns a desktop of the user-interface manager.
//
// Life: constructed (no native window) → Create → live → DestroyNativeWindow
// (the destroyed event, the native window goes, the desktop is handed back)
// → destroyed. A window whose native window could not be made still exists
// and still gets its desktop. Main thread only.
//
// The window's messages (HandleEvent) come from the engine's pump: sizes,
// activation, close requests, repaints, typed characters, the mouse, the
// wheel, double clicks, device changes and dropped files.
class oCGlRenderWindow : public oIRenderWindow
{
public:
    // Given to the close-request listeners; a listener that sets
    // m_bCancel keeps the window open.
    struct oSCloseRequest
    {
        oCGlRenderWindow* m_pWindow = nullptr;
        bool m_bCancel = false;
    };
    // Given to the progress-draw listeners: the window, the 2D drawer of
    // this redraw (none yet: listeners draw through the render module),
    // the caller's position and total, the time now and since the previous
    // progress redraw (microseconds).
    struct oSProgressDraw
    {
        oCGlRenderWindow* m_pWindow = nullptr;
        void* m_pDrawer = nullptr;
        float m_fPosition = 0.0f;
        float m_fTotal = 0.0f;
        int64_t m_iNow = 0;
        int64_t m_iElapsed = 0;
    };
    // Given to the file-drop listeners: the point to hit-test on the
    // desktop (20 pixels above the cursor) and the path.
    struct oSFileDrop
    {
        int32_t m_iX = 0;
        int32_t m_iY = 0;
        oCString m_sPath;
    };

    oCGlRenderWindow();
    ~oCGlRenderWindow() override;

    // Creates the native window on the display of a_pDisplayName (null or
    // empty: the primary display) with a client size of a_iWidth x a_iHeight
    // (0 lets the display decide: 90 per cent of it, or its current mode in
    // full screen), makes it current, applies the state cache's defaults and
    // creates the desktop with a_pUIManager (when given). The window that
    // was current before is current again on return. Hidden with
    // "-cmdline". A full-screen mode the display refuses is reported in a
    // message box and the window is windowed instead.
    void Create(oSUIManager* a_pUIManager, int32_t a_iWidth, int32_t a_iHeight, bool a_bFullScreen,
                const char* a_pDisplayName, bool a_bResizable, bool a_bSecondary);
    // The destroyed event, then the native window goes and the desktop is
    // handed back to its manager. Nothing without a native window.
    void DestroyNativeWindow();
    bool HasNativeWindow() const { return m_oNative.IsCreated(); }
    oCPlatformWindow& GetNative() { return m_oNative; }

    // Ignored when a size is 0 or nothing changed; otherwise stores the size
    // and resizes the desktop.
    void OnClientResize(int32_t a_iWidth, int32_t a_iHeight);
    // The window message handler.
    void HandleEvent(const oSWindowEvent& a_rEvent);

    // Makes the shared context current on this window and its state cache
    // the current cache (nothing when it already is the current window).
    void MakeCurrent();
    bool IsCurrent() const { return s_pCurrent == this; }
    // glFlush, unless presentation is deferred or the engine quits.
    void Flush();
    // Direct presentation swaps the buffers (not while the engine quits);
    // deferred presentation (secondary windows) asks for a repaint when the
    // window has the focus or 0.5 s passed since the last request, and
    // swaps when the repaint message arrives.
    void Present();
    // Stores the time of the request and queues a repaint.
    void RequestRedraw();

    // --- oIRenderWindow
    bool IsActive() const override { return m_bActive; }
    bool HasFocus() const override;
    void GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const override;
    void GetMousePosition(int32_t& a_riX, int32_t& a_riY) const override;
    bool QueryPointer(int32_t& a_riX, int32_t& a_riY) const override;
    void SetTitle(const char* a_pTitle) override;
    void SetCursorPosition(int32_t a_iX, int32_t a_iY) override;
    void ReleaseViewAndTarget() override;
    // While "ShowLoadingProgress" is on and this is the current window: at
    // most every 50 ms, when the progress-draw event has listeners, a frame
    // of 2D drawing by them, told to the engine when this is its main window
    // (oGlEngine::OnLoadingFrameDrawn), presented, then the messages are
    // pumped.
    // Answers 0 (go on).
    int32_t DrawProgress(int32_t a_iKind, const oSProgressReport& a_rReport) override;
    // The shortest time between two progress redraws.
    static constexpr int64_t ProgressRedrawMicroseconds = 50000;
    // Forgets the time of the last progress redraw (tests).
    static void ResetProgressClock();

    void SetName(const char* a_pName) { m_sName = a_pName ? a_pName : ""; }
    const oCString& GetName() const { return m_sName; }
    void TakeFocus() { m_oNative.TakeFocus(); }
    void SetMouseCapture(bool a_bCapture);
    bool HasMouseCapture() const { return m_bMouseCaptured; }
    void GetPosition(int32_t& a_riX, int32_t& a_riY) const { m_oNative.GetPosition(a_riX, a_riY); }
    void SetPosition(int32_t a_iX, int32_t a_iY) { m_oNative.SetPosition(a_iX, a_iY); }
    void BringToFront() { m_oNative.BringToFront(); }
    void SetClientSize(int32_t a_iWidth, int32_t a_iHeight) { m_oNative.SetClientSize(a_iWidth, a_iHeight); }
    void GetWindowSize(int32_t& a_riWidth, int32_t& a_riHeight) const { m_oNative.GetWindowSize(a_riWidth, a_riHeight); }
    void GetFrameBorders(int32_t a_aiLeftTop[2], int32_t a_aiRightBottom[2]) const
    {
        m_oNative.GetFrameBorders(a_aiLeftTop, a_aiRightBottom);
    }
    bool SetWindowIcon(const char* a_pPath) { return m_oNative.SetIcon(a_pPath); }
    void* GetHandle() const { return m_oNative.GetHandle(); }
    bool IsFullScreen() const { return m_oNative.IsFullScreen(); }
    oSGlStateCache& GetStateCache() { return m_oStateCache; }
    // The window's view (one reference held by the window until its view
    // and desktop are released), sized to the client area.
    oCGfxView* GetView() const { return m_pView; }

    // Events: each a re-entrant callback vector called with a pointer to
    // its record (close requests: oSCloseRequest; destroyed, activated and
    // deactivated: the window; file drops: oSFileDrop).
    oSCallbackVector m_oCloseRequestEvent;
    oSCallbackVector m_oDestroyedEvent;
    oSCallbackVector m_oDeactivatedEvent;
    oSCallbackVector m_oActivatedEvent;
    oSCallbackVector m_oFileDropEvent;
    oSCallbackVector m_oProgressDrawEvent;

    bool m_bPresentDirectly = true;
    bool m_bBlockAltF4 = false;
    bool m_bBlockSystemKeys = true;

    // The window whose context was made current last (null before any).
    static oCGlRenderWindow* GetCurrent() { return s_pCurrent; }
    // Forgets the current window without a GL call (tests).
    static void ForgetCurrent();

    // How long a deferred window waits between repaints without focus.
    static constexpr int64_t DeferredRepaintMicroseconds = 500000;

private:
    void SetMousePosition(int32_t a_iX, int32_t a_iY);
    void OnClose();
    void ResizeView();

    oCPlatformWindow m_oNative;
    oSGlStateCache m_oStateCache;
    oSUIManager* m_pUIManager = nullptr;
    oCGfxView* m_pView = nullptr;
    oCString m_sName;
    int32_t m_iClientWidth = 0;
    int32_t m_iClientHeight = 0;
    int32_t m_iMouseX = 0;
    int32_t m_iMouseY = 0;
    bool m_bActive = false;
    bool m_bMouseCaptured = false;
    int64_t m_iLastRedrawRequest = 0;

    static inline oCGlRenderWindow* s_pCurrent = nullptr;
};

// The wheel value of the last wheel message (+1 away from the user, -1
// towards), taken once: the mouse device reads it and it goes back to 0.
int32_t oTakeWindowWheelValue();
