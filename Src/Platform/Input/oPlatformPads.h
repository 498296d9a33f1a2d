#pragma once

#include <cstdint>

// Pads through SDL's game controllers and joysticks. Devices are named by
// SDL's joystick instance identifier, which a device keeps while it stays
// plugged in. A device is opened on its first read and closed when a read
// finds it gone, and at stop. Reads give the state SDL's last event pump
// left (the program pumps once a frame). Main thread only.

// Starts SDL's game-controller subsystem (with its joysticks and events) and
// watches device arrivals and removals; safe to call again.
bool oPlatformPadsStart();
// Closes every open device and stops what Start started.
void oPlatformPadsStop();

// Called on every arrival or removal of a joystick while started (null:
// nobody).
typedef void (*oFnPlatformPadDeviceChange)();
void oPlatformSetPadDeviceChange(oFnPlatformPadDeviceChange a_pfnChange);

struct oSPlatformPadDevice
{
    int32_t m_iId = -1;
    bool m_bGameController = false;
    uint16_t m_uVendorId = 0;
    uint16_t m_uProductId = 0;
};
// The plugged-in devices in SDL's order, at most a_uMax; their count.
uint32_t oPlatformListPadDevices(oSPlatformPadDevice* a_pOut, uint32_t a_uMax);

// A game controller: axes left x, left y, right x, right y (-32768 to 32767,
// y grows downwards), left and right trigger (0 to 32767); buttons as bits
// of SDL's game-controller buttons (A, B, X, Y, Back, Guide, Start, left
// stick, right stick, left shoulder, right shoulder, up, down, left, right).
struct oSPlatformControllerState
{
    int16_t m_aiAxes[6] = {};
    uint32_t m_uButtons = 0;
};
bool oPlatformReadController(int32_t a_iId, oSPlatformControllerState& a_rState);
// Low frequency (heavy) and high frequency (light) motor speeds; false when
// the device is gone or cannot rumble.
bool oPlatformRumbleController(int32_t a_iId, uint16_t a_uLow, uint16_t a_uHigh);
// The buttons of a plugged-in device (a game controller's joystick
// buttons); -1 when it is gone.
int32_t oPlatformPadButtonCount(int32_t a_iId);

// A joystick: its first six axes from 0 to 65535 (32768 centred), its first
// 32 buttons as bits and its first hat as a point of view in hundredths of
// degrees clockwise from up, 65535 when centred or missing.
struct oSPlatformJoystickState
{
    uint32_t m_auAxes[6] = {32768, 32768, 32768, 32768, 32768, 32768};
    uint32_t m_uButtons = 0;
    uint32_t m_uPov = 0xFFFF;
};
bool oPlatformReadJoystick(int32_t a_iId, oSPlatformJoystickState& a_rState);
