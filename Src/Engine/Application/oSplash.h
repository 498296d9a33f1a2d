#pragma once

#include <cstdint>

// The splash window: a borderless, always-on-top window showing a bitmap
// centred on the screen while the program starts, before any renderer
// exists. The engine keeps one instance (oGetSplash); nothing shows it by
// itself. Without a display the window does not open (oSplashShow answers
// false) and the bitmap is still loaded and measured.
struct oSSplashWindow
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    void* m_pBitmap = nullptr; // the loaded bitmap
    void* m_pWindow = nullptr; // the open window
};

// The window's title.
constexpr const char* oSplashTitle = "Banner";

// Releases the current bitmap, loads a BMP file (engine path) and records
// its size. False, with no bitmap, when the file cannot be read as a bitmap.
bool oSplashLoadBitmap(oSSplashWindow& a_rSplash, const char* a_pPath);
// Closes an open window, then opens one at the bitmap's size and draws it.
// True when the window opened.
bool oSplashShow(oSSplashWindow& a_rSplash);
// Draws the bitmap into the open window again.
void oSplashPaint(oSSplashWindow& a_rSplash);
void oSplashHide(oSSplashWindow& a_rSplash);
void oSplashReleaseBitmap(oSSplashWindow& a_rSplash);

// The engine's instance, and the release of its bitmap.
oSSplashWindow& oGetSplash();
void oReleaseSplashBitmap();
