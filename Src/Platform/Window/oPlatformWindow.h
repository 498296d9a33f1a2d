#pragma once

#include "Platform/Window/oPlatformDisplay.h"

#include <cstdint>
#include <string>
#include <vector>

// Native windows with OpenGL through SDL2, and the one GL context that every
// window shares. The first window created makes the context (an OpenGL
// compatibility profile: 32-bit RGBA, 16-bit depth, double-buffered); it is
// never replaced and never deleted, so it lives until the process ends and
// every later window draws with it. The first window created is the main
// window until it is destroyed. Main thread only.

// Where a window goes and how big it is.
struct oSWindowPlacement
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    bool m_bFullScreen = false;
    // Full screen in a mode other than the display's current one.
    bool m_bModeChange = false;
    // The display the window goes on (its adapter name; empty: none found).
    std::string m_sDisplay;
};

// The placement of a window asked for with a client size (0 lets the
// display decide) on the display of that adapter name (empty: the primary
// display; a name that no display has also takes the primary display).
// Full screen: a size of 0 or the display's own size takes the display's
// current mode, which needs no mode change when the display runs 32 bits per
// pixel; any other size changes the mode. The window covers the display.
// Windowed: a size of 0 on either axis becomes 90 per cent of the display on
// both; the size is kept to the display and the window centred on it.
oSWindowPlacement oComputeWindowPlacement(const std::vector<oSDisplayMonitor>& a_rDisplays, int32_t a_iWidth,
                                          int32_t a_iHeight, bool a_bFullScreen, const std::string& a_rDisplay);

enum class oEWindowShow : uint8_t
{
    Hidden,    // command-line runs
    Normal,    // a given size, or full screen
    Maximised, // windowed with the size left to the display
};
oEWindowShow oChooseWindowShow(bool a_bCommandLine, int32_t a_iWidth, int32_t a_iHeight, bool a_bFullScreen);

struct oSPlatformWindowDesc
{
    std::string m_sTitle;
    oSWindowPlacement m_oPlacement;
    bool m_bResizable = true;
    // A secondary window is owned by the main window (it stays above it).
    bool m_bSecondary = false;
    oEWindowShow m_eShow = oEWindowShow::Normal;
};

class oCPlatformWindow
{
public:
    oCPlatformWindow() = default;
    ~oCPlatformWindow();
    oCPlatformWindow(const oCPlatformWindow&) = delete;
    oCPlatformWindow& operator=(const oCPlatformWindow&) = delete;

    // Creates the native window, the shared context when there is none yet,
    // and makes the context current on this window. False when no window
    // could be made (nothing is left behind). A full-screen mode the display
    // refuses leaves a windowed window over the display's rectangle and
    // sets WasFullScreenRefused; the caller tells the user.
    bool Create(const oSPlatformWindowDesc& a_rDesc);
    // Leaves full screen first, which puts the display's desktop mode back;
    // the context stays. Nothing when there is no window.
    void Destroy();
    bool IsCreated() const { return m_pWindow != nullptr; }
    bool WasFullScreenRefused() const { return m_bFullScreenRefused; }
    bool IsFullScreen() const { return m_bFullScreen; }

    // The SDL window (SDL_Window*) and its identifier in events (0 without
    // a window).
    void* GetHandle() const { return m_pWindow; }
    uint32_t GetId() const;

    // Makes the shared context current on this window.
    bool MakeCurrent();
    // Shows the back buffer.
    void Swap();

    void GetClientSize(int32_t& a_riWidth, int32_t& a_riHeight) const;
    void SetClientSize(int32_t a_iWidth, int32_t a_iHeight);
    // The outer window: its top-left corner and its size with the frame.
    void GetPosition(int32_t& a_riX, int32_t& a_riY) const;
    void SetPosition(int32_t a_iX, int32_t a_iY);
    void GetWindowSize(int32_t& a_riWidth, int32_t& a_riHeight) const;
    // Frame widths: left and top, right and bottom.
    void GetFrameBorders(int32_t a_aiLeftTop[2], int32_t a_aiRightBottom[2]) const;
    void SetTitle(const char* a_szTitle);
    void TakeFocus();
    bool HasFocus() const;
    void SetMouseCapture(bool a_bCapture);
    void BringToFront();
    void Show(oEWindowShow a_eShow);
    // Queues a repaint (an expose event for this window).
    void RequestRedraw();
    // Loads a ".bmp" or ".ico" file (the largest image in it) as the
    // window's icon; other files, and files that do not decode, are refused.
    bool SetIcon(const char* a_szPath);
    // A secondary window's owner: the main window it was made under (the
    // window manager keeps it above its owner and minimises them together),
    // while that main window lives; null for other windows.
    void* GetOwnerHandle() const;

private:
    void* m_pWindow = nullptr;
    void* m_pOwner = nullptr;
    bool m_bFullScreen = false;
    bool m_bFullScreenRefused = false;
};

// Starts SDL's video subsystem when it is not running. Without any display
// (no X server, no Wayland) and without a driver chosen through
// SDL_VIDEODRIVER, SDL's offscreen driver is taken, so windows and the GL
// context still exist, unseen. False when no driver starts.
//
// On X, a lost connection to the display (the server ended or went away)
// ends the process at once: a line on standard error, the C streams
// flushed, exit code oDisplayLostExitCode, and neither the exit handlers nor
// the static objects' destructors run. Xlib would otherwise call exit()
// from inside whatever call met the loss (the event pump, a swap), and the
// exit handlers would free resources that the frame under way still holds,
// while no shutdown could reach a display that is gone.
bool oPlatformStartVideo();
constexpr int oDisplayLostExitCode = 1;
// Whether the windows are unseen: SDL's offscreen or dummy driver runs.
bool oPlatformIsHeadless();
// The main window's SDL window, null when there is none.
void* oPlatformGetMainWindowHandle();
// The shared context (SDL_GLContext), null before the first window.
void* oPlatformGetSharedGlContext();
// The SDL window of an event's window identifier, null when it is gone.
void* oPlatformWindowFromId(uint32_t a_uId);
// The swap interval of the current context (0 off, 1 on); false when the
// driver refused it.
bool oPlatformSetSwapInterval(int32_t a_iInterval);
// The window holding the input focus (its handle), null when none has it.
void* oPlatformGetFocusWindowHandle();
// The window the mouse is over (its handle), null when it is over none.
void* oPlatformGetMouseWindowHandle();

// The usable part of the primary display's desktop (without task bars and
// panels) and the size a window's frame adds to its client area. The frame
// is known only once the window manager has framed a window: before the
// main window exists it is 0 by 0. Without a display, the area is 0 by 0.
struct oSPlatformWorkArea
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iFrameWidth = 0;
    int32_t m_iFrameHeight = 0;
};
oSPlatformWorkArea oPlatformGetWorkArea();
