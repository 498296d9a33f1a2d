#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oIInputPadDriver;

// One stick: x grows to the right, y downwards (a stick pushed up reads a
// negative y); values inside the dead zone (radially) read (0, 0).
struct oSInputPadStick
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fDeadZone = 0.24f;
};

// One analogue axis; an absolute value strictly below the dead zone reads 0.
struct oSInputPadAxis
{
    float m_fValue = 0.0f;
    float m_fDeadZone = 0.01f;
};

// Axis indices (the names pad model files use).
enum oEInputPadAxis : uint32_t
{
    oEInputPadAxis_LeftUp = 0,
    oEInputPadAxis_LeftDown,
    oEInputPadAxis_LeftLeft,
    oEInputPadAxis_LeftRight,
    oEInputPadAxis_RightUp,
    oEInputPadAxis_RightDown,
    oEInputPadAxis_RightLeft,
    oEInputPadAxis_RightRight,
    oEInputPadAxis_Lt,
    oEInputPadAxis_Rt,
    oEInputPadAxis_DownX,
    oEInputPadAxis_DownY,
    oEInputPadAxis_DownZ,
    oEInputPadAxis_AngularSpeedX,
    oEInputPadAxis_AngularSpeedY,
    oEInputPadAxis_AngularSpeedZ,
    oEInputPadAxis_Count,
};

// Button bits 0-23 (the key names of pad model files): face buttons,
// shoulders, triggers, Back, Start, stick clicks, the directional pad and
// the eight stick directions (set past half way).
enum oEInputPadButton : uint32_t
{
    oEInputPadButton_QuadDown = 0,
    oEInputPadButton_QuadRight,
    oEInputPadButton_QuadLeft,
    oEInputPadButton_QuadUp,
    oEInputPadButton_ShoulderLeft,
    oEInputPadButton_ShoulderRight,
    oEInputPadButton_TriggerLeft,
    oEInputPadButton_TriggerRight,
    oEInputPadButton_Back,
    oEInputPadButton_Start,
    oEInputPadButton_LeftStickThumb,
    oEInputPadButton_RightStickThumb,
    oEInputPadButton_DirectionalUp,
    oEInputPadButton_DirectionalDown,
    oEInputPadButton_DirectionalLeft,
    oEInputPadButton_DirectionalRight,
    oEInputPadButton_LeftStickUp,
    oEInputPadButton_LeftStickDown,
    oEInputPadButton_LeftStickLeft,
    oEInputPadButton_LeftStickRight,
    oEInputPadButton_RightStickUp,
    oEInputPadButton_RightStickDown,
    oEInputPadButton_RightStickLeft,
    oEInputPadButton_RightStickRight,
    oEInputPadButton_Count,
};

// "LeftUp" ... "AngularSpeedZ"; "" outside 0-15.
const char* oGetInputPadAxisName(uint32_t a_uAxis);
// "ButtonQuadDown" ... "RightStickRight"; "" outside 0-23.
const char* oGetInputPadButtonKeyName(uint32_t a_uButton);

// The device-independent picture of a pad that drivers fill on every poll.
// Raw values are clamped (sticks and signed axes to [-1, 1], triggers and
// unsigned axes to [0, 1]) before the rules; non-finite values read 0.
struct oSInputPadState
{
    oSInputPadStick m_oLeftStick;
    oSInputPadStick m_oRightStick;
    oSInputPadStick m_oTriggerStick; // x: right trigger less left trigger
    oSInputPadAxis m_aAxes[oEInputPadAxis_Count];
    uint32_t m_uButtons = 0;         // bit n: button n down; bits 24-31 stay 0
    float m_fLeftMotor = 0.0f;       // heavy motor, index 1
    float m_fRightMotor = 0.0f;      // light motor, index 0
    oIInputPadDriver* m_pDriver = nullptr;

    // Back to the defaults (dead zones included, driver null).
    void FullReset();
    // Sticks (0, 0), axes 0, buttons 0; dead zones, motors and driver kept.
    void NeutralReset();
    // Stores the two main sticks through the radial dead zone and derives
    // axes 0-7 from them.
    void SetSticks(float a_fLeftX, float a_fLeftY, float a_fRightX, float a_fRightY);
    // Axes 0-7 from the two sticks through the axis dead zone.
    void DeriveStickAxes();
    void SetAxis(uint32_t a_uAxis, float a_fValue);
    // Bits 16-23 from the sticks (half-axis strictly above 0.5).
    void SetStickDirectionButtons();
    // Bits 12-15 from the left stick, by the same comparison.
    void SetDirectionalButtonsFromLeftStick();
    // Bits 12-15 from a hat position: 0 centred, 1 up, then clockwise in
    // eighths to 8 up-left. Any other value reads as centred.
    void SetDirectionalButtonsFromHat(uint32_t a_uHat);
    // One combined trigger value v in [-1, 1]: Lt = max(0, -v), Rt = max(0, v).
    void SetTriggersCombined(float a_fValue);
    // Two trigger values in [0, 1].
    void SetTriggers(float a_fLeft, float a_fRight);
    void SetTriggers(bool a_bLeft, bool a_bRight);
    void SetButton(uint32_t a_uButton, bool a_bDown);
    bool IsButtonDown(uint32_t a_uButton) const;
    // Both main sticks, both triggers and every button at zero.
    bool IsIdle() const;
    // Merges another state into this one (the union pad): per stick
    // component the strictly larger magnitude wins, axes 0-7 and the trigger
    // stick are derived again, Lt and Rt take the larger value, buttons OR.
    void Merge(const oSInputPadState& a_rOther);
    // Motor 0 is the right (light) one, 1 the left (heavy) one; other indices
    // set nothing and read 0. Values are clamped to [0, 1].
    void SetMotor(uint32_t a_uMotor, float a_fValue);
    float GetMotor(uint32_t a_uMotor) const;
};

// A state answered where no pad is connected, so that writers (vibration)
// always have a target; fully reset on first use.
oSInputPadState& oGetSharedNeutralPadState();

// The radial dead-zone rule on (x, y): (0, 0) inside the dead zone, unit
// length beyond 1, unchanged between (no rescale).
void oApplyInputPadDeadZone(oSInputPadStick& a_rStick, float a_fX, float a_fY);

// A pad driver: reads one device into a pad state and names its buttons.
// Drivers are values: the pad set copies them into its slots.
class oIInputPadDriver
{
public:
    explicit oIInputPadDriver(uint32_t a_uTypeId) : m_uTypeId(a_uTypeId) {}
    oIInputPadDriver(const oIInputPadDriver&) = default;
    oIInputPadDriver& operator=(const oIInputPadDriver&) = default;
    virtual ~oIInputPadDriver();

    // Called before the slot of this driver gets another driver or none.
    virtual void Update();
    // Same driver class, vendor and product (same model, not same device).
    virtual bool IsSameDevice(const oIInputPadDriver& a_rOther) const;
    // "Button 0" ... "Button 23" here; drivers name their own.
    virtual oCString GetButtonLabel(uint32_t a_uButton) const;
    // Reads the device into the state; false when the device is gone. A
    // device with nothing new leaves the state as it was and answers true.
    virtual bool Poll(oSInputPadState& a_rState) = 0;

    uint16_t GetVendorId() const { return static_cast<uint16_t>(m_uIdentity & 0xFFFFu); }
    uint16_t GetProductId() const { return static_cast<uint16_t>(m_uIdentity >> 16); }
    // "[045e|02d1]": vendor and product in four lower-case hex digits.
    void AppendIdentityText(oCString& a_rsOut) const;

    uint32_t m_uTypeId = 0;
    uint32_t m_uIdentity = 0; // vendor in the low half, product in the high half
    oCString m_sSpare;
    oCString m_sModelId;
    oCString m_sModelLabel;
    bool m_bXInput = false;
};
