/*
 * Opens and steers SDL windows that all draw with one OpenGL context, held with the main window's
 * pointer in a function-local static. A placement is computed first from the list of displays;
 * Create then starts video, makes a hidden window, enters full screen if asked, makes or reuses
 * the context and shows the window last. Destroy detaches the context without deleting it and does
 * not stop video. Most methods do nothing, or return zero or false, while there is no window. The
 * free functions at the end report on SDL's state and the shared static.
 */
#include "Platform/Window/oPlatformWindow.h"
#include "Kernel/Process/oOpenRegularFile.h"

#include "Platform/Window/oPlatformIcon.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace oPlatformWindowImpl
{
// Shared by all oCPlatformWindow objects. m_pMain is a plain reference: the window object that
// created it destroys it, and Destroy then clears it here.
struct Shared
{
    SDL_GLContext m_pContext = nullptr;
    SDL_Window* m_pMain = nullptr;
};

Shared& State()
{
    static Shared s_oShared;
    return s_oShared;
}

// The header keeps window handles as void* so that its users need no SDL headers; this turns them
// back.
SDL_Window* Sdl(void* a_pWindow)
{
    return static_cast<SDL_Window*>(a_pWindow);
}


// SDL reads these when it creates a window and a context, so they must be set before both. Every
// window gets the same values, because the one context has to fit each of them.
void SetContextAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}
} // namespace oPlatformWindowImpl

oSWindowPlacement oComputeWindowPlacement(const std::vector<oSDisplayMonitor>& a_rDisplays, int32_t a_iWidth,
                                          int32_t a_iHeight, bool a_bFullScreen, const std::string& a_rDisplay)
{
    oSWindowPlacement oOut;
    // Negative sizes become 0, which below means that the display decides.
    oOut.m_iWidth = std::max(a_iWidth, 0);
    oOut.m_iHeight = std::max(a_iHeight, 0);
    oOut.m_bFullScreen = a_bFullScreen;
    // An unknown name falls back to the primary display. If that is missing too, the result keeps
    // the requested size at position (0, 0) with an empty display name.
    const oSDisplayMonitor* pDisplay = oFindDisplay(a_rDisplays, a_rDisplay);
    if (pDisplay == nullptr && !a_rDisplay.empty())
        pDisplay = oFindDisplay(a_rDisplays, std::string());
    if (pDisplay == nullptr)
        return oOut;
    oOut.m_sDisplay = pDisplay->m_sAdapterDeviceName;
    const int32_t iDisplayWidth = std::max(pDisplay->m_iWidth, 0);
    const int32_t iDisplayHeight = std::max(pDisplay->m_iHeight, 0);
    if (a_bFullScreen)
    {
        // On a 1920x1080 display, 0x0 and 1920x1080 both count as the current mode, while 1280x720
        // needs a mode change.
        const bool bCurrent = oOut.m_iWidth == 0 || oOut.m_iHeight == 0 ||
                              (oOut.m_iWidth == iDisplayWidth && oOut.m_iHeight == iDisplayHeight);
        if (bCurrent)
        {
            oOut.m_iWidth = iDisplayWidth;
            oOut.m_iHeight = iDisplayHeight;
            // Even the display's own size is a mode change when it runs at, say, 16 bits per
            // pixel.
            oOut.m_bModeChange = pDisplay->m_iBitsPerPixel != 32;
        }
        else
            oOut.m_bModeChange = true;
        oOut.m_iX = pDisplay->m_iLeft;
        oOut.m_iY = pDisplay->m_iTop;
        return oOut;
    }
    // One missing axis replaces both. A 1920x1080 display gives 1728x972, which the centring below
    // puts 96 pixels from its left edge and 54 from its top.
    if (oOut.m_iWidth == 0 || oOut.m_iHeight == 0)
    {
        // 64-bit products: a display of more than 23 million pixels per row
        // stays exact.
        oOut.m_iWidth = int32_t(int64_t(iDisplayWidth) * 90 / 100);
        oOut.m_iHeight = int32_t(int64_t(iDisplayHeight) * 90 / 100);
    }
    oOut.m_iWidth = std::min(oOut.m_iWidth, iDisplayWidth);
    oOut.m_iHeight = std::min(oOut.m_iHeight, iDisplayHeight);
    // The size was cut to the display just before, so the difference is not negative. The sum is
    // made in 64 bits, since displays can lie at negative or large desktop coordinates.
    oOut.m_iX = int32_t(int64_t(pDisplay->m_iLeft) + uint32_t(iDisplayWidth - oOut.m_iWidth) / 2);
    oOut.m_iY = int32_t(int64_t(pDisplay->m_iTop) + uint32_t(iDisplayHeight - oOut.m_iHeight) / 2);
    return oOut;
}

// The command line wins over everything else. A size with one axis 0 counts as not given, as in
// oComputeWindowPlacement, so 800x0 windowed opens maximised.
oEWindowShow oChooseWindowShow(bool a_bCommandLine, int32_t a_iWidth, int32_t a_iHeight, bool a_bFullScreen)
{
    if (a_bCommandLine)
        return oEWindowShow::Hidden;
    if ((a_iWidth != 0 && a_iHeight != 0) || a_bFullScreen)
        return oEWindowShow::Normal;
    return oEWindowShow::Maximised;
}

oCPlatformWindow::~oCPlatformWindow()
{
    Destroy();
}

// m_pWindow is set only after the context is current, so every earlier failure destroys the local
// window and leaves this object without one.
bool oCPlatformWindow::Create(const oSPlatformWindowDesc& a_rDesc)
{
    using namespace oPlatformWindowImpl;
    // An object can be reused: its former window goes first, and if that was the main window, the
    // new one takes over the role.
    Destroy();
    m_bFullScreenRefused = false;
    if (!oPlatformStartVideo())
        return false;
    SetContextAttributes();
    const oSWindowPlacement& rPlace = a_rDesc.m_oPlacement;
    // The window stays hidden while its mode, position and context are settled; Show at the end
    // reveals it.
    uint32_t uFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (a_rDesc.m_bResizable && !rPlace.m_bFullScreen)
        uFlags |= SDL_WINDOW_RESIZABLE;
    // Without a display the placement can be 0 by 0, so each side is raised to at least 1.
    SDL_Window* pWindow = SDL_CreateWindow(a_rDesc.m_sTitle.c_str(), rPlace.m_iX, rPlace.m_iY,
                                           std::max(rPlace.m_iWidth, 1), std::max(rPlace.m_iHeight, 1), uFlags);
    if (pWindow == nullptr)
        return false;

    bool bFullScreen = false;
    if (rPlace.m_bFullScreen)
    {
        if (rPlace.m_bModeChange)
        {
            // The refresh rate of 0 leaves that choice to SDL. The mode must be set before the
            // switch, because SDL_WINDOW_FULLSCREEN takes up the window's display mode.
            SDL_DisplayMode oMode{SDL_PIXELFORMAT_RGB888, rPlace.m_iWidth, rPlace.m_iHeight, 0, nullptr};
            bFullScreen = SDL_SetWindowDisplayMode(pWindow, &oMode) == 0 &&
                          SDL_SetWindowFullscreen(pWindow, SDL_WINDOW_FULLSCREEN) == 0;
            if (!bFullScreen)
            {
                // Windowed over the display's rectangle instead.
                m_bFullScreenRefused = true;
                const int32_t iIndex = oDisplayIndexFromName(rPlace.m_sDisplay);
                // Starts as the requested rectangle, which stays in use when no display has that
                // name.
                SDL_Rect oBounds{rPlace.m_iX, rPlace.m_iY, rPlace.m_iWidth, rPlace.m_iHeight};
                if (iIndex >= 0)
                    SDL_GetDisplayBounds(iIndex, &oBounds);
                SDL_SetWindowPosition(pWindow, oBounds.x, oBounds.y);
                SDL_SetWindowSize(pWindow, std::max(oBounds.w, 1), std::max(oBounds.h, 1));
            }
        }
        else
            bFullScreen = SDL_SetWindowFullscreen(pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    }

    Shared& rShared = State();
    if (rShared.m_pContext == nullptr)
    {
        // SDL unloads the GL driver when its last GL window goes; one load
        // of our own that is never undone keeps the shared context valid
        // across a moment without windows.
        static const bool s_bDriverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)s_bDriverHeld;
        // Made by the first window that gets this far; later windows skip this block and only make
        // the same context current.
        rShared.m_pContext = SDL_GL_CreateContext(pWindow);
        if (rShared.m_pContext == nullptr)
        {
            SDL_DestroyWindow(pWindow);
            return false;
        }
    }
    if (SDL_GL_MakeCurrent(pWindow, rShared.m_pContext) != 0)
    {
        SDL_DestroyWindow(pWindow);
        return false;
    }
    m_pWindow = pWindow;
    m_bFullScreen = bFullScreen;
    // Cleared first, so that a window which is not secondary, is full screen or has no main window
    // to belong to reports no owner.
    m_pOwner = nullptr;
    if (a_rDesc.m_bSecondary && rShared.m_pMain != nullptr && !bFullScreen)
    {
        // The owner relation (a transient window on X11); drivers without
        // one (offscreen) refuse it and the window stands alone on screen.
        SDL_SetWindowModalFor(pWindow, static_cast<SDL_Window*>(rShared.m_pMain));
        // Recorded even if the driver refused the relation, so GetOwnerHandle answers the same
        // under every driver.
        m_pOwner = rShared.m_pMain;
    }
    // When the main window has gone, the next window created takes its place; windows already open
    // are not promoted.
    if (rShared.m_pMain == nullptr)
        rShared.m_pMain = pWindow;
    // Comes last because Show works through m_pWindow.
    Show(a_rDesc.m_eShow);
    return true;
}

// m_bFullScreenRefused is left as it was; the next Create resets it.
void oCPlatformWindow::Destroy()
{
    using namespace oPlatformWindowImpl;
    if (m_pWindow == nullptr)
        return;
    SDL_Window* pWindow = Sdl(m_pWindow);
    Shared& rShared = State();
    // Leaving full screen puts the display's desktop mode back before the
    // window goes.
    if (m_bFullScreen)
        SDL_SetWindowFullscreen(pWindow, 0);
    // The context is released only if it is current on this window, so destroying one window does
    // not disturb drawing on another.
    if (SDL_GL_GetCurrentWindow() == pWindow)
        SDL_GL_MakeCurrent(pWindow, nullptr);
    // Clearing this also makes GetOwnerHandle return null for the secondary windows made under it.
    if (rShared.m_pMain == pWindow)
        rShared.m_pMain = nullptr;
    SDL_DestroyWindow(pWindow);
    m_pWindow = nullptr;
    m_pOwner = nullptr;
    m_bFullScreen = false;
}

void* oCPlatformWindow::GetOwnerHandle() const
{
    // The stored pointer is only compared, not followed, so it may belong to a window that has
    // since been destroyed.
    return m_pOwner != nullptr && m_pOwner == oPlatformWindowImpl::State().m_pMain ? m_pOwner : nullptr;
}

uint32_t oCPlatformWindow::GetId() const
{
    return m_pWindow != nullptr ? SDL_GetWindowID(oPlatformWindowImpl::Sdl(m_pWindow)) : 0;
}

bool oCPlatformWindow::MakeCurrent()
{
    void* pContext = oPlatformGetSharedGlContext();
    return m_pWindow != nullptr && pContext != nullptr &&
           SDL_GL_MakeCurrent(oPlatformWindowImpl::Sdl(m_pWindow), static_cast<SDL_GLContext>(pContext)) == 0;
}

void oCPlatformWindow::Swap()
{
    if (m_pWindow != nullptr)
        SDL_GL_SwapWindow(oPlatformWindowImpl::Sdl(m_pWindow));
}

void oCPlatformWindow::GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    // SDL writes through int pointers, hence the locals; without a window both results are 0.
    int iWidth = 0, iHeight = 0;
    if (m_pWindow != nullptr)
        SDL_GetWindowSize(oPlatformWindowImpl::Sdl(m_pWindow), &iWidth, &iHeight);
    a_riWidth = iWidth;
    a_riHeight = iHeight;
}

void oCPlatformWindow::SetClientSize(int32_t a_iWidth, int32_t a_iHeight)
{
    if (m_pWindow != nullptr && a_iWidth > 0 && a_iHeight > 0)
        SDL_SetWindowSize(oPlatformWindowImpl::Sdl(m_pWindow), a_iWidth, a_iHeight);
}

// Drivers that cannot tell the frame size make the SDL call fail, and the borders then count as 0.
// SDL reports top before left, while the output arrays hold the horizontal value first.
void oCPlatformWindow::GetFrameBorders(int32_t a_aiLeftTop[2], int32_t a_aiRightBottom[2]) const
{
    int iTop = 0, iLeft = 0, iBottom = 0, iRight = 0;
    if (m_pWindow != nullptr && SDL_GetWindowBordersSize(oPlatformWindowImpl::Sdl(m_pWindow), &iTop, &iLeft, &iBottom,
                                                         &iRight) != 0)
        iTop = iLeft = iBottom = iRight = 0;
    a_aiLeftTop[0] = iLeft;
    a_aiLeftTop[1] = iTop;
    a_aiRightBottom[0] = iRight;
    a_aiRightBottom[1] = iBottom;
}

// SDL gives the corner of the client area, so the frame is taken off: a client corner at (108,
// 130) with a frame of 8 left and 30 top gives (100, 100).
void oCPlatformWindow::GetPosition(int32_t& a_riX, int32_t& a_riY) const
{
    int iX = 0, iY = 0;
    if (m_pWindow != nullptr)
        SDL_GetWindowPosition(oPlatformWindowImpl::Sdl(m_pWindow), &iX, &iY);
    int32_t aiLeftTop[2], aiRightBottom[2];
    GetFrameBorders(aiLeftTop, aiRightBottom);
    a_riX = iX - aiLeftTop[0];
    a_riY = iY - aiLeftTop[1];
}

void oCPlatformWindow::SetPosition(int32_t a_iX, int32_t a_iY)
{
    if (m_pWindow == nullptr)
        return;
    int32_t aiLeftTop[2], aiRightBottom[2];
    GetFrameBorders(aiLeftTop, aiRightBottom);
    // The reverse of GetPosition: the caller names the frame's corner and SDL wants the client
    // area's. Leaving out the borders would make the window drift at each save and restore.
    SDL_SetWindowPosition(oPlatformWindowImpl::Sdl(m_pWindow), a_iX + aiLeftTop[0], a_iY + aiLeftTop[1]);
}

void oCPlatformWindow::GetWindowSize(int32_t& a_riWidth, int32_t& a_riHeight) const
{
    GetClientSize(a_riWidth, a_riHeight);
    int32_t aiLeftTop[2], aiRightBottom[2];
    GetFrameBorders(aiLeftTop, aiRightBottom);
    a_riWidth += aiLeftTop[0] + aiRightBottom[0];
    a_riHeight += aiLeftTop[1] + aiRightBottom[1];
}

void oCPlatformWindow::SetTitle(const char* a_szTitle)
{
    if (m_pWindow != nullptr)
        SDL_SetWindowTitle(oPlatformWindowImpl::Sdl(m_pWindow), a_szTitle != nullptr ? a_szTitle : "");
}

void oCPlatformWindow::TakeFocus()
{
    if (m_pWindow != nullptr)
        SDL_SetWindowInputFocus(oPlatformWindowImpl::Sdl(m_pWindow));
}

bool oCPlatformWindow::HasFocus() const
{
    return m_pWindow != nullptr && SDL_GetKeyboardFocus() == oPlatformWindowImpl::Sdl(m_pWindow);
}

// SDL_CaptureMouse takes no window; m_pWindow only serves to ignore the call when this object has
// none.
void oCPlatformWindow::SetMouseCapture(bool a_bCapture)
{
    if (m_pWindow != nullptr)
        SDL_CaptureMouse(a_bCapture ? SDL_TRUE : SDL_FALSE);
}

void oCPlatformWindow::BringToFront()
{
    if (m_pWindow == nullptr)
        return;
    SDL_Window* pWindow = oPlatformWindowImpl::Sdl(m_pWindow);
    // Raising alone does not bring back a minimised window, so it is restored first.
    if ((SDL_GetWindowFlags(pWindow) & SDL_WINDOW_MINIMIZED) != 0)
        SDL_RestoreWindow(pWindow);
    SDL_RaiseWindow(pWindow);
}

void oCPlatformWindow::Show(oEWindowShow a_eShow)
{
    if (m_pWindow == nullptr)
        return;
    SDL_Window* pWindow = oPlatformWindowImpl::Sdl(m_pWindow);
    switch (a_eShow)
    {
    case oEWindowShow::Hidden:
        SDL_HideWindow(pWindow);
        break;
    case oEWindowShow::Normal:
        SDL_ShowWindow(pWindow);
        BringToFront();
        break;
    case oEWindowShow::Maximised:
        SDL_ShowWindow(pWindow);
        SDL_MaximizeWindow(pWindow);
        BringToFront();
        break;
    }
}

// Draws nothing itself: the event waits in SDL's queue until the event loop takes it, and carries
// the window's identifier so that the receiver can find the window.
void oCPlatformWindow::RequestRedraw()
{
    if (m_pWindow == nullptr)
        return;
    SDL_Event oEvent{};
    oEvent.type = SDL_WINDOWEVENT;
    oEvent.window.event = SDL_WINDOWEVENT_EXPOSED;
    oEvent.window.windowID = GetId();
    oEvent.window.timestamp = SDL_GetTicks();
    SDL_PushEvent(&oEvent);
}

bool oCPlatformWindow::SetIcon(const char* a_szPath)
{
    if (m_pWindow == nullptr || a_szPath == nullptr)
        return false;
    const std::string sPath(a_szPath);
    const auto EndsWith = [&sPath](const char* a_szExtension)
    { return sPath.size() >= 4 && SDL_strcasecmp(sPath.c_str() + sPath.size() - 4, a_szExtension) == 0; };
    SDL_Surface* pIcon = nullptr;
    // Declared outside the branch because the surface made from it borrows its pixels instead of
    // copying them; it must outlive pIcon.
    oSIconImage oImage;
    if (EndsWith(".bmp"))
        pIcon = SDL_LoadBMP(a_szPath);
    else if (EndsWith(".ico"))
    {
        // Icon files are small: a larger file is refused before it is read.
        constexpr long kiMaxIcoBytes = 8l << 20;
        std::vector<uint8_t> vBytes;
        if (FILE* pFile = oOpenRegularFileForReading(a_szPath))
        {
            if (std::fseek(pFile, 0, SEEK_END) == 0)
            {
                const long iSize = std::ftell(pFile);
                if (iSize > 0 && iSize <= kiMaxIcoBytes && std::fseek(pFile, 0, SEEK_SET) == 0)
                {
                    vBytes.resize(size_t(iSize));
                    // Shrinks the buffer to what was really read. If the file could not be opened
                    // or read, the buffer is empty and the decoder refuses it.
                    vBytes.resize(std::fread(vBytes.data(), 1, vBytes.size(), pFile));
                }
            }
            std::fclose(pFile);
        }
        if (oDecodeIcoImage(vBytes.data(), vBytes.size(), oImage))
            pIcon = SDL_CreateRGBSurfaceWithFormatFrom(oImage.m_vRgba.data(), int(oImage.m_uWidth),
                                                       int(oImage.m_uHeight), 32, int(oImage.m_uWidth * 4u),
                                                       SDL_PIXELFORMAT_ABGR8888);
    }
    // Reached with null for an unknown extension, an unreadable file or a failed decode; the
    // window then keeps its current icon.
    if (pIcon == nullptr)
        return false;
    SDL_SetWindowIcon(oPlatformWindowImpl::Sdl(m_pWindow), pIcon);
    // SDL makes its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(pIcon);
    return true;
}

namespace
{
// Xlib's handler of a lost connection, as <X11/Xlib.h> declares it (the
// display is opaque here). Xlib calls exit() once it returns.
using oFnXIOErrorHandler = int (*)(void*);
using oFnXSetIOErrorHandler = oFnXIOErrorHandler (*)(oFnXIOErrorHandler);

int oOnDisplayLost(void*)
{
    static const char s_acLine[] = "The display's connection is lost: the program ends now.\n";
    // Flushes all open output streams, since _Exit below need not do so. The message then goes out
    // through write, past the C streams.
    std::fflush(nullptr);
    [[maybe_unused]] const ssize_t iWritten = ::write(STDERR_FILENO, s_acLine, sizeof(s_acLine) - 1);
    std::_Exit(oDisplayLostExitCode);
}

// SDL's X driver links Xlib: its handler is set in the copy SDL uses.
void oHandleLostDisplay()
{
    const char* szDriver = SDL_GetCurrentVideoDriver();
    if (szDriver == nullptr || SDL_strcmp(szDriver, "x11") != 0)
        return;
    // RTLD_NOLOAD yields a handle only if the library is already loaded, so no second copy comes
    // in. The dlclose below drops just this extra reference.
    void* pXlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (pXlib == nullptr)
        return;
    if (auto pfnSet = reinterpret_cast<oFnXSetIOErrorHandler>(::dlsym(pXlib, "XSetIOErrorHandler")))
        pfnSet(&oOnDisplayLost);
    ::dlclose(pXlib);
}
} // namespace

bool oPlatformStartVideo()
{
    // Makes the call cheap to repeat: video that is already running is left alone and not counted
    // a second time.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
        // Must follow the start, as the driver's name and its Xlib are known only then.
        oHandleLostDisplay();
        return true;
    }
    // A driver named by the user is respected: if it fails, the failure is reported instead of
    // being hidden behind offscreen windows.
    const char* szChosen = SDL_getenv("SDL_VIDEODRIVER");
    if (szChosen != nullptr && szChosen[0] != 0)
        return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Answers false until video runs, so ask after oPlatformStartVideo.
bool oPlatformIsHeadless()
{
    const char* szDriver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return szDriver != nullptr && (SDL_strcmp(szDriver, "offscreen") == 0 || SDL_strcmp(szDriver, "dummy") == 0);
}

void* oPlatformGetMainWindowHandle()
{
    return oPlatformWindowImpl::State().m_pMain;
}

void* oPlatformGetSharedGlContext()
{
    return oPlatformWindowImpl::State().m_pContext;
}

void* oPlatformWindowFromId(uint32_t a_uId)
{
    // 0 is no window's identifier, and SDL's window list exists only while video runs.
    return a_uId != 0 && SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetWindowFromID(a_uId) : nullptr;
}

bool oPlatformSetSwapInterval(int32_t a_iInterval)
{
    // The interval belongs to the current context, so a window must have been created or made
    // current first.
    return SDL_GL_GetCurrentContext() != nullptr && SDL_GL_SetSwapInterval(a_iInterval) == 0;
}

void* oPlatformGetMouseWindowHandle()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetMouseFocus() : nullptr;
}

void* oPlatformGetFocusWindowHandle()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetKeyboardFocus() : nullptr;
}

oSPlatformWorkArea oPlatformGetWorkArea()
{
    // All four sizes start at 0 and each pair is filled in on its own: a failed query for the
    // desktop does not hold back the frame, nor the other way round.
    oSPlatformWorkArea oArea;
    if (!oPlatformStartVideo())
        return oArea;
    SDL_Rect oBounds;
    if (SDL_GetDisplayUsableBounds(0, &oBounds) == 0 && oBounds.w > 0 && oBounds.h > 0)
    {
        oArea.m_iWidth = oBounds.w;
        oArea.m_iHeight = oBounds.h;
    }
    if (SDL_Window* pWindow = static_cast<SDL_Window*>(oPlatformGetMainWindowHandle()))
    {
        int iTop = 0, iLeft = 0, iBottom = 0, iRight = 0;
        if (SDL_GetWindowBordersSize(pWindow, &iTop, &iLeft, &iBottom, &iRight) == 0)
        {
            oArea.m_iFrameWidth = iLeft + iRight;
            oArea.m_iFrameHeight = iTop + iBottom;
        }
    }
    return oArea;
}
