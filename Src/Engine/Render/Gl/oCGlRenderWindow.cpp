/*
 * Runs the engine's OpenGL windows: it creates the native window with its view and desktop, turns
 * platform events into stored state, listener calls and input, and decides when a drawn frame
 * reaches the screen. The current window and the current GL state cache are shared by all windows,
 * and MakeCurrent and ForgetCurrent move the two together. Frames leave through Present, which
 * either swaps at once or asks for a repaint that comes back through HandleEvent and swaps there.
 * Listeners may destroy the window during an event, so a false result from oCallAllReentrant ends
 * the method before another member is touched.
 */
#include "Engine/Render/Gl/oCGlRenderWindow.h"

#include "Engine/Render/Pipeline/oCGfxView.h"

#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Time/oIClock.h"
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oDeviceChangeListeners.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oXMessageBox.h"
#include "Engine/Application/oIEngineGame.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <string>

namespace oGlRenderWindowImpl
{
// The flag bit the engine sets on the desktops of its render windows.
constexpr uint32_t kuRenderWindowDesktopFlag = 0x10;

// Shared by all windows: the first one that gets a native window loads the entry points, later
// ones skip the step.
bool g_bEntryPointsLoaded = false;
// The last progress redraw; -1 until the first one.
int64_t g_iLastProgressRedraw = -1;
// Holds only the latest step, +1 or -1, and 0 once it has been taken.
int32_t g_iWheelValue = 0;

int64_t NowMicroseconds()
{
    return oGetClock().NowMicroseconds();
}

// Without an engine the answer is false, so a window can still flush and swap when no engine
// exists.
bool EngineQuits()
{
    oIEngine* pEngine = oGetEngine();
    return pEngine != nullptr && pEngine->IsQuitRequested();
}
} // namespace oGlRenderWindowImpl

// Two wheel messages between reads leave only the later step, because the value is overwritten and
// not summed.
int32_t oTakeWindowWheelValue()
{
    const int32_t iValue = oGlRenderWindowImpl::g_iWheelValue;
    oGlRenderWindowImpl::g_iWheelValue = 0;
    return iValue;
}

oCGlRenderWindow::oCGlRenderWindow() = default;

// DestroyNativeWindow returns early when there is no native window or when a listener ends it, so
// the shared pointers are checked again here. Without that they could go on pointing at this
// object or at its state cache, which dies with it.
oCGlRenderWindow::~oCGlRenderWindow()
{
    DestroyNativeWindow();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (oSGlStateCache::GetCurrent() == &m_oStateCache)
        oSGlStateCache::SetCurrent(nullptr);
}

void oCGlRenderWindow::ForgetCurrent()
{
    s_pCurrent = nullptr;
    oSGlStateCache::SetCurrent(nullptr);
}

void oCGlRenderWindow::Create(oSUIManager* a_pUIManager, int32_t a_iWidth, int32_t a_iHeight, bool a_bFullScreen,
                              const char* a_pDisplayName, bool a_bResizable, bool a_bSecondary)
{
    std::vector<oSDisplayMonitor> vDisplays;
    oEnumDisplayMonitors(vDisplays);
    oSPlatformWindowDesc oDesc;
    oIEngine* pEngine = oGetEngine();
    oDesc.m_sTitle = pEngine != nullptr && !pEngine->GetName().IsEmpty() ? pEngine->GetName().GetText() : "Trabex";
    oDesc.m_oPlacement = oComputeWindowPlacement(vDisplays, a_iWidth, a_iHeight, a_bFullScreen,
                                                 a_pDisplayName != nullptr ? a_pDisplayName : "");
    oDesc.m_bResizable = a_bResizable;
    oDesc.m_bSecondary = a_bSecondary;
    oDesc.m_eShow = oChooseWindowShow(oHasCommandLineArg("-cmdline"), a_iWidth, a_iHeight, a_bFullScreen);
    // A secondary window repaints through its messages.
    if (a_bSecondary)
        m_bPresentDirectly = false;

    // Remembered before the native window is made, because creation moves the context to the new
    // window and the earlier one has to get it back at the end.
    oCGlRenderWindow* pPrevious = s_pCurrent;
    if (m_oNative.Create(oDesc))
    {
        if (m_oNative.WasFullScreenRefused())
            oMessageBox(oDesc.m_sTitle.c_str(),
                        "The Requested Fullscreen Mode Is Not Supported. Use Windowed Mode Instead.", 0);
        m_uId = m_oNative.GetId();
        m_oNative.GetClientSize(m_iClientWidth, m_iClientHeight);
    }

    // From here on the code also runs when native creation failed. The client size then keeps its
    // former value, 0 by 0 for a new window, and the desktop is created with that size.
    m_pUIManager = a_pUIManager;
    if (a_pUIManager != nullptr)
    {
        oCUIDesktop* pDesktop = a_pUIManager->CreateDesktop(this, "");
        pDesktop->m_uFlags |= oGlRenderWindowImpl::kuRenderWindowDesktopFlag;
        pDesktop->SetSize(m_iClientWidth, m_iClientHeight);
        pDesktop->m_afSize[0] = float(m_iClientWidth);
        pDesktop->m_afSize[1] = float(m_iClientHeight);
        m_pDesktop = pDesktop;
    }

    // Every window draws through a view of its client size.
    if (m_pView == nullptr)
        oCreateGfxViewRef(m_pView);
    ResizeView();

    if (m_oNative.IsCreated())
    {
        // Clearing the pointer stops MakeCurrent from returning early when this same window was
        // already recorded as current, so its state cache is installed in every case.
        s_pCurrent = nullptr; // the platform made the context current on the new window
        MakeCurrent();
        // Has to follow MakeCurrent, since GL entry points are looked up while a context is
        // current.
        if (!oGlRenderWindowImpl::g_bEntryPointsLoaded)
        {
            oLoadGlEntryPoints();
            oGlRenderWindowImpl::g_bEntryPointsLoaded = true;
        }
        m_oStateCache.ApplyDefaults();
        // With no earlier window the new one simply stays current.
        if (pPrevious != nullptr && pPrevious != this)
            pPrevious->MakeCurrent();
    }
}

void oCGlRenderWindow::DestroyNativeWindow()
{
    // Also makes a second call harmless: the destructor after an explicit destroy does not raise
    // the destroyed event again.
    if (!m_oNative.IsCreated())
        return;
    // The event goes with the window: a listener that destroyed it ends this.
    if (!oCallAllReentrant(m_oDestroyedEvent, this))
        return;
    m_oNative.Destroy();
    // Compared after the native window is gone, so neither the window pointer nor the cache
    // pointer outlives it.
    if (s_pCurrent == this)
        ForgetCurrent();
    ReleaseViewAndTarget();
}

void oCGlRenderWindow::ReleaseViewAndTarget()
{
    // The manager that made the desktop may be gone (the engine deletes it
    // before its windows); then the desktop went with it.
    oIEngine* pEngine = oGetEngine();
    // The manager is recognised by its address alone. With no engine to ask, it counts as alive
    // and gets the desktop back.
    const bool bManagerAlive = pEngine != nullptr ? pEngine->GetUIManager() == m_pUIManager : true;
    if (m_pDesktop != nullptr && m_pUIManager != nullptr && bManagerAlive)
        m_pUIManager->DestroyDesktop(m_pDesktop);
    // Both pointers are cleared even if the desktop was not handed back, so a repeated call does
    // nothing more with them.
    m_pUIManager = nullptr;
    m_pDesktop = nullptr;
    oCRefCountObject::ReleaseAndClear(&m_pView);
}

void oCGlRenderWindow::ResizeView()
{
    // A zero or negative client size leaves the view's last dimensions in place, which also keeps
    // the unsigned conversions below from wrapping.
    if (m_pView == nullptr || m_iClientWidth <= 0 || m_iClientHeight <= 0)
        return;
    m_pView->m_uWidth = uint32_t(m_iClientWidth);
    m_pView->m_uHeight = uint32_t(m_iClientHeight);
}

void oCGlRenderWindow::OnClientResize(int32_t a_iWidth, int32_t a_iHeight)
{
    // An unchanged size stops here too, so repeated size messages do not resize the desktop again.
    if (a_iWidth <= 0 || a_iHeight <= 0 || (a_iWidth == m_iClientWidth && a_iHeight == m_iClientHeight))
        return;
    m_iClientWidth = a_iWidth;
    m_iClientHeight = a_iHeight;
    ResizeView();
    if (oCUIDesktop* pDesktop = GetDesktop())
    {
        pDesktop->SetSize(a_iWidth, a_iHeight);
        pDesktop->m_afSize[0] = float(a_iWidth);
        pDesktop->m_afSize[1] = float(a_iHeight);
    }
}

void oCGlRenderWindow::SetMousePosition(int32_t a_iX, int32_t a_iY)
{
    m_iMouseX = a_iX;
    m_iMouseY = a_iY;
    // A position past the far corner (the mouse held outside while a
    // button is down) is kept to the client size.
    if (a_iX > m_iClientWidth && a_iY > m_iClientHeight)
    {
        m_iMouseX = m_iClientWidth;
        m_iMouseY = m_iClientHeight;
    }
}

void oCGlRenderWindow::HandleEvent(const oSWindowEvent& a_rEvent)
{
    switch (a_rEvent.m_eKind)
    {
    case oEWindowEventKind::Size:
        OnClientResize(a_rEvent.m_iX, a_rEvent.m_iY);
        break;
    case oEWindowEventKind::Activated:
        if (!m_bActive)
        {
            // Set before the event, so listeners that ask IsActive see the new state, and a
            // repeated activation message raises no second event.
            m_bActive = true;
            if (!oCallAllReentrant(m_oActivatedEvent, this))
                return;
        }
        break;
    case oEWindowEventKind::Deactivated:
        if (m_bActive)
        {
            m_bActive = false;
            if (!oCallAllReentrant(m_oDeactivatedEvent, this))
                return;
        }
        break;
    case oEWindowEventKind::FocusGained:
    case oEWindowEventKind::MouseMove:
    case oEWindowEventKind::MouseButtonDown:
    case oEWindowEventKind::MouseButtonUp:
        SetMousePosition(a_rEvent.m_iX, a_rEvent.m_iY);
        break;
    case oEWindowEventKind::Paint:
        // A repaint while presenting directly is the window's own request.
        if (!m_bPresentDirectly)
        {
            // Switched on for the length of this call so that Present swaps the buffers. Left off,
            // Present would ask for another repaint instead, and the frame would never be shown.
            m_bPresentDirectly = true;
            MakeCurrent();
            Present();
            m_bPresentDirectly = false;
        }
        break;
    case oEWindowEventKind::Close:
    case oEWindowEventKind::Quit:
        OnClose();
        break;
    case oEWindowEventKind::Character:
        if (a_rEvent.m_uCode != 0)
            oInputAddTypedChar(a_rEvent.m_uCode);
        break;
    case oEWindowEventKind::DoubleClick:
        SetMousePosition(a_rEvent.m_iX, a_rEvent.m_iY);
        oInputQueueDoubleClick(a_rEvent.m_uCode);
        break;
    case oEWindowEventKind::Wheel:
        // Only the direction is kept: a value of 3 becomes 1, and -2 becomes -1.
        oGlRenderWindowImpl::g_iWheelValue = a_rEvent.m_iWheel > 0 ? 1 : -1;
        oInputSetWheelStep(oGlRenderWindowImpl::g_iWheelValue);
        break;
    case oEWindowEventKind::DeviceChange:
        oBroadcastDeviceChange(a_rEvent.m_uCode, a_rEvent.m_iData);
        break;
    case oEWindowEventKind::DropFile:
    {
        oSFileDrop oDrop;
        oDrop.m_iX = a_rEvent.m_iX;
        // Moves the point 20 pixels up, so 300 becomes 280. Values within 20 of the lowest integer
        // are pinned to it, because the subtraction would overflow.
        oDrop.m_iY = a_rEvent.m_iY < INT32_MIN + 20 ? INT32_MIN : a_rEvent.m_iY - 20;
        oDrop.m_sPath = a_rEvent.m_sPath.c_str();
        if (!oCallAllReentrant(m_oFileDropEvent, &oDrop))
            return;
        // The desktop's window at that point takes the file.
        if (m_pDesktop != nullptr)
        {
            if (oCUIWindow* pTarget = m_pDesktop->FindWindowAt(oDrop.m_iX, oDrop.m_iY, false))
            {
                oSUIFileDrop oUiDrop;
                oUiDrop.m_iX = oDrop.m_iX;
                oUiDrop.m_iY = oDrop.m_iY;
                oUiDrop.m_sPath = oDrop.m_sPath;
                pTarget->OnFileDrop(oUiDrop);
            }
        }
        break;
    }
    case oEWindowEventKind::KeyDown:
    case oEWindowEventKind::KeyUp:
        // The key table is fed by the keyboard device once a frame.
        break;
    }
}

// Closing passes up to three gates: the listeners may cancel, the main window then asks the game's
// top state, and only after that is the quit requested. Other windows skip the game and are
// released on their own.
void oCGlRenderWindow::OnClose()
{
    if (!m_oCloseRequestEvent.m_aEntries.IsEmpty())
    {
        oSCloseRequest oRequest;
        oRequest.m_pWindow = this;
        // The call result is tested first: false means the window may be gone, and the cancel flag
        // no longer matters.
        if (!oCallAllReentrant(m_oCloseRequestEvent, &oRequest) || oRequest.m_bCancel)
            return;
    }
    oIEngine* pEngine = oGetEngine();
    if (pEngine == nullptr)
        return;
    if (pEngine->GetMainRenderWindow() == this)
    {
        oIEngineGame* pGame = pEngine->GetGame();
        if (pGame != nullptr && !pGame->CanTopStateClose())
            return;
        // The quit request also releases the queued resources.
        pEngine->RequestQuit(false);
        return;
    }
    // Queued while the engine pumps the messages, so this window outlives
    // its own message handler.
    pEngine->ReleaseRenderWindow(this);
}

void oCGlRenderWindow::MakeCurrent()
{
    if (s_pCurrent == this || !m_oNative.IsCreated())
        return;
    // On failure the recorded window and cache stay as they were, so they keep matching the last
    // successful switch.
    if (!m_oNative.MakeCurrent())
        return;
    s_pCurrent = this;
    oSGlStateCache::SetCurrent(&m_oStateCache);
    m_oStateCache.m_iInitialised = 1;
}

void oCGlRenderWindow::Flush()
{
    if (m_bPresentDirectly && !oGlRenderWindowImpl::EngineQuits() && m_oNative.IsCreated())
        glFlush();
}

void oCGlRenderWindow::Present()
{
    if (m_bPresentDirectly)
    {
        if (!oGlRenderWindowImpl::EngineQuits())
            m_oNative.Swap();
        // Returns even when the swap was skipped for a quitting engine, so a direct window does
        // not fall through to a repaint request.
        return;
    }
    // With focus, each call asks for a repaint. Without it, a request made at 1,000,000
    // microseconds blocks the next until the clock passes 1,500,000.
    if (HasFocus() ||
        oGlRenderWindowImpl::NowMicroseconds() - m_iLastRedrawRequest > DeferredRepaintMicroseconds)
        RequestRedraw();
}

void oCGlRenderWindow::RequestRedraw()
{
    // Stamped for requests from any caller, so a direct call also delays the next unfocused one
    // from Present.
    m_iLastRedrawRequest = oGlRenderWindowImpl::NowMicroseconds();
    m_oNative.RequestRedraw();
}

bool oCGlRenderWindow::HasFocus() const
{
    return m_oNative.HasFocus();
}

void oCGlRenderWindow::GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    a_riWidth = m_iClientWidth;
    a_riHeight = m_iClientHeight;
}

void oCGlRenderWindow::GetMousePosition(int32_t& a_riX, int32_t& a_riY) const
{
    a_riX = m_iMouseX;
    a_riY = m_iMouseY;
}

void oCGlRenderWindow::SetTitle(const char* a_pTitle)
{
    // Name, native title and cache label are set together. A null title gives an empty name and
    // label.
    SetName(a_pTitle);
    m_oNative.SetTitle(a_pTitle);
    m_oStateCache.m_sLabel = a_pTitle != nullptr ? a_pTitle : "";
}

bool oCGlRenderWindow::QueryPointer(int32_t& a_riX, int32_t& a_riY) const
{
    // The outputs are left untouched when this answers false, so callers must check the result
    // before using them.
    if (!m_oNative.IsCreated() || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    // Asks the display server itself where it is (on X a round trip), so
    // the answer does not wait for the motion events in the queue.
    int iX = 0, iY = 0;
    // SDL reports this position relative to the desktop, unlike GetMousePosition, which returns
    // the stored client position.
    SDL_GetGlobalMouseState(&iX, &iY);
    a_riX = iX;
    a_riY = iY;
    return true;
}

void oCGlRenderWindow::SetCursorPosition(int32_t a_iX, int32_t a_iY)
{
    if (!m_oNative.IsCreated())
        return;
    // The pair of largest integers stands for the centre of the client area: 1280 by 720 gives
    // 640, 360. One such value alone is taken as a plain coordinate.
    if (a_iX == INT32_MAX && a_iY == INT32_MAX)
    {
        a_iX = m_iClientWidth / 2;
        a_iY = m_iClientHeight / 2;
    }
    // Noted before the warp, because SDL generates a mouse motion event for it.
    oNotePointerWarp();
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(m_oNative.GetHandle()), a_iX, a_iY);
    // Stored at once, so GetMousePosition is right before that motion event has been handled.
    SetMousePosition(a_iX, a_iY);
}

void oCGlRenderWindow::SetMouseCapture(bool a_bCapture)
{
    m_bMouseCaptured = a_bCapture;
    m_oNative.SetMouseCapture(a_bCapture);
}

void oCGlRenderWindow::ResetProgressClock()
{
    oGlRenderWindowImpl::g_iLastProgressRedraw = -1;
}

int32_t oCGlRenderWindow::DrawProgress(int32_t /*a_iKind*/, const oSProgressReport& a_rReport)
{
    using namespace oGlRenderWindowImpl;
    if (!oCEngineSettings::Get().GetValues().m_bShowLoadingProgress || !IsCurrent())
        return 0;
    const int64_t iNow = NowMicroseconds();
    // Dates the first redraw back by a full interval so that it is not held up: at 2,000,000 the
    // last time becomes 1,950,000, and the elapsed 50,000 passes the test below.
    if (g_iLastProgressRedraw < 0)
        g_iLastProgressRedraw = iNow - ProgressRedrawMicroseconds;
    const int64_t iElapsed = iNow - g_iLastProgressRedraw;
    if (iElapsed < ProgressRedrawMicroseconds)
        return 0;
    // Stored before the listener check, so the interval restarts even when nobody draws. The clock
    // is shared, so a redraw in one window also delays the others.
    g_iLastProgressRedraw = iNow;
    if (m_oProgressDrawEvent.m_aEntries.IsEmpty())
        return 0;
    oIRenderModule* pModule = oCTSingleton<oIRenderModule>::GetInstance();
    if (pModule != nullptr)
    {
        pModule->FlushCommands();
        pModule->BindRenderTarget(nullptr);
        pModule->Begin2d(oCInt2(m_iClientWidth, m_iClientHeight));
    }
    oSProgressDraw oDraw;
    oDraw.m_pWindow = this;
    oDraw.m_fPosition = a_rReport.m_fPosition;
    oDraw.m_fTotal = a_rReport.m_fTotal;
    oDraw.m_iNow = iNow;
    oDraw.m_iElapsed = iElapsed;
    // The result is kept and not acted on at once, because End2d must still close the 2D pass
    // opened above even if a listener destroyed the window.
    const bool bWindowStands = oCallAllReentrant(m_oProgressDrawEvent, &oDraw);
    if (pModule != nullptr)
        pModule->End2d();
    if (!bWindowStands)
        return 0;
    Flush();
    // Null without an engine or for an engine of another type. The frame is still flushed and
    // presented then, but nobody is told and no messages are pumped.
    oGlEngine* pEngine = dynamic_cast<oGlEngine*>(oGetEngine());
    if (pEngine != nullptr && pEngine->GetMainGlWindow() == this)
        pEngine->OnLoadingFrameDrawn();
    Present();
    // Comes last because the handlers it runs can change or close windows, and no member of this
    // one is read afterwards.
    if (pEngine != nullptr)
        pEngine->PumpMessages();
    return 0;
}
