/*
 * Shows the splash window and the message box with SDL alone, drawing through window surfaces
 * instead of GL. A bitmap and a splash window travel as untyped handles that the caller owns and
 * gives back through the matching free and close functions. Each open splash holds one start of
 * SDL's video subsystem, which closing it returns. Painting copies the bitmap into the window's
 * surface, and reading a pixel looks at that same surface.
 */
#include "Platform/Window/oPlatformShellWindows.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace
{
// A variable that is set but empty counts as unset.
bool WindowEnvironmentSet(const char* a_pName)
{
    const char* pValue = std::getenv(a_pName);
    return pValue && pValue[0];
}

// The video subsystem, started for each window and stopped with it (SDL
// counts the starts).
bool WindowStartVideo()
{
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
} // namespace

bool oPlatformHasDisplay()
{
    // The driver choice is looked at first: offscreen or dummy means no display even when DISPLAY
    // is set.
    const char* pDriver = std::getenv("SDL_VIDEODRIVER");
    if (pDriver && (std::strcmp(pDriver, "offscreen") == 0 || std::strcmp(pDriver, "dummy") == 0))
        return false;
    return WindowEnvironmentSet("DISPLAY") || WindowEnvironmentSet("WAYLAND_DISPLAY");
}

// The result is an SDL_Surface to be released with oPlatformFreeBitmap. Either size pointer may be
// null, and on failure neither target is written.
void* oPlatformLoadBitmap(const char* a_pPath, int32_t* a_piWidth, int32_t* a_piHeight)
{
    if (!a_pPath || !a_pPath[0])
        return nullptr;
    SDL_Surface* pSurface = SDL_LoadBMP(a_pPath);
    if (!pSurface)
        return nullptr;
    if (a_piWidth)
        *a_piWidth = pSurface->w;
    if (a_piHeight)
        *a_piHeight = pSurface->h;
    return pSurface;
}

void oPlatformFreeBitmap(void* a_pBitmap)
{
    if (a_pBitmap)
        SDL_FreeSurface(static_cast<SDL_Surface*>(a_pBitmap));
}

void* oPlatformOpenSplashWindow(const char* a_pTitle, void* a_pBitmap, int32_t a_iWidth, int32_t a_iHeight)
{
    // The size is tested before video is started, so a refused size leaves no start to undo.
    if (a_iWidth <= 0 || a_iHeight <= 0 || !WindowStartVideo())
        return nullptr;
    // The splash is drawn in system memory: no GL renderer is loaded (and
    // unloaded again) for one bitmap.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* pWindow =
        SDL_CreateWindow(a_pTitle ? a_pTitle : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a_iWidth, a_iHeight,
                         SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN);
    if (!pWindow)
    {
        // Gives back the start made above, since the caller gets no window to close.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    oPlatformPaintSplashWindow(pWindow, a_pBitmap);
    return pWindow;
}

// The surface is fetched anew for each paint, because SDL invalidates it when the window is
// resized. A null window does nothing; a null bitmap leaves plain grey.
void oPlatformPaintSplashWindow(void* a_pWindow, void* a_pBitmap)
{
    SDL_Window* pWindow = static_cast<SDL_Window*>(a_pWindow);
    SDL_Surface* pTarget = pWindow ? SDL_GetWindowSurface(pWindow) : nullptr;
    if (!pTarget)
        return;
    // Light grey behind the bitmap, as the window's background.
    SDL_FillRect(pTarget, nullptr, SDL_MapRGB(pTarget->format, 0xC0, 0xC0, 0xC0));
    if (a_pBitmap)
    {
        // Only the position counts for the blit; a bitmap larger than the window is clipped.
        SDL_Rect oAt{0, 0, static_cast<SDL_Surface*>(a_pBitmap)->w, static_cast<SDL_Surface*>(a_pBitmap)->h};
        SDL_BlitSurface(static_cast<SDL_Surface*>(a_pBitmap), nullptr, pTarget, &oAt);
    }
    // Nothing drawn above reaches the screen before this call.
    SDL_UpdateWindowSurface(pWindow);
}

void oPlatformCloseSplashWindow(void* a_pWindow)
{
    if (!a_pWindow)
        return;
    // The window goes before the subsystem that carries it. Call this once per opened window: the
    // handle is dead afterwards.
    SDL_DestroyWindow(static_cast<SDL_Window*>(a_pWindow));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool oPlatformReadSplashPixel(void* a_pWindow, int32_t a_iX, int32_t a_iY, uint32_t* a_puRgb)
{
    SDL_Surface* pSurface = a_pWindow ? SDL_GetWindowSurface(static_cast<SDL_Window*>(a_pWindow)) : nullptr;
    if (!pSurface || a_iX < 0 || a_iY < 0 || a_iX >= pSurface->w || a_iY >= pSurface->h)
        return false;
    // Copying one pixel into a surface of known format lets SDL convert from whatever format the
    // window has. On a 32-bit window the bare background reads as 0xC0C0C0.
    SDL_Surface* pPixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGB888);
    if (!pPixel)
        return false;
    SDL_Rect oFrom{a_iX, a_iY, 1, 1};
    const bool bOk = SDL_BlitSurface(pSurface, &oFrom, pPixel, nullptr) == 0;
    // The top byte of this format carries no colour and is masked off.
    if (bOk && a_puRgb)
        *a_puRgb = *static_cast<const uint32_t*>(pPixel->pixels) & 0xFFFFFF;
    SDL_FreeSurface(pPixel);
    return bOk;
}

bool oPlatformShowMessageBox(const char* a_pTitle, const char* a_pMessage, int32_t a_iIcon,
                             const std::vector<oSPlatformMessageBoxButton>& a_rvButtons, int32_t& a_riAnswer)
{
    // Set first, so that each false return leaves -1.
    a_riAnswer = -1;
    if (!oPlatformHasDisplay() || a_rvButtons.empty())
        return false;
    std::vector<SDL_MessageBoxButtonData> vButtons;
    for (const oSPlatformMessageBoxButton& rButton : a_rvButtons)
    {
        SDL_MessageBoxButtonData oData{};
        oData.flags = (rButton.m_bDefault ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u) |
                      (rButton.m_bEscape ? Uint32(SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) : 0u);
        oData.buttonid = rButton.m_iId;
        // Borrowed, not copied: the caller's button list must stay unchanged until the box closes.
        oData.text = rButton.m_sText.c_str();
        vButtons.push_back(oData);
    }
    SDL_MessageBoxData oBox{};
    oBox.flags = (a_iIcon == 2   ? SDL_MESSAGEBOX_ERROR
                  : a_iIcon == 1 ? SDL_MESSAGEBOX_WARNING
                                 : SDL_MESSAGEBOX_INFORMATION) |
                 SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    oBox.title = a_pTitle ? a_pTitle : "";
    oBox.message = a_pMessage ? a_pMessage : "";
    oBox.numbuttons = int(vButtons.size());
    // Taken after the last push_back, as growing the vector would move its elements.
    oBox.buttons = vButtons.data();
    int iPressed = -1;
    if (SDL_ShowMessageBox(&oBox, &iPressed) != 0)
        return false;
    a_riAnswer = iPressed;
    return true;
}
