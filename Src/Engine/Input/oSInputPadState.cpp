/*
 * Turns raw readings of sticks, triggers, hats and buttons into one pad state, merges such states
 * and supplies the default behaviour of pad drivers. Stick and trigger input is clamped, then
 * passed through a dead zone, then stored. Stick axes and direction buttons are worked out from
 * the stored sticks, so the sticks must be set first. Index arithmetic relies on the enumeration
 * order: the stick and directional groups run up, down, left, right.
 */
#include "Engine/Input/oSInputPadState.h"

#include <cmath>
#include <cstdio>

namespace
{
float InputPadClamp(float a_fValue, float a_fMin, float a_fMax)
{
    // NaN fails both comparisons below and would pass through unchanged, so it is caught here. An
    // infinity also gives 0, not the nearer limit.
    if (!std::isfinite(a_fValue))
        return 0.0f;
    return a_fValue < a_fMin ? a_fMin : a_fValue > a_fMax ? a_fMax : a_fValue;
}

float InputPadPositive(float a_fValue)
{
    return a_fValue > 0.0f ? a_fValue : 0.0f;
}

// Rewrites the four bits from a_uFirstBit on, so a direction that is no longer pushed is cleared
// too. Exactly 0.5 does not count as pushed.
void InputPadSetBits(uint32_t& a_ruButtons, uint32_t a_uFirstBit, const oSInputPadStick& a_rStick)
{
    const float afHalf[4] = {InputPadPositive(-a_rStick.m_fY), InputPadPositive(a_rStick.m_fY),
                             InputPadPositive(-a_rStick.m_fX), InputPadPositive(a_rStick.m_fX)};
    for (uint32_t i = 0; i < 4; ++i)
    {
        const uint32_t uBit = 1u << (a_uFirstBit + i);
        a_ruButtons = afHalf[i] > 0.5f ? (a_ruButtons | uBit) : (a_ruButtons & ~uBit);
    }
}
} // namespace

const char* oGetInputPadAxisName(uint32_t a_uAxis)
{
    static const char* const s_apNames[oEInputPadAxis_Count] = {
        "LeftUp", "LeftDown", "LeftLeft", "LeftRight", "RightUp", "RightDown", "RightLeft", "RightRight",
        "Lt",     "Rt",       "DownX",    "DownY",     "DownZ",   "AngularSpeedX", "AngularSpeedY", "AngularSpeedZ"};
    return a_uAxis < oEInputPadAxis_Count ? s_apNames[a_uAxis] : "";
}

const char* oGetInputPadButtonKeyName(uint32_t a_uButton)
{
    static const char* const s_apNames[oEInputPadButton_Count] = {
        "ButtonQuadDown",  "ButtonQuadRight",  "ButtonQuadLeft",   "ButtonQuadUp",    "ShoulderLeft",
        "ShoulderRight",   "TriggerLeft",      "TriggerRight",     "Back",            "Start",
        "LeftStickThumb",  "RightStickThumb",  "DirectionalUp",    "DirectionalDown", "DirectionalLeft",
        "DirectionalRight", "LeftStickUp",     "LeftStickDown",    "LeftStickLeft",   "LeftStickRight",
        "RightStickUp",    "RightStickDown",   "RightStickLeft",   "RightStickRight"};
    return a_uButton < oEInputPadButton_Count ? s_apNames[a_uButton] : "";
}

void oApplyInputPadDeadZone(oSInputPadStick& a_rStick, float a_fX, float a_fY)
{
    const float fX = InputPadClamp(a_fX, -1.0f, 1.0f);
    const float fY = InputPadClamp(a_fY, -1.0f, 1.0f);
    const float fR2 = fX * fX + fY * fY;
    // Squares are compared to spare the root. With the default 0.24 the limit is 0.0576: (0.2,
    // 0.1) gives 0.05 and reads (0, 0), while (0.2, 0.2) gives 0.08 and is stored as it is.
    if (a_rStick.m_fDeadZone * a_rStick.m_fDeadZone > fR2)
    {
        a_rStick.m_fX = 0.0f;
        a_rStick.m_fY = 0.0f;
    }
    else if (fR2 > 1.0f)
    {
        const float fLength = std::sqrt(fR2);
        a_rStick.m_fX = fX / fLength;
        a_rStick.m_fY = fY / fLength;
    }
    else
    {
        a_rStick.m_fX = fX;
        a_rStick.m_fY = fY;
    }
}

void oSInputPadState::FullReset()
{
    *this = oSInputPadState();
}

void oSInputPadState::NeutralReset()
{
    oApplyInputPadDeadZone(m_oLeftStick, 0.0f, 0.0f);
    oApplyInputPadDeadZone(m_oRightStick, 0.0f, 0.0f);
    oApplyInputPadDeadZone(m_oTriggerStick, 0.0f, 0.0f);
    for (oSInputPadAxis& rAxis : m_aAxes)
        rAxis.m_fValue = 0.0f;
    m_uButtons = 0;
}

void oSInputPadState::SetAxis(uint32_t a_uAxis, float a_fValue)
{
    if (a_uAxis >= oEInputPadAxis_Count)
        return;
    oSInputPadAxis& rAxis = m_aAxes[a_uAxis];
    rAxis.m_fValue = std::isfinite(a_fValue) ? a_fValue : 0.0f;
    // The magnitude is tested, so negative values follow the same rule; a value equal to the dead
    // zone is kept.
    if (std::fabs(rAxis.m_fValue) < rAxis.m_fDeadZone)
        rAxis.m_fValue = 0.0f;
}

void oSInputPadState::DeriveStickAxes()
{
    const oSInputPadStick* apSticks[2] = {&m_oLeftStick, &m_oRightStick};
    for (uint32_t i = 0; i < 2; ++i)
    {
        const oSInputPadStick& rStick = *apSticks[i];
        // Each signed stick component splits into two axes, at least one of them 0. A left stick
        // at (0.5, -0.8) gives LeftUp 0.8, LeftDown 0, LeftLeft 0 and LeftRight 0.5.
        SetAxis(4 * i + 0, InputPadPositive(-rStick.m_fY));
        SetAxis(4 * i + 1, InputPadPositive(rStick.m_fY));
        SetAxis(4 * i + 2, InputPadPositive(-rStick.m_fX));
        SetAxis(4 * i + 3, InputPadPositive(rStick.m_fX));
    }
}

void oSInputPadState::SetSticks(float a_fLeftX, float a_fLeftY, float a_fRightX, float a_fRightY)
{
    oApplyInputPadDeadZone(m_oLeftStick, a_fLeftX, a_fLeftY);
    oApplyInputPadDeadZone(m_oRightStick, a_fRightX, a_fRightY);
    // Both sticks must be stored by now. The direction bits keep their old values until
    // SetStickDirectionButtons is called.
    DeriveStickAxes();
}

void oSInputPadState::SetStickDirectionButtons()
{
    InputPadSetBits(m_uButtons, oEInputPadButton_LeftStickUp, m_oLeftStick);
    InputPadSetBits(m_uButtons, oEInputPadButton_RightStickUp, m_oRightStick);
}

void oSInputPadState::SetDirectionalButtonsFromLeftStick()
{
    InputPadSetBits(m_uButtons, oEInputPadButton_DirectionalUp, m_oLeftStick);
}

void oSInputPadState::SetDirectionalButtonsFromHat(uint32_t a_uHat)
{
    constexpr uint32_t uUp = 1u << oEInputPadButton_DirectionalUp;
    constexpr uint32_t uDown = 1u << oEInputPadButton_DirectionalDown;
    constexpr uint32_t uLeft = 1u << oEInputPadButton_DirectionalLeft;
    constexpr uint32_t uRight = 1u << oEInputPadButton_DirectionalRight;
    static const uint32_t s_auHat[9] = {0, uUp, uUp | uRight, uRight, uRight | uDown, uDown, uDown | uLeft, uLeft,
                                        uUp | uLeft};
    // A device reporting a value outside the nine positions is read as centred.
    const uint32_t uBits = a_uHat < 9 ? s_auHat[a_uHat] : 0u;
    // Clearing the four bits first drops the previous hat position; other buttons keep their
    // state. Position 2 sets up and right together.
    m_uButtons = (m_uButtons & ~(uUp | uDown | uLeft | uRight)) | uBits;
}

void oSInputPadState::SetTriggersCombined(float a_fValue)
{
    const float fValue = InputPadClamp(a_fValue, -1.0f, 1.0f);
    SetAxis(oEInputPadAxis_Lt, InputPadPositive(-fValue));
    SetAxis(oEInputPadAxis_Rt, InputPadPositive(fValue));
    // The trigger stick has its own dead zone: -0.1 gives Lt 0.1 but a stick x of 0, while -0.7
    // gives Lt 0.7, x -0.7 and the left trigger button.
    oApplyInputPadDeadZone(m_oTriggerStick, fValue, 0.0f);
    SetButton(oEInputPadButton_TriggerLeft, fValue < -0.5f);
    SetButton(oEInputPadButton_TriggerRight, fValue > 0.5f);
}

void oSInputPadState::SetTriggers(float a_fLeft, float a_fRight)
{
    const float fLeft = InputPadClamp(a_fLeft, 0.0f, 1.0f);
    const float fRight = InputPadClamp(a_fRight, 0.0f, 1.0f);
    SetAxis(oEInputPadAxis_Lt, fLeft);
    SetAxis(oEInputPadAxis_Rt, fRight);
    // Equal pulls cancel in the difference: 0.8 on both sides gives x 0, though both axes read 0.8
    // and both buttons are down.
    oApplyInputPadDeadZone(m_oTriggerStick, fRight - fLeft, 0.0f);
    SetButton(oEInputPadButton_TriggerLeft, fLeft > 0.5f);
    SetButton(oEInputPadButton_TriggerRight, fRight > 0.5f);
}

void oSInputPadState::SetTriggers(bool a_bLeft, bool a_bRight)
{
    SetTriggers(a_bLeft ? 1.0f : 0.0f, a_bRight ? 1.0f : 0.0f);
}

void oSInputPadState::SetButton(uint32_t a_uButton, bool a_bDown)
{
    // Keeps bits 24-31 clear and avoids a shift by 32 or more, which is undefined in C++.
    if (a_uButton >= oEInputPadButton_Count)
        return;
    const uint32_t uBit = 1u << a_uButton;
    m_uButtons = a_bDown ? (m_uButtons | uBit) : (m_uButtons & ~uBit);
}

bool oSInputPadState::IsButtonDown(uint32_t a_uButton) const
{
    return a_uButton < oEInputPadButton_Count && (m_uButtons & (1u << a_uButton)) != 0;
}

bool oSInputPadState::IsIdle() const
{
    // Exact comparison works because the dead zones write true zeros. The motion axes, trigger
    // stick and motors are not looked at.
    return m_oLeftStick.m_fX == 0.0f && m_oLeftStick.m_fY == 0.0f && m_oRightStick.m_fX == 0.0f &&
           m_oRightStick.m_fY == 0.0f && m_aAxes[oEInputPadAxis_Lt].m_fValue == 0.0f &&
           m_aAxes[oEInputPadAxis_Rt].m_fValue == 0.0f && m_uButtons == 0;
}

// The other state's motion axes, motors, driver and dead zones are not taken over. Direction bits
// are joined, not worked out again from the merged sticks.
void oSInputPadState::Merge(const oSInputPadState& a_rOther)
{
    const auto Larger = [](float a_fMine, float a_fTheirs)
    { return std::fabs(a_fTheirs) > std::fabs(a_fMine) ? a_fTheirs : a_fMine; };
    // The components are picked separately, so (1, 0) and (0, 1) combine to (1, 1); the dead-zone
    // rule then brings that back to about (0.707, 0.707). A tie keeps the value already here.
    oApplyInputPadDeadZone(m_oLeftStick, Larger(m_oLeftStick.m_fX, a_rOther.m_oLeftStick.m_fX),
                           Larger(m_oLeftStick.m_fY, a_rOther.m_oLeftStick.m_fY));
    oApplyInputPadDeadZone(m_oRightStick, Larger(m_oRightStick.m_fX, a_rOther.m_oRightStick.m_fX),
                           Larger(m_oRightStick.m_fY, a_rOther.m_oRightStick.m_fY));
    DeriveStickAxes();
    const float fLt = std::fmax(m_aAxes[oEInputPadAxis_Lt].m_fValue, a_rOther.m_aAxes[oEInputPadAxis_Lt].m_fValue);
    const float fRt = std::fmax(m_aAxes[oEInputPadAxis_Rt].m_fValue, a_rOther.m_aAxes[oEInputPadAxis_Rt].m_fValue);
    SetAxis(oEInputPadAxis_Lt, fLt);
    SetAxis(oEInputPadAxis_Rt, fRt);
    oApplyInputPadDeadZone(m_oTriggerStick, fRt - fLt, 0.0f);
    m_uButtons |= a_rOther.m_uButtons & 0x00FFFFFFu;
}

void oSInputPadState::SetMotor(uint32_t a_uMotor, float a_fValue)
{
    const float fValue = InputPadClamp(a_fValue, 0.0f, 1.0f);
    if (a_uMotor == 0)
        m_fRightMotor = fValue;
    else if (a_uMotor == 1)
        m_fLeftMotor = fValue;
}

float oSInputPadState::GetMotor(uint32_t a_uMotor) const
{
    return a_uMotor == 0 ? m_fRightMotor : a_uMotor == 1 ? m_fLeftMotor : 0.0f;
}

oSInputPadState& oGetSharedNeutralPadState()
{
    // One object serves all callers and is not reset between calls, so a motor value written by
    // one stays there for the next.
    static oSInputPadState s_oNeutral;
    return s_oNeutral;
}

oIInputPadDriver::~oIInputPadDriver() = default;

void oIInputPadDriver::Update()
{
}

bool oIInputPadDriver::IsSameDevice(const oIInputPadDriver& a_rOther) const
{
    return m_uTypeId == a_rOther.m_uTypeId && m_uIdentity == a_rOther.m_uIdentity;
}

oCString oIInputPadDriver::GetButtonLabel(uint32_t a_uButton) const
{
    oCString sLabel("Button ");
    sLabel.AppendUInt(a_uButton);
    return sLabel;
}

void oIInputPadDriver::AppendIdentityText(oCString& a_rsOut) const
{
    // Both ids are 16 bits wide, so the text is 11 characters plus the terminator and fits.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "[%04x|%04x]", GetVendorId(), GetProductId());
    a_rsOut.AppendCStr(acText);
}
