#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Windows of the application shell that exist before any renderer: the
// splash window and the system message box, both through SDL2. Without a
// display (no X or Wayland display named, or SDL's offscreen or dummy video
// driver) nothing is shown: the splash reports failure, the message box
// answers "not shown".

// Whether a display is there to show windows on.
bool oPlatformHasDisplay();

// --- Bitmaps and the splash window --------------------------------------------

// Loads a BMP file; null when it cannot be read as one. a_piWidth and
// a_piHeight receive its size.
void* oPlatformLoadBitmap(const char* a_pPath, int32_t* a_piWidth, int32_t* a_piHeight);
void oPlatformFreeBitmap(void* a_pBitmap);

// Opens a borderless, always-on-top window without a task-bar entry, of the
// bitmap's size (a_iWidth x a_iHeight when there is no bitmap), centred on
// the screen, titled a_pTitle, and draws the bitmap at (0, 0) unchanged.
// Null when no window could be opened.
void* oPlatformOpenSplashWindow(const char* a_pTitle, void* a_pBitmap, int32_t a_iWidth, int32_t a_iHeight);
// Draws the bitmap again (after the window was covered).
void oPlatformPaintSplashWindow(void* a_pWindow, void* a_pBitmap);
void oPlatformCloseSplashWindow(void* a_pWindow);
// The pixel at (x, y) of the window's contents as 0xRRGGBB; false when it
// cannot be read.
bool oPlatformReadSplashPixel(void* a_pWindow, int32_t a_iX, int32_t a_iY, uint32_t* a_puRgb);

// --- The system message box -------------------------------------------------------

struct oSPlatformMessageBoxButton
{
    int32_t m_iId = 0;
    std::string m_sText;
    bool m_bDefault = false; // Return presses it
    bool m_bEscape = false;  // Escape presses it
};
// Icon: 0 none or information, 1 warning, 2 error.
// True when the box was shown: a_riAnswer is the pressed button's id, or -1
// when the box was closed without one. False when there was nothing to
// show it on.
bool oPlatformShowMessageBox(const char* a_pTitle, const char* a_pMessage, int32_t a_iIcon,
                             const std::vector<oSPlatformMessageBoxButton>& a_rvButtons, int32_t& a_riAnswer);
