#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Input/oSInputPadState.h"

#include <cstdint>

struct oSInputPadHidModel;
struct oSInputPadWinmmModel;

// The pad driver that reads real pads, through one of three paths:
// - game controllers (the XInput path): pads SDL knows as game controllers,
//   at most four, all with the identity 0x02D1045E, "PAD_XONE" and "XONE
//   controller"; their two motors are sent on every poll, scaled by the pad
//   set's vibration scale;
// - joysticks (the WinMM path, while its switch is on, the default): other
//   joysticks for which a joystick model of the same vendor and product
//   exists (the Dual Shock 4 is built in);
// - HID pads (while the HID switch is on; off by default): devices for
//   which a HID model file exists, except those of the vendor and product of
//   a plugged-in game controller (they are already read as one).
//
// Devices are listed, at most four per path, when a pad is looked for after
// a device arrived or left (and the first time); a pad takes the first
// listed device that no connected pad reads. HID device handles are never
// left open: a rebuild closes those no connected pad reads, a released pad
// closes its own (its device leaves the list, and the next search lists
// again), and the driver hook's stop closes the rest before the HID library
// shuts down.
//
// A driver is a value the pad set copies into its slots. Main thread only.
class oCWindowsPadDriver : public oIInputPadDriver
{
public:
    static constexpr uint32_t TypeId = 0x084C93F5;
    static constexpr uint32_t XInputIdentity = 0x02D1045Eu;
    static constexpr uint32_t MaxCandidates = 4;

    oCWindowsPadDriver() : oIInputPadDriver(TypeId) {}

    // The slot lets this device go: its HID handle is closed.
    void Update() override;
    // Game controllers: "A", "B", ... "Right stick right"; HID pads: their
    // model's labels; others "<undefined button label>".
    oCString GetButtonLabel(uint32_t a_uButton) const override;
    bool Poll(oSInputPadState& a_rState) override;

    // Gives a_rDriver the first listed device that none of the given drivers
    // reads, listing the devices again first when they changed; false when
    // every device is taken.
    static bool FindPadDevice(oCWindowsPadDriver& a_rDriver, const oCWindowsPadDriver* const* a_ppInUse,
                              uint32_t a_uInUseCount);
    // Lists the devices of every path that is on (the given drivers keep
    // their HID handles).
    static void RescanPadDevices(const oCWindowsPadDriver* const* a_ppInUse, uint32_t a_uInUseCount);
    // A device arrived or left: the next search lists again.
    static void OnDeviceChange();
    static bool HasDeviceChanged();
    // The joystick and HID reading switches ("WindowsPadDriverWinmm",
    // "WindowsPadDriverHid" of the engine settings).
    static void SetReadingSwitches(bool a_bHid, bool a_bWinmm);
    static bool IsHidReadingOn();
    static bool IsWinmmReadingOn();
    // Empties the lists, closing every HID handle they hold.
    static void ReleaseCandidates();
    static uint32_t GetCandidateCount();

    // Never 0 for a driver with a device: the current input device's id.
    std::uintptr_t GetDeviceId() const;
    bool HasDevice() const { return m_iControllerId >= 0 || m_iJoystickId >= 0 || m_pHidDevice != nullptr; }

    // Game-controller path: SDL's instance id, -1 for none.
    int32_t m_iControllerId = -1;
    // Joystick path.
    const oSInputPadWinmmModel* m_pWinmmModel = nullptr;
    int32_t m_iJoystickId = -1;
    // HID path.
    void* m_pHidDevice = nullptr;
    const oSInputPadHidModel* m_pHidModel = nullptr;
    oCString m_sDevicePath;
    oCWString m_sProduct;

private:
    bool PollController(oSInputPadState& a_rState);
    bool PollJoystick(oSInputPadState& a_rState);
    bool PollHid(oSInputPadState& a_rState);
};

// The start-up hook of the pads (priority 700): at start the built-in
// joystick models, the device watch and the HID model files of the resource
// root's "Input" folder; at stop the lists (closing their HID handles), the
// models and the device watch.
void oPadDriverHook(bool a_bStart);
