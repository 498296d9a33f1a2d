#pragma once

#include <cstdint>

// The process's DirectInput object, through which the legacy keyboard, mouse
// and pad devices and the DirectInput pad driver enumerate their devices.
// Pads reach this platform through its game-controller layer, so the object
// here lists no device of its own. It exists from the start of the hook at
// priority 29999 (right after COM) to its stop.
struct oSDirectInput
{
    uint32_t m_uVersion = 0x0800;
    uint32_t m_uDeviceCount = 0;
};

// The object while the hook has it started; null otherwise.
oSDirectInput* oGetDirectInput();

void oDirectInputHook(bool a_bStart);
constexpr uint32_t oDirectInputHookPriority = 29999;
