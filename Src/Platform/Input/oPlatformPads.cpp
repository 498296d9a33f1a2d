/*
 * Lists, opens and reads game controllers and plain joysticks through SDL, naming each device by
 * its SDL instance id. Devices are opened lazily: the first read, rumble or button count for an id
 * opens it, and the record is reused until the device is found detached or the module stops. The
 * records, the change callback and the start flags share one static object with no locking. Start
 * has to succeed before any device is listed or opened.
 */
#include "Platform/Input/oPlatformPads.h"

#include <SDL2/SDL.h>

#include <vector>

namespace
{
// One open device. Exactly one of the two pointers is set while the record is in the list, and it
// tells which SDL close call applies.
struct oSPlatformOpenPad
{
    // SDL's instance id, which stays with a device while it is plugged in; device indices shift as
    // others come and go.
    int32_t m_iId;
    SDL_GameController* m_pController; // game controllers
    SDL_Joystick* m_pJoystick;         // other joysticks
};

struct oSPlatformPads
{
    bool m_bStarted = false;
    bool m_bStartedSubsystem = false;
    oFnPlatformPadDeviceChange m_pfnChange = nullptr;
    std::vector<oSPlatformOpenPad> m_vOpen;
};

// Built on first use, so a callback may be registered before the module is started.
oSPlatformPads& PlatformPads()
{
    static oSPlatformPads s_oPads;
    return s_oPads;
}

int PlatformPadsWatch(void*, SDL_Event* a_pEvent)
{
    // Only tells the listener that something changed. Records of a removed device stay open until
    // the next lookup of that id, or the stop, closes them.
    if (a_pEvent->type == SDL_JOYDEVICEADDED || a_pEvent->type == SDL_JOYDEVICEREMOVED)
        if (const oFnPlatformPadDeviceChange pfnChange = PlatformPads().m_pfnChange)
            pfnChange();
    return 0;
}

// Opening by SDL needs the current device index, so it is searched anew each time and must not be
// stored.
int PlatformPadDeviceIndex(int32_t a_iId)
{
    const int iCount = SDL_NumJoysticks();
    for (int i = 0; i < iCount; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == a_iId)
            return i;
    return -1;
}

void PlatformClosePad(oSPlatformOpenPad& a_rPad)
{
    if (a_rPad.m_pController)
        SDL_GameControllerClose(a_rPad.m_pController);
    if (a_rPad.m_pJoystick)
        SDL_JoystickClose(a_rPad.m_pJoystick);
    a_rPad.m_pController = nullptr;
    a_rPad.m_pJoystick = nullptr;
}

// The open record of a device, opened now when it is plugged in; null when
// it is gone (an open record of a gone device is closed).
oSPlatformOpenPad* PlatformFindPad(int32_t a_iId, bool a_bController)
{
    std::vector<oSPlatformOpenPad>& rvOpen = PlatformPads().m_vOpen;
    for (size_t i = 0; i < rvOpen.size(); ++i)
    {
        oSPlatformOpenPad& rPad = rvOpen[i];
        if (rPad.m_iId != a_iId)
            continue;
        const bool bAttached = rPad.m_pController ? SDL_GameControllerGetAttached(rPad.m_pController)
                                                  : SDL_JoystickGetAttached(rPad.m_pJoystick);
        // A record is reused only if the device is attached and was opened as the kind now asked
        // for.
        if (bAttached && (rPad.m_pController != nullptr) == a_bController)
            return &rPad;
        PlatformClosePad(rPad);
        rvOpen.erase(rvOpen.begin() + std::ptrdiff_t(i));
        // The stale record is dropped and this call reports failure; a later call may open the
        // device afresh.
        return nullptr;
    }
    // Checked only after the list: with the module stopped nothing new is opened.
    if (!PlatformPads().m_bStarted)
        return nullptr;
    const int iIndex = PlatformPadDeviceIndex(a_iId);
    // The kind must agree with SDL's view: a recognised controller cannot be opened as a plain
    // joystick, nor the reverse.
    if (iIndex < 0 || (SDL_IsGameController(iIndex) == SDL_TRUE) != a_bController)
        return nullptr;
    oSPlatformOpenPad oPad{a_iId, nullptr, nullptr};
    if (a_bController)
        oPad.m_pController = SDL_GameControllerOpen(iIndex);
    else
        oPad.m_pJoystick = SDL_JoystickOpen(iIndex);
    if (!oPad.m_pController && !oPad.m_pJoystick)
        return nullptr;
    rvOpen.push_back(oPad);
    // The pointer leads into the vector, so it holds only until the next record is added or
    // erased; callers use it within one call and do not keep it.
    return &rvOpen.back();
}

uint32_t PlatformJoystickAxis(Sint16 a_iValue)
{
    // Shifts the signed range to an unsigned one: -32768 becomes 0, 0 becomes 32768 and 32767
    // becomes 65535. Widening first avoids overflow.
    return uint32_t(int32_t(a_iValue) + 32768);
}
} // namespace

bool oPlatformPadsStart()
{
    oSPlatformPads& rPads = PlatformPads();
    if (rPads.m_bStarted)
        return true;
    // SDL drops pad input while none of its windows has the focus; the
    // engine's own focus gate decides that.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Remembers whether the subsystem was started here, so that stop leaves one that was already
    // running alone.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != SDL_INIT_GAMECONTROLLER)
    {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return false;
        rPads.m_bStartedSubsystem = true;
    }
    SDL_AddEventWatch(&PlatformPadsWatch, nullptr);
    rPads.m_bStarted = true;
    return true;
}

void oPlatformPadsStop()
{
    oSPlatformPads& rPads = PlatformPads();
    // Devices are closed while SDL's subsystem is still up; quitting it first would leave these
    // pointers dangling. The change callback stays registered.
    for (oSPlatformOpenPad& rPad : rPads.m_vOpen)
        PlatformClosePad(rPad);
    rPads.m_vOpen.clear();
    if (!rPads.m_bStarted)
        return;
    SDL_DelEventWatch(&PlatformPadsWatch, nullptr);
    rPads.m_bStarted = false;
    if (rPads.m_bStartedSubsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        rPads.m_bStartedSubsystem = false;
    }
}

void oPlatformSetPadDeviceChange(oFnPlatformPadDeviceChange a_pfnChange)
{
    PlatformPads().m_pfnChange = a_pfnChange;
}

uint32_t oPlatformListPadDevices(oSPlatformPadDevice* a_pOut, uint32_t a_uMax)
{
    if (!PlatformPads().m_bStarted || a_pOut == nullptr)
        return 0;
    const int iCount = SDL_NumJoysticks();
    uint32_t uFound = 0;
    for (int i = 0; i < iCount && uFound < a_uMax; ++i)
    {
        // The slot is filled before the entry is accepted; an invalid id leaves uFound alone, so
        // the next device reuses the slot. Only the entries below the returned count are
        // meaningful.
        oSPlatformPadDevice& rDevice = a_pOut[uFound];
        rDevice.m_iId = SDL_JoystickGetDeviceInstanceID(i);
        if (rDevice.m_iId < 0)
            continue;
        rDevice.m_bGameController = SDL_IsGameController(i) == SDL_TRUE;
        rDevice.m_uVendorId = SDL_JoystickGetDeviceVendor(i);
        rDevice.m_uProductId = SDL_JoystickGetDeviceProduct(i);
        ++uFound;
    }
    return uFound;
}

bool oPlatformReadController(int32_t a_iId, oSPlatformControllerState& a_rState)
{
    oSPlatformOpenPad* pPad = PlatformFindPad(a_iId, true);
    if (pPad == nullptr)
        return false;
    // SDL's axis order: left stick x and y, right stick x and y, then the two triggers. Sticks run
    // from -32768 to 32767, triggers from 0 to 32767.
    for (int a = 0; a < 6; ++a)
        a_rState.m_aiAxes[a] = SDL_GameControllerGetAxis(pPad->m_pController, SDL_GameControllerAxis(a));
    a_rState.m_uButtons = 0;
    // Bit b is SDL's button number b, so button 3 sets the value 8; the second bound keeps the
    // shift within 32 bits.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX && b < 32; ++b)
        if (SDL_GameControllerGetButton(pPad->m_pController, SDL_GameControllerButton(b)))
            a_rState.m_uButtons |= 1u << b;
    return true;
}

bool oPlatformRumbleController(int32_t a_iId, uint16_t a_uLow, uint16_t a_uHigh)
{
    oSPlatformOpenPad* pPad = PlatformFindPad(a_iId, true);
    // Sent every frame: a second outlasts a frame, and a stalled program
    // does not leave the pad shaking.
    return pPad != nullptr && SDL_GameControllerRumble(pPad->m_pController, a_uLow, a_uHigh, 1000) == 0;
}

int32_t oPlatformPadButtonCount(int32_t a_iId)
{
    const int iIndex = PlatformPads().m_bStarted ? PlatformPadDeviceIndex(a_iId) : -1;
    if (iIndex < 0)
        return -1;
    // The kind is taken from SDL first, so the lookup asks for the matching one and does not drop
    // a good record.
    const bool bController = SDL_IsGameController(iIndex) == SDL_TRUE;
    oSPlatformOpenPad* pPad = PlatformFindPad(a_iId, bController);
    if (pPad == nullptr)
        return -1;
    // A controller's joystick belongs to the controller handle and must not be closed separately.
    SDL_Joystick* pJoystick = bController ? SDL_GameControllerGetJoystick(pPad->m_pController) : pPad->m_pJoystick;
    const int iButtons = SDL_JoystickNumButtons(pJoystick);
    return iButtons < 0 ? -1 : iButtons;
}

bool oPlatformReadJoystick(int32_t a_iId, oSPlatformJoystickState& a_rState)
{
    oSPlatformOpenPad* pPad = PlatformFindPad(a_iId, false);
    if (pPad == nullptr)
        return false;
    SDL_Joystick* pJoystick = pPad->m_pJoystick;
    const int iAxes = SDL_JoystickNumAxes(pJoystick);
    // Axes the device lacks read 32768, the centre, so they look like a stick at rest and not one
    // pushed to its end.
    for (int a = 0; a < 6; ++a)
        a_rState.m_auAxes[a] = a < iAxes ? PlatformJoystickAxis(SDL_JoystickGetAxis(pJoystick, a)) : 32768u;
    a_rState.m_uButtons = 0;
    const int iButtons = SDL_JoystickNumButtons(pJoystick);
    for (int b = 0; b < iButtons && b < 32; ++b)
        if (SDL_JoystickGetButton(pJoystick, b))
            a_rState.m_uButtons |= 1u << b;
    // This value stays when there is no hat, when the hat is centred or when SDL reports any other
    // combination.
    a_rState.m_uPov = 0xFFFF;
    if (SDL_JoystickNumHats(pJoystick) > 0)
    {
        // Only the first hat is read. Directions go clockwise from up in hundredths of a degree:
        // right is 9000, left-down 22500.
        switch (SDL_JoystickGetHat(pJoystick, 0))
        {
        case SDL_HAT_UP: a_rState.m_uPov = 0; break;
        case SDL_HAT_RIGHTUP: a_rState.m_uPov = 4500; break;
        case SDL_HAT_RIGHT: a_rState.m_uPov = 9000; break;
        case SDL_HAT_RIGHTDOWN: a_rState.m_uPov = 13500; break;
        case SDL_HAT_DOWN: a_rState.m_uPov = 18000; break;
        case SDL_HAT_LEFTDOWN: a_rState.m_uPov = 22500; break;
        case SDL_HAT_LEFT: a_rState.m_uPov = 27000; break;
        case SDL_HAT_LEFTUP: a_rState.m_uPov = 31500; break;
        default: break;
        }
    }
    return true;
}
