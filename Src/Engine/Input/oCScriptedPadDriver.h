#pragma once

#include "Engine/Input/oSInputPadState.h"

#include <cstdint>

// The pads this platform offers the pad set until a driver reads real
// devices: a process-wide table of scriptable devices that tests (and
// tools) plug in, move and unplug. Main thread only.
struct oSScriptedPadDevice
{
    uint16_t m_uVendorId = 0x045E;
    uint16_t m_uProductId = 0x02D1;
    const char* m_pModelId = "PAD_XONE";
    const char* m_pModelLabel = "XONE controller";
    bool m_bConnected = true;
    // Raw input: sticks and triggers (clamped by the pad state's rules),
    // buttons 0-15 as bits, and a hat position that replaces bits 12-15
    // when it is not NoHat.
    static constexpr uint32_t NoHat = 0xFFFFFFFFu;
    float m_afLeftStick[2] = {};
    float m_afRightStick[2] = {};
    float m_fLeftTrigger = 0.0f;
    float m_fRightTrigger = 0.0f;
    uint32_t m_uButtons = 0;
    uint32_t m_uHat = NoHat;
    // What the last poll wrote to the motors: index 0 right, 1 left.
    float m_afMotors[2] = {};
    uint32_t m_uPollCount = 0;
};

// Adds a device (the table keeps the pointer; the caller keeps the device
// alive until it removes it) and answers its identifier (never 0).
uint32_t oAddScriptedPadDevice(oSScriptedPadDevice* a_pDevice);
void oRemoveScriptedPadDevice(uint32_t a_uDeviceId);
oSScriptedPadDevice* oFindScriptedPadDevice(uint32_t a_uDeviceId);

// The driver of a scriptable device. A value: the pad set copies it into
// its slots.
class oCScriptedPadDriver : public oIInputPadDriver
{
public:
    static constexpr uint32_t TypeId = 0x084C93F5;

    oCScriptedPadDriver() : oIInputPadDriver(TypeId) {}

    bool Poll(oSInputPadState& a_rState) override;

    // Finds a connected device that none of the given drivers reads and
    // takes it; false (the driver unchanged) when there is none.
    bool FindPadDevice(const oCScriptedPadDriver* const* a_ppInUse, uint32_t a_uInUseCount);

    uint32_t GetDeviceId() const { return m_uDeviceId; }

private:
    uint32_t m_uDeviceId = 0;
};
