/*
 * Keeps a table of held keys and mouse buttons, plus a short queue of mouse events, fed by an SDL
 * event watch. SDL calls the watch as each event enters its queue, so the tables change before the
 * program takes the event out. Queries translate a Windows virtual key to an SDL scancode and look
 * it up; they never ask SDL for the key state. Start must come first for the tables to change, and
 * stop clears them and shuts down the events subsystem only if start had to bring it up.
 */
#include "Platform/Input/oPlatformInput.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace
{
// Indexed by SDL scancode, that is by key position and not by the character typed.
bool s_abPlatformInputKeys[SDL_NUM_SCANCODES] = {};
bool s_abPlatformInputButtons[8] = {}; // by SDL button number
bool s_bPlatformInputStarted = false;
// Set only when start itself brought up SDL's events, so stop does not take them away from another
// user.
bool s_bPlatformInputStartedEvents = false;
bool s_bPlatformInputFocus = true;
// Mouse events waiting to be read: at most PlatformMouseBuffer, later ones
// are dropped until a read makes room.
oSPlatformMouseEvent s_aPlatformMouseEvents[PlatformMouseBuffer];
uint32_t s_uPlatformMouseEvents = 0;

void PlatformQueueMouseEvent(const oSPlatformMouseEvent& a_rEvent)
{
    // The oldest events are kept: with 16 waiting, a 17th is lost and the queue is unchanged.
    if (s_uPlatformMouseEvents < PlatformMouseBuffer)
        s_aPlatformMouseEvents[s_uPlatformMouseEvents++] = a_rEvent;
}

// Runs inside SDL's event delivery, so it only records. SDL ignores the return value of a watch;
// the event reaches the queue either way.
int PlatformInputWatch(void*, SDL_Event* a_pEvent)
{
    switch (a_pEvent->type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const int iScancode = a_pEvent->key.keysym.scancode;
        // Scancode 0 is SDL's unknown key and is skipped; the upper bound protects the array.
        if (iScancode > 0 && iScancode < SDL_NUM_SCANCODES)
            s_abPlatformInputKeys[iScancode] = a_pEvent->type == SDL_KEYDOWN;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL numbers buttons from 1, so slot 0 stays unused. A button from 8 upwards has no held
        // state, yet its press is still queued below.
        if (a_pEvent->button.button < 8)
            s_abPlatformInputButtons[a_pEvent->button.button] = a_pEvent->type == SDL_MOUSEBUTTONDOWN;
        if (a_pEvent->type == SDL_MOUSEBUTTONDOWN)
            PlatformQueueMouseEvent({oSPlatformMouseEvent::Press, 0, 0, a_pEvent->button.button});
        break;
    case SDL_MOUSEMOTION:
        PlatformQueueMouseEvent({oSPlatformMouseEvent::Motion, a_pEvent->motion.xrel, a_pEvent->motion.yrel, 0});
        break;
    case SDL_MOUSEWHEEL:
        PlatformQueueMouseEvent({oSPlatformMouseEvent::Wheel, a_pEvent->wheel.x, a_pEvent->wheel.y, 0});
        break;
    case SDL_WINDOWEVENT:
        if (a_pEvent->window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            // A key still held when the focus returns reads as up until SDL reports another
            // key-down for it.
            s_bPlatformInputFocus = false;
            oPlatformReleaseAllKeys();
        }
        else if (a_pEvent->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            s_bPlatformInputFocus = true;
        break;
    default:
        break;
    }
    return 0;
}

// Virtual keys 0x08 to 0xDE by position.
struct oSPlatformVirtualKey
{
    uint8_t m_uVirtualKey;
    SDL_Scancode m_eScancode;
};
// Holds the keys that follow no consecutive run; letters, digits 1 to 9, the keypad digits and F1
// to F12 are computed instead. The side-neutral modifiers 0x10 to 0x12 share a scancode with their
// left-hand keys.
constexpr oSPlatformVirtualKey s_aPlatformVirtualKeys[] = {
    {0x08, SDL_SCANCODE_BACKSPACE}, {0x09, SDL_SCANCODE_TAB},      {0x0D, SDL_SCANCODE_RETURN},
    {0x10, SDL_SCANCODE_LSHIFT},    {0x11, SDL_SCANCODE_LCTRL},    {0x12, SDL_SCANCODE_LALT},
    {0x13, SDL_SCANCODE_PAUSE},     {0x14, SDL_SCANCODE_CAPSLOCK}, {0x1B, SDL_SCANCODE_ESCAPE},
    {0x20, SDL_SCANCODE_SPACE},     {0x21, SDL_SCANCODE_PAGEUP},   {0x22, SDL_SCANCODE_PAGEDOWN},
    {0x23, SDL_SCANCODE_END},       {0x24, SDL_SCANCODE_HOME},     {0x25, SDL_SCANCODE_LEFT},
    {0x26, SDL_SCANCODE_UP},        {0x27, SDL_SCANCODE_RIGHT},    {0x28, SDL_SCANCODE_DOWN},
    {0x2C, SDL_SCANCODE_PRINTSCREEN}, {0x2D, SDL_SCANCODE_INSERT}, {0x2E, SDL_SCANCODE_DELETE},
    {0x30, SDL_SCANCODE_0},         {0x6A, SDL_SCANCODE_KP_MULTIPLY}, {0x6B, SDL_SCANCODE_KP_PLUS},
    {0x6D, SDL_SCANCODE_KP_MINUS},  {0x6F, SDL_SCANCODE_KP_DIVIDE}, {0xDE, SDL_SCANCODE_GRAVE},
    {0xA0, SDL_SCANCODE_LSHIFT},    {0xA1, SDL_SCANCODE_RSHIFT},   {0xA2, SDL_SCANCODE_LCTRL},
    {0xA3, SDL_SCANCODE_RCTRL},     {0xA4, SDL_SCANCODE_LALT},     {0xA5, SDL_SCANCODE_RALT},
};
} // namespace

bool oPlatformInputStart()
{
    // A second watch would queue every mouse event twice, so a repeated start changes nothing.
    if (s_bPlatformInputStarted)
        return true;
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        s_bPlatformInputStartedEvents = true;
    }
    SDL_AddEventWatch(&PlatformInputWatch, nullptr);
    s_bPlatformInputStarted = true;
    return true;
}

void oPlatformInputStop()
{
    if (!s_bPlatformInputStarted)
        return;
    // The watch goes first, so no event can refill the tables while they are being cleared.
    SDL_DelEventWatch(&PlatformInputWatch, nullptr);
    s_bPlatformInputStarted = false;
    s_bPlatformInputFocus = true;
    s_uPlatformMouseEvents = 0;
    oPlatformReleaseAllKeys();
    if (s_bPlatformInputStartedEvents)
    {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        s_bPlatformInputStartedEvents = false;
    }
}

bool oIsPlatformInputStarted()
{
    return s_bPlatformInputStarted;
}

uint32_t oPlatformScancodeOfVirtualKey(uint32_t a_uVirtualKey)
{
    // Both numberings run consecutively here, so an offset is enough: 'C' is 'A' + 2 and gives
    // SDL_SCANCODE_A + 2, which is SDL_SCANCODE_C.
    if (a_uVirtualKey >= 'A' && a_uVirtualKey <= 'Z')
        return SDL_SCANCODE_A + (a_uVirtualKey - 'A');
    // SDL numbers the digit row 1 to 9 then 0.
    if (a_uVirtualKey >= '1' && a_uVirtualKey <= '9')
        return SDL_SCANCODE_1 + (a_uVirtualKey - '1');
    // Keypad digits: 0x65 is 4 past 0x61 and gives SDL_SCANCODE_KP_5. Zero is handled apart
    // because SDL places it after 9.
    if (a_uVirtualKey >= 0x61 && a_uVirtualKey <= 0x69)
        return SDL_SCANCODE_KP_1 + (a_uVirtualKey - 0x61);
    if (a_uVirtualKey == 0x60)
        return SDL_SCANCODE_KP_0;
    if (a_uVirtualKey >= 0x70 && a_uVirtualKey <= 0x7B)
        return SDL_SCANCODE_F1 + (a_uVirtualKey - 0x70);
    for (const oSPlatformVirtualKey& rKey : s_aPlatformVirtualKeys)
        if (rKey.m_uVirtualKey == a_uVirtualKey)
            return rKey.m_eScancode;
    return SDL_SCANCODE_UNKNOWN;
}

bool oPlatformPushKeyEvent(uint32_t a_uVirtualKey, bool a_bDown)
{
    const uint32_t uScancode = oPlatformScancodeOfVirtualKey(a_uVirtualKey);
    // The events subsystem is checked before pushing, whether or not this module's own watch is
    // installed.
    if (uScancode == SDL_SCANCODE_UNKNOWN || uScancode >= SDL_NUM_SCANCODES || SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return false;
    SDL_Event oEvent{};
    oEvent.type = a_bDown ? SDL_KEYDOWN : SDL_KEYUP;
    oEvent.key.timestamp = SDL_GetTicks();
    // The keyboard focus belongs to SDL's video part, so it is asked only when that is running;
    // window id 0 stands for no window.
    SDL_Window* pFocus = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetKeyboardFocus() : nullptr;
    oEvent.key.windowID = pFocus != nullptr ? SDL_GetWindowID(pFocus) : 0;
    oEvent.key.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
    oEvent.key.keysym.scancode = static_cast<SDL_Scancode>(uScancode);
    oEvent.key.keysym.sym = SDL_GetKeyFromScancode(oEvent.key.keysym.scancode);
    // SDL returns 1 when the event was queued, 0 when an event filter dropped it and a negative
    // value on error; only the first counts as success.
    return SDL_PushEvent(&oEvent) == 1;
}

bool oPlatformIsVirtualKeyDown(uint32_t a_uVirtualKey)
{
    switch (a_uVirtualKey)
    {
    case 0x01:
        return s_abPlatformInputButtons[SDL_BUTTON_LEFT];
    case 0x02:
        return s_abPlatformInputButtons[SDL_BUTTON_RIGHT];
    case 0x04:
        return s_abPlatformInputButtons[SDL_BUTTON_MIDDLE];
    case 0x05:
        return s_abPlatformInputButtons[SDL_BUTTON_X1];
    case 0x06:
        return s_abPlatformInputButtons[SDL_BUTTON_X2];
    // The neutral modifiers are answered here because the scancode lookup would report the left
    // key alone.
    case 0x10:
        return s_abPlatformInputKeys[SDL_SCANCODE_LSHIFT] || s_abPlatformInputKeys[SDL_SCANCODE_RSHIFT];
    case 0x11:
        return s_abPlatformInputKeys[SDL_SCANCODE_LCTRL] || s_abPlatformInputKeys[SDL_SCANCODE_RCTRL];
    case 0x12:
        return s_abPlatformInputKeys[SDL_SCANCODE_LALT] || s_abPlatformInputKeys[SDL_SCANCODE_RALT];
    default:
        break;
    }
    const uint32_t uScancode = oPlatformScancodeOfVirtualKey(a_uVirtualKey);
    return uScancode != SDL_SCANCODE_UNKNOWN && uScancode < SDL_NUM_SCANCODES && s_abPlatformInputKeys[uScancode];
}

uint32_t oPlatformReadMouseEvents(oSPlatformMouseEvent* a_pOut, uint32_t a_uMax)
{
    // A null buffer reads nothing and also removes nothing, so the waiting events survive such a
    // call.
    const uint32_t uCount = a_pOut ? (a_uMax < s_uPlatformMouseEvents ? a_uMax : s_uPlatformMouseEvents) : 0;
    for (uint32_t i = 0; i < uCount; ++i)
        a_pOut[i] = s_aPlatformMouseEvents[i];
    // Closes the gap so the oldest event is at index 0 again: after reading 10 of 16, entries 10
    // to 15 move to 0 to 5. Copying upwards is right because each target lies below its source.
    for (uint32_t i = uCount; i < s_uPlatformMouseEvents; ++i)
        s_aPlatformMouseEvents[i - uCount] = s_aPlatformMouseEvents[i];
    s_uPlatformMouseEvents -= uCount;
    return uCount;
}

bool oPlatformHasInputFocus()
{
    return s_bPlatformInputFocus;
}

void oPlatformReleaseAllKeys()
{
    for (bool& rbDown : s_abPlatformInputKeys)
        rbDown = false;
    // Queued mouse events are not touched; presses made before a focus loss can still be read.
    for (bool& rbDown : s_abPlatformInputButtons)
        rbDown = false;
}

bool oPlatformGetCursorScreenPosition(float* a_pfX, float* a_pfY)
{
    // On failure the outputs are left unwritten; on success both pointers must be valid.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    int iX = 0, iY = 0;
    SDL_GetGlobalMouseState(&iX, &iY);
    *a_pfX = static_cast<float>(iX);
    *a_pfY = static_cast<float>(iY);
    return true;
}

void oPlatformWarpCursor(float a_fX, float a_fY)
{
    // NaN and infinities are refused here, since no clamp gives them a meaningful position.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !std::isfinite(a_fX) || !std::isfinite(a_fY))
        return;
    // Desktops are far smaller than this; the clamp keeps the conversion defined.
    const float fX = std::fmin(std::fmax(a_fX, -1.0e6f), 1.0e6f);
    const float fY = std::fmin(std::fmax(a_fY, -1.0e6f), 1.0e6f);
    SDL_WarpMouseGlobal(static_cast<int>(fX), static_cast<int>(fY));
}

bool oPlatformIsFrenchKeyboardLayout()
{
    // Asks SDL's current keymap on each call, so nothing cached can go stale after a layout
    // change. Any layout with 'a' at that position counts.
    return SDL_GetKeyFromScancode(SDL_SCANCODE_Q) == SDLK_a;
}
