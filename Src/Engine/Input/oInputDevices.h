#pragma once

#include <cstdint>

// The input devices as the game flow asks of them: device watching (whether
// the game wants to hear of lost devices), the current device (the one the
// player uses: an identifier, never 0, and its model name), a search for
// devices, and whether the device a notice names is the current one. The
// layer that drives pads sets the current device and installs the search;
// until one does, there is no current device and a search finds nothing.
// Main thread only.

void oSetInputDeviceWatching(bool a_bOn);
bool oIsInputDeviceWatching();

// A_uId 0 clears the current device. The model name is copied (null reads
// as empty).
void oSetCurrentInputDevice(std::uintptr_t a_uId, const char* a_pModel);
bool oHasCurrentInputDevice();
std::uintptr_t oGetCurrentInputDeviceId();
// The current device's model name; null without a current device.
const char* oGetCurrentInputDeviceModel();
// Whether a_uId names the current device (never for 0).
bool oIsCurrentInputDevice(std::uintptr_t a_uId);

// The search for devices; installing answers the search it replaces.
typedef void (*oFnLookForInputDevices)();
oFnLookForInputDevices oSetInputDeviceSearch(oFnLookForInputDevices a_pfnSearch);
// Runs the installed search; nothing without one.
void oLookForInputDevices();
