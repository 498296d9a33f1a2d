/*
 * Loads a splash bitmap, shows it in a platform window and frees both again, with the handles kept
 * in an oSSplashWindow. oSplashLoadBitmap comes first, because oSplashShow opens the window with
 * the bitmap and size stored there.
 */
#include "Engine/Application/oSplash.h"

#include "Platform/Files/oPlatformPath.h"
#include "Platform/Window/oPlatformShellWindows.h"

#include <string>

bool oSplashLoadBitmap(oSSplashWindow& a_rSplash, const char* a_pPath)
{
    // Released before the path is checked, so a null or empty path also drops the old bitmap.
    oSplashReleaseBitmap(a_rSplash);
    if (!a_pPath || !a_pPath[0])
        return false;
    const std::string sPath = oPlatformNativePath(a_pPath);
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    a_rSplash.m_pBitmap = oPlatformLoadBitmap(sPath.c_str(), &iWidth, &iHeight);
    if (!a_rSplash.m_pBitmap)
        return false;
    a_rSplash.m_iWidth = iWidth;
    a_rSplash.m_iHeight = iHeight;
    return true;
}

bool oSplashShow(oSSplashWindow& a_rSplash)
{
    oSplashHide(a_rSplash);
    a_rSplash.m_pWindow =
        oPlatformOpenSplashWindow(oSplashTitle, a_rSplash.m_pBitmap, a_rSplash.m_iWidth, a_rSplash.m_iHeight);
    return a_rSplash.m_pWindow != nullptr;
}

void oSplashPaint(oSSplashWindow& a_rSplash)
{
    if (a_rSplash.m_pWindow)
        oPlatformPaintSplashWindow(a_rSplash.m_pWindow, a_rSplash.m_pBitmap);
}

void oSplashHide(oSSplashWindow& a_rSplash)
{
    oPlatformCloseSplashWindow(a_rSplash.m_pWindow);
    // The null marks the window as closed, and oSplashPaint then does nothing.
    a_rSplash.m_pWindow = nullptr;
}

void oSplashReleaseBitmap(oSSplashWindow& a_rSplash)
{
    oPlatformFreeBitmap(a_rSplash.m_pBitmap);
    a_rSplash.m_pBitmap = nullptr;
}

oSSplashWindow& oGetSplash()
{
    // Built on the first call and shared by all callers for the rest of the program.
    static oSSplashWindow s_oSplash;
    return s_oSplash;
}

void oReleaseSplashBitmap()
{
    oSplashReleaseBitmap(oGetSplash());
}
